// Frame cost of the renderer at 800 x 1422, each beside raw Cairo drawing the same primitives
// with nothing in between: a busy scene (300 images, 100 Arabic texts, 50 shapes), a table
// view scrolling through map-like rows, a running emitter, a board of 80 letter tiles under a
// changing countdown, 100 texts of which 10 change every frame; 300 tinted pictures beside
// the same untinted; and a blurred backdrop on frames where it did not change, beside one
// whose blur changes every frame.
//
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPV_BENCHMARKS=ON -DPV_TESTS=OFF
//   ninja -C build-bench bench_render && build-bench/bench/bench_render
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <memory>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/emitter.hpp"
#include "platform/display/page_curl.hpp"
#include "platform/display/table_view.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/tint_cache.hpp"

namespace {

using namespace platform;

// Both the renderer scenes and the raw Cairo loops take their size from these, so a change here
// moves the two sides of each comparison together. kW is also the width to which tileSpot's fixed
// 400 is the middle.
constexpr double kW = 800, kH = 1422;
constexpr int kImages = 300, kTexts = 100, kShapes = 50;

// Indexed with i % 8 in the scene builders, the raw loops and counterText, so the list has to keep
// at least eight entries.
const char* const kWords[] = {"مرحبا بكم", "لغز اليوم", "الكلمات المتقاطعة", "اربح 300 عملة", "المرحلة 12",
                              "جزيرة الكنز", "حل سريع", "تلميح"};

// A repeatable spread of numbers in [0, 1).
double spread(int i, int salt) { return std::fmod(std::sin(i * 12.9898 + salt * 78.233) * 43758.5453, 1.0) * 0.5 + 0.5; }

// Builds four 64 x 64 discs that differ only in red: 60 * k + 40 gives 40, 100, 160 and 220. Red
// must stay below 256 and x * 4 reaches 252 at most, so no channel spills into its neighbour.
std::vector<std::shared_ptr<render::CairoImage>> pictures() {
  std::vector<std::shared_ptr<render::CairoImage>> v;
  for (int k = 0; k < 4; ++k) {
    std::vector<std::uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        // Radius 30 around (32, 32) leaves a transparent rim: at x = 32, row 3 is 29 away and
        // inside, row 2 is exactly 30 away and outside. The pictures therefore need blending at
        // their edges.
        bool in = std::hypot(x - 32, y - 32) < 30;
        px[size_t(y) * 64 + x] = in ? (0xFF000000u | std::uint32_t(60 * k + 40) << 16 | std::uint32_t(x * 4) << 8 | 0x80)
                                    : 0;
      }
    v.push_back(render::CairoImage::fromArgb(64, 64, px));
  }
  return v;
}

// Members are destroyed in reverse order, so the handles in `moving` are released before the
// runtime whose stage holds the objects. Keep `rt` first.
struct Scene {
  std::unique_ptr<Runtime> rt;
  std::vector<Ref<DisplayObject>> moving;
};

// A runtime with an 800 x 1422 content area and a quiet console.
std::unique_ptr<Runtime> screenRuntime() {
  console::setEcho(false);
  RuntimeOptions o;
  o.contentWidth = kW;
  o.contentHeight = kH;
  return Runtime::create(o);
}

// Places everything through spread() with a fixed salt per property: 1 to 5 for images, 6 and 7
// for texts, 8 and 9 for shapes. BM_RawCairoSamePrimitives recomputes the same positions from the
// same salts, so a salt or factor changed here has to be changed there too.
Scene buildScene() {
  Scene s;
  s.rt = screenRuntime();
  auto layer = s.rt->stage().sceneLayer();
  auto bg = display::newRect(layer, kW / 2, kH / 2, kW, kH);
  bg->setFillColor(0.2, 0.6, 0.72);
  auto pics = pictures();
  for (int i = 0; i < kImages; ++i) {
    auto img = display::newImage(layer, pics[size_t(i % 4)], 64, 64);
    img->x = spread(i, 1) * kW;
    img->y = spread(i, 2) * kH;
    img->rotation = spread(i, 3) * 360;
    // Scale runs from 0.6 to 1.6, so some pictures are shrunk and others enlarged; together with
    // the rotation, few land on whole pixels.
    img->xScale = img->yScale = 0.6 + spread(i, 4);
    img->alpha = 0.5 + spread(i, 5) * 0.5;
    s.moving.push_back(img);
  }
  for (int i = 0; i < kTexts; ++i) {
    display::TextOptions t;
    t.text = std::string(kWords[i % 8]) + " " + std::to_string(i);
    t.parent = layer;
    t.x = spread(i, 6) * kW;
    t.y = spread(i, 7) * kH;
    t.fontSize = 20 + (i % 4) * 6;
    t.align = TextAlign::Right;
    // Every third text, 34 of the 100, gets a width of 160; the raw loop gives the same indices
    // 160 and passes 0 for the others.
    if (i % 3 == 0) t.width = 160;
    display::newText(t)->setFillColor(0.1, 0.1, 0.2);
  }
  for (int i = 0; i < kShapes; ++i) {
    double x = spread(i, 8) * kW, y = spread(i, 9) * kH;
    Ref<Shape> sh;
    // The 50 shapes split into 13 rectangles, 13 rounded rectangles, 12 circles and 12 zigzag
    // lines.
    switch (i % 4) {
      case 0: sh = display::newRect(layer, x, y, 80, 40); break;
      case 1: sh = display::newRoundedRect(layer, x, y, 90, 50, 12); break;
      case 2: sh = display::newCircle(layer, x, y, 25); break;
      default: sh = display::newLine(layer, {{x, y}, {x + 40, y + 30}, {x + 80, y}, {x + 120, y + 30}}); break;
    }
    sh->setFillColor(0.9, 0.5, 0.2, 0.8);
    sh->setStrokeColor(0.1, 0.1, 0.1);
    sh->strokeWidth = 3;
  }
  return s;
}

// The raw loop: each frame a fresh context on one 800 x 1422 target, drawn by `draw`.
void rawFrames(benchmark::State& state, const std::function<void(cairo_t*)>& draw) {
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(kW), int(kH));
  for (auto _ : state) {
    cairo_t* cr = cairo_create(target);
    draw(cr);
    cairo_destroy(cr);
    // Flushing completes any drawing Cairo still holds back, so its cost falls inside the measured
    // frame.
    cairo_surface_flush(target);
    benchmark::DoNotOptimize(target);
  }
  cairo_surface_destroy(target);
}

// The measured loop: one step of the scene, then a frame.
void renderFrames(benchmark::State& state, render::Renderer& r, const std::function<void()>& step) {
  for (auto _ : state) {
    step();
    r.render();
    benchmark::DoNotOptimize(r.frame());
  }
  // kIsRate makes the library divide the iteration count by the measured time, which gives frames
  // per second. It is set after the loop, when the count is final. The raw loops report no such
  // counter, so compare the two sides by time per frame.
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// The library may call a benchmark function several times with different iteration counts, and
// each call builds its scene anew. The setup stays out of the timing, but no state carries over
// from one call to the next.
void BM_RendererBusyScene(benchmark::State& state) {
  Scene s = buildScene();
  render::Renderer r(s.rt->stage(), {1, {0, 0, 0, 1}});
  s.rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  r.render();  // layouts built once, as in the game
  renderFrames(state, r, [&] {
    // Turns images 0, 3, 6 and so on by one degree, 100 of the 300; the other 200 stay still. The
    // raw loop matches this by adding `turn` where i % 3 == 0.
    for (size_t i = 0; i < s.moving.size(); i += 3) s.moving[i]->rotation += 1;
  });
}
BENCHMARK(BM_RendererBusyScene)->Unit(benchmark::kMillisecond);

void BM_RawCairoSamePrimitives(benchmark::State& state) {
  auto pics = pictures();
  // Layouts are shaped once before the loop, so the raw frames pay for painting text but not for
  // shaping it, like the scene after its warm-up render.
  std::vector<PangoLayout*> layouts;
  for (int i = 0; i < kTexts; ++i)
    layouts.push_back(render::Fonts::get().newLayout(std::string(kWords[i % 8]) + " " + std::to_string(i), "",
                                                     20 + (i % 4) * 6, i % 3 == 0 ? 160 : 0, TextAlign::Right));
  double turn = 0;
  rawFrames(state, [&](cairo_t* cr) {
    turn += 1;
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.72);
    cairo_paint(cr);
    for (int i = 0; i < kImages; ++i) {
      cairo_save(cr);
      cairo_translate(cr, spread(i, 1) * kW, spread(i, 2) * kH);
      // The angle is summed in degrees, as the scene keeps it, and converted to radians for Cairo.
      // Cairo applies the last transform to the drawing first: scale, then turn, then move.
      cairo_rotate(cr, (spread(i, 3) * 360 + (i % 3 == 0 ? turn : 0)) * M_PI / 180);
      double sc = 0.6 + spread(i, 4);
      cairo_scale(cr, sc, sc);
      // Drawing at -32, -32 puts the middle of the 64-pixel picture on the origin, so it turns and
      // scales about its centre.
      cairo_set_source_surface(cr, pics[size_t(i % 4)]->surface(), -32, -32);
      cairo_paint_with_alpha(cr, 0.5 + spread(i, 5) * 0.5);
      cairo_restore(cr);
    }
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    for (int i = 0; i < kTexts; ++i) {
      PangoRectangle lr;
      pango_layout_get_extents(layouts[size_t(i)], nullptr, &lr);
      // Extents come in Pango units. The integer division by PANGO_SCALE drops the fraction before
      // the halving: a width of 51300 units becomes 50 pixels and shifts the text left by 25.
      cairo_move_to(cr, spread(i, 6) * kW - lr.width / PANGO_SCALE / 2.0, spread(i, 7) * kH - lr.height / PANGO_SCALE / 2.0);
      pango_cairo_show_layout(cr, layouts[size_t(i)]);
    }
    for (int i = 0; i < kShapes; ++i) {
      double x = spread(i, 8) * kW, y = spread(i, 9) * kH;
      switch (i % 4) {
        // Cairo takes the top left corner where the scene gives a centre, hence half the size is
        // subtracted: 40 and 20 for an 80 x 40 rectangle.
        case 0: cairo_rectangle(cr, x - 40, y - 20, 80, 40); break;
        case 1: cairo_rectangle(cr, x - 45, y - 25, 90, 50); break;
        // cairo_stroke at the end of the previous round cleared the path, so the arc starts on its
        // own and no line joins it to the shape before.
        case 2: cairo_arc(cr, x, y, 25, 0, 2 * M_PI); break;
        default:
          cairo_move_to(cr, x, y);
          cairo_line_to(cr, x + 40, y + 30);
          cairo_line_to(cr, x + 80, y);
          cairo_line_to(cr, x + 120, y + 30);
          break;
      }
      // Zigzag lines are open paths and are only stroked. The others are filled with
      // cairo_fill_preserve, which keeps the path for the stroke that follows; a plain cairo_fill
      // would leave nothing to outline.
      if (i % 4 != 3) {
        cairo_set_source_rgba(cr, 0.9, 0.5, 0.2, 0.8);
        cairo_fill_preserve(cr);
      }
      cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
    }
  });
  // The layouts are GObjects held by raw pointer, so each must be released by hand once the frames
  // are done.
  for (auto* l : layouts) g_object_unref(l);
}
BENCHMARK(BM_RawCairoSamePrimitives)->Unit(benchmark::kMillisecond);

// --- A scrolling map list --------------------------------------------------------------------
// 105 rows of 1000 like the world map's bands: the sea, on every other row an island picture,
// twelve numbered level buttons and four decorations; the list moves 7 units a frame, so rows
// are made and released on the way.

constexpr int kRows = 105, kButtons = 12, kDecor = 4;
// A row is shorter than the 1422-unit view, so two or three rows are in sight at a time.
constexpr double kRowH = 1000;

// One pair of pictures serves all rows, so making a row creates display objects but no new pixels.
struct MapLike {
  std::shared_ptr<render::CairoImage> island, decor;
};

MapLike mapPictures() {
  MapLike m;
  // The island is a disc of radius 140 whose lowest colour byte varies with x % 7, from 0x3C to
  // 0x42, so the addition never carries into the next channel.
  m.island = render::CairoImage::fromArgb(300, 300, [] {
    std::vector<std::uint32_t> px(300 * 300);
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x)
        px[size_t(y) * 300 + x] = std::hypot(x - 150, y - 150) < 140 ? 0xFF3C9A3C + std::uint32_t(x % 7) : 0;
    return px;
  }());
  // Takes one picture out of a temporary vector; the shared pointer keeps it alive while the other
  // three are freed.
  m.decor = pictures()[1];
  return m;
}

// Gives the renderer and the raw loop the same button centres. x lies between 100 and 700; y goes
// from 80 to 850 in steps of 70, so circles of radius 26 neither touch each other nor leave the
// 1000-unit row. row * 31 + b is distinct for each button because b stays below 31.
Point buttonSpot(int row, int b) { return {100 + spread(row * 31 + b, 11) * 600, 80 + b * 70.0}; }

void BM_TableViewScrollingMapRows(benchmark::State& state) {
  Scene s;
  s.rt = screenRuntime();
  s.rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  auto pics = mapPictures();
  TableViewOptions o;
  o.hideBackground = o.hideScrollBar = true;
  // Rows are filled on demand by this callback during scrolling, so its cost is part of the
  // measured frames. It holds `pics` by reference, which must stay alive for as long as rows can
  // still be rendered.
  o.onRowRender = [&pics](const TableRowEvent& e) {
    auto sea = display::newRect(e.row, kW / 2, kRowH / 2, kW, kRowH);
    sea->setFillColor(0.2, 0.6, 0.72);
    // Odd rows carry the island; the raw loop tests row % 2 the same way.
    if (e.index % 2) {
      auto island = display::newImage(e.row, pics.island, 600, 600);
      island->x = kW / 2;
      island->y = kRowH / 2;
    }
    for (int d = 0; d < kDecor; ++d) {
      auto img = display::newImage(e.row, pics.decor, 64, 64);
      img->x = spread(e.index * 7 + d, 12) * kW;
      img->y = spread(e.index * 7 + d, 13) * kRowH;
    }
    for (int b = 0; b < kButtons; ++b) {
      const Point p = buttonSpot(e.index, b);
      auto c = display::newCircle(e.row, p.x, p.y, 26);
      c->setFillColor(0.95, 0.75, 0.2);
      c->setStrokeColor(0.4, 0.25, 0.05);
      c->strokeWidth = 3;
      display::TextOptions t;
      // Numbers run on from row to row: row 2, button 3 shows 2 * 12 + 3 = 27. The raw loop uses
      // the same formula as the index into its ready-made layouts.
      t.text = std::to_string(e.index * kButtons + b);
      t.parent = e.row;
      t.x = p.x;
      t.y = p.y;
      t.fontSize = 24;
      display::newText(t)->setFillColor(0.3, 0.15, 0);
    }
  };
  auto v = display::newTableView(s.rt->stage().sceneLayer(), o);
  // The row colour has alpha 0, since the sea rectangle drawn by the callback already covers the
  // whole row.
  for (int i = 0; i < kRows; ++i) v->insertRow({kRowH, {1, 1, 1, 0}, Json::object()});
  render::Renderer r(s.rt->stage(), {1, {0, 0, 0, 1}});
  double y = 0;
  renderFrames(state, r, [&] {
    y -= 7;
    // The content can scroll by 105 * 1000 - 1422 = 103578 units. At 7 a frame the offset reaches
    // -103572, and the next step, the 14797th, jumps back to the top. The raw loop follows the
    // same rule and so shows the same offset on the same frame.
    if (y < -(kRows * kRowH - kH)) y = 0;
    v->setContentPosition(0, y);
  });
}
BENCHMARK(BM_TableViewScrollingMapRows)->Unit(benchmark::kMillisecond);

void BM_RawCairoSameMapRows(benchmark::State& state) {
  auto pics = mapPictures();
  std::vector<PangoLayout*> numbers;
  // Rows are counted from 1 here, so the largest index is 105 * 12 + 11 = 1271 and the list needs
  // kRows + 1 rows of numbers; the first twelve go unused.
  for (int i = 0; i < (kRows + 1) * kButtons; ++i)
    numbers.push_back(render::Fonts::get().newLayout(std::to_string(i), "", 24, 0, TextAlign::Left));
  double y = 0;
  rawFrames(state, [&](cairo_t* cr) {
    y -= 7;
    if (y < -(kRows * kRowH - kH)) y = 0;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_paint(cr);
    // Finds the rows that cross the view. With y = -700, first is int(0.7) + 1 = 1 and last is
    // int(2.122) + 1 = 3; row 3 starts at 2000 - 700 = 1300, still above the lower edge at 1422.
    // The clamp to kRows below matters at the exact end of the list, where y = -103578 would give
    // 106.
    const int first = int(-y / kRowH) + 1, last = int((-y + kH) / kRowH) + 1;
    for (int row = first; row <= std::min(last, kRows); ++row) {
      const double top = (row - 1) * kRowH + y;
      cairo_set_source_rgb(cr, 0.2, 0.6, 0.72);
      cairo_rectangle(cr, 0, top, kW, kRowH);
      cairo_fill(cr);
      if (row % 2) {
        cairo_save(cr);
        // The 300-pixel picture is doubled to the 600 units the scene asks for, so its corner lies
        // 300 left of and above the row's middle.
        cairo_translate(cr, kW / 2 - 300, top + kRowH / 2 - 300);
        cairo_scale(cr, 2, 2);
        cairo_set_source_surface(cr, pics.island->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
      }
      for (int d = 0; d < kDecor; ++d) {
        cairo_set_source_surface(cr, pics.decor->surface(), spread(row * 7 + d, 12) * kW - 32,
                                 top + spread(row * 7 + d, 13) * kRowH - 32);
        cairo_paint(cr);
      }
      for (int b = 0; b < kButtons; ++b) {
        const Point p = buttonSpot(row, b);
        cairo_arc(cr, p.x, top + p.y, 26, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.95, 0.75, 0.2);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.4, 0.25, 0.05);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // The row and button pick the layout directly, so no text is shaped during these frames,
        // whereas the table view creates its number texts as rows come in.
        PangoLayout* l = numbers[size_t(row * kButtons + b)];
        PangoRectangle lr;
        pango_layout_get_extents(l, nullptr, &lr);
        cairo_set_source_rgb(cr, 0.3, 0.15, 0);
        cairo_move_to(cr, p.x - lr.width / PANGO_SCALE / 2.0, top + p.y - lr.height / PANGO_SCALE / 2.0);
        pango_cairo_show_layout(cr, l);
      }
    }
  });
  for (auto* l : numbers) g_object_unref(l);
}
BENCHMARK(BM_RawCairoSameMapRows)->Unit(benchmark::kMillisecond);

// --- A running emitter -----------------------------------------------------------------------
// 300 living particles of a soft white texture, added; simulated and drawn each frame.

constexpr int kParticles = 300;

// Opacity falls from the centre to zero at 16 pixels, squared for a softer edge. The half-pixel
// offsets measure from pixel centres: pixel (15, 15) is 0.707 away, a is about 0.956, and the
// alpha byte is 232. In the corners the distance exceeds 16, and std::max keeps the value from
// going negative. Colour stays white even where alpha is 0.
std::shared_ptr<render::CairoImage> softDot() {
  std::vector<std::uint32_t> px(32 * 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const double a = std::max(0.0, 1 - std::hypot(x + 0.5 - 16, y + 0.5 - 16) / 16);
      px[size_t(y) * 32 + x] = std::uint32_t(a * a * 255) << 24 | 0xFFFFFF;
    }
  return render::CairoImage::fromArgb(32, 32, px);
}

void BM_EmitterRunning(benchmark::State& state) {
  auto rt = screenRuntime();
  auto bg = display::newRect(rt->stage().sceneLayer(), kW / 2, kH / 2, kW, kH);
  bg->setFillColor(0.05, 0.07, 0.2);
  EmitterSettings es;
  es.maxParticles = kParticles;
  es.particleLifespan = 1;
  es.speed = 160;
  es.speedVariance = 60;
  es.angle = 90;
  es.angleVariance = 180;
  es.gravityy = -90;
  es.startParticleSize = 18;
  es.finishParticleSize = 4;
  es.startColor = {1, 0.7, 0.4, 1};
  es.finishColor = {1, 0.3, 0.6, 0};
  es.blendFuncDestination = 1;
  es.textureFileName = "dot.png";
  // A fixed seed gives each run the same sequence of particles, so timings can be compared between
  // runs.
  auto e = display::newEmitter(rt->stage().sceneLayer(), es, softDot(), {.seed = 1});
  e->x = kW / 2;
  e->y = kH / 2;
  // Two seconds of simulation cover two full particle lifetimes, so measuring starts with old
  // particles dying as new ones appear instead of with a half-empty emitter.
  for (int i = 0; i < 120; ++i) e->update(1.0 / 60);  // up to its steady count
  render::Renderer r(rt->stage(), {1, {0, 0, 0, 1}});
  // The step is a fixed 1/60 s, not the time the frame really took, so a slow machine simulates
  // the same motion as a fast one.
  renderFrames(state, r, [&] { e->update(1.0 / 60); });
  // Read after the last frame: it shows how many particles were alive then, which tells whether
  // the load was near kParticles.
  state.counters["particles"] = e->particleCount();
}
BENCHMARK(BM_EmitterRunning)->Unit(benchmark::kMillisecond);

void BM_RawCairoSameParticles(benchmark::State& state) {
  auto dot = softDot();
  int frame = 0;
  rawFrames(state, [&](cairo_t* cr) {
    ++frame;
    cairo_set_source_rgb(cr, 0.05, 0.07, 0.2);
    cairo_paint(cr);
    // Set after the background is painted: adding the background too would brighten the pixels
    // left from the frame before, and the picture would soon saturate.
    cairo_set_operator(cr, CAIRO_OPERATOR_ADD);
    for (int i = 0; i < kParticles; ++i) {
      // Each particle's age is computed straight from the frame number instead of being simulated.
      // Its life lasts 60 frames and starts at its own phase: with a phase of 0.25, frame 30 gives
      // t = 0.75, and frame 60 wraps from 1.25 back to 0.25.
      const double t = std::fmod(spread(i, 14) + frame / 60.0, 1.0), a = spread(i, 15) * 2 * M_PI;
      // Size shrinks from 18 to 4 over a life, as in the emitter's settings; at t = 0.75 it is
      // 7.5, which scales the 32-pixel dot by about 0.234.
      const double size = 18 - 14 * t, s = size / 32;
      cairo_save(cr);
      // The last term is the fall under an acceleration of 90 after time t, half of 90 times t
      // squared. y grows downwards, so the sine is subtracted to make positive angles go up.
      cairo_translate(cr, kW / 2 + std::cos(a) * 160 * t, kH / 2 - std::sin(a) * 160 * t + 45 * t * t);
      cairo_scale(cr, s, s);
      cairo_set_source_rgba(cr, 1, 0.7 - 0.4 * t, 0.4 + 0.2 * t, 1 - t);
      // Only the dot's alpha is used, as a stencil for the source colour, so each particle gets
      // its own tint without a tinted copy of the picture.
      cairo_mask_surface(cr, dot->surface(), -16, -16);
      cairo_restore(cr);
    }
  });
}
BENCHMARK(BM_RawCairoSameParticles)->Unit(benchmark::kMillisecond);

// --- Filters on frames where they did not change ----------------------------------------------
// A blurred full-screen backdrop (blur 7.6) under a small moving badge: on frames where only
// the badge moves the backdrop is painted from its kept picture; beside it, the same with the
// blur's size changing every frame, so the filter runs each time.

void blurredBackdrop(benchmark::State& state, bool changing) {
  Scene s;
  s.rt = screenRuntime();
  auto island = display::newImage(s.rt->stage().behindLayer(), mapPictures().island, kW, kW);
  island->x = kW / 2;
  island->y = kH / 2;
  // `fx` refers to the effect held by the island and is changed through this reference inside the
  // loop, so the island must keep this effect until the frames are done.
  auto& fx = island->setEffect("filter.blurGaussian");
  fx.params["horizontalBlurSize"] = fx.params["verticalBlurSize"] = 7.6;
  auto badge = display::newCircle(s.rt->stage().topLayer(), 100, 100, 20);
  render::Renderer r(s.rt->stage(), {1, {0, 0, 0, 1}});
  s.rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  // Runs the filter once outside the timing; in the unchanged case the measured frames then start
  // with the backdrop's picture already made.
  r.render();
  int frame = 0;
  renderFrames(state, r, [&] {
    badge->x = 100 + (++frame % 200);
    // The size alternates between 8.0 on odd frames and 7.6 on even ones. The warm-up used 7.6, so
    // even the first measured frame differs from the one before it.
    if (changing) fx.params["horizontalBlurSize"] = fx.params["verticalBlurSize"] = 7.6 + (frame % 2) * 0.4;
  });
  // The total is taken from the renderer without subtracting the warm-up render. A count that
  // stays small while iterations grow shows that the kept picture was used.
  state.counters["filterRuns"] = double(r.filterRuns());
}
void BM_BlurredBackdropUnchanged(benchmark::State& state) { blurredBackdrop(state, false); }
void BM_BlurredBackdropChangingEveryFrame(benchmark::State& state) { blurredBackdrop(state, true); }
BENCHMARK(BM_BlurredBackdropUnchanged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BlurredBackdropChangingEveryFrame)->Unit(benchmark::kMillisecond);

// --- A board of letter tiles -------------------------------------------------------------------
// 80 letter tiles in a grid (a tile picture and its letter), 10 of them tinted, and a
// countdown above them whose text changes every frame. The grid is a cached group, as the
// board's tile grid is; beside it the frame in which one tile changes its tint every frame.

constexpr int kTiles = 80, kTinted = 10, kTileCols = 8;
constexpr double kTile = 88;
// Sixteen letters, picked with i % 16 in both the scene and the raw loop; the number there has to
// follow the length of this list.
const char* const kLetters[] = {"ب", "ت", "ث", "ج", "ح", "خ", "د", "ر", "س", "ع", "ف", "ق", "ك", "ل", "م", "ن"};

std::shared_ptr<render::CairoImage> tilePicture() {
  std::vector<std::uint32_t> px(96 * 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) {
      // Keeps a square of 88 x 88 pixels inside a clear border of 4: column 4 is 43.5 from the
      // middle and inside, column 3 is 44.5 away and outside.
      const bool in = std::max(std::abs(x + 0.5 - 48), std::abs(y + 0.5 - 48)) < 44;
      // Brightness rises by one every three rows, from 200 to 231, so neither it nor the blue
      // value 30 below it leaves the range of a byte.
      const std::uint32_t shade = 200 + std::uint32_t(y) / 3;
      px[size_t(y) * 96 + x] = in ? 0xFF000000u | shade << 16 | shade << 8 | (shade - 30) : 0;
    }
  return render::CairoImage::fromArgb(96, 96, px);
}

// The grid is centred on x = 400 and starts at y = 380. Tile 13 is in column 5 of row 1: x = 48 +
// 5.5 * 88 = 532, y = 380 + 88 = 468. The row relies on integer division.
Point tileSpot(int i) { return {400 - kTileCols / 2.0 * kTile + (i % kTileCols + 0.5) * kTile, 380 + (i / kTileCols) * kTile}; }
std::string countdown(int frame) {
  // Both fields stay between 10 and 59, so the text keeps its length: frame 75 gives 0:11:25.
  // Consecutive frames always give different texts, even at the wraps: frame 59 is 0:10:19 and
  // frame 60 is 0:11:10.
  return "0:" + std::to_string(10 + frame / 60 % 50) + ":" + std::to_string(10 + frame % 60 % 50);
}

struct Board {
  std::unique_ptr<Runtime> rt;
  std::vector<Ref<Image>> tiles;
  Ref<Text> clock;
};

Board buildBoard() {
  Board b;
  b.rt = screenRuntime();
  b.rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  auto layer = b.rt->stage().sceneLayer();
  display::newRect(layer, kW / 2, kH / 2, kW, kH)->setFillColor(0.16, 0.42, 0.55);
  auto grid = display::newGroup(layer);
  // Asks for the whole grid to be kept as one drawing. The clock is added to the layer and not to
  // this group, so its change every frame leaves the grid's contents as they were.
  grid->cacheDrawing = true;
  auto tile = tilePicture();
  for (int i = 0; i < kTiles; ++i) {
    const Point p = tileSpot(i);
    auto img = display::newImage(grid, tile, kTile - 6, kTile - 6);
    img->x = p.x;
    img->y = p.y;
    if (i % (kTiles / kTinted) == 0) img->setFillColor(0.5, 0.9, 0.4);
    b.tiles.push_back(img);
    display::TextOptions t;
    t.text = kLetters[i % 16];
    t.parent = grid;
    t.x = p.x;
    t.y = p.y;
    t.fontSize = 44;
    display::newText(t)->setFillColor(0.25, 0.15, 0.1);
  }
  display::TextOptions t;
  t.text = countdown(0);
  t.parent = layer;
  t.x = kW / 2;
  t.y = 200;
  t.fontSize = 48;
  b.clock = display::newText(t);
  return b;
}

void BM_BoardCountdownChanging(benchmark::State& state) {
  Board b = buildBoard();
  render::Renderer r(b.rt->stage(), {1, {0, 0, 0, 1}});
  // Draws the grid once before timing, so the measured frames show the cost of a changed clock
  // over a grid that has been drawn already.
  r.render();
  int frame = 0;
  renderFrames(state, r, [&] { b.clock->setText(countdown(++frame)); });
}
BENCHMARK(BM_BoardCountdownChanging)->Unit(benchmark::kMillisecond);

void BM_BoardOneTileChanging(benchmark::State& state) {
  Board b = buildBoard();
  render::Renderer r(b.rt->stage(), {1, {0, 0, 0, 1}});
  r.render();
  int frame = 0;
  renderFrames(state, r, [&] {
    ++frame;
    // Tile 5 is not one of the tinted ones. Its green switches between 0.7 and 1, so the tint
    // differs from the previous frame every time, and as the tile belongs to the cached group,
    // that group's contents change as well.
    b.tiles[5]->setFillColor(1, frame % 2 ? 0.7 : 1, 1);
  });
}
BENCHMARK(BM_BoardOneTileChanging)->Unit(benchmark::kMillisecond);

void BM_RawCairoSameBoard(benchmark::State& state) {
  auto tile = tilePicture();
  cairo_surface_t* tinted = render::tints().tinted(tile->surface(), {0, 0, 96, 96}, {0.5, 0.9, 0.4, 1});
  // Takes a reference of its own, so the surface stays valid through all the frames even if the
  // tint cache drops it. cairo_surface_destroy at the end gives this reference back.
  cairo_surface_reference(tinted);
  std::vector<PangoLayout*> letters;
  for (int i = 0; i < kTiles; ++i) letters.push_back(render::Fonts::get().newLayout(kLetters[i % 16], "", 44, 0, TextAlign::Left));
  int frame = 0;
  rawFrames(state, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.16, 0.42, 0.55);
    cairo_paint(cr);
    const double k = (kTile - 6) / 96;
    for (int i = 0; i < kTiles; ++i) {
      const Point p = tileSpot(i);
      cairo_save(cr);
      // Moves to the tile's top left corner, 41 units from its centre, before scaling the 96-pixel
      // picture to 82 units.
      cairo_translate(cr, p.x - (kTile - 6) / 2, p.y - (kTile - 6) / 2);
      cairo_scale(cr, k, k);
      cairo_set_source_surface(cr, i % (kTiles / kTinted) == 0 ? tinted : tile->surface(), 0, 0);
      cairo_paint(cr);
      cairo_restore(cr);
      PangoRectangle lr;
      pango_layout_get_extents(letters[size_t(i)], nullptr, &lr);
      cairo_set_source_rgb(cr, 0.25, 0.15, 0.1);
      cairo_move_to(cr, p.x - lr.width / PANGO_SCALE / 2.0, p.y - lr.height / PANGO_SCALE / 2.0);
      pango_cairo_show_layout(cr, letters[size_t(i)]);
    }
    // The clock is shaped within the timed frame, because the scene's clock also gets a new text
    // each frame. The layout is released in the same frame, or one would leak per iteration.
    PangoLayout* clock = render::Fonts::get().newLayout(countdown(++frame), "", 48, 0, TextAlign::Left);
    PangoRectangle lr;
    pango_layout_get_extents(clock, nullptr, &lr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, kW / 2 - lr.width / PANGO_SCALE / 2.0, 200 - lr.height / PANGO_SCALE / 2.0);
    pango_cairo_show_layout(cr, clock);
    g_object_unref(clock);
  });
  for (auto* l : letters) g_object_unref(l);
  cairo_surface_destroy(tinted);
}
BENCHMARK(BM_RawCairoSameBoard)->Unit(benchmark::kMillisecond);

// --- Changing texts -------------------------------------------------------------------------
// 100 texts, 10 of which change every frame (counters, countdowns): each change is shaped.

constexpr int kChanging = 10;
// The changing texts use i from 0 to 9, where only i and i + 8 share a word. Their numbers differ
// by 8, not a multiple of 7, so no two of these texts are ever equal and an earlier one cannot be
// reused.
std::string counterText(int i, int frame) { return std::string(kWords[i % 8]) + " " + std::to_string(frame * 7 + i); }

void BM_TextsTenChangingOfAHundred(benchmark::State& state) {
  auto rt = screenRuntime();
  rt->stage().setTextMetrics(std::make_shared<render::PangoTextMetrics>());
  auto layer = rt->stage().sceneLayer();
  display::newRect(layer, kW / 2, kH / 2, kW, kH)->setFillColor(0.9, 0.9, 0.85);
  std::vector<Ref<Text>> texts;
  for (int i = 0; i < kTexts; ++i) {
    display::TextOptions t;
    t.text = counterText(i, 0);
    t.parent = layer;
    // Four columns at x = 100 to 700 and 25 rows from y = 30 to 1350 keep all hundred texts within
    // the screen.
    t.x = 100 + (i % 4) * 200;
    t.y = 30 + (i / 4) * 55;
    t.fontSize = 26;
    auto text = display::newText(t);
    text->setFillColor(0.1, 0.1, 0.2);
    texts.push_back(text);
  }
  render::Renderer r(rt->stage(), {1, {0, 0, 0, 1}});
  r.render();
  int frame = 0;
  // Noted after the warm-up render, so the layouts made for the first hundred texts are left out
  // of the figure per frame.
  const auto shaped = render::Fonts::get().layoutsMade();
  renderFrames(state, r, [&] {
    ++frame;
    // Changes texts 0, 10, ... 90. The counter number i, not the position in the list, chooses the
    // word and the value; the raw loop does the same.
    for (int i = 0; i < kChanging; ++i) texts[size_t(i * (kTexts / kChanging))]->setText(counterText(i, frame));
  });
  // A value of 10 means one new layout per changed text; a higher one means that unchanged texts,
  // or the same change more than once, are being shaped.
  state.counters["shapedPerFrame"] = double(render::Fonts::get().layoutsMade() - shaped) / double(state.iterations());
}
BENCHMARK(BM_TextsTenChangingOfAHundred)->Unit(benchmark::kMillisecond);

void BM_RawCairoSameTexts(benchmark::State& state) {
  std::vector<PangoLayout*> layouts;
  for (int i = 0; i < kTexts; ++i) layouts.push_back(render::Fonts::get().newLayout(counterText(i, 0), "", 26, 0, TextAlign::Left));
  int frame = 0;
  rawFrames(state, [&](cairo_t* cr) {
    ++frame;
    for (int i = 0; i < kChanging; ++i) {
      // A reference to the slot, so the new layout replaces the old one in the vector. The old one
      // is released first, since overwriting the pointer would lose it.
      auto& l = layouts[size_t(i * (kTexts / kChanging))];
      g_object_unref(l);
      l = render::Fonts::get().newLayout(counterText(i, frame), "", 26, 0, TextAlign::Left);
    }
    cairo_set_source_rgb(cr, 0.9, 0.9, 0.85);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
    for (int i = 0; i < kTexts; ++i) {
      PangoRectangle lr;
      pango_layout_get_extents(layouts[size_t(i)], nullptr, &lr);
      cairo_move_to(cr, 100 + (i % 4) * 200 - lr.width / PANGO_SCALE / 2.0, 30 + (i / 4) * 55 - lr.height / PANGO_SCALE / 2.0);
      pango_cairo_show_layout(cr, layouts[size_t(i)]);
    }
  });
  for (auto* l : layouts) g_object_unref(l);
}
BENCHMARK(BM_RawCairoSameTexts)->Unit(benchmark::kMillisecond);

// --- Tinted pictures ---------------------------------------------------------------------------
// The busy scene's 300 turned and scaled pictures, each tinted, beside the same untinted.

void imagesFrames(benchmark::State& state, bool tinted) {
  auto rt = screenRuntime();
  auto layer = rt->stage().sceneLayer();
  auto pics = pictures();
  std::vector<Ref<Image>> images;
  for (int i = 0; i < kImages; ++i) {
    auto img = display::newImage(layer, pics[size_t(i % 4)], 64, 64);
    img->x = spread(i, 1) * kW;
    img->y = spread(i, 2) * kH;
    img->rotation = spread(i, 3) * 360;
    img->xScale = img->yScale = 0.6 + spread(i, 4);
    // Red and blue vary with the index while green stays at 0.5, so no picture gets plain white,
    // and the 300 pictures ask for many different tints of only four sources.
    if (tinted) img->setFillColor(0.4 + 0.6 * spread(i, 5), 0.5, 1 - 0.5 * spread(i, 6));
    images.push_back(img);
  }
  render::Renderer r(rt->stage(), {1, {0, 0, 0, 1}});
  r.render();
  renderFrames(state, r, [&] {
    // Only the rotation changes; each tint stays as it was in the warm-up frame, so this measures
    // drawing tinted pictures and not changing their colours.
    for (size_t i = 0; i < images.size(); i += 3) images[i]->rotation += 1;
  });
}
void BM_ImagesTinted(benchmark::State& state) { imagesFrames(state, true); }
void BM_ImagesPlain(benchmark::State& state) { imagesFrames(state, false); }
BENCHMARK(BM_ImagesTinted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesPlain)->Unit(benchmark::kMillisecond);

// --- A page curl over a calendar-sized page ----------------------------------------------------
// A 600 x 700 page (its picture captured at one pixel a unit) over the next month's page, on the
// map's sea; the curl turns a little further each frame, its edge from flat to wholly turned
// and its angle from 0 to 50 degrees, as a month flip does. Beside it raw Cairo paints the same
// pictures flat: the sea, the page beneath and the curled page's picture once.

constexpr double kPageW = 600, kPageH = 700;

std::shared_ptr<render::CairoImage> pagePicture(std::uint32_t ground) {
  std::vector<std::uint32_t> px(size_t(kPageW * kPageH));
  for (int y = 0; y < int(kPageH); ++y)
    for (int x = 0; x < int(kPageW); ++x)
      px[size_t(y) * size_t(kPageW) + x] = (x % 86 < 4 || y % 100 < 4) ? 0xFF4D73D9 : ground + std::uint32_t(x % 5);
  return render::CairoImage::fromArgb(int(kPageW), int(kPageH), px);
}

void BM_PageCurlOverCalendarPage(benchmark::State& state) {
  auto rt = screenRuntime();
  auto layer = rt->stage().sceneLayer();
  auto sea = display::newRect(layer, kW / 2, kH / 2, kW, kH);
  sea->setFillColor(0.2, 0.6, 0.72);
  const double left = (kW - kPageW) / 2, top = (kH - kPageH) / 2;
  // Added before the curl so that it lies beneath it. An image is placed by its centre, (400,
  // 711), while the curl is given the corner (100, 361); both cover the same area.
  auto under = display::newImage(layer, pagePicture(0xFFF2F0E6), kPageW, kPageH);
  under->x = kW / 2;
  under->y = kH / 2;
  auto curl = PageCurl::create(layer, pagePicture(0xFFF7F0DC), left, top, kPageW, kPageH);
  render::Renderer r(rt->stage(), {1, {0, 0, 0, 1}});
  r.render();
  int frame = 0;
  renderFrames(state, r, [&] {
    // 72 frames a turn (1200 ms at 60 a second), over and over.
    double t = (frame++ % 72) / 71.0;
    // The division by 71 lets the last of the 72 frames reach t = 1 exactly. The edge goes from 1
    // to -2, slowly at first; the angle goes from 0 to 50, quickly at first. At t = 0.5 they are
    // 0.25 and 37.5, and after frame 71 both jump back to the start.
    curl->setEdge(1 - 3 * t * t);
    curl->setAngle(50 * t * (2 - t));
  });
}
BENCHMARK(BM_PageCurlOverCalendarPage)->Unit(benchmark::kMillisecond);

void BM_RawCairoSamePagePictures(benchmark::State& state) {
  auto top = pagePicture(0xFFF7F0DC), under = pagePicture(0xFFF2F0E6);
  const double left = (kW - kPageW) / 2, y0 = (kH - kPageH) / 2;
  rawFrames(state, [&](cairo_t* cr) {
    cairo_set_source_rgb(cr, 0.2, 0.6, 0.72);
    cairo_paint(cr);
    // Paints the lower page first. The plain pointers are good for the loop because `under` and
    // `top` own the pictures until the function returns.
    for (auto* pic : {under.get(), top.get()}) {
      cairo_set_source_surface(cr, pic->surface(), left, y0);
      cairo_rectangle(cr, left, y0, kPageW, kPageH);
      cairo_fill(cr);
    }
  });
}
BENCHMARK(BM_RawCairoSamePagePictures)->Unit(benchmark::kMillisecond);

}  // namespace

// Supplies main, which runs the benchmarks registered above; it stands outside the unnamed
// namespace because main has to be a global function.
BENCHMARK_MAIN();
