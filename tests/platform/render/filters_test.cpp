// Pixel filters at full quality and the pictures kept between frames: the Gaussian's spread
// at any size, the bulge's lens, a wobble that follows its object under a clip, filters that
// run only when their object changes, and particles tinted as their colour says.
#include <cairo.h>

#include <cmath>
#include <numbers>

#include "platform/display/emitter.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/pixel_workers.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::arrowPicture;
using render_test::picture;
using render_test::RenderTest;

// A w x h picture, clear but for an opaque white square from (x0, x0) to (x1, x1).
std::shared_ptr<render::CairoImage> squarePicture(int w, int x0, int x1) {
  return picture(w, w, [=](double x, double y) -> std::uint32_t {
    return x > x0 && x < x1 && y > x0 && y < x1 ? 0xFFFFFFFF : 0;
  });
}

// The premultiplied pixels in which two frames of the same size differ.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b) {
  cairo_surface_flush(a);
  cairo_surface_flush(b);
  long differ = 0;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y) {
    const auto* pa = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    const auto* pb = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < cairo_image_surface_get_width(a); ++x) differ += pa[x] != pb[x];
  }
  return differ;
}

double alphaMass(const render::CairoImage& img) {
  double m = 0;
  for (int y = 0; y < img.pixelHeight; ++y)
    for (int x = 0; x < img.pixelWidth; ++x) m += img.pixel(x, y).a;
  return m / 255;
}

// The spread of a blurred edge along a line of alpha values rising from 0 to 1: a Gaussian's
// edge rises from 16 % to 84 % over two standard deviations.
double edgeSigma(const std::vector<double>& alpha) {
  auto crossing = [&](double level) {
    for (size_t i = 0; i + 1 < alpha.size(); ++i)
      if (alpha[i] < level && alpha[i + 1] >= level) return double(i) + (level - alpha[i]) / (alpha[i + 1] - alpha[i]);
    return -1.0;
  };
  return (crossing(0.8413) - crossing(0.1587)) / 2;
}

TEST(Filters, GaussianBlurSpreadsByItsSigmaAtAnySizeAndKeepsTheMass) {
  // A 200-pixel square in a 400 one, its left and top edges read along the middle. A pixel's
  // own width adds 1/12 to the variance. Past 3 pixels the blur runs on a reduced copy, which
  // must not show.
  for (double sigma : {0.8, 2.0, 2.9, 3.1, 3.8, 12.0, 30.0}) {
    SCOPED_TRACE(sigma);
    auto img = squarePicture(400, 100, 300);
    const double before = alphaMass(*img);
    render::filters::gaussianBlur(img->surface(), sigma, sigma);
    std::vector<double> across, down;
    for (int i = 0; i < 200; ++i) {
      across.push_back(img->pixel(i, 200).a / 255.0);
      down.push_back(img->pixel(200, i).a / 255.0);
    }
    const double want = std::sqrt(sigma * sigma + 1.0 / 12);
    EXPECT_NEAR(alphaMass(*img), before, before * 0.005);
    EXPECT_NEAR(edgeSigma(across), want, std::max(0.15, want * 0.05));
    EXPECT_NEAR(edgeSigma(down), want, std::max(0.15, want * 0.05));
  }
  // One direction only, and nothing for 0.
  auto img = squarePicture(100, 30, 70);
  render::filters::gaussianBlur(img->surface(), 4, 0);
  EXPECT_GT(img->pixel(28, 50).a, 60);
  EXPECT_EQ(img->pixel(50, 28).a, 0);
  EXPECT_EQ(img->pixel(50, 31).a, 255);
  render::filters::gaussianBlur(img->surface(), 0, 0);
  EXPECT_EQ(img->pixel(50, 28).a, 0);
}

class FilteredRender : public RenderTest {};

TEST(Filters, AWobbleEightPixelsAtATimeOrSharedOutMakesThePixelsOfFourAtATimeOnOneThread) {
  // Soft, half-transparent noise waved gently and steeply, drifting, laid over a frame at two
  // alphas or not, with parts of rows left to what covers them: widths that leave remainders,
  // a part of the picture that starts inside it, and rows enough to be shared out. A gentle
  // wave as tall as the sea's whose columns cross several whole pixels within eight, over
  // noise with opaque squares in it (laid over as they are), clear rows and clear margins
  // of changing widths (an island's shore, which the fast ways leave out).
  auto noise = [](int w, int h, std::uint32_t seed, bool squares = false) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    auto* d = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
    const int stride = cairo_image_surface_get_stride(s) / 4;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const std::uint32_t v = (std::uint32_t(x * 7919 + y * 104729) ^ seed) * 2654435761u;
        const bool clear = squares && (y % 50 < 4 || x < 30 + (y * 7) % 50 || x > w - 30 - (y * 3) % 40);
        const std::uint32_t a = clear ? 0 : squares && (x / 40 + y / 40) % 2 ? 255 : v >> 24;
        auto c = [&](int shift) { return ((v >> shift) & 0xFF) * a / 255; };
        d[y * stride + x] = a << 24 | c(16) << 16 | c(8) << 8 | c(0);
      }
    cairo_surface_mark_dirty(s);
    return s;
  };
  auto bytes = [](cairo_surface_t* s) {
    cairo_surface_flush(s);
    const auto* d = cairo_image_surface_get_data(s);
    return std::vector<unsigned char>(d, d + cairo_image_surface_get_stride(s) * cairo_image_surface_get_height(s));
  };
  const int W = 403, H = 301;
  std::vector<int> x0(H), x1(H);
  for (int y = 0; y < H; ++y) {
    x0[size_t(y)] = (y * 37) % 90 - 10;
    x1[size_t(y)] = x0[size_t(y)] + (y * 53) % 120;
  }
  const render::filters::Hidden hidden{x0.data(), x1.data()};
  const struct {
    double amplitude, boxHeight, drift;
    int alpha;  // 0: not laid over
    bool hide, squares;
  } cases[] = {{3, 300, 0, 0, false, false},    {3, 300, 7.5, 191, true, false}, {3, 300, 0, 255, true, false},
               {8, 40, 0, 0, true, false},      {8, 40, 3.25, 191, false, false}, {1, 500, 0, 255, true, false},
               {6, 1500, 0, 0, false, true},    {6, 1500, 7.5, 255, true, true}, {6, 1500, 0, 191, false, true},
               {2, 2000, 3.25, 255, false, true}};
  cairo_surface_t* plain = noise(W + 9, H + 5, 1), *squared = noise(W + 9, H + 5, 1, true);
  for (const auto& c : cases) {
    cairo_surface_t* from = c.squares ? squared : plain;
    // Four at a time over every pixel on one thread, eight at a time, eight at a time shared out.
    std::vector<unsigned char> out[3], laid[3];
    for (int way = 0; way < 3; ++way) {
      render::filters::setWideKernels(way >= 1);
      render::PixelWorkers::shared().setHelpers(way == 2 ? 3 : 0);
      cairo_surface_t* to = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
      cairo_surface_t* frame = noise(W, H, 2);
      render::filters::Over over;
      cairo_surface_flush(frame);
      over.pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(frame));
      over.stride = cairo_image_surface_get_stride(frame) / 4;
      over.alpha = c.alpha;
      const Affine toLocal{1, 0, 0, 1, -3, -2};
      render::filters::wobble(from, W + 9, H + 5, 5, 3, to, W, H, toLocal, {0, 0, 250, c.boxHeight}, c.amplitude, 0.37,
                      {c.drift, c.drift != 0 ? 40.0 : 0.0}, c.alpha ? &over : nullptr, c.hide ? &hidden : nullptr);
      cairo_surface_mark_dirty(frame);
      out[way] = bytes(to);
      laid[way] = bytes(frame);
      cairo_surface_destroy(to);
      cairo_surface_destroy(frame);
    }
    render::filters::setWideKernels(true);
    render::PixelWorkers::shared().setHelpers(0);
    for (int way = 1; way < 3; ++way) {
      if (c.alpha) {
        EXPECT_TRUE(laid[0] == laid[way]) << "way " << way << ", amplitude " << c.amplitude << ", alpha " << c.alpha;
      } else {
        EXPECT_TRUE(out[0] == out[way]) << "way " << way << ", amplitude " << c.amplitude;
      }
    }
  }
  cairo_surface_destroy(plain);
  cairo_surface_destroy(squared);
}

TEST_F(FilteredRender, BulgeMagnifiesTheMiddleAndLeavesTheRim) {
  // Vertical stripes 4 pixels wide: the bulge widens those in the middle by about the
  // intensity squared, and the picture outside the lens's ellipse stays as it was.
  auto stripes = picture(120, 120, [](double x, double) -> std::uint32_t {
    return int(x) / 4 % 2 ? 0xFF000000 : 0xFFFFFFFF;
  });
  auto img = display::newImage(layer(), stripes, 120, 120);
  img->x = img->y = 100;
  auto plain = draw();
  // The width of the dark or light run through the centre.
  auto runAtCentre = [](const render::CairoImage& f) {
    const bool dark = f.pixel(100, 100).r < 128;
    int l = 100, r = 100;
    while ((f.pixel(l - 1, 100).r < 128) == dark) --l;
    while ((f.pixel(r + 1, 100).r < 128) == dark) ++r;
    return r - l + 1;
  };
  struct Case {
    double intensity, widthMin, widthMax;
  };
  for (const Case& c : {Case{1.0, 4, 4}, Case{1.1, 5, 5}, Case{2.0, 8, 11}, Case{0.6, 1, 3}}) {
    SCOPED_TRACE(c.intensity);
    img->setEffect("filter.bulge").params["intensity"] = c.intensity;
    auto fx = draw();
    EXPECT_GE(runAtCentre(*fx), c.widthMin);
    EXPECT_LE(runAtCentre(*fx), c.widthMax);
    for (auto [x, y] : {std::pair{42, 42}, {157, 42}, {42, 157}, {157, 157}})  // corners: off the lens
      EXPECT_EQ(fx->pixel(x, y).r, plain->pixel(x, y).r) << x << "," << y;
  }
}

TEST_F(FilteredRender, AWobbleFollowsItsObjectWhateverTheClipCuts) {
  // The same wobbled picture, whole on the left and half hidden by a container on the right:
  // the visible halves must match, at any time.
  make(400, 200);
  auto whole = display::newImage(layer(), arrowPicture(), 160, 120);
  whole->x = 100;
  whole->y = 100;
  whole->setEffect("filter.wobble").params["amplitude"] = 8;
  auto box = display::newContainer(layer(), 80, 200);  // shows x 260 .. 340 of the screen
  box->x = 300;
  box->y = 100;
  auto cut = display::newImage(box, arrowPicture(), 160, 120);  // spans 220 .. 380: its middle shows
  cut->setEffect("filter.wobble").params["amplitude"] = 8;
  rt->advance(700);
  auto f = draw();
  long differ = 0;
  for (int y = 30; y < 170; ++y)
    for (int x = 262; x < 338; ++x) differ += std::abs(f->pixel(x, y).r - f->pixel(x - 200, y).r) > 8;
  EXPECT_LT(differ, 20);
}

TEST_F(FilteredRender, AnUnturnedWobbleMatchesATurnedOneOfTheSameShape) {
  // Unturned pictures take the fast ways (weights per row and column, fixed point: per pixel
  // for steep waves, in two passes for gentle ones like the sea's); one turned by a millionth
  // of a degree takes the general one. Both must show the same picture.
  // The two passes may move a sample by up to an eighth of a pixel: a hard edge by that much.
  const struct {
    double w, h, amplitude;
    int levels;
  } cases[] = {{160, 120, 8, 3}, {160, 800, 3, 40}};
  for (const auto& c : cases) {
    make(400, c.h + 80);
    auto plain = display::newImage(layer(), arrowPicture(), c.w, c.h);
    plain->x = 100;
    plain->y = c.h / 2 + 40;
    plain->setEffect("filter.wobble").params["amplitude"] = c.amplitude;
    auto turned = display::newImage(layer(), arrowPicture(), c.w, c.h);
    turned->x = 300;
    turned->y = plain->y;
    turned->rotation = 1e-6;
    turned->setEffect("filter.wobble").params["amplitude"] = c.amplitude;
    for (int t : {0, 350, 1210}) {
      rt->advance(t);
      auto f = draw();
      long differ = 0;
      for (int y = 20; y < c.h + 60; ++y)
        for (int x = 5; x < 195; ++x) {
          const auto a = f->pixel(x, y), b = f->pixel(x + 200, y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
          differ += d > c.levels;
        }
      EXPECT_LT(differ, 40) << c.h << " high, at " << t;
    }
  }
}

TEST_F(FilteredRender, AWobbleOverKeptContentMatchesOneOverContentDrawnAfresh) {
  // Two groups showing the same picture under the same wobble; the right one's content
  // changes every frame (a hidden child moves), so it is drawn afresh each time, while the
  // left one's is drawn once and kept. Both scroll by whole units, then by a fraction: kept
  // content stays on whole pixels and the wobble samples it between them, so there a hard edge
  // may soften by up to half a step, and only the mean difference stays under a level.
  make(400, 200);
  auto group = [&](double x) {
    auto g = display::newGroup(layer());
    g->x = x;
    g->y = 100;
    display::newImage(g, arrowPicture(), 160, 120);
    g->setEffect("filter.wobble").params["amplitude"] = 6;
    return g;
  };
  auto kept = group(100), fresh = group(300);
  auto hidden = display::newRect(fresh, 0, 0, 4, 4);
  hidden->isVisible = false;
  const std::function<void()> steps[] = {[] {}, [&] { kept->y -= 12, fresh->y -= 12; },
                                         [&] { kept->y += 30, fresh->y += 30; },
                                         [&] { kept->x += 0.5, fresh->x += 0.5; }};
  for (auto& step : steps) {
    step();
    for (int t = 0; t < 3; ++t) {
      rt->advance(170);
      hidden->x += 1;
      auto f = draw();
      long differ = 0;
      int most = 0;
      double sum = 0;
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
          const auto a = f->pixel(x, y), b = f->pixel(x + 200, y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          differ += d > 2;
          most = std::max(most, d);
          sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
      const bool fraction = &step - steps == 3;
      if (!fraction) { EXPECT_EQ(differ, 0) << "step " << (&step - steps) << ", frame " << t; }
      EXPECT_LT(sum / (200 * 200 * 3), fraction ? 1.0 : 0.05) << "step " << (&step - steps) << ", frame " << t;
      EXPECT_LE(most, 128) << "step " << (&step - steps) << ", frame " << t;
    }
  }
}

TEST_F(FilteredRender, ContentDriftingInsideTheWobbleMatchesARepeatingFillThatDrifts) {
  // Two rectangles of the same repeating fill under the same wobble: the left one's fill is
  // shifted, the right one's holds still and its wobble carries the shift, wrapping the tiles
  // round. Gentle and steep waves, and a turned rectangle, at several shifts and times.
  auto tile = picture(40, 40, [](double x, double y) -> std::uint32_t {
    const double pi = std::numbers::pi;
    const auto r = std::uint32_t(128 + 100 * std::sin(2 * pi * x / 40)), g = std::uint32_t(128 + 100 * std::cos(2 * pi * y / 40));
    return 0xFF000000u | r << 16 | g << 8 | 0x60u;
  });
  const double tw = 37.3, th = 41;
  const struct {
    double h, amplitude, rotation;
  } cases[] = {{160, 3, 0}, {40, 8, 0}, {120, 4, 1e-6}};
  for (const auto& c : cases) {
    make(400, 200);
    auto water = [&](double x, double fillX, double driftX) {
      auto r = display::newRect(layer(), x, 100, 180, c.h);
      auto fill = std::make_shared<FillPattern>();
      fill->image = tile;
      fill->scaleX = tw / 180;
      fill->scaleY = th / c.h;
      fill->repeat = true;
      fill->x = fillX;
      r->fillPattern = fill;
      r->rotation = c.rotation;
      auto& p = r->setEffect("filter.wobble").params;
      p["amplitude"] = c.amplitude;
      if (driftX != 0) p["repeatX"] = tw;
      p["driftX"] = driftX;
      return r;
    };
    for (double shift : {0.25, 1.6, 17.0, 95.55}) {
      auto left = water(100, shift / tw, 0), right = water(300, 0, shift);
      for (int t : {0, 420}) {
        rt->advance(t);
        auto f = draw();
        long differ = 0;
        for (int y = int(100 - c.h / 2 + 6); y < int(100 + c.h / 2 - 6); ++y)
          for (int x = 16; x < 184; ++x) {
            const auto a = f->pixel(x, y), b = f->pixel(x + 200, y);
            differ += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) > 6;
          }
        EXPECT_LT(differ, 20) << c.h << " high, turned " << c.rotation << ", shifted " << shift << ", at " << t;
      }
      left->removeSelf();
      right->removeSelf();
    }
  }
}

TEST_F(FilteredRender, WaterAnOpaqueIslandCoversIsLeftOutWithTheSamePixels) {
  // A row of the map: drifting water at 0.75 in a group of its own, a shape over it, then
  // islands with a gentle wobble (one opaque inside, one with a lake in it, one faint, one
  // turned) and a shape over those. Drawn by a renderer that leaves out the water the islands
  // cover and by one that works out every pixel: the same pixels frame after frame, while the
  // row moves by whole and part pixels and a frame redraws only a few boxes; and the water
  // under the opaque islands is really left out.
  make(320, 240);
  render::RendererOptions fullOptions{1, {1, 1, 1, 1}};
  fullOptions.wobbleLeavesCovered = false;
  render::Renderer full(rt->stage(), fullOptions);
  auto noise = [](double x, double y) {
    const auto v = std::uint32_t(std::lround(x * 37 + y * 91)) * 2654435761u;
    return (v >> 5) & 0x00FFFFFFu;
  };
  // Opaque inside an ellipse, fading out over its last few pixels; with a lake, clear at the centre.
  auto island = [&](bool lake) {
    return picture(100, 80, [=](double x, double y) -> std::uint32_t {
      const double r = std::hypot((x - 50) / 48, (y - 40) / 38);
      double a = std::clamp((1 - r) * 8, 0.0, 1.0);
      if (lake) a = std::min(a, std::clamp((r - 0.25) * 8, 0.0, 1.0));
      return std::uint32_t(std::lround(a * 255)) << 24 | noise(x, y);
    });
  };
  auto row = display::newGroup(layer());
  auto sea = display::newGroup(row);
  auto water = display::newRect(sea, 160, 120, 340, 260);
  auto fill = std::make_shared<FillPattern>();
  fill->image = picture(40, 30, [&](double x, double y) { return 0xC0000000u | noise(x, y); });
  fill->scaleX = 40.0 / 340;
  fill->scaleY = 30.0 / 260;
  fill->repeat = true;
  water->fillPattern = fill;
  water->alpha = 0.75;
  auto& wave = water->setEffect("filter.wobble").params;
  wave["amplitude"] = 3;
  wave["repeatX"] = 40;
  wave["driftX"] = 3.3;
  auto between = display::newRect(row, 100, 100, 60, 40);
  between->fill = {0.2, 0.6, 0.9, 0.5};
  auto place = [&](bool lake, double x, double y) {
    auto i = display::newImage(row, island(lake), 150, 110);
    i->x = x;
    i->y = y;
    i->setEffect("filter.wobble").params["amplitude"] = 1;
    return i;
  };
  place(false, 90, 80);
  place(true, 240, 70);
  place(false, 90, 190)->alpha = 0.9;
  place(false, 250, 185)->rotation = 15;
  auto over = display::newRect(row, 90, 80, 30, 20);
  over->fill = {1, 0.8, 0.1, 0.6};
  auto mover = display::newRect(layer(), 20, 20, 6, 6);
  const double moves[] = {0, 3, 0.4, 0.35, 7, -11, 0};
  for (int frame = 0; frame < 7; ++frame) {
    row->y += moves[frame];
    if (frame >= 5) {
      water->effect->params["amplitude"] = 0;  // all but the mover holds still
      mover->x += 9;
    }
    const auto before = renderer->wobblePixelsLeftCovered();
    rt->advance(130);
    renderer->render();
    full.render();
    ASSERT_EQ(renderer->lastRedrawn(), full.lastRedrawn());
    if (frame < 5) { EXPECT_GT(renderer->wobblePixelsLeftCovered() - before, 5000u) << "frame " << frame; }
    EXPECT_EQ(differingPixels(renderer->frame(), full.frame()), 0) << "frame " << frame;
  }
  EXPECT_EQ(full.wobblePixelsLeftCovered(), 0u);
}

TEST_F(FilteredRender, AWobbleLaidStraightIntoTheFrameMakesThePixelsOfAPaintedOne) {
  // The same stage drawn by a renderer that lays wobbles straight into the frame and by one
  // that paints them from pictures of their own: every pixel the same, frame after frame, for
  // gentle, steep and turned waves, at several alphas, cut by a container, inside a group
  // drawn off-screen (a blend mode), and on frames that redraw only a few boxes.
  make(320, 240);
  render::RendererOptions plainOptions{1, {1, 1, 1, 1}};
  plainOptions.wobbleOver = false;
  render::Renderer plain(rt->stage(), plainOptions);
  // Soft, half-transparent colours everywhere, so that every rounding shows.
  auto noise = picture(64, 48, [](double x, double y) -> std::uint32_t {
    const auto v = std::uint32_t(std::lround(x * 37 + y * 91)) * 2654435761u;
    return (v & 0xFF000000u) | ((v >> 5) & 0x00FFFFFFu);
  });
  auto ground = display::newImage(layer(), picture(32, 32, [](double x, double y) -> std::uint32_t {
    return 0xFF000000u | std::uint32_t(x * 7) << 16 | std::uint32_t(y * 7) << 8 | 0x40u;
  }), 320, 240);
  ground->x = 160;
  ground->y = 120;
  auto waved = [&](const Ref<Group>& parent, double x, double y, double w, double h, double amplitude) {
    auto r = display::newRect(parent, x, y, w, h);
    auto fill = std::make_shared<FillPattern>();
    fill->image = noise;
    fill->scaleX = 40 / w;
    fill->scaleY = 30 / h;
    fill->repeat = true;
    r->fillPattern = fill;
    auto& p = r->setEffect("filter.wobble").params;
    p["amplitude"] = amplitude;
    p["repeatX"] = 40;
    p["driftX"] = 3.3;
    return r;
  };
  auto water = waved(layer(), 160, 120, 340, 260, 3);  // reaches past the frame
  water->alpha = 0.75;
  auto island = display::newImage(layer(), noise, 150, 110);
  island->x = 90;
  island->y = 80;
  island->setEffect("filter.wobble").params["amplitude"] = 1;
  waved(layer(), 250, 60, 90, 24, 8);  // steep
  waved(layer(), 250, 180, 80, 60, 4)->rotation = 20;
  auto box = display::newContainer(layer(), 120, 70);
  box->x = 200;
  box->y = 130;
  auto cut = waved(box, 10, 0, 160, 100, 3);
  cut->alpha = 0.3;
  auto offscreen = display::newGroup(layer());
  offscreen->blendMode = BlendMode::Multiply;
  waved(offscreen, 60, 200, 100, 50, 3)->alpha = 0.5;
  auto mover = display::newRect(layer(), 20, 20, 6, 6);  // changes alone: a few boxes to redraw
  for (int frame = 0; frame < 6; ++frame) {
    if (frame >= 3) {
      water->effect->params["amplitude"] = 0;  // the rest holds still but for the mover
      island->effect->params["amplitude"] = 0;
      mover->x += 9;
    }
    rt->advance(130);
    renderer->render();
    plain.render();
    ASSERT_EQ(renderer->lastRedrawn(), plain.lastRedrawn());
    // The premultiplied pixels themselves.
    EXPECT_EQ(differingPixels(renderer->frame(), plain.frame()), 0) << "frame " << frame;
  }
}

TEST_F(FilteredRender, AFilterRunsOnlyWhenItsObjectOrItsParametersChange) {
  auto g = display::newGroup(layer());
  g->x = g->y = 100;
  auto img = display::newImage(g, arrowPicture(), 80, 60);
  auto badge = display::newCircle(g, 20, 10, 8);
  g->setEffect("filter.blur").params["horizontalBlurSize"] = 6;
  auto other = display::newRect(layer(), 20, 20, 10, 10);  // something else that moves
  auto first = draw();
  EXPECT_EQ(renderer->filterRuns(), 1u);
  other->x += 5;
  draw();
  draw();
  EXPECT_EQ(renderer->filterRuns(), 1u);
  // Moved by whole units: the same picture, painted elsewhere.
  g->x += 7;
  g->y -= 3;
  auto moved = draw();
  EXPECT_EQ(renderer->filterRuns(), 1u);
  for (int y = 60; y < 140; y += 3)
    for (int x = 50; x < 150; x += 3)
      ASSERT_EQ(moved->pixel(x + 7, y - 3).r, first->pixel(x, y).r) << x << "," << y;
  g->alpha = 0.5;  // applied when painting: still no run
  draw();
  EXPECT_EQ(renderer->filterRuns(), 1u);
  // What its drawing depends on: a parameter, a child, its turn, a fraction of a pixel.
  const std::function<void()> changes[] = {
      [&] { g->effect->params["horizontalBlurSize"] = 8; }, [&] { badge->setFillColor(1, 0, 0); },
      [&] { img->x += 1; }, [&] { g->rotation = 10; }, [&] { g->x += 0.5; }};
  std::uint64_t runs = 1;
  for (auto& change : changes) {
    change();
    draw();
    EXPECT_EQ(renderer->filterRuns(), ++runs);
  }
  EXPECT_EQ(renderer->cachedFilterPictures(), 1u);
  // A wobble moves with time: it runs on every frame (over its still content, kept).
  auto waves = display::newImage(layer(), arrowPicture(), 40, 30);
  waves->x = waves->y = 30;
  waves->setEffect("filter.wobble");
  draw();
  draw();
  EXPECT_EQ(renderer->filterRuns(), runs + 2);
  EXPECT_EQ(renderer->cachedFilterPictures(), 2u);
  // A removed object's picture goes.
  g->removeSelf();
  waves->removeSelf();
  for (int i = 0; i < 31; ++i) draw();
  EXPECT_EQ(renderer->cachedFilterPictures(), 0u);
}

TEST_F(FilteredRender, ParticlesTakeTheirColourAndBlendMode) {
  // Two emitters of one frozen particle each, over grey: a white texture tinted red drawn
  // normally, and a grey one tinted blue added on top of the ground.
  auto ground = display::newRect(layer(), 100, 100, 200, 200);
  ground->setFillColor(0.5, 0.5, 0.5);
  auto white = render::CairoImage::fromArgb(8, 8, std::vector<std::uint32_t>(64, 0xFFFFFFFF));
  auto grey = render::CairoImage::fromArgb(8, 8, std::vector<std::uint32_t>(64, 0xFF808080));
  auto one = [&](const std::shared_ptr<ImageData>& tex, Rgba colour, int dest, double x) {
    EmitterSettings s;
    s.maxParticles = 10;  // one a second, each living 10 s
    s.particleLifespan = 10;
    s.startParticleSize = s.finishParticleSize = 40;
    s.startColor = s.finishColor = colour;
    s.blendFuncDestination = dest;
    s.textureFileName = "t.png";
    auto e = display::newEmitter(layer(), s, tex, {.seed = 1});
    e->x = x;
    e->y = 100;
    for (int i = 0; i < 11; ++i) e->update(0.1);
    EXPECT_EQ(e->particleCount(), 1);
    return e;
  };
  auto red = one(white, {1, 0, 0, 1}, 771, 50);
  auto blue = one(grey, {0, 0, 1, 1}, 1, 150);
  auto f = draw();
  auto r = f->pixel(50, 100), b = f->pixel(150, 100), g = f->pixel(100, 30);
  EXPECT_GT(r.r, 250);
  EXPECT_LT(r.g, 5);
  EXPECT_NEAR(b.r, g.r, 2);  // added: red and green stay the ground's
  EXPECT_NEAR(b.b, std::min(255, g.b + 128), 3);
}

}  // namespace
