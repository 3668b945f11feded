// The question picture area on the virtual clock: where each kind's picture stands and at what
// scale, the names it refuses, the placeholders of missing pictures, the zoom gestures, the
// lens's timings and the bounce of a small picture. Pictures of known sizes are written to the
// documents directory, as a downloaded level's are.
#include <gtest/gtest.h>

#include <cairo.h>

#include "board/board_header.hpp"
#include "board/picture_area.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
using platform::Ref;
using platform::files::Dir;

constexpr double kOriginY = 450 / 2.0;  // the band's middle: 450 high, the header's 77 included

// Fixture for the picture tests: each test gets its own view group on the scene layer and known
// pictures on disk, and builds a picture area through area(), which fills in what a case leaves
// out.
class PictureAreaTest : public UiTest {
 protected:
  // The base set-up has to come first, since the view is built on its rt. Clearing the console
  // here lets consoleLines count only what the running test prints.
  void SetUp() override {
    UiTest::SetUp();
    platform::console::clear();
    view = platform::display::newGroup(rt->stage().sceneLayer());
    for (auto [name, w, h] : {std::tuple{"square.png", 400, 400}, {"tall.png", 300, 400}, {"wide.png", 1000, 400},
                              {"strip.png", 300, 100}, {"edge.png", 810, 100}})
      writePicture(name, w, h);
  }
  // Paints one flat colour, because the tests look at sizes and places, not at pixels. The context
  // is released before the surface is written out, and the surface only after that.
  static void writePicture(const std::string& name, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 0.9, 0.5, 0.2);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(s, (platform::files::dirPath(Dir::Documents) + "/" + name).c_str());
    cairo_surface_destroy(s);
  }
  // A catalogue level's record with other fields.
  static std::shared_ptr<Puzzle> level(int n, const Json& changes = Json::object()) {
    // A copy, so that the changes merged into it stay out of the catalogue's own record.
    Json r = *puzzles::at(n);
    r.update(changes);
    return Puzzle::create(r);
  }
  std::shared_ptr<PictureArea> area(std::shared_ptr<Puzzle> p, PictureArea::Options o = {}) {
    o.parent = view;
    o.puzzle = p;
    if (o.image.empty()) o.image = p->image;
    // A source left at its defaults (resource directory, no folder, not downloaded) is replaced by
    // the documents directory, where SetUp wrote the pictures. A test that wants a resource must
    // therefore name a folder.
    if (!o.source.downloaded && o.source.folder.empty() && o.source.dir == Dir::Resource) o.source = downloaded();
    return PictureArea::show(o);
  }
  static pictureArea::Source downloaded() { return {Dir::Documents, "", true}; }
  std::shared_ptr<BoardHeader> header(const Puzzle& p) {
    BoardHeader::Options o;
    o.parent = view;
    o.puzzle = &p;
    return BoardHeader::create(o);
  }
  // The picture's middle in content units.
  static platform::Point middle(const platform::DisplayObject& o) { return o.localToContent(0, 0); }
  static int consoleLines(const std::string& prefix) {
    int n = 0;
    // rfind with start 0 can match only at the beginning of the line, so this adds one for each
    // line that starts with the prefix.
    for (const auto& l : platform::console::lines()) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  // The 50 ms between the taps make them one double tap; tests that want two separate single taps
  // wait 500 ms instead.
  void doubleTap(double x, double y) {
    rt->input().tapAt(x, y);
    rt->advance(50);
    rt->input().tapAt(x, y);
  }

  Ref<platform::Group> view;
};

TEST_F(PictureAreaTest, EachKindsPictureStandsAtItsPlaceAndScale) {
  struct Case {
    const char* what;
    int level;
    Json record;  // fields changed in the level's record
    std::string image;
    bool zoomable, reserved;
    std::optional<double> scaleBy;
    double offsetY;
    // expected
    bool zooms;
    double scale, y;  // y: content y of the picture's middle
  };
  // With the header's 77 reserved, the free band runs from 77 to 450 and its middle is 225 + 38.5
  // = 263.5. The over-wide picture is fitted to 800 / 1000 = 0.8, becomes 320 high, and its middle
  // at 225 + 65 = 290 puts its lower edge at 290 + 160 = 450. The tall one gets 450 - 77 = 373
  // units for its 400 pixels. The strip could fill the height at 373 / 100 = 3.73, but the cap of
  // 0.1 holds it at 1.1.
  const Case cases[] = {
      {"a picture at its own size in the middle of the band below the header", 2, {}, "square.png", false, true,
       {}, 0, false, 1, kOriginY + 38.5},
      {"with the record's offset", 2, {}, "square.png", false, true, {}, 20, false, 1, kOriginY + 58.5},
      {"as wide as the screen and 10 more: still its own size", 2, {}, "edge.png", false, true, {}, 0, false, 1,
       kOriginY + 38.5},
      {"too wide for the screen: fitted and zoomable", 2, {}, "wide.png", false, false, {}, 0, true, 0.8,
       kOriginY + (450 - 320) / 2.0},
      {"too wide with a scale-by: kept, at that scale", 2, {}, "wide.png", false, false, 0.5, 0, false, 0.5,
       kOriginY + (450 - 200) / 2.0},
      {"zoomable below a reserved header band, on the band's lower edge", 7, {}, "tall.png", true, true, {}, 0, true,
       373 / 400.0, kOriginY + 38.5},
      {"zoomable over the whole band", 7, {}, "square.png", true, false, {}, 0, true, 450 / 400.0, kOriginY},
      {"a zoomable word search in the band's middle", 3, {{"noScale", false}}, "strip.png",
       true, true, {}, 0, true, 800 / 300.0, kOriginY + 38.5},
      {"a word search filling the height, capped by maxFv", 3, {{"fv", true}, {"maxFv", 0.1}},
       "strip.png", false, true, -1, 0, false, 1.1, kOriginY + 38.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The former case's picture goes with its view, so that each case is measured on a view of its
    // own.
    view->removeSelf();
    view = platform::display::newGroup(rt->stage().sceneLayer());
    Json r = *puzzles::at(c.level);
    // A case with {} holds a null value here, and update accepts only objects, so the merge is
    // skipped for it.
    if (c.record.is_object()) r.update(c.record);
    r.erase("sheetInfo");  // one picture file
    auto p = Puzzle::create(r);
    ASSERT_TRUE(p);
    PictureArea::Options o;
    o.image = c.image;
    o.zoomable = c.zoomable;
    o.headerReserved = c.reserved;
    o.scaleBy = c.scaleBy;
    o.offsetY = c.offsetY;
    auto a = area(p, o);
    ASSERT_TRUE(a->image);
    EXPECT_EQ(a->image->name, "questionImage");
    EXPECT_FALSE(a->placeholder);
    EXPECT_EQ(a->zoomable, c.zooms);
    EXPECT_EQ(bool(a->scaleIcon), c.zooms);
    // The zoom turns and scales this group, so a zoomable picture has to be its child; the
    // picture's own scale stays as it was placed.
    if (c.zooms) { EXPECT_EQ(a->image->parent(), a->scaleGroup.get()); }
    EXPECT_NEAR(a->image->xScale, c.scale, 1e-9);
    // The resting scale is also kept in the picture's user data, and must be the same number as
    // the scale it is shown at.
    EXPECT_NEAR(a->image->userData["orgScale"].get<double>(), c.scale, 1e-9);
    EXPECT_NEAR(middle(*a->image).x, 400, 1e-9);
    EXPECT_NEAR(middle(*a->image).y, c.y, 1e-9);
    EXPECT_DOUBLE_EQ(a->bottom, 450);
  }
}

// Without a band the area ends where the header does, at 77, and adds nothing to its group. The
// crossword keeps the full 450 high band although no picture stands in it.
TEST_F(PictureAreaTest, TheLetterMixHasNoBandAndTheCrosswordAnEmptyOne) {
  auto mix = area(level(6));
  EXPECT_FALSE(mix->imgBg);
  EXPECT_DOUBLE_EQ(mix->bottom, 77);
  EXPECT_EQ(mix->group->numChildren(), 0);

  auto cross = area(level(4));
  ASSERT_TRUE(cross->imgBg);
  EXPECT_FALSE(cross->image);
  EXPECT_DOUBLE_EQ(cross->bottom, 450);
  EXPECT_DOUBLE_EQ(cross->imgBg->height(), 450);
  EXPECT_NEAR(cross->imgBg->fill.a, 0.6, 1e-9);
}

TEST_F(PictureAreaTest, NamesAreFileNamesInsideTheirFolder) {
  struct Case {
    std::string name;
    pictureArea::Source source;
    std::optional<std::string> file;
  };
  const pictureArea::Source fill{Dir::Resource, "x/fill/", false};
  // A bare name gets the folder put before it, and .png after it when it has no extension. A path
  // under x/pictures/ is taken as it stands, but only for a resource source; a downloaded level
  // may name nothing but a plain file. Steps upwards, other subfolders, absolute paths,
  // backslashes and the empty name give no file.
  const Case cases[] = {
      {"1f412", fill, "x/fill/1f412.png"},
      {"a.jpg", fill, "x/fill/a.jpg"},
      {"x/pictures/1f412.png", fill, "x/pictures/1f412.png"},
      {"x/../../etc/passwd", fill, std::nullopt},
      {"../res/ui2/bg.png", fill, std::nullopt},
      {"sub/a.png", fill, std::nullopt},
      {"day.jpg", downloaded(), "day.jpg"},
      {"x/pictures/1f412.png", downloaded(), std::nullopt},
      {"/etc/passwd", downloaded(), std::nullopt},
      {"..\\a.png", downloaded(), std::nullopt},
      {"", downloaded(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(pictureArea::resolve(c.name, c.source), c.file);
  }
}

TEST_F(PictureAreaTest, ARefusedOrMissingPictureShowsAPlaceholderWithOneLine) {
  // The first two names are refused for their form, while the third is well formed but no such
  // file was written. Both ways must end in the same placeholder.
  for (const std::string name : {"../../secret.png", "/etc/passwd", "gone.png"}) {
    SCOPED_TRACE(name);
    platform::console::clear();
    PictureArea::Options o;
    o.image = name;
    auto a = area(level(2), o);
    ASSERT_TRUE(a->image);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a->image->name, "questionImage");
    EXPECT_GT(a->image->width(), 0);
    // The console is cleared for each name, so this means one line per picture.
    EXPECT_EQ(consoleLines("pictureArea: "), 1);
  }
  // A sheet picture whose sheet is missing or refused: every part a placeholder.
  for (const std::string name : {"../hollin_3", "no_such_sheet"}) {
    SCOPED_TRACE(name);
    platform::console::clear();
    PictureArea::Options o;
    o.image = name;
    auto p = level(3);
    auto a = area(p, o);
    EXPECT_TRUE(a->placeholder);
    // One line for the whole sheet, however many parts it has.
    EXPECT_EQ(consoleLines("pictureArea: "), 1);
    auto* h = dynamic_cast<HollinPuzzle*>(p.get());
    // Each word still has its backImg object under the usual name, so code that looks it up finds
    // something even without the sheet.
    for (const auto& e : h->entries) EXPECT_EQ(e->objects.at("backImg")->name, "backImg");
  }
}

TEST_F(PictureAreaTest, SheetPartsStandAtTheirWordsPlacesAndStartBlackInSilhouetteMode) {
  auto p = level(3, {{"thel", true}});
  auto* h = dynamic_cast<HollinPuzzle*>(p.get());
  PictureArea::Options o;
  // The folder is named, so area() leaves this source alone and the real sheet is read.
  o.source = {Dir::Resource, "x/hollin/", false};
  auto a = area(p, o);
  EXPECT_FALSE(a->placeholder);
  ASSERT_TRUE(a->scaleGroup && a->image);
  EXPECT_EQ(a->image->name, "sheetImages");
  EXPECT_FALSE(a->zoomable);
  ASSERT_TRUE(a->bg);
  // Three channels of at most 1 add up to 3 only when each is 1; in the same way a sum of 0 below
  // means black.
  EXPECT_DOUBLE_EQ(a->bg->fill.r + a->bg->fill.g + a->bg->fill.b, 3);  // white behind the shapes
  for (const auto& e : h->entries) {
    auto back = e->objects.at("backImg");
    auto img = e->objects.at("img");
    // A word's pos holds the x and y of its part first; its fourth number is the frame in the
    // sheet, checked below.
    EXPECT_NEAR(back->x, e->pos[0], 1e-9);
    EXPECT_NEAR(back->y, e->pos[1], 1e-9);
    EXPECT_DOUBLE_EQ(back->fill.r + back->fill.g + back->fill.b, 0);
    // The coloured part is already in place but invisible, so only the black shape shows at the
    // start.
    EXPECT_DOUBLE_EQ(img->alpha, 0);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Image>(img)->frame, int(e->pos[3]));
    auto sheet = std::dynamic_pointer_cast<platform::Group>(a->image);
    // The coloured part lies above its black shape and so covers it once it becomes visible.
    EXPECT_GT(sheet->indexOf(img.get()), sheet->indexOf(back.get()));
  }
}

TEST_F(PictureAreaTest, ADoubleTapZoomsToTheScreenAndASingleTapBack) {
  struct Case {
    const char* image;
    double rotation, shownScale;  // the picture's scale on screen when zoomed
  };
  // The screen is 800 by 1422. Turned, wide.png gets 1422 / 1000 = 1.422 and is then 569 across,
  // which fits. The turned strip could grow to 1422 / 300 = 4.74 but is held at 2. The upright
  // tall.png takes the smaller of 1422 / 400 = 3.555 and 800 / 300 = 2.667, so there the width
  // decides.
  const Case cases[] = {
      {"wide.png", 90, 1422 / 1000.0},  // turned, as long as the screen is high
      {"strip.png", 90, 2},             // turned, at most twice its pixel size
      {"tall.png", 0, 1422 / 400.0 > 800 / 300.0 ? 800 / 300.0 : 1422 / 400.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.image);
    view->removeSelf();
    view = platform::display::newGroup(rt->stage().sceneLayer());
    auto p = level(7);
    auto h = header(*p);
    PictureArea::Options o;
    o.image = c.image;
    o.zoomable = true;
    o.header = h;
    auto a = area(p, o);
    rt->advance(1000);  // the header has slid away
    EXPECT_TRUE(h->hidden);
    // Remembered before the zoom, to check afterwards that the picture returns to exactly this
    // place.
    const auto home = middle(*a->scaleGroup);
    doubleTap(400, home.y);
    EXPECT_TRUE(a->extended);
    // The icon vanishes at the double tap itself, before the animation has run.
    EXPECT_DOUBLE_EQ(a->scaleIcon->alpha, 0);
    rt->advance(1000);
    EXPECT_NEAR(a->scaleGroup->rotation, c.rotation, 1e-9);
    // What the player sees is the product of both scales, the group's zoom and the picture's own
    // resting scale.
    EXPECT_NEAR(a->scaleGroup->xScale * a->image->xScale, c.shownScale, 1e-6);
    EXPECT_NEAR(a->scaleGroup->x, 400, 1e-6);
    // The zoomed picture is centred on the screen: 711 is half of 1422, as 400 is half of 800.
    EXPECT_NEAR(a->scaleGroup->y, 711, 1e-6);
    ASSERT_TRUE(a->overlay);
    EXPECT_TRUE(h->hidden);

    rt->advance(500);  // past the multi-tap window
    rt->input().tapAt(400, 711);
    rt->advance(1000);
    EXPECT_FALSE(a->extended);
    EXPECT_FALSE(a->overlay);
    EXPECT_NEAR(a->scaleGroup->rotation, 0, 1e-9);
    // Back at 1, the group leaves the picture at its resting scale alone.
    EXPECT_NEAR(a->scaleGroup->xScale, 1, 1e-9);
    EXPECT_NEAR(middle(*a->scaleGroup).y, home.y, 1e-6);
    EXPECT_DOUBLE_EQ(a->scaleIcon->alpha, 1);
    EXPECT_TRUE(h->hidden);  // shown on the way back, away again 500 ms later
  }
}

TEST_F(PictureAreaTest, SingleTapsSlideTheHeaderAndTheIconOfAnOverWidePictureFades) {
  auto p = level(2);
  auto h = header(*p);
  PictureArea::Options o;
  o.image = "wide.png";
  o.header = h;
  auto a = area(p, o);
  // Zoomable was not asked for: the picture is 1000 wide on a screen of 800, and that alone makes
  // it so. It also sets hideScale, which goes with the fading icon.
  ASSERT_TRUE(a->zoomable && a->hideScale);
  EXPECT_DOUBLE_EQ(a->scaleIcon->alpha, 0.7);
  // The two steps of 649 and 1 pin the moment the header starts to leave at 650 ms after the area
  // is shown.
  rt->advance(649);
  EXPECT_FALSE(h->hidden);
  rt->advance(1);
  EXPECT_TRUE(h->hidden);
  rt->advance(2000);
  EXPECT_NEAR(a->scaleIcon->alpha, 0.25, 1e-9);
  EXPECT_NEAR(a->scaleIcon->xScale, 0.9, 1e-9);
  const double y = middle(*a->scaleGroup).y;
  rt->input().tapAt(400, y);
  EXPECT_FALSE(h->hidden);
  // Long enough for the next tap to count as a new single tap; sooner, the two would make a double
  // tap and zoom.
  rt->advance(500);
  rt->input().tapAt(400, y);
  EXPECT_TRUE(h->hidden);
  // After a zoom the dimmed icon stays hidden.
  rt->advance(500);
  a->zoomIn();
  rt->advance(1000);
  a->zoomOut();
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(a->scaleIcon->alpha, 0);
}

TEST_F(PictureAreaTest, AHeldFingerOpensTheLensAfter100MsAndLiftingClosesIt) {
  auto p = level(7);
  PictureArea::Options o;
  o.image = "square.png";
  o.zoomable = true;
  auto a = area(p, o);
  const double y = middle(*a->scaleGroup).y;

  // A quick tap opens none.
  rt->input().touch(platform::TouchPhase::Began, 400, y);
  // Ten ms short of the lens's 100 ms. The wait after lifting goes well past that mark, so an
  // opening that was not cancelled would show up.
  rt->advance(90);
  rt->input().touch(platform::TouchPhase::Ended, 400, y);
  rt->advance(200);
  EXPECT_FALSE(a->magnifier);
  // Lets the multi-tap window run out, so that the next touch does not join this tap.
  rt->advance(500);

  rt->input().touch(platform::TouchPhase::Began, 300, y);
  rt->advance(99);
  EXPECT_FALSE(a->magnifier);
  rt->advance(1);
  ASSERT_TRUE(a->magnifier);
  // Held separately because the area drops its own reference when the finger lifts, while the lens
  // is still closing and has to be watched.
  auto lens = a->magnifier;
  EXPECT_EQ(lens->parent(), view.get());  // the board's view, not the top layer
  EXPECT_DOUBLE_EQ(lens->x, 300);
  // The lens stands 80 above the finger, so the finger does not hide it. It opens from a fifth of
  // its size to full size in 250 ms.
  EXPECT_DOUBLE_EQ(lens->y, y - 80);
  EXPECT_NEAR(lens->xScale, 0.2, 1e-9);
  rt->advance(250);
  EXPECT_NEAR(lens->xScale, 1, 1e-9);
  EXPECT_NEAR(lens->alpha, 1, 1e-9);

  // It follows the finger, held inside the screen, even off the picture.
  rt->input().touch(platform::TouchPhase::Moved, 20, 60);
  // The finger at 20 would put the lens at x 20 and y 60 - 80 = -20; it is held at 55 and 63
  // instead.
  EXPECT_DOUBLE_EQ(lens->x, 55);
  EXPECT_DOUBLE_EQ(lens->y, 63);
  rt->input().touch(platform::TouchPhase::Ended, 20, 60);
  // The area forgets the lens at once, but the object stays on screen for the 250 ms of its
  // closing.
  EXPECT_FALSE(a->magnifier);
  rt->advance(249);
  EXPECT_FALSE(lens->isRemoved());
  rt->advance(1);
  EXPECT_TRUE(lens->isRemoved());

  // Closed at once with its pending opening (the board's hide).
  rt->input().touch(platform::TouchPhase::Began, 300, y);
  rt->advance(50);
  // Called 50 ms into the touch, when no lens exists yet; it must cancel the waiting opening,
  // which would otherwise fire at 100 ms although the finger is still down.
  a->closeLens();
  rt->advance(200);
  EXPECT_FALSE(a->magnifier);
  rt->input().touch(platform::TouchPhase::Ended, 300, y);
  rt->advance(500);
  rt->input().touch(platform::TouchPhase::Began, 300, y);
  rt->advance(150);
  lens = a->magnifier;
  ASSERT_TRUE(lens);
  a->closeLens();
  // Here the lens is gone without the 250 ms closing that follows a lifted finger.
  EXPECT_TRUE(lens->isRemoved());
  EXPECT_FALSE(a->magnifier);
}

TEST_F(PictureAreaTest, ASmallPictureBouncesOnATapAndIgnoresTapsWhileItBounces) {
  PictureArea::Options o;
  o.image = "square.png";
  auto a = area(level(2), o);
  auto pic = a->image;
  const double s = pic->xScale;
  rt->input().tapAt(400, middle(*pic).y);
  rt->advance(500);
  // Halfway through, the picture has shrunk by 0.3, here from 1 to 0.7.
  EXPECT_NEAR(pic->xScale, s - 0.3, 1e-9);
  // This tap falls in the middle of the bounce. Were it to start another, the picture would not be
  // back at its size 600 ms later.
  rt->input().tapAt(400, middle(*pic).y);
  rt->advance(600);
  EXPECT_NEAR(pic->xScale, s, 1e-9);
  // A tap that was merely put off would start its bounce in this time.
  rt->advance(2000);
  EXPECT_NEAR(pic->xScale, s, 1e-9);
  EXPECT_FALSE(a->magnifier);
}

}  // namespace
