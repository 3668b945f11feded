// The renderer's behaviour beyond the golden images: alignment whatever the direction, the
// layout cache and idle frames, missing pictures, files, captures and filters.
#include <cmath>
#include <filesystem>
#include <functional>

#include <pango/pango.h>

#include "platform/render/capture.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/tint_cache.hpp"
#include "platform/services/files.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::arrowPicture;
using render_test::picture;
using render_test::RenderTest;

// Columns holding ink darker than mid-grey, on the white ground of the fixture.
std::pair<int, int> inkColumns(const render::CairoImage& img) {
  int lo = img.pixelWidth, hi = -1;
  for (int y = 0; y < img.pixelHeight; ++y)
    for (int x = 0; x < img.pixelWidth; ++x)
      if (img.pixel(x, y).r < 128) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

class Renderer : public RenderTest {};

TEST_F(Renderer, AlignmentMeansTheScreenSideWhateverTheDirection) {
  struct Case {
    const char* text;
    TextAlign align;
  };
  const Case cases[] = {{"مرحبا", TextAlign::Right}, {"مرحبا", TextAlign::Left}, {"مرحبا", TextAlign::Center},
                        {"Hello", TextAlign::Right}, {"Hello", TextAlign::Left}, {"123 مرحبا", TextAlign::Right},
                        {"123", TextAlign::Right}};
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " align " + std::to_string(int(c.align)));
    make(200, 60);
    display::TextOptions t;
    t.text = c.text;
    t.parent = layer();
    t.x = 100;
    t.y = 30;
    t.width = 180;  // the box spans x 10 .. 190
    t.fontSize = 24;
    t.align = c.align;
    display::newText(t)->setFillColor(0, 0, 0);
    auto [lo, hi] = inkColumns(*draw());
    ASSERT_LT(lo, hi);
    if (c.align == TextAlign::Right) {
      EXPECT_GE(hi, 184);
      EXPECT_GT(lo, 60);
    } else if (c.align == TextAlign::Left) {
      EXPECT_LE(lo, 16);
      EXPECT_LT(hi, 140);
    } else {
      EXPECT_NEAR((lo + hi) / 2.0, 100, 4);
    }
  }
}

TEST_F(Renderer, PangoMetricsMeasureWrappedArabicAndFallBackForUnknownFonts) {
  auto& m = rt->stage().textMetrics();
  TextSize one = m.measure("مرحبا بكم في لعبة الكلمات", "", 20, 0);
  TextSize wrapped = m.measure("مرحبا بكم في لعبة الكلمات", "", 20, 80);
  EXPECT_GT(one.width, 100);
  EXPECT_LE(wrapped.width, 80.5);
  EXPECT_GE(wrapped.height, one.height + 2 * 20 * render::Fonts::kLineAdvance - 0.5);  // three lines or more
  // An unknown font measures as the default one; a text object re-measures on change.
  TextSize unknown = m.measure("مرحبا", "no such font", 20, 0);
  TextSize dflt = m.measure("مرحبا", "", 20, 0);
  EXPECT_DOUBLE_EQ(unknown.width, dflt.width);
  display::TextOptions t;
  t.text = "ab";
  t.parent = layer();
  auto text = display::newText(t);
  double w = text->width();
  text->setText("abab");
  EXPECT_GT(text->width(), w * 1.5);
}

// The layouts place lines 1.2 font sizes apart (the faces' own line box is nearly 1.9 sizes),
// or further where the marks and tall letters of a line would touch the descenders above
// them; a single line keeps its full box.
TEST_F(Renderer, LinesFollowEachOtherAtTheSpacingTheLayoutsAssumeWithoutTouching) {
  const double size = 40, advance = size * render::Fonts::kLineAdvance;
  // Each picture below makes a new runtime: the metrics are looked up every time.
  auto measure = [&](const std::string& text, const char* font, double wrap = 0) {
    return rt->stage().textMetrics().measure(text, font, size, wrap).height;
  };
  auto spacing = [&](const std::string& a, const std::string& b, const char* font) {
    return measure(a + "\n" + b, font) - measure(a, font);
  };
  // Line 1 alone and line 2 alone, one spacing apart, as the two-line text draws them.
  auto ink = [&](const std::string& line, const char* font, double top) {
    make(400, 300);
    display::TextOptions t;
    t.text = line;
    t.font = font;
    t.fontSize = size;
    t.parent = layer();
    t.x = 200;
    t.y = top;
    auto text = display::newText(t);
    text->setFillColor(0, 0, 0);
    text->anchorY = 0;
    return draw();
  };
  for (const char* font : {"font", "bold", "numFont"}) {
    SCOPED_TRACE(font);
    const double one = measure("سمس", font);
    EXPECT_GT(one, advance);
    EXPECT_NEAR(spacing("سمس سمس", "سمس سمس", font), advance, 0.5);
    EXPECT_NEAR(measure("سمس\nسمس\nسمس", font) - one, 2 * advance, 1);
    // Descenders over the marks of hamza, shadda and tanween and over tall letters.
    for (const char* down : {"ي ي ي ي ي ي ي", "ج ج ج ج ج ج ج", "ر ر ر ر ر ر ر ر"}) {
      for (const char* up : {"أً أً أً أً أً أً", "لأ لأ لأ لأ لأ لأ", "كٌ كٌ كٌ كٌ كٌ", "ا ا ا ا ا ا ا ا ا ا"}) {
        SCOPED_TRACE(std::string(down) + " / " + up);
        const double gap = spacing(down, up, font);
        EXPECT_GE(gap, advance - 0.5);
        auto a = ink(down, font, 50), b = ink(up, font, 50 + gap);
        int touching = 0;
        for (int y = 0; y < a->pixelHeight; ++y)
          for (int x = 0; x < a->pixelWidth; ++x) touching += a->pixel(x, y).r < 160 && b->pixel(x, y).r < 160;
        EXPECT_EQ(touching, 0);
      }
    }
  }
  // Wrapping spaces its lines the same way.
  const double one = measure("سمس", "font");
  const double wrapped = measure("سمس سمس سمس سمس سمس سمس", "font", size * 4);
  const double extra = (wrapped - one) / advance;
  EXPECT_GE(std::lround(extra), 1);
  EXPECT_NEAR(extra, std::round(extra), 0.02);
}

// Each Arabic font kind draws a dialog title's text and its punctuation from the faces its
// description names and from no other (the fallback would take a slanted "!" from the rounded
// face), so a title reads in one face with upright marks.
TEST_F(Renderer, EachArabicKindDrawsItsPunctuationFromItsOwnFaces) {
  rt->stage().textMetrics().measure("مرحبا", "", 20, 0);
  ASSERT_TRUE(render::Fonts::get().usesGameFonts());
  for (const char* kind : {"bold", "font", "tileFont", "questionText"}) {
    const std::string description = render::Fonts::get().description(kind);
    PangoFontDescription* d = pango_font_description_from_string(description.c_str());
    const std::string families = pango_font_description_get_family(d);
    pango_font_description_free(d);
    PangoLayout* layout =
        render::Fonts::get().newLayout("مبروك: تحدّي جديد !! هل أنت متأكد؟ (10)", kind, 40, 0, TextAlign::Center);
    ASSERT_TRUE(layout);
    PangoLayoutIter* it = pango_layout_get_iter(layout);
    do {
      PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
      if (!run) continue;
      PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
      const std::string family = pango_font_description_get_family(used);
      pango_font_description_free(used);
      EXPECT_NE(("," + families + ",").find("," + family + ","), std::string::npos)
          << kind << " draws a run in " << family << ", not one of " << families;
    } while (pango_layout_iter_next_run(it));
    pango_layout_iter_free(it);
    g_object_unref(layout);
  }
}

// fontconfig scans every folder below the font folder for fonts: a cache kept there was
// scanned as fonts and rewritten at every start.
TEST_F(Renderer, TheFontCacheStaysOutOfTheFontFolder) {
  rt->stage().textMetrics().measure("مرحبا", "", 20, 0);
  ASSERT_TRUE(render::Fonts::get().usesGameFonts());
  const std::filesystem::path fonts = files::resourceRoot() + "/fonts";
  for (const auto& e : std::filesystem::recursive_directory_iterator(fonts)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name.find(".cache-"), std::string::npos) << e.path();
    EXPECT_NE(name, "CACHEDIR.TAG") << e.path();
  }
  const std::string conf = files::readText("fonts/fonts.conf").value_or("");
  const auto open = conf.find("<cachedir>");
  ASSERT_NE(open, std::string::npos);
  const std::string dir = conf.substr(open + 10, conf.find("</cachedir>") - open - 10);
  EXPECT_NE(std::filesystem::weakly_canonical(dir).string().rfind(std::filesystem::weakly_canonical(fonts).string(), 0),
            0u)
      << dir;
}

TEST_F(Renderer, LayoutsAreCachedAndIdleFramesAreNotRedrawn) {
  display::TextOptions t;
  t.text = "نص";
  t.parent = layer();
  t.x = 100;
  t.y = 100;
  auto text = display::newText(t);
  rt->advance(100);  // the first frame draws; later ones are idle
  const auto drawn = renderer->framesDrawn();
  const auto builds = renderer->layoutBuilds();
  EXPECT_EQ(drawn, 1u);
  EXPECT_EQ(builds, 1u);
  rt->advance(100);
  EXPECT_EQ(renderer->framesDrawn(), drawn);  // nothing happened: no redraw
  auto h = rt->after(10, [&] { text->x = 50; });
  rt->advance(50);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 1);
  EXPECT_EQ(renderer->layoutBuilds(), builds);  // moved, not changed: the same layout
  text->setText("نص آخر");
  text->align = TextAlign::Right;
  const auto shaped = render::Fonts::get().layoutsMade();
  renderer->render();
  EXPECT_EQ(renderer->layoutBuilds(), builds + 1);
  // Measured and drawn from one layout.
  EXPECT_EQ(render::Fonts::get().layoutsMade(), shaped + 1);
  text->setText("نص");
  EXPECT_GT(text->width(), 0);  // measured by the game before the frame
  renderer->render();
  EXPECT_EQ(render::Fonts::get().layoutsMade(), shaped + 2);
  text->removeSelf();
  rt->advance(17);
  for (int i = 0; i < 130; ++i) renderer->render();
  EXPECT_EQ(renderer->cachedLayouts(), 0u);
}

TEST_F(Renderer, PictureWithoutPixelsDrawsAPlaceholderNamedOnce) {
  auto img = std::make_shared<Image>();
  img->file = "res/ui2/not_there.png";
  img->setWidth(80);
  img->setHeight(60);
  img->x = 100;
  img->y = 100;
  layer()->insert(img);
  auto frame = draw();
  auto mid = frame->pixel(100, 100);
  EXPECT_GT(mid.r, 200);
  EXPECT_LT(mid.g, 220);
  EXPECT_GT(mid.b, 200);
  EXPECT_EQ(frame->pixel(30, 30).g, 255);  // outside the box: the ground
  draw();
  int lines = 0;
  for (auto& l : console::lines())
    if (l.find("not_there.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

class RenderFiles : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    oldResources_ = files::resourceRoot();
    oldData_ = files::dataRoot();
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("render_files_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_ / "res");
    files::setResourceRoot(dir_.string());
    files::setDataRoot((dir_ / "data").string());
  }
  void TearDown() override {
    files::setResourceRoot(oldResources_);
    files::setDataRoot(oldData_);
    std::filesystem::remove_all(dir_);
    RenderTest::TearDown();
  }
  std::filesystem::path dir_;
  std::string oldResources_, oldData_;
};

TEST_F(RenderFiles, PngAndJpegLoadOnceBrokenFilesAnswerNull) {
  auto pic = arrowPicture(30, 20);
  ASSERT_TRUE(render_test::writeFile(dir_ / "res/a.png", render::encodePng(pic->surface())));
  ASSERT_TRUE(render_test::writeFile(dir_ / "res/b.jpg", render::encodeJpeg(pic->surface(), 0.9)));
  ASSERT_TRUE(render_test::writeFile(dir_ / "res/broken.png", {0x89, 'P', 'N', 'G', 1, 2, 3}));
  auto a = display::newImage(layer(), "res/a.png", files::Dir::Resource);
  auto b = display::newImage(layer(), "res/b.jpg", files::Dir::Resource, 60, 40);
  ASSERT_TRUE(a);
  ASSERT_TRUE(b);
  EXPECT_EQ(a->width(), 30);
  EXPECT_EQ(b->width(), 60);
  auto pixelsB = std::static_pointer_cast<render::CairoImage>(b->data);
  EXPECT_NEAR(pixelsB->pixel(2, 10).b, 0xE6, 12);  // JPEG keeps colours close
  auto again = display::newImage(layer(), "res/a.png", files::Dir::Resource);
  EXPECT_EQ(again->data, a->data);  // decoded once while held
  console::clear();
  EXPECT_FALSE(display::newImage(layer(), "res/broken.png", files::Dir::Resource));
  EXPECT_FALSE(display::newImage(layer(), "res/broken.png", files::Dir::Resource));
  EXPECT_FALSE(display::newImage(layer(), "res/none.png", files::Dir::Resource));
  int broken = 0, none = 0;
  for (auto& l : console::lines()) {
    broken += l.find("broken.png\" does not decode") != std::string::npos;
    none += l.find("none.png\" is missing") != std::string::npos;
  }
  EXPECT_EQ(broken, 1);
  EXPECT_EQ(none, 1);
}

// Pictures from peers are measured from their header before anything is decoded: a header
// declaring more than 4096 pixels on a side, or a file over 16 MiB, is refused with one line;
// the game's own resources are not limited.
TEST_F(RenderFiles, PicturesFromPeersAreMeasuredBeforeTheyAreDecoded) {
  auto pic = arrowPicture(30, 20);
  const auto png = render::encodePng(pic->surface());
  const auto jpeg = render::encodeJpeg(pic->surface(), 0.9);
  EXPECT_EQ(render::pictureSize(png), (std::pair<int, int>{30, 20}));
  EXPECT_EQ(render::pictureSize(jpeg), (std::pair<int, int>{30, 20}));
  EXPECT_EQ(render::pictureSize(std::vector<std::uint8_t>(png.begin(), png.begin() + 20)), std::nullopt);

  // The same pictures with their headers saying 20000 x 20000 and 5000 x 20.
  auto pngBomb = png;
  for (int at : {16, 20}) {
    pngBomb[at] = 0, pngBomb[at + 1] = 0, pngBomb[at + 2] = 0x4E, pngBomb[at + 3] = 0x20;
  }
  auto jpegBomb = jpeg;
  for (std::size_t i = 2; i + 9 < jpegBomb.size(); ++i) {
    if (jpegBomb[i] == 0xFF && jpegBomb[i + 1] == 0xC0) {
      jpegBomb[i + 7] = 0x13, jpegBomb[i + 8] = 0x88;  // width 5000
      break;
    }
  }
  EXPECT_EQ(render::pictureSize(pngBomb), (std::pair<int, int>{20000, 20000}));
  EXPECT_EQ(render::pictureSize(jpegBomb), (std::pair<int, int>{5000, 20}));
  std::vector<std::uint8_t> huge(17u << 20, 0);
  std::copy(png.begin(), png.end(), huge.begin());
  ASSERT_TRUE(files::writeWhole("good.png", png, files::Dir::Temporary));
  ASSERT_TRUE(files::writeWhole("bomb.png", pngBomb, files::Dir::Temporary));
  ASSERT_TRUE(files::writeWhole("bomb.jpg", jpegBomb, files::Dir::Documents));
  ASSERT_TRUE(files::writeWhole("huge.png", huge, files::Dir::Caches));
  console::clear();
  EXPECT_TRUE(display::newImage(layer(), "good.png", files::Dir::Temporary));
  EXPECT_FALSE(display::newImage(layer(), "bomb.png", files::Dir::Temporary));
  EXPECT_FALSE(display::newImage(layer(), "bomb.jpg", files::Dir::Documents));
  EXPECT_FALSE(display::newImage(layer(), "huge.png", files::Dir::Caches));
  EXPECT_TRUE(console::contains("\"bomb.png\" is 20000 x 20000 pixels, more than 4096 on a side"));
  EXPECT_TRUE(console::contains("\"bomb.jpg\" is 5000 x 20 pixels, more than 4096 on a side"));
  EXPECT_TRUE(console::contains("\"huge.png\" is larger than 16777216 bytes"));
}

TEST_F(RenderFiles, ResourcePicturesStayDecodedAfterTheirLastHolderWithinABudget) {
  auto provider = std::make_shared<render::FileImageProvider>();
  rt->stage().setImageProvider(provider);
  auto pic = arrowPicture(64, 64);  // 16 KiB decoded
  for (const char* name : {"res/a.png", "res/b.png", "res/c.png"})
    ASSERT_TRUE(render_test::writeFile(dir_ / name, render::encodePng(pic->surface())));
  ASSERT_TRUE(files::writeWhole("d.png", render::encodePng(pic->surface()), files::Dir::Documents));
  auto openAndDrop = [&](const char* name, files::Dir dir = files::Dir::Resource) {
    auto img = display::newImage(layer(), name, dir);
    ASSERT_TRUE(img) << name;
    img->removeSelf();
    rt->advance(17);  // removed objects go at the end of the frame
  };
  // A screen opened again (its pictures let go in between) decodes nothing anew.
  openAndDrop("res/a.png");
  openAndDrop("res/a.png");
  EXPECT_EQ(provider->decodeCount(), 1);
  EXPECT_EQ(provider->keptBytes(), 64u * 64 * 4);

  // Within a budget of two pictures the one used longest ago goes first.
  provider->setKeptBytes(2 * 64 * 64 * 4);
  openAndDrop("res/b.png");
  openAndDrop("res/a.png");  // a is now the last used
  openAndDrop("res/c.png");  // b goes
  EXPECT_EQ(provider->decodeCount(), 3);
  openAndDrop("res/a.png");
  openAndDrop("res/c.png");
  EXPECT_EQ(provider->decodeCount(), 3);
  openAndDrop("res/b.png");
  EXPECT_EQ(provider->decodeCount(), 4);
  EXPECT_LE(provider->keptBytes(), 2u * 64 * 64 * 4);

  // A file of the data folder may be replaced (a download): it is decoded again once let go.
  openAndDrop("d.png", files::Dir::Documents);
  openAndDrop("d.png", files::Dir::Documents);
  EXPECT_EQ(provider->decodeCount(), 6);
  // No budget: nothing stays.
  provider->setKeptBytes(0);
  EXPECT_EQ(provider->keptBytes(), 0u);
}

TEST_F(RenderFiles, SaveAnObjectAsPngAndJpegAtFullResolution) {
  rt->stage().content().pixelsPerUnit = 2;
  auto g = display::newGroup(layer());
  auto r = display::newRect(g, 50, 50, 40, 30);
  r->setFillColor(0, 0, 1);
  for (const char* name : {"shot.png", "shot.jpg"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(render::saveObject(*g, name, files::Dir::Documents));
    auto bytes = files::readBytes(name, files::Dir::Documents);
    ASSERT_TRUE(bytes);
    auto img = render::decodePicture(*bytes);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth, 80);
    EXPECT_EQ(img->pixelHeight, 60);
    EXPECT_GT(img->pixel(40, 30).b, 230);
    EXPECT_LT(img->pixel(40, 30).r, 25);
  }
  EXPECT_FALSE(render::saveObject(*g, "../escape.png", files::Dir::Documents));
}

TEST_F(Renderer, CaptureARectangleIntoAnImage) {
  auto left = display::newRect(layer(), 50, 100, 100, 200);
  left->setFillColor(1, 0, 0);
  auto lens = render::captureRectToImage(layer(), 80, 80, 40, 40);  // half red, half nothing
  ASSERT_TRUE(lens);
  EXPECT_EQ(lens->width(), 40);
  EXPECT_DOUBLE_EQ(lens->x, 100);
  auto pixels = std::static_pointer_cast<render::CairoImage>(lens->data);
  EXPECT_EQ(pixels->pixel(5, 20).g, 0);
  EXPECT_EQ(pixels->pixel(35, 20).a, 0);  // nothing drawn there: clear
  EXPECT_FALSE(render::captureRect(0, 0, 0, 10));
}

TEST_F(Renderer, FiltersChangeWhatTheyShould) {
  // Black left of x 105, red right of it: blur softens the edge, desaturate greys the red,
  // bulge pushes the black outward from the middle, iris opens a hole.
  auto edgePic = picture(40, 40, [](double x, double) -> std::uint32_t { return x < 25 ? 0xFF000000 : 0xFFFF0000; });
  struct Case {
    const char* effect;
    std::map<std::string, double, std::less<>> params;
    std::function<void(const render::CairoImage&, const render::CairoImage&)> check;
  };
  const Case cases[] = {
      {"filter.blur",
       {{"horizontalBlurSize", 8}, {"verticalBlurSize", 8}},
       [](auto& plain, auto& fx) {
         EXPECT_EQ(plain.pixel(103, 100).r, 0);
         EXPECT_GT(fx.pixel(103, 100).r, 40);
       }},
      {"filter.desaturate",
       {{"intensity", 1}},
       [](auto&, auto& fx) {
         auto p = fx.pixel(110, 100);
         EXPECT_NEAR(p.r, p.g, 2);
         EXPECT_NEAR(p.g, p.b, 2);
       }},
      {"filter.grayscale", {}, [](auto&, auto& fx) { EXPECT_NEAR(fx.pixel(110, 100).r, fx.pixel(110, 100).b, 2); }},
      {"filter.bulge", {{"intensity", 2}}, [](auto& plain, auto& fx) {
         EXPECT_GT(plain.pixel(106, 100).r, 200);
         EXPECT_LT(fx.pixel(106, 100).r, 60);
       }},
      {"filter.iris",
       {{"aperture", 0.2}, {"smoothness", 0.01}},
       [](auto&, auto& fx) {
         EXPECT_EQ(fx.pixel(100, 100).g, 255);  // the hole shows the ground
         EXPECT_LT(fx.pixel(83, 83).g, 10);     // outside it the picture stays
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.effect);
    make(200, 200);
    auto img = display::newImage(layer(), edgePic, 40, 40);
    img->x = img->y = 100;
    auto plain = draw();
    img->setEffect(c.effect);
    for (auto& [k, v] : c.params) img->effect->params[k] = v;
    c.check(*plain, *draw());
  }
}

TEST_F(Renderer, VertexEffectMovesThePictureALittle) {
  auto img = display::newImage(layer(), arrowPicture(), 120, 80);
  img->x = img->y = 100;
  auto plain = draw();
  img->setEffect("myWobble");
  rt->advance(700);
  auto moved = draw();
  long differ = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) differ += plain->pixel(x, y).r != moved->pixel(x, y).r;
  EXPECT_GT(differ, 50);
  EXPECT_LT(differ, 200 * 200 / 8);  // a wobble, not a different picture
}

TEST_F(Renderer, VertexEffectShowsNoSeamsBetweenItsTriangles) {
  // A black sheet on the white page, waved: well inside its edges every pixel stays black, at
  // any time and scale (the triangles' shared edges must not let the page through), laid by
  // the renderer's own fill or, squeezed under its size, by Cairo's.
  auto black = render_test::picture(8, 8, [](double, double) { return 0xFF000000u; });
  auto img = display::newImage(layer(), black, 120, 80);
  img->x = img->y = 100;
  img->setEffect("myWobble");
  for (double scale : {1.0, 1.6, 0.6}) {
    img->xScale = img->yScale = scale;
    for (int t : {0, 333, 1250}) {
      rt->advance(t);
      auto shot = draw();
      int grey = 0;
      for (int y = int(100 - 30 * scale); y < int(100 + 30 * scale); ++y)
        for (int x = int(100 - 50 * scale); x < int(100 + 50 * scale); ++x) grey += shot->pixel(x, y).r != 0;
      EXPECT_EQ(grey, 0) << "scale " << scale << " at " << t;
    }
  }
}

}  // namespace

namespace {
using namespace platform;

TEST_F(Renderer, StretchedPiecesMeetWithoutSeamsAtFractionalPlaces) {
  // Three black pieces side by side over the white page, edges at fractional places: the
  // middle one stretched, the last one turned half round (as frame sides are). Every pixel
  // along the row must be fully covered.
  auto black = render_test::picture(4, 4, [](double, double) { return 0xFF000000u; });
  auto piece = [&](double left, double w, double rotation) {
    auto img = display::newImage(layer(), black, w, 20);
    img->anchorX = 0;
    img->x = left;
    img->y = 50.3;
    img->rotation = rotation;
    if (rotation == 180) img->x = left + w;  // turned about its left edge: shift back into place
    return img;
  };
  piece(10.4, 30.3, 0);
  piece(40.7, 50.55, 0);
  piece(91.25, 20.5, 180);
  auto frame = draw();
  for (int x = 11; x < 111; ++x) EXPECT_EQ(frame->pixel(x, 50).r, 0) << "seam at x " << x;
}
}  // namespace

namespace {
// A tinted picture whose box edges fall inside pixels leaves nothing of its colour outside
// its own opaque pixels: no faint line along the box (the tint used to be laid over the
// whole box).
TEST_F(Renderer, TintStaysOnThePicture) {
  // Opaque white with a transparent first and last row, as strip pieces are drawn.
  auto strip = render_test::picture(8, 10, [](double, double y) {
    return y < 1 || y > 9 ? 0x00000000u : 0xFFFFFFFFu;
  });
  for (bool stretched : {false, true}) {
    SCOPED_TRACE(stretched ? "stretched" : "own size");
    make(200, 200);
    auto img = stretched ? display::newImage(layer(), strip, 120, 10) : display::newImage(layer(), strip, 8, 10);
    img->x = 100.5;
    img->y = 100.5;
    img->setFillColor(1, 0.8, 0);
    auto frame = draw();
    const int x0 = int(img->x - img->width() / 2), x1 = int(img->x + img->width() / 2);
    for (int x = x0; x <= x1; ++x) {
      for (int y : {94, 95, 105, 106}) {
        auto p = frame->pixel(x, y);
        EXPECT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << x << "," << y;  // the white page
      }
    }
    auto inside = frame->pixel(100, 100);
    EXPECT_EQ(inside.r, 255);
    EXPECT_NEAR(inside.g, 204, 2);
    EXPECT_NEAR(inside.b, 0, 2);
  }
}

// A tinted picture is drawn from one copy per colour, made at its first drawing and let go
// once the picture is freed; frames after the first make no copy.
TEST_F(Renderer, ATintedPictureIsCopiedOncePerColourAndLetGoWithThePicture) {
  auto& tints = render::tints();
  tints.sweep();
  tints.sweep();  // whatever earlier tests left
  const auto before = tints.copies();
  auto pic = render_test::arrowPicture();
  auto a = display::newImage(layer(), pic, 60, 40);
  auto b = display::newImage(layer(), pic, 120, 80);  // another size, the same copy
  a->x = b->x = 100;
  a->y = 40;
  b->y = 130;
  a->setFillColor(1, 0.5, 0.5);
  b->setFillColor(1, 0.5, 0.5);
  auto first = draw();
  EXPECT_EQ(tints.copies(), before + 1);
  for (int i = 0; i < 3; ++i) draw();
  EXPECT_EQ(tints.copies(), before + 1);
  b->setFillColor(0.5, 1, 1);
  draw();
  EXPECT_EQ(tints.copies(), before + 2);
  // The red arrow's shaft at half green and blue; the blue half at half red.
  EXPECT_NEAR(first->pixel(85, 40).r, 204, 2);
  EXPECT_NEAR(first->pixel(85, 40).g, 13, 2);
  EXPECT_NEAR(first->pixel(74, 30).r, 51, 2);
  EXPECT_NEAR(first->pixel(74, 30).b, 115, 2);
  a->removeSelf();
  b->removeSelf();
  a.reset();
  b.reset();
  rt->advance(17);
  EXPECT_EQ(pic.use_count(), 1);
  pic.reset();
  tints.sweep();
  EXPECT_EQ(tints.copies(), before);
}

// A turned picture drawn at the same turn, scale and place within a pixel again and again is
// laid from a copy turned once; what shows is what drawing it turned shows.
TEST_F(Renderer, ATurnedPictureDrawnAgainIsLaidFromItsCopyWithTheSamePixels) {
  auto& tints = render::tints();
  struct Case {
    const char* name;
    double rotation, scale, alpha;
    bool tinted;
  };
  const Case cases[] = {
      {"turned", 30, 1, 1, false},
      {"turned back, see-through and tinted", 200, 1, 0.4, true},
      {"turned and drawn at half its size", 75, 0.5, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    make(200, 200);
    tints.sweep();
    tints.sweep();
    auto img = display::newImage(layer(), arrowPicture(120, 80), 120, 80);  // at its own size
    img->x = 100.3;
    img->y = 90.6;
    img->rotation = c.rotation;
    img->xScale = img->yScale = c.scale;
    img->alpha = c.alpha;
    if (c.tinted) img->setFillColor(1, 0.6, 0.3);
    const auto drawnTurned = draw();
    const auto bytes = tints.bytes();
    // Moved by whole pixels and back: the same place within a pixel, drawn anew each time.
    for (double dx : {7.0, 0.0}) {
      img->x = 100.3 + dx;
      draw();
    }
    EXPECT_GT(tints.bytes(), bytes);  // the copy was made
    const auto fromCopy = draw();
    // The copy is sampled at the same place within a pixel; Cairo's fixed-point steps for a
    // place whole pixels away may round a hair differently, so a few pixels may be off by a
    // unit or two, no more.
    int worst = 0, off = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const auto a = drawnTurned->pixel(x, y), b = fromCopy->pixel(x, y);
        const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        worst = std::max(worst, d);
        off += d > 0;
      }
    EXPECT_LE(worst, 2);
    EXPECT_LE(off, 20);
  }
}

// A mask that is one upright rectangle of white on black cuts like a clip of that rectangle:
// away from its edges it shows exactly what masking shows. At the edges masking ramps over one
// of the mask's own pixels (ten screen pixels for a mask stretched ten times), the clip over
// one screen pixel; either way the edge lies where the rectangle ends. The same rectangle
// with one pixel a hair off white is not a plain rectangle and is masked, which gives the
// pixels to compare with; a round mask still hides its corners.
TEST_F(Renderer, ARectangleMaskCutsAsAClipOfItsRectangle) {
  // A 40 x 20 mask showing its pixels 5..35 across and 4..16 down.
  auto maskOf = [](bool plain) {
    return picture(40, 20, [plain](double x, double y) -> std::uint32_t {
      if (!plain && int(x) == 20 && int(y) == 10) return 0xFFFEFEFE;
      return x > 5 && x < 35 && y > 4 && y < 16 ? 0xFFFFFFFF : 0xFF000000;
    });
  };
  struct Case {
    const char* name;
    double x, y, scaleX, scaleY, rotation;
  };
  const Case cases[] = {
      {"moved between pixels", 7.3, -3.6, 1, 1, 0},
      {"stretched ten times across, as the fish's", 0, -20, 10, 1, 0},
      {"shrunk", -4.5, 2.25, 0.6, 0.8, 0},
      {"turned and enlarged", 3, 5, 2.5, 3, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto drawWith = [&](bool plain) {
      make(200, 200);
      auto g = display::newGroup(layer());
      g->x = 100.4;
      g->y = 99.7;
      auto img = display::newImage(g, arrowPicture(190, 190), 190, 190);
      img->rotation = 8;
      g->mask = std::make_shared<Mask>();
      g->mask->image = maskOf(plain);
      g->mask->x = c.x;
      g->mask->y = c.y;
      g->mask->scaleX = c.scaleX;
      g->mask->scaleY = c.scaleY;
      g->mask->rotation = c.rotation;
      return draw();
    };
    const auto clipped = drawWith(true), masked = drawWith(false);
    // Where each screen pixel's centre lies in the mask's pixels, and how far it is from the
    // rectangle's edge there (in the mask's pixels, across and down).
    const double t = c.rotation * std::acos(-1.0) / 180, cs = std::cos(t), sn = std::sin(t);
    int inside = 0, worstAway = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const double dx = x + 0.5 - 100.4 - c.x, dy = y + 0.5 - 99.7 - c.y;
        const double u = (cs * dx + sn * dy) / c.scaleX + 20, v = (-sn * dx + cs * dy) / c.scaleY + 10;
        const double du = std::min(std::abs(u - 5), std::abs(u - 35)), dv = std::min(std::abs(v - 4), std::abs(v - 16));
        const bool in = u > 5 && u < 35 && v > 4 && v < 16;
        // The edge's ramps: half a mask pixel for masking, half a screen pixel for the clip.
        const bool edge = du < 0.5 + 0.75 / c.scaleX || dv < 0.5 + 0.75 / c.scaleY;
        const auto a = clipped->pixel(x, y), b = masked->pixel(x, y);
        if (in && !edge) ++inside;
        if (!edge) {
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          worstAway = std::max(worstAway, d);
          if (!in) {
            EXPECT_EQ(a.r + a.g + a.b, 3 * 255) << x << "," << y;  // the white ground
          }
        }
      }
    EXPECT_GT(inside, 100);
    EXPECT_LE(worstAway, 2);
  }

  // A round mask: the corners of its box stay hidden.
  make(200, 200);
  auto g = display::newGroup(layer());
  g->x = g->y = 100;
  display::newImage(g, arrowPicture(190, 190), 190, 190);
  g->mask = std::make_shared<Mask>();
  g->mask->image = picture(40, 40, [](double x, double y) -> std::uint32_t {
    return std::hypot(x - 20, y - 20) < 20 ? 0xFFFFFFFF : 0xFF000000;
  });
  g->mask->scaleX = g->mask->scaleY = 2;
  const auto round = draw();
  for (auto [x, y] : {std::pair{62, 62}, {137, 62}, {62, 137}, {137, 137}}) {
    const auto p = round->pixel(x, y);
    EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << x << "," << y;
  }
  EXPECT_NE(round->pixel(100, 100).r + round->pixel(100, 100).g + round->pixel(100, 100).b, 3 * 255);
}

// A cached group is drawn into its picture once and painted from it while nothing inside
// changes; any change inside makes a new picture, and what shows is what the group drawn
// directly shows. A group that changes frame after frame is drawn directly until it holds
// still.
TEST_F(Renderer, ACachedGroupIsDrawnAgainOnlyWhenSomethingInsideChanges) {
  struct Art {
    Ref<Group> group;
    Ref<Shape> rect;
    Ref<Image> image;
    Ref<Text> text;
  };
  auto build = [&](bool cached) {
    make(200, 200);
    Art a;
    a.group = display::newGroup(layer());
    a.group->cacheDrawing = cached;
    a.group->x = 20.25;
    a.group->y = 30;
    a.rect = display::newRect(a.group, 40, 40, 60, 30);
    a.rect->setFillColor(0.8, 0.2, 0.2);
    a.image = display::newImage(a.group, arrowPicture(), 60, 40);
    a.image->x = 100;
    a.image->y = 60;
    a.image->rotation = 20;
    display::TextOptions t;
    t.text = "نص";
    t.parent = a.group;
    t.x = 60;
    t.y = 110;
    t.fontSize = 24;
    a.text = display::newText(t);
    a.text->setFillColor(0, 0, 0);
    return a;
  };
  auto maxDifference = [](const render::CairoImage& x, const render::CairoImage& y) {
    int d = 0;
    for (int j = 0; j < x.pixelHeight; ++j)
      for (int i = 0; i < x.pixelWidth; ++i) {
        auto p = x.pixel(i, j), q = y.pixel(i, j);
        d = std::max({d, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      }
    return d;
  };
  const std::function<void(Art&)> changes[] = {
      [](Art& a) { a.rect->x += 3; },
      [](Art& a) { a.rect->setFillColor(0.2, 0.8, 0.2); },
      [](Art& a) { a.image->rotation = 45; },
      [](Art& a) { a.image->isVisible = false; },
      [](Art& a) { a.text->setText("نص آخر"); },
      [](Art& a) { a.text->alpha = 0.5; },
      [](Art& a) { display::newCircle(a.group, 150, 20, 10); },
      [](Art& a) { a.rect->removeSelf(); },
  };
  for (size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    Art direct = build(false);
    changes[k](direct);
    auto expected = draw();
    Art art = build(true);
    draw();
    draw();
    EXPECT_EQ(renderer->cachedGroupDraws(), 1u);
    art.group->x += 10;  // moved whole: the same picture elsewhere
    art.group->alpha = 0.99;
    draw();
    EXPECT_EQ(renderer->cachedGroupDraws(), 1u);
    art.group->x -= 10;
    art.group->alpha = 1;
    changes[k](art);
    auto shown = draw();
    EXPECT_EQ(renderer->cachedGroupDraws(), 2u);
    EXPECT_LE(maxDifference(*shown, *expected), 2);
  }
  // Changing on every frame: drawn directly after two new pictures, kept again once still.
  Art art = build(true);
  for (int i = 0; i < 6; ++i) {
    art.rect->x += 1;
    draw();
  }
  EXPECT_EQ(renderer->cachedGroupDraws(), 2u);
  draw();
  draw();
  EXPECT_EQ(renderer->cachedGroupDraws(), 3u);
}
}  // namespace
