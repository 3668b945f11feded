#include "platform/render/renderer.hpp"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/blend.hpp"
#include "platform/render/filter_cache.hpp"
#include "platform/render/pixel_workers.hpp"
#include "platform/render/still_layers.hpp"
#include "platform/render/filters.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/mesh_fill.hpp"
#include "platform/render/tint_cache.hpp"

namespace platform::render {
namespace {

constexpr int kMaxDepth = 200;  // deeper trees are cut off rather than overflow the stack

cairo_matrix_t toCairo(const Affine& m) { return {m.a, m.b, m.c, m.d, m.e, m.f}; }
Affine fromCairo(const cairo_matrix_t& m) { return {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// True when obj and everything under it blends normally: drawn straight onto the frame, such
// a drawing lays the same pixels as drawn off-screen and then laid over the frame.
bool blendsNormally(const DisplayObject& obj) {
  if (obj.blendMode != BlendMode::Normal) return false;
  if (obj.isGroup())
    for (const auto& c : static_cast<const Group&>(obj).children())
      if (c && !blendsNormally(*c)) return false;
  return true;
}

// Luminance times alpha of a mask picture, as an A8 surface: white shows, black hides. A mask
// whose pixels all either show or hide, the showing ones one upright rectangle, is noted as
// that rectangle (in the picture's pixels): it cuts like a clip.
struct MaskPicture {
  cairo_surface_t* surface = nullptr;
  bool rect = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class MaskCache {
 public:
  const MaskPicture* get(const std::shared_ptr<ImageData>& img) {
    auto it = map_.find(img.get());
    if (it != map_.end() && !it->second.owner.expired()) return &it->second.mask;
    cairo_surface_t* src = surfaceOf(img.get());
    if (!src) return nullptr;
    if (it != map_.end()) {
      cairo_surface_destroy(it->second.mask.surface);
      map_.erase(it);
    }
    sweep();
    cairo_surface_flush(src);
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    int ss = cairo_image_surface_get_stride(src);
    bool alpha = cairo_image_surface_get_format(src) == CAIRO_FORMAT_ARGB32;
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(m);
    int ms = cairo_image_surface_get_stride(m);
    unsigned char* md = cairo_image_surface_get_data(m);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(sd + size_t(y) * ss);
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = row[x];
        // Premultiplied channels: their luminance already carries the alpha.
        double l = 0.299 * ((p >> 16) & 0xFF) + 0.587 * ((p >> 8) & 0xFF) + 0.114 * (p & 0xFF);
        if (!alpha) l = std::min(255.0, l);
        md[size_t(y) * ms + x] = static_cast<unsigned char>(std::clamp(int(l + 0.5), 0, 255));
      }
    }
    cairo_surface_mark_dirty(m);
    Entry& e = map_[img.get()] = {img, rectangleOf(m)};
    e.mask.surface = m;
    return &e.mask;
  }
  ~MaskCache() {
    for (auto& [k, e] : map_) cairo_surface_destroy(e.mask.surface);
  }

 private:
  struct Entry {
    std::weak_ptr<ImageData> owner;
    MaskPicture mask;
  };
  static MaskPicture rectangleOf(cairo_surface_t* m) {
    const int w = cairo_image_surface_get_width(m), h = cairo_image_surface_get_height(m);
    const int stride = cairo_image_surface_get_stride(m);
    const unsigned char* d = cairo_image_surface_get_data(m);
    MaskPicture r;
    r.x0 = w, r.y0 = h;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const unsigned char v = d[std::size_t(y) * stride + x];
        if (v != 0 && v != 255) return {};
        if (v) r.x0 = std::min(r.x0, x), r.x1 = std::max(r.x1, x + 1), r.y0 = std::min(r.y0, y), r.y1 = std::max(r.y1, y + 1);
      }
    if (r.x1 <= r.x0 || r.y1 <= r.y0) return {};
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x)
        if (!d[std::size_t(y) * stride + x]) return {};
    r.rect = true;
    return r;
  }
  void sweep() {
    for (auto it = map_.begin(); it != map_.end();) {
      if (it->second.owner.expired()) {
        cairo_surface_destroy(it->second.mask.surface);
        it = map_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::unordered_map<const ImageData*, Entry> map_;
};

MaskCache& masks() {
  static MaskCache cache;
  return cache;
}

// The pixel rectangle of a picture an image shows, and where it sits in the image's box.
struct Region {
  double px = 0, py = 0, pw = 0, ph = 0;  // in the picture's pixels
  double nw = 0, nh = 0;                  // natural size of the image (content units)
  double offX = 0, offY = 0;              // where the pixels start inside the natural box
  double cw = 0, ch = 0;                  // content size the pixels cover at natural size
};

bool regionOf(const DisplayObject& obj, cairo_surface_t* surf, const ImageSheet* sheet, int frame, Region& r) {
  const double sw = cairo_image_surface_get_width(surf), sh = cairo_image_surface_get_height(surf);
  if (sheet && frame > 0) {
    const SheetFrame* f = sheet->frame(frame);
    if (!f) return false;
    r.px = f->x * sheet->pixelScaleX();
    r.py = f->y * sheet->pixelScaleY();
    r.pw = f->width * sheet->pixelScaleX();
    r.ph = f->height * sheet->pixelScaleY();
    r.nw = f->imageWidth();
    r.nh = f->imageHeight();
    r.offX = f->trimmed ? f->sourceX : 0;
    r.offY = f->trimmed ? f->sourceY : 0;
    r.cw = f->width;
    r.ch = f->height;
  } else {
    r.pw = sw;
    r.ph = sh;
    r.nw = sw;
    r.nh = sh;
    if (obj.kind() == Kind::Image) {
      auto& img = static_cast<const Image&>(obj);
      if (img.naturalWidth > 0) r.nw = img.naturalWidth;
      if (img.naturalHeight > 0) r.nh = img.naturalHeight;
    }
    r.cw = r.nw;
    r.ch = r.nh;
  }
  // A frame reaching outside the picture keeps to the part inside it.
  r.px = std::clamp(r.px, 0.0, sw);
  r.py = std::clamp(r.py, 0.0, sh);
  r.pw = std::min(r.pw, sw - r.px);
  r.ph = std::min(r.ph, sh - r.py);
  return r.pw > 0 && r.ph > 0 && r.nw > 0 && r.nh > 0;
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  r = std::max(0.0, std::min({r, w / 2, h / 2}));
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  const double pi = std::numbers::pi;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -pi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, pi / 2);
  cairo_arc(cr, x + r, y + h - r, r, pi / 2, pi);
  cairo_arc(cr, x + r, y + r, r, pi, 3 * pi / 2);
  cairo_close_path(cr);
}

bool isFilter(const DisplayObject& obj) {
  return obj.effect && (filters::isPixelFilter(obj.effect->name) || obj.effect->name == "filter.linearWipe" ||
                        obj.effect->name == "filter.iris");
}

double paramOf(const Effect& fx, const char* k, double d) {
  auto it = fx.params.find(std::string_view(k));
  return it == fx.params.end() ? d : it->second;
}

// How far a pixel filter's result reaches past its object's box, in device pixels; the blur's
// sigmas on the way.
double filterReach(const Effect& fx, double devScale, double* sigmaX = nullptr, double* sigmaY = nullptr) {
  if (fx.name == "filter.blur" || fx.name == "filter.blurGaussian") {
    const double sx = filters::sigmaOfBlurSize(paramOf(fx, "horizontalBlurSize", 1) * devScale);
    const double sy = filters::sigmaOfBlurSize(paramOf(fx, "verticalBlurSize", 1) * devScale);
    if (sigmaX) *sigmaX = sx;
    if (sigmaY) *sigmaY = sy;
    return std::ceil(3 * std::max(sx, sy)) + 1;
  }
  if (fx.name == "filter.wobble") {
    // Content drifting without wrapping round leaves its box by the drift.
    const double drift = paramOf(fx, "repeatX", 0) > 0 ? 0 : std::abs(paramOf(fx, "driftX", 0));
    return (std::abs(paramOf(fx, "amplitude", 10)) + drift) * devScale;
  }
  return 0;
}

// The wobble's content moving sideways ("driftX" to the right, wrapping round every "repeatX"
// when that is set), in the object's local units.
filters::Drift driftOf(const Effect& fx) { return {paramOf(fx, "driftX", 0), paramOf(fx, "repeatX", 0)}; }

// The kinds drawn as their children with nothing of their own (plain groups, clipping
// containers, scroll views); every other kind draws itself.
bool drawsOnlyChildren(const DisplayObject& obj) {
  const Kind k = obj.kind();
  return k == Kind::Group || k == Kind::Container || k == Kind::ScrollView;
}

bool degenerate(const cairo_matrix_t& m) { return std::abs(m.xx * m.yy - m.yx * m.xy) < 1e-12; }

// The device box of a local box under m.
Bounds deviceBounds(const cairo_matrix_t& m, const Bounds& b) {
  Bounds r{1e300, 1e300, -1e300, -1e300};
  for (Point p : {Point{b.xMin, b.yMin}, Point{b.xMax, b.yMin}, Point{b.xMin, b.yMax}, Point{b.xMax, b.yMax}}) {
    const double x = m.xx * p.x + m.xy * p.y + m.x0, y = m.yx * p.x + m.yy * p.y + m.y0;
    r = {std::min(r.xMin, x), std::min(r.yMin, y), std::max(r.xMax, x), std::max(r.yMax, y)};
  }
  return r;
}

Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}

// Whole pixels around a device box, `margin` more on each side (anti-aliased edges, sampling).
PixelBox pixelsAround(const Bounds& b, int margin) {
  auto lo = [](double v) { return int(std::max(-1e8, std::floor(v))); };
  auto hi = [](double v) { return int(std::min(1e8, std::ceil(v))); };
  if (!(b.xMax >= b.xMin) || !(b.yMax >= b.yMin)) return {};
  return {lo(b.xMin) - margin, lo(b.yMin) - margin, hi(b.xMax) + margin, hi(b.yMax) + margin};
}

std::uint64_t mixKey(std::uint64_t h, std::uint64_t v) {
  std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
std::uint64_t mixKey(std::uint64_t h, double v) { return mixKey(h, std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }

// The clip's extent in device pixels, whole pixels around it.
PixelBox deviceClip(cairo_t* cr) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x0, y0, x1, y1;
  cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
  cairo_restore(cr);
  return {int(std::floor(x0)), int(std::floor(y0)), int(std::ceil(x1)), int(std::ceil(y1))};
}

// Where a kept picture's corner goes now that its object's device matrix is m: moved by the
// whole pixels the object moved since the picture was made.
// For each row of the picture, where its longest run of opaque pixels starts and ends.
std::vector<int> opaqueRuns(cairo_surface_t* pic) {
  cairo_surface_flush(pic);
  const int w = cairo_image_surface_get_width(pic), h = cairo_image_surface_get_height(pic);
  const int stride = cairo_image_surface_get_stride(pic) / 4;
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(pic));
  std::vector<int> runs(std::size_t(2 * std::max(0, h)), 0);
  if (!data) return {};
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* row = data + std::ptrdiff_t(y) * stride;
    int best0 = 0, best1 = 0;
    for (int x = 0; x < w;) {
      if ((row[x] >> 24) != 0xFF) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < w && (row[x] >> 24) == 0xFF) ++x;
      if (x - start > best1 - best0) best0 = start, best1 = x;
    }
    runs[std::size_t(2 * y)] = best0;
    runs[std::size_t(2 * y + 1)] = best1;
  }
  return runs;
}

// m moved left and up onto whole pixels.
cairo_matrix_t snapped(cairo_matrix_t m) {
  m.x0 = std::floor(m.x0);
  m.y0 = std::floor(m.y0);
  return m;
}

// (Kept pictures of every sort: each holds the translation tx, ty it was made at and its
// corner x, y then.)
template <class Kept>
Point placed(const Kept& e, const cairo_matrix_t& m) {
  return {e.x + double(std::lround(m.x0 - e.tx)), e.y + double(std::lround(m.y0 - e.ty))};
}

// Paints a picture made at device resolution with its corner on device pixel (x, y); only
// its first w x h pixels when w and h are given (a picture used again frame after frame may
// be larger than what it holds this time).
void paintPicture(cairo_t* cr, cairo_surface_t* pic, double x, double y, double alpha, cairo_operator_t op,
                  int w = 0, int h = 0) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, pic, x, y);
  if (w > 0 && h > 0) {
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
  }
  cairo_set_operator(cr, op);
  cairo_paint_with_alpha(cr, alpha);
  cairo_restore(cr);
}

}  // namespace

Renderer::Renderer(Stage& stage, RendererOptions o)
    : stage_(stage), options_(o), filterCache_(std::make_unique<FilterCache>()),
      layers_(std::make_unique<StillLayerCache>()) {
  PixelWorkers::shared().setHelpers(options_.pixelHelpers);
  if (!(options_.pixelScale > 0) || options_.pixelScale > 8) {
    console::print("render: pixel scale out of range, using 1");
    options_.pixelScale = 1;
  }
  pw_ = std::max(1, int(std::lround(stage.content().width * options_.pixelScale)));
  ph_ = std::max(1, int(std::lround(stage.content().height * options_.pixelScale)));
}

Renderer::~Renderer() {
  for (auto& [k, e] : layouts_)
    if (e.layout) g_object_unref(e.layout);
  if (frame_) cairo_surface_destroy(frame_);
  if (scratch_) cairo_surface_destroy(scratch_);
  if (offscreen_) cairo_surface_destroy(offscreen_);
}

double Renderer::effectTime() const {
  auto* rt = Runtime::currentOrNull();
  return rt ? double(rt->now()) / 1000.0 : 0.0;
}

void Renderer::render() {
  if (!frame_) {
    frame_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw_, ph_);
    fullNext_ = true;
  }
  const PixelBox screen{0, 0, pw_, ph_};
  // What the frame holds this time, beside what it held last time.
  surveyed_.clear();
  diff_.begin();
  cairo_matrix_t top;
  cairo_matrix_init_scale(&top, options_.pixelScale, options_.pixelScale);
  survey(*stage_.root(), &top, 1.0, screen, 0);
  const FrameDiff::Result changed = diff_.finish(pw_, ph_, fullNext_ || !options_.dirtyRegions);
  fullNext_ = false;
  if (changed.full)
    redraw_.assign(1, screen);
  else
    redraw_ = changed.boxes;

  if (!redraw_.empty()) {
    cairo_t* cr = cairo_create(frame_);
    if (!changed.full) {
      for (const PixelBox& b : redraw_) cairo_rectangle(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
      cairo_clip(cr);
    }
    auto& c = options_.clearColor;
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_scale(cr, options_.pixelScale, options_.pixelScale);
    depth_ = 0;
    cull_ = drawingStage_ = true;
    draw(cr, *stage_.root(), 1.0, true);
    cull_ = drawingStage_ = false;
    cairo_destroy(cr);
    cairo_surface_flush(frame_);
  }
  // Pictures of pieces that still show stay kept, drawn this time or not.
  for (const auto& p : diff_.pieces()) filterCache_->touch(p.obj, drawn_);
  ++drawn_;
  if (drawn_ % 120 == 0) sweepLayouts();
  if (drawn_ % 30 == 0) filterCache_->sweep(drawn_);
  if (drawn_ % 10 == 0) layers_->sweep(drawn_);
  if (drawn_ % 300 == 0) tints().sweep();
}

bool Renderer::inRedraw(const PixelBox& box) const {
  for (const PixelBox& b : redraw_)
    if (b.intersects(box)) return true;
  return false;
}

bool Renderer::deviceExtent(const DisplayObject& obj, const cairo_matrix_t* m, int depth, Bounds& out) {
  // Everything the object's drawing may touch, a little more rather than less.
  bool any = false;
  Bounds ext{1e300, 1e300, -1e300, -1e300};
  auto add = [&](const Bounds& b) {
    ext = unite(ext, b);
    any = true;
  };
  if (obj.isGroup()) {
    if (depth <= kMaxDepth)
      for (const auto& c : static_cast<const Group&>(obj).children()) {
        if (c->isRemoved() || !c->isVisible || !(c->alpha > 0)) continue;
        cairo_matrix_t local = toCairo(c->localTransform()), cm;
        if (degenerate(local)) continue;
        cairo_matrix_multiply(&cm, &local, m);
        Bounds b;
        if (deviceExtent(*c, &cm, depth + 1, b)) add(b);
      }
    if (!drawsOnlyChildren(obj)) add(deviceBounds(*m, obj.localBounds()));
    if (obj.clipsChildren() && any) {
      const Bounds clip = deviceBounds(*m, obj.localBounds());
      ext = {std::max(ext.xMin, clip.xMin), std::max(ext.yMin, clip.yMin), std::min(ext.xMax, clip.xMax),
             std::min(ext.yMax, clip.yMax)};
      if (!(ext.xMax >= ext.xMin) || !(ext.yMax >= ext.yMin)) any = false;
    }
  } else {
    Bounds b = obj.localBounds();
    if (obj.kind() == Kind::Text) {
      auto& t = static_cast<const Text&>(obj);
      if (!t.text().empty()) {
        // The ink may reach past the measured box (marks above letters, tails below).
        const double w = t.width(), h = t.height();
        const LayoutEntry& e = measuredLayout(t);
        double x = -t.anchorX * w;
        if (t.wrapWidth() <= 0) x -= double(e.logical[0]) / PANGO_SCALE;
        const double y = -t.anchorY * h;
        const double P = PANGO_SCALE;
        b = unite(b, {x + e.ink[0] / P, y + e.ink[1] / P, x + (e.ink[0] + e.ink[2]) / P, y + (e.ink[1] + e.ink[3]) / P});
      }
    } else if (obj.strokeWidth > 0) {
      // Mitred corners reach out by up to half the width times the square root of two.
      b = {b.xMin - obj.strokeWidth, b.yMin - obj.strokeWidth, b.xMax + obj.strokeWidth, b.yMax + obj.strokeWidth};
    }
    if (obj.effect && obj.effect->name == "myWobble") {
      // The vertex effect moves the picture's corners by up to a few units.
      constexpr double reach = 6;
      b = {b.xMin - reach, b.yMin - reach, b.xMax + reach, b.yMax + reach};
    }
    add(deviceBounds(*m, b));
  }
  if (any && obj.effect && filters::isPixelFilter(obj.effect->name)) {
    const double reach = filterReach(*obj.effect, std::sqrt(std::abs(m->xx * m->yy - m->xy * m->yx)));
    if (std::isfinite(reach)) ext = {ext.xMin - reach, ext.yMin - reach, ext.xMax + reach, ext.yMax + reach};
  }
  out = ext;
  return any;
}

PixelBox Renderer::survey(const DisplayObject& obj, const cairo_matrix_t* parent, double opacity,
                          const PixelBox& clip, int depth) {
  // The same choices as draw(): what it leaves out is not listed.
  if (obj.isRemoved() || !obj.isVisible) return {};
  const double op = opacity * clamp01(obj.alpha);
  if (op <= 0 || depth > kMaxDepth) return {};
  const cairo_matrix_t local = toCairo(obj.localTransform());
  if (degenerate(local)) return {};
  cairo_matrix_t m;
  cairo_matrix_multiply(&m, &local, parent);
  const bool plain =
      drawsOnlyChildren(obj) && !obj.mask && !obj.effect && obj.blendMode == BlendMode::Normal;
  // A cached group is one piece while it is painted from its picture; drawn directly, it is
  // its children.
  std::optional<CachePlan> cache;
  std::optional<Signature> signature;
  if (plain && static_cast<const Group&>(obj).cacheDrawing) {
    signature = drawingSignature(obj);
    cache = CachePlan{};
    planCached(obj, m, *signature, *cache);
  }
  if (plain && (!cache || !cache->fromPicture)) {
    PixelBox inner = clip;
    if (obj.clipsChildren()) inner = inner.intersect(pixelsAround(deviceBounds(m, obj.localBounds()), 0));
    // A cached group that holds something moving keeps its still runs (on the screen).
    const bool layered = cache && options_.stillLayers && obj.blendMode == BlendMode::Normal;
    if (layered) planLayers(obj, m);
    PixelBox box;
    for (const auto& c : static_cast<const Group&>(obj).children()) box = box.unite(survey(*c, &m, op, inner, depth + 1));
    if (layered && !box.empty()) {
      StillLayerCache::Group& g = layers_->of(obj);
      g.shownAt = drawn_;
      if (g.settling) diff_.add({&obj, obj.weak_from_this(), 0, box, true});  // its runs made anew
    }
    surveyed_[&obj] = {box, false, cache};
    return box;
  }
  Bounds ext;
  PixelBox box;
  if (deviceExtent(obj, &m, depth, ext)) box = pixelsAround(ext, 2).intersect(clip);
  // Everything the piece's pixels depend on: its drawing, where and how it is laid on the frame.
  const Signature sig = signature ? *signature : drawingSignature(obj);
  std::uint64_t key = sig.hash;
  for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0, op}) key = mixKey(key, v);
  for (int v : {clip.x0, clip.y0, clip.x1, clip.y1, int(obj.blendMode)}) key = mixKey(key, std::uint64_t(std::int64_t(v)));
  if (obj.mask) {
    key = mixKey(key, std::uint64_t(reinterpret_cast<std::uintptr_t>(obj.mask->image.get())));
    for (double v : {obj.mask->x, obj.mask->y, obj.mask->scaleX, obj.mask->scaleY, obj.mask->rotation}) key = mixKey(key, v);
  }
  diff_.add({&obj, obj.weak_from_this(), key, box, sig.timed});
  surveyed_[&obj] = {box, true, cache};
  return box;
}

std::shared_ptr<CairoImage> Renderer::snapshot() const { return frame_ ? CairoImage::copyOf(frame_) : nullptr; }

bool Renderer::writePng(const std::string& path) const {
  if (!frame_ || cairo_surface_write_to_png(frame_, path.c_str()) != CAIRO_STATUS_SUCCESS) {
    console::print("render: cannot write " + path);
    return false;
  }
  return true;
}

void Renderer::drawObject(cairo_t* cr, const DisplayObject& obj, bool withOwnTransform) {
  depth_ = 0;
  const bool cull = cull_, stage = drawingStage_;
  cull_ = drawingStage_ = false;
  draw(cr, obj, 1.0, withOwnTransform);
  cull_ = cull;
  drawingStage_ = stage;
}

void Renderer::draw(cairo_t* cr, const DisplayObject& obj, double opacity, bool applyTransform) {
  if (obj.isRemoved() || !obj.isVisible) return;
  double op = opacity * clamp01(obj.alpha);
  if (op <= 0) return;
  if (depth_ > kMaxDepth) return;
  const Affine m = obj.localTransform();
  if (applyTransform && std::abs(m.a * m.d - m.b * m.c) < 1e-12) return;  // scaled to nothing
  // Drawing the stage: what the last survey placed outside the boxes to redraw is left out,
  // and the inside of a piece is drawn whole (it may go off-screen first).
  const bool cull = cull_;
  if (cull) {
    auto it = surveyed_.find(&obj);
    if (it != surveyed_.end()) {
      if (!inRedraw(it->second.box)) return;
      if (it->second.piece) cull_ = false;
    }
  }
  // Inside a layered group: a still child is its run's picture; a child drawn as usual sorts
  // nothing further down.
  ActiveLayers* const layered = activeLayers_;
  bool ownChild = false;
  if (layered && layerHandles(cr, obj, opacity, ownChild)) {
    cull_ = cull;
    return;
  }
  if (ownChild) activeLayers_ = nullptr;
  ++depth_;
  cairo_save(cr);
  cairo_matrix_t parent;
  cairo_get_matrix(cr, &parent);
  drawing_.push_back({applyTransform ? &obj : nullptr, fromCairo(parent), opacity});
  if (applyTransform) {
    cairo_matrix_t cm = toCairo(m);
    cairo_transform(cr, &cm);
  }
  const bool filter = isFilter(obj);
  if (obj.mask && surfaceOf(obj.mask->image.get())) {
    drawMasked(cr, obj, op);
  } else if (filter) {
    drawFiltered(cr, obj, op);
  } else if (obj.isGroup() && static_cast<const Group&>(obj).cacheDrawing && drawCached(cr, obj, op)) {
    // painted from its picture
  } else if (obj.isGroup() && static_cast<const Group&>(obj).cacheDrawing && drawLayered(cr, obj, op)) {
    // its still runs painted from their pictures, the rest drawn
  } else if (obj.isGroup() && obj.blendMode != BlendMode::Normal) {
    cairo_push_group(cr);
    drawContent(cr, obj, 1.0);
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, operatorOf(obj.blendMode));
    cairo_paint_with_alpha(cr, op);
  } else {
    drawContent(cr, obj, op);
  }
  drawing_.pop_back();
  cairo_restore(cr);
  --depth_;
  cull_ = cull;
  activeLayers_ = layered;
}

void Renderer::drawContent(cairo_t* cr, const DisplayObject& obj, double op) {
  DrawContext ctx(*this, cr, op);
  guarded("draw", [&] { obj.draw(ctx); });
}

// --- The kinds' drawing ------------------------------------------------------------------

void DrawContext::drawChild(const DisplayObject& child) const { renderer_.draw(cr_, child, opacity_, true); }
void DrawContext::drawImage(const DisplayObject& obj, const ImageData* data, const ImageSheet* sheet, int frame) const {
  renderer_.drawImage(cr_, obj, data, sheet, frame, opacity_);
}
void DrawContext::drawText(const Text& text) const { renderer_.drawText(cr_, text, opacity_); }
void DrawContext::drawShape(const Shape& shape) const { renderer_.drawShape(cr_, shape, opacity_); }

}  // namespace platform::render

namespace platform {

void DisplayObject::draw(render::DrawContext&) const {}

void Group::draw(render::DrawContext& ctx) const {
  for (auto& c : children()) ctx.drawChild(*c);
}

void Container::draw(render::DrawContext& ctx) const {
  Bounds b = clipBounds();
  cairo_rectangle(ctx.cairo(), b.xMin, b.yMin, b.width(), b.height());
  cairo_clip(ctx.cairo());
  Group::draw(ctx);
}

void Image::draw(render::DrawContext& ctx) const { ctx.drawImage(*this, data.get(), sheet.get(), frame); }

void Sprite::draw(render::DrawContext& ctx) const {
  ctx.drawImage(*this, sheet ? sheet->data().get() : nullptr, sheet.get(), currentFrame());
}

void Text::draw(render::DrawContext& ctx) const { ctx.drawText(*this); }

void Shape::draw(render::DrawContext& ctx) const { ctx.drawShape(*this); }

}  // namespace platform

namespace platform::render {

void Renderer::drawPlaceholder(cairo_t* cr, const DisplayObject& obj, const std::string& name, double op) {
  reportMissingOnce(name.empty() ? "(unnamed)" : name, "has no pixels; drawn as a placeholder box");
  double w = obj.width(), h = obj.height();
  double L = -obj.anchorX * w, T = -obj.anchorY * h;
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_rectangle(cr, L, T, w, h);
  cairo_set_source_rgba(cr, 1, 0, 1, 0.3 * op);
  cairo_fill_preserve(cr);
  cairo_move_to(cr, L, T);
  cairo_line_to(cr, L + w, T + h);
  cairo_move_to(cr, L + w, T);
  cairo_line_to(cr, L, T + h);
  cairo_set_source_rgba(cr, 1, 0, 1, 0.9 * op);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void Renderer::drawImage(cairo_t* cr, const DisplayObject& obj, const ImageData* data, const ImageSheet* sheet,
                         int frame, double op) {
  std::string name = obj.kind() == Kind::Image ? static_cast<const Image&>(obj).file : obj.name;
  if (name.empty()) name = obj.name;
  cairo_surface_t* surf = surfaceOf(data);
  Region r;
  if (!surf || !regionOf(obj, surf, sheet, frame, r)) {
    drawPlaceholder(cr, obj, name, op);
    return;
  }
  const double w = obj.width(), h = obj.height();
  if (w == 0 || h == 0) return;
  const double kx = w / r.nw, ky = h / r.nh;
  const double L = -obj.anchorX * w, T = -obj.anchorY * h;

  cairo_surface_t* src = surf;
  bool sub = r.px != 0 || r.py != 0 || r.pw != cairo_image_surface_get_width(surf) ||
             r.ph != cairo_image_surface_get_height(surf);
  if (sub) src = cairo_surface_create_for_rectangle(surf, r.px, r.py, r.pw, r.ph);
  // The picture src shows a part of, and that part when it lies on whole pixels.
  cairo_surface_t* base = surf;
  const bool onPixels =
      r.px == std::floor(r.px) && r.py == std::floor(r.py) && r.pw == std::floor(r.pw) && r.ph == std::floor(r.ph);
  PixelRect part{int(r.px), int(r.py), int(r.pw), int(r.ph)};

  const bool tinted = obj.fill.r != 1 || obj.fill.g != 1 || obj.fill.b != 1;
  const double alpha = op * clamp01(obj.fill.a);
  const bool mesh = obj.effect && obj.effect->name == "myWobble";
  const bool stretched = std::abs(kx - 1) > 1e-9 || std::abs(ky - 1) > 1e-9;

  // The picture's box in device pixels when it is upright (no rotation or skew): its edges
  // are rounded to whole pixels, so two pieces that meet inside a pixel (nine-slice frames at
  // fractional places) share that pixel instead of each covering part of it.
  struct DeviceBox {
    bool upright = false, aligned = false;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  auto deviceBox = [&](cairo_t* c) {
    DeviceBox d;
    cairo_matrix_t m;
    cairo_get_matrix(c, &m);
    // Turns by a multiple of 90 degrees keep the box axis-aligned too (their sines and
    // cosines come out as tiny non-zero numbers, hence the tolerance).
    constexpr double eps = 1e-9;
    const bool straight = std::abs(m.xy) < eps && std::abs(m.yx) < eps;
    const bool quarter = std::abs(m.xx) < eps && std::abs(m.yy) < eps;
    if (!straight && !quarter) return d;
    d.upright = true;
    double xs[2], ys[2];
    for (int k = 0; k < 2; ++k) {
      double ux = k == 0 ? 0 : r.pw, uy = k == 0 ? 0 : r.ph;
      xs[k] = m.xx * ux + m.xy * uy + m.x0;
      ys[k] = m.yx * ux + m.yy * uy + m.y0;
    }
    auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
    d.aligned = straight && m.xx > 0 && m.yy > 0 && whole(xs[0]) && whole(xs[1]) && whole(ys[0]) && whole(ys[1]);
    d.x0 = std::round(std::min(xs[0], xs[1]));
    d.x1 = std::round(std::max(xs[0], xs[1]));
    d.y0 = std::round(std::min(ys[0], ys[1]));
    d.y1 = std::round(std::max(ys[0], ys[1]));
    return d;
  };

  // A turned picture laid over what is there from its copy turned once (kept while it is
  // drawn at the same turn, scale and place within a pixel): the same pixels, without
  // sampling it through the turn on every frame. The copy is laid on whole pixels, so only
  // where the target's own offset is whole and it is not scaled.
  auto paintTurnedCopy = [&](cairo_t* c, double a) {
    if (cairo_get_operator(c) != CAIRO_OPERATOR_OVER) return false;
    cairo_surface_t* target = cairo_get_group_target(c);
    double dx = 0, dy = 0, sx = 1, sy = 1;
    cairo_surface_get_device_offset(target, &dx, &dy);
    cairo_surface_get_device_scale(target, &sx, &sy);
    if (sx != 1 || sy != 1 || dx != std::floor(dx) || dy != std::floor(dy)) return false;
    cairo_matrix_t m;
    cairo_get_matrix(c, &m);
    const TintCache::Laid laid = tints().turned(src, m, drawn_);
    if (!laid.surface) return false;
    cairo_save(c);
    cairo_identity_matrix(c);
    cairo_set_source_surface(c, laid.surface, laid.x, laid.y);
    a >= 1 ? cairo_paint(c) : cairo_paint_with_alpha(c, a);
    cairo_restore(c);
    return true;
  };

  auto paintSource = [&](cairo_t* c, double a) {
    // A sheet frame is its own sub-surface, so sampling never reaches the neighbours. A
    // stretched picture or frame pads its edges outward and is cut at its box, so pieces
    // laid side by side (nine-slice frames) meet without seams; a picture at its own size on
    // whole pixels takes Cairo's much faster unpadded path.
    const DeviceBox box = deviceBox(c);
    if (!stretched && !sub && (box.aligned || !box.upright)) {
      if (!box.upright && paintTurnedCopy(c, a)) return;
      cairo_set_source_surface(c, src, 0, 0);
      a >= 1 ? cairo_paint(c) : cairo_paint_with_alpha(c, a);
      return;
    }
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
    cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
    cairo_set_source(c, pat);
    if (box.upright) {
      // The source stays locked to the picture's space; the box is cut on whole pixels.
      cairo_save(c);
      cairo_identity_matrix(c);
      cairo_rectangle(c, box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0);
      cairo_restore(c);
    } else {
      cairo_rectangle(c, 0, 0, r.pw, r.ph);
    }
    if (a >= 1) {
      cairo_fill(c);
    } else {
      cairo_clip(c);
      cairo_paint_with_alpha(c, a);
    }
    cairo_pattern_destroy(pat);
  };

  auto paintPlain = [&](cairo_t* c, double a) {
    if (!mesh) {
      paintSource(c, a);
      return;
    }
    // The custom vertex effect: a grid of triangles, each an affine piece of the picture
    // moved with its corners (u, v in 0..1 across the picture, t in seconds).
    const int n = 10;
    const double t = effectTime();
    // Offsets are content units; turn them into the picture's pixels of this draw.
    const double toPxX = r.pw / (r.cw * kx), toPxY = r.ph / (r.ch * ky);
    auto vertex = [&](int i, int j) -> Point {
      double u = double(i) / n, v = double(j) / n;
      double dx = std::sin(3 * t + v) * 4.1 * u;
      double dy = -(std::sin(3.12 * t + (u + v) * 4.1) * u * 0.5 - v * 0.8);
      return {u * r.pw + dx * toPxX, v * r.ph + dy * toPxY};
    };
    // Our own fill lays the whole grid into a picture of the target's pixels in one pass (each
    // pixel of a triangle sampled once, the outline antialiased), painted once with the alpha,
    // where Cairo would sample the picture alike: at about its own size or larger (bilinear),
    // on whole pixels of a picture we can read, the target not scaled. Else (a cloth squeezed
    // while it rises, say) Cairo fills the triangles one by one.
    auto fillMeshDirectly = [&](cairo_t* c) {
      cairo_matrix_t m;
      cairo_get_matrix(c, &m);
      const double sx = std::hypot(m.xx, m.yx), sy = std::hypot(m.xy, m.yy);
      const double least = std::abs(m.xx * m.yy - m.xy * m.yx) / std::max({sx, sy, 1e-12});
      constexpr double kLeast = 0.8;  // Cairo samples bilinearly from 0.75 up
      if (!onPixels || sx < kLeast || sy < kLeast || least < kLeast) return false;
      const cairo_format_t format = cairo_image_surface_get_format(base);
      if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
      double dsx = 1, dsy = 1;
      cairo_surface_get_device_scale(cairo_get_group_target(c), &dsx, &dsy);
      if (dsx != 1 || dsy != 1) return false;
      std::vector<Point> grid(std::size_t(n + 1) * (n + 1));
      double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
      for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
          const Point p = vertex(i, j);
          const Point d{m.xx * p.x + m.xy * p.y + m.x0, m.yx * p.x + m.yy * p.y + m.y0};
          grid[std::size_t(j) * (n + 1) + i] = d;
          xMin = std::min(xMin, d.x), xMax = std::max(xMax, d.x);
          yMin = std::min(yMin, d.y), yMax = std::max(yMax, d.y);
        }
      double cx0, cy0, cx1, cy1;
      cairo_save(c);
      cairo_identity_matrix(c);
      cairo_clip_extents(c, &cx0, &cy0, &cx1, &cy1);
      // The outline's soft edge reaches a pixel past the corners.
      const int x0 = int(std::floor(std::max(xMin - 1, cx0))), y0 = int(std::floor(std::max(yMin - 1, cy0)));
      const int x1 = int(std::ceil(std::min(xMax + 1, cx1))), y1 = int(std::ceil(std::min(yMax + 1, cy1)));
      if (x1 > x0 && y1 > y0) {
        cairo_surface_flush(base);
        const int stride = cairo_image_surface_get_stride(base);
        const unsigned char* first = cairo_image_surface_get_data(base) + std::size_t(part.y) * stride + part.x * 4;
        const PixelSource pixels{first, stride, part.width, part.height, format == CAIRO_FORMAT_RGB24};
        cairo_surface_t* cloth = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
        cairo_surface_flush(cloth);
        fillGrid(cairo_image_surface_get_data(cloth), cairo_image_surface_get_stride(cloth), x1 - x0, y1 - y0, x0, y0,
                 pixels, n, grid);
        cairo_surface_mark_dirty(cloth);
        cairo_set_source_surface(c, cloth, x0, y0);
        a >= 1 ? cairo_paint(c) : cairo_paint_with_alpha(c, a);
        cairo_surface_destroy(cloth);
      }
      cairo_restore(c);
      return true;
    };
    if (fillMeshDirectly(c)) return;
    // Cairo's way: the triangles are laid opaque into a group and the group is painted with
    // the alpha through the outline, so their shared edges do not show: each triangle's edges
    // are pushed out by a device pixel, and its neighbour covers the same pixels with the same
    // colours.
    double ux = 1, uy = 0;
    cairo_user_to_device_distance(c, &ux, &uy);
    const double devPerPx = std::max(std::hypot(ux, uy), 1e-6);
    const double grow = 1.0 / devPerPx;
    const double mx = 4.1 * std::abs(toPxX) + 2 * grow, my = 1.3 * std::abs(toPxY) + 2 * grow;
    // Each triangle: the affine map taking its piece of the picture onto its moved place, and
    // both grown by `grow` about the incentre (the map takes the one onto the other).
    struct Piece {
      cairo_matrix_t map;
      Point from[3], to[3];
    };
    std::vector<Piece> pieces;
    pieces.reserve(2 * n * n);
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        Point s00{r.pw * i / n, r.ph * j / n}, s10{r.pw * (i + 1) / n, r.ph * j / n},
            s01{r.pw * i / n, r.ph * (j + 1) / n}, s11{r.pw * (i + 1) / n, r.ph * (j + 1) / n};
        Point d00 = vertex(i, j), d10 = vertex(i + 1, j), d01 = vertex(i, j + 1), d11 = vertex(i + 1, j + 1);
        const Point tris[2][6] = {{s00, s10, s01, d00, d10, d01}, {s11, s01, s10, d11, d01, d10}};
        for (auto& tr : tris) {
          double ax = tr[1].x - tr[0].x, ay = tr[1].y - tr[0].y, bx = tr[2].x - tr[0].x, by = tr[2].y - tr[0].y;
          double det = ax * by - ay * bx;
          if (std::abs(det) < 1e-9) continue;
          double px = tr[4].x - tr[3].x, py = tr[4].y - tr[3].y, qx = tr[5].x - tr[3].x, qy = tr[5].y - tr[3].y;
          Piece piece;
          cairo_matrix_t& mm = piece.map;
          mm.xx = (px * by - qx * ay) / det;
          mm.xy = (qx * ax - px * bx) / det;
          mm.yx = (py * by - qy * ay) / det;
          mm.yy = (qy * ax - py * bx) / det;
          mm.x0 = tr[3].x - mm.xx * tr[0].x - mm.xy * tr[0].y;
          mm.y0 = tr[3].y - mm.yx * tr[0].x - mm.yy * tr[0].y;
          const double la = std::hypot(tr[5].x - tr[4].x, tr[5].y - tr[4].y);
          const double lb = std::hypot(tr[5].x - tr[3].x, tr[5].y - tr[3].y);
          const double lc = std::hypot(tr[4].x - tr[3].x, tr[4].y - tr[3].y);
          const double per = la + lb + lc;
          const double area2 = std::abs((tr[4].x - tr[3].x) * (tr[5].y - tr[3].y) - (tr[5].x - tr[3].x) * (tr[4].y - tr[3].y));
          if (per < 1e-9 || area2 < 1e-12) continue;
          // The incentre, and the same weights of the picture's corners: the point it came from.
          const Point in{(la * tr[3].x + lb * tr[4].x + lc * tr[5].x) / per,
                         (la * tr[3].y + lb * tr[4].y + lc * tr[5].y) / per};
          const Point inFrom{(la * tr[0].x + lb * tr[1].x + lc * tr[2].x) / per,
                             (la * tr[0].y + lb * tr[1].y + lc * tr[2].y) / per};
          const double k = (area2 / per + grow) / (area2 / per);  // (inradius + grow) / inradius
          for (int v = 0; v < 3; ++v) {
            piece.to[v] = {in.x + (tr[v + 3].x - in.x) * k, in.y + (tr[v + 3].y - in.y) * k};
            piece.from[v] = {inFrom.x + (tr[v].x - inFrom.x) * k, inFrom.y + (tr[v].y - inFrom.y) * k};
          }
          pieces.push_back(piece);
        }
      }
    cairo_save(c);
    cairo_rectangle(c, -mx, -my, r.pw + 2 * mx, r.ph + 2 * my);
    cairo_clip(c);
    {
      cairo_push_group(c);
      // Each triangle replaces what lies under it: where grown neighbours overlap, the soft
      // pixels of the picture's own edge are not laid twice.
      cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
      cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
      cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
      for (const Piece& piece : pieces) {
        cairo_save(c);
        cairo_move_to(c, piece.to[0].x, piece.to[0].y);
        cairo_line_to(c, piece.to[1].x, piece.to[1].y);
        cairo_line_to(c, piece.to[2].x, piece.to[2].y);
        cairo_close_path(c);
        // Filled with the picture rather than clipped and painted: the same pixels at about
        // half the cost (a clip of its own for each triangle is what Cairo spends on).
        cairo_transform(c, &piece.map);
        cairo_set_source(c, pat);
        cairo_fill(c);
        cairo_restore(c);
      }
      cairo_pattern_destroy(pat);
      cairo_pop_group_to_source(c);
    }
    // Only inside the moved picture's outline: the grown corners of the outer triangles
    // would otherwise stick out past its edge in small spikes.
    auto outline = [&](int i, int j) {
      const Point q = vertex(i, j);
      cairo_line_to(c, q.x, q.y);  // the first one starts the path
    };
    cairo_new_path(c);
    for (int i = 0; i <= n; ++i) outline(i, 0);
    for (int j = 1; j <= n; ++j) outline(n, j);
    for (int i = n - 1; i >= 0; --i) outline(i, n);
    for (int j = n - 1; j > 0; --j) outline(0, j);
    cairo_close_path(c);
    cairo_clip(c);
    a >= 1 ? cairo_paint(c) : cairo_paint_with_alpha(c, a);
    cairo_restore(c);
  };

  if (tinted) {
    // Tint: one paint of the picture's copy multiplied by the fill colour (kept between
    // frames), so a tinted picture costs what a plain one does once its copy exists.
    const bool whole = onPixels;
    const PixelRect tintPart =
        whole ? part : PixelRect{0, 0, cairo_image_surface_get_width(surf), cairo_image_surface_get_height(surf)};
    if (cairo_surface_t* copy = tints().tinted(surf, tintPart, obj.fill)) {
      if (sub) cairo_surface_destroy(src);
      // A part on whole pixels is a picture of its own; any other stays a part of the copy.
      sub = !whole;
      src = whole ? copy : cairo_surface_create_for_rectangle(copy, r.px, r.py, r.pw, r.ph);
      base = copy;
      if (whole) part = {0, 0, int(r.pw), int(r.ph)};
    }
  }
  if (!mesh) {
    // A picture drawn well under its own size is painted from a copy reduced once to about
    // that size: Cairo filters such a paint over many pixels each time, and a paint at
    // close to 1:1 costs a fraction of it. The copy's scale is a step of a quarter octave
    // at or above the drawn one, so a picture that grows or shrinks uses a few copies.
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    auto step = [](double s) {
      if (!(s < 0.75) || s < 1.0 / 64) return 1.0;
      return std::exp2(-std::floor(-4 * std::log2(s)) / 4);
    };
    const double qx = step(std::hypot(m.xx, m.yx) * std::abs(r.cw * kx / r.pw));
    const double qy = step(std::hypot(m.xy, m.yy) * std::abs(r.ch * ky / r.ph));
    if ((qx < 1 || qy < 1) && onPixels) {
      const int w = std::max(1, int(std::lround(r.pw * qx))), h = std::max(1, int(std::lround(r.ph * qy)));
      if (cairo_surface_t* small = tints().reduced(base, part, w, h)) {
        if (sub) cairo_surface_destroy(src);
        sub = false;
        src = small;
        r.px = r.py = 0;
        r.pw = w;
        r.ph = h;
      }
    }
  }
  cairo_save(cr);
  cairo_translate(cr, L + r.offX * kx, T + r.offY * ky);
  cairo_scale(cr, r.cw * kx / r.pw, r.ch * ky / r.ph);
  cairo_set_operator(cr, operatorOf(obj.blendMode));
  paintPlain(cr, alpha);
  cairo_restore(cr);
  if (sub) cairo_surface_destroy(src);
}

PangoLayout* Renderer::layoutFor(const Text& t) {
  auto& e = layouts_[&t];
  const double width = t.wrapWidth();
  const std::uint64_t version = t.layoutVersion() * 4 + std::uint64_t(t.align) + Fonts::get().generation() * 1000003ull;
  if (e.layout && !e.owner.expired() && e.version == version && e.width == width) return e.layout;
  if (e.layout) g_object_unref(e.layout);
  e.owner = std::const_pointer_cast<DisplayObject>(t.shared_from_this());
  e.version = version;
  e.width = width;
  // The layout its measuring made, when it is still at hand; else a new one.
  e.measured = false;
  e.layout = Fonts::get().takeMeasured(t.text(), t.font(), t.fontSize(), width, t.align);
  if (!e.layout) e.layout = Fonts::get().newLayout(t.text(), t.font(), t.fontSize(), width, t.align);
  ++layoutBuilds_;
  return e.layout;
}

const Renderer::LayoutEntry& Renderer::measuredLayout(const Text& t) {
  PangoLayout* layout = layoutFor(t);
  LayoutEntry& e = layouts_[&t];
  if (!e.measured) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(layout, &ink, &logical);
    const int i[4] = {ink.x, ink.y, ink.width, ink.height}, l[4] = {logical.x, logical.y, logical.width, logical.height};
    std::copy(i, i + 4, e.ink);
    std::copy(l, l + 4, e.logical);
    e.measured = true;
  }
  return e;
}

void Renderer::sweepLayouts() {
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    auto owner = it->second.owner.lock();
    if (!owner || owner->isRemoved()) {
      if (it->second.layout) g_object_unref(it->second.layout);
      it = layouts_.erase(it);
    } else {
      ++it;
    }
  }
}

void Renderer::drawText(cairo_t* cr, const Text& t, double op) {
  if (t.text().empty()) return;
  // Measured first: a text that changed is shaped once, by its measuring, for both.
  const double w = t.width(), h = t.height();
  const LayoutEntry& entry = measuredLayout(t);
  PangoLayout* layout = entry.layout;
  const double L = -t.anchorX * w, T = -t.anchorY * h;
  cairo_save(cr);
  cairo_set_operator(cr, operatorOf(t.blendMode));
  cairo_set_source_rgba(cr, t.fill.r, t.fill.g, t.fill.b, clamp01(t.fill.a) * op);
  double x = L;
  // Without a wrap width the lines align among themselves, inside the measured width.
  if (t.wrapWidth() <= 0) x -= double(entry.logical[0]) / PANGO_SCALE;
  cairo_move_to(cr, x, T);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
}

void Renderer::drawShape(cairo_t* cr, const Shape& s, double op) {
  const double w = s.width(), h = s.height();
  const double L = -s.anchorX * w, T = -s.anchorY * h;
  cairo_save(cr);
  cairo_set_operator(cr, operatorOf(s.blendMode));
  cairo_new_path(cr);
  switch (s.kind()) {
    case Kind::Rect: cairo_rectangle(cr, L, T, w, h); break;
    case Kind::RoundedRect: roundedRectPath(cr, L, T, w, h, s.cornerRadius); break;
    case Kind::Circle:
      if (w <= 0 || h <= 0) break;
      cairo_save(cr);
      cairo_translate(cr, L + w / 2, T + h / 2);
      cairo_scale(cr, w / 2, h / 2);
      cairo_arc(cr, 0, 0, 1, 0, 2 * std::numbers::pi);
      cairo_restore(cr);
      break;
    case Kind::Line:
      for (size_t i = 0; i < s.points.size(); ++i)
        i == 0 ? cairo_move_to(cr, s.points[i].x, s.points[i].y) : cairo_line_to(cr, s.points[i].x, s.points[i].y);
      break;
    default: break;
  }
  if (s.kind() != Kind::Line) {
    cairo_surface_t* pic = s.fillPattern ? surfaceOf(s.fillPattern->image.get()) : nullptr;
    if (pic && w > 0 && h > 0) {
      // A repeating picture: scale 1 stretches one copy over the shape; x, y shift it by
      // fractions of one copy.
      auto& fp = *s.fillPattern;
      double tw = w * (fp.scaleX != 0 ? fp.scaleX : 1), th = h * (fp.scaleY != 0 ? fp.scaleY : 1);
      double iw = cairo_image_surface_get_width(pic), ih = cairo_image_surface_get_height(pic);
      cairo_pattern_t* pat = cairo_pattern_create_for_surface(pic);
      cairo_pattern_set_extend(pat, fp.repeat ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
      cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
      cairo_matrix_t pm;
      // user -> pattern: move to the first copy's corner, then into the picture's pixels.
      cairo_matrix_init_scale(&pm, iw / tw, ih / th);
      cairo_matrix_translate(&pm, -(L + w / 2 - tw / 2 + fp.x * tw), -(T + h / 2 - th / 2 + fp.y * th));
      cairo_pattern_set_matrix(pat, &pm);
      // Painted through the shape as a clip, with its alpha: no picture of its own on the way.
      cairo_save(cr);
      cairo_clip_preserve(cr);
      cairo_set_source(cr, pat);
      cairo_paint_with_alpha(cr, op * clamp01(s.fill.a));
      cairo_restore(cr);
      cairo_pattern_destroy(pat);
    } else if (s.fill.a > 0) {
      cairo_set_source_rgba(cr, s.fill.r, s.fill.g, s.fill.b, clamp01(s.fill.a) * op);
      cairo_fill_preserve(cr);
    }
  }
  if (s.strokeWidth > 0 && s.stroke.a > 0) {
    cairo_set_source_rgba(cr, s.stroke.r, s.stroke.g, s.stroke.b, clamp01(s.stroke.a) * op);
    cairo_set_line_width(cr, s.strokeWidth);
    if (s.kind() == Kind::Line) {
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  cairo_restore(cr);
}

void Renderer::drawMasked(cairo_t* cr, const DisplayObject& obj, double op) {
  const MaskPicture* picture = masks().get(obj.mask->image);
  cairo_surface_t* m = picture ? picture->surface : nullptr;
  auto& mk = *obj.mask;
  auto toMask = [&] {
    cairo_translate(cr, mk.x, mk.y);
    cairo_rotate(cr, mk.rotation * std::numbers::pi / 180.0);
    cairo_scale(cr, mk.scaleX, mk.scaleY);
    cairo_translate(cr, -cairo_image_surface_get_width(m) / 2.0, -cairo_image_surface_get_height(m) / 2.0);
  };
  if (m && !(std::abs(mk.scaleX * mk.scaleY) > 1e-12)) return;  // a mask scaled to nothing hides all
  if (m && picture->rect && !isFilter(obj) && blendsNormally(obj)) {
    // A rectangle cuts as a clip of it, its edges antialiased: the content is drawn straight
    // onto the frame, with no picture of its own and no pass through the mask.
    cairo_save(cr);
    cairo_save(cr);
    toMask();
    cairo_rectangle(cr, picture->x0, picture->y0, picture->x1 - picture->x0, picture->y1 - picture->y0);
    cairo_restore(cr);
    cairo_clip(cr);
    drawContent(cr, obj, op);
    cairo_restore(cr);
    return;
  }
  cairo_save(cr);
  if (m) {
    // Nothing shows outside the mask: the content is drawn off-screen only inside it.
    cairo_save(cr);
    toMask();
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(m), cairo_image_surface_get_height(m));
    cairo_restore(cr);
    cairo_clip(cr);
  }
  cairo_push_group(cr);
  if (isFilter(obj))
    drawFiltered(cr, obj, op);
  else
    drawContent(cr, obj, op);
  cairo_pattern_t* content = cairo_pop_group(cr);
  cairo_save(cr);
  cairo_set_source(cr, content);
  cairo_set_operator(cr, operatorOf(obj.blendMode));
  if (m) {
    toMask();
    cairo_mask_surface(cr, m, 0, 0);
  } else {
    cairo_paint(cr);
  }
  cairo_restore(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(content);
}

void Renderer::drawFiltered(cairo_t* cr, const DisplayObject& obj, double op) {
  const Effect& fx = *obj.effect;
  auto param = [&](const char* k, double d) {
    auto it = fx.params.find(std::string_view(k));
    return it == fx.params.end() ? d : it->second;
  };
  const Bounds box = obj.localBounds();
  const cairo_operator_t blend = operatorOf(obj.blendMode);

  if (fx.name == "filter.linearWipe" || fx.name == "filter.iris") {
    cairo_push_group(cr);
    drawContent(cr, obj, op);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_pattern_t* mask = nullptr;
    const double sm = std::max(0.0, param("smoothness", fx.name == "filter.iris" ? 0 : 0.05));
    if (fx.name == "filter.linearWipe") {
      // 0 shows everything, 1 nothing; the edge runs across the box along the direction.
      double dx = param("directionX", 1), dy = param("directionY", 0);
      double len = std::hypot(dx, dy);
      if (len < 1e-9) dx = 1, dy = 0, len = 1;
      dx /= len;
      dy /= len;
      double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
      double smin = 1e300, smax = -1e300;
      for (Point p : {Point{box.xMin, box.yMin}, Point{box.xMax, box.yMin}, Point{box.xMin, box.yMax},
                      Point{box.xMax, box.yMax}}) {
        double s = (p.x - cx) * dx + (p.y - cy) * dy;
        smin = std::min(smin, s);
        smax = std::max(smax, s);
      }
      mask = cairo_pattern_create_linear(cx + dx * smin, cy + dy * smin, cx + dx * smax, cy + dy * smax);
      double p = param("progress", 0);
      double e0 = p * (1 + sm) - sm;
      cairo_pattern_add_color_stop_rgba(mask, std::clamp(e0, 0.0, 1.0), 0, 0, 0, e0 < 0 ? 1 : 0);
      cairo_pattern_add_color_stop_rgba(mask, std::clamp(e0 + sm, 0.0, 1.0), 0, 0, 0, e0 + sm > 1 ? 0 : 1);
    } else {
      // A hole of radius `aperture` (fractions of the box) around the centre; aspectRatio
      // stretches it sideways, smoothness softens its edge.
      double ap = std::max(0.0, param("aperture", 0)), ar = param("aspectRatio", 1);
      if (std::abs(ar) < 1e-6) ar = 1e-6;
      double R = ap + std::max(sm, 1e-4);
      mask = cairo_pattern_create_radial(0, 0, 0, 0, 0, R);
      cairo_pattern_add_color_stop_rgba(mask, ap / R, 0, 0, 0, 0);
      cairo_pattern_add_color_stop_rgba(mask, 1, 0, 0, 0, 1);
      cairo_pattern_set_extend(mask, CAIRO_EXTEND_PAD);
      double w = std::max(box.width(), 1e-9), h = std::max(box.height(), 1e-9);
      double cxF = param("centerX", 0.5), cyF = param("centerY", 0.5);
      cairo_matrix_t pm;
      cairo_matrix_init(&pm, ar / w, 0, 0, 1 / h, -(box.xMin / w + cxF) * ar, -(box.yMin / h + cyF));
      cairo_pattern_set_matrix(mask, &pm);
    }
    cairo_set_source(cr, content);
    cairo_set_operator(cr, blend);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
    cairo_pattern_destroy(content);
    return;
  }

  drawPixelFiltered(cr, obj, op);
}

std::size_t Renderer::cachedFilterPictures() const { return filterCache_->size(); }

void Renderer::drawPixelFiltered(cairo_t* cr, const DisplayObject& obj, double op) {
  // The object off-screen at device resolution, filtered, painted back; kept for the next
  // frames while nothing it shows changes.
  const Effect& fx = *obj.effect;
  auto param = [&](const char* k, double d) {
    auto it = fx.params.find(std::string_view(k));
    return it == fx.params.end() ? d : it->second;
  };
  const Bounds box = obj.localBounds();
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  const Affine dev = fromCairo(ctm);
  const double devScale = std::sqrt(std::abs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
  const bool blur = fx.name == "filter.blur" || fx.name == "filter.blurGaussian";
  double sigmaX = 0, sigmaY = 0;
  const double pad = filterReach(fx, devScale, &sigmaX, &sigmaY);
  if (!std::isfinite(pad) || pad > 4096) return;
  Bounds db{1e300, 1e300, -1e300, -1e300};
  for (Point p : {Point{box.xMin, box.yMin}, Point{box.xMax, box.yMin}, Point{box.xMin, box.yMax},
                  Point{box.xMax, box.yMax}}) {
    Point q = dev.apply(p);
    db.xMin = std::min(db.xMin, q.x);
    db.yMin = std::min(db.yMin, q.y);
    db.xMax = std::max(db.xMax, q.x);
    db.yMax = std::max(db.yMax, q.y);
  }
  if (!(db.xMax > db.xMin) || !(db.yMax > db.yMin) || std::abs(db.xMin) > 1e7 || std::abs(db.yMin) > 1e7) return;
  // The whole object is drawn when its picture is kept, so that moving it shows the right
  // pixels; one that changes every frame, or one too large to keep, only where the clip lets.
  const Signature sig = drawingSignature(obj);
  int bx = int(std::floor(db.xMin - pad)), by = int(std::floor(db.yMin - pad));
  int ex = int(std::ceil(db.xMax + pad)), ey = int(std::ceil(db.yMax + pad));
  const double area = double(ex - bx) * double(ey - by);
  const bool fits = ex - bx <= 8192 && ey - by <= 8192 && area <= 4.0 * pw_ * ph_ + 1e6;
  const bool keep = !sig.timed && fits;
  if (!keep && fits && fx.name == "filter.wobble" && drawWobbleOfKept(cr, obj, op, {bx, by, ex, ey}, pad)) return;
  if (!keep) {
    // The filter reaches `pad` pixels: what lies that far outside the clip shows inside it.
    const PixelBox clip = deviceClip(cr);
    const int reach = int(std::ceil(pad));
    bx = std::max(bx, clip.x0 - reach);
    by = std::max(by, clip.y0 - reach);
    ex = std::min(ex, clip.x1 + reach);
    ey = std::min(ey, clip.y1 + reach);
  }
  if (ex <= bx || ey <= by || ex - bx > 16384 || ey - by > 16384) return;
  const cairo_operator_t blend = operatorOf(obj.blendMode);
  // The picture depends on the turn and scale and on where inside a pixel the object stands;
  // a move by whole pixels paints the same picture elsewhere.
  std::uint64_t key = sig.hash;
  auto mix = [&key](double v) {
    std::uint64_t z = key ^ (std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v) + 0x9E3779B97F4A7C15ull + (key << 6));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    key = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  };
  auto fraction = [](double v) { return double(std::lround((v - std::floor(v)) * 16) % 16); };
  for (double v : {ctm.xx, ctm.yx, ctm.xy, ctm.yy, fraction(ctm.x0), fraction(ctm.y0), pad}) mix(v);
  if (keep) {
    if (auto* kept = filterCache_->find(obj, key, drawn_)) {
      const Point at = placed(*kept, ctm);
      paintPicture(cr, kept->surface, at.x, at.y, op, blend);
      return;
    }
  }

  const Affine toDev = Affine{1, 0, 0, 1, double(-bx), double(-by)} * dev;
  const auto toLocal = toDev.inverse();
  if (!keep && fx.name == "filter.wobble") {
    // Drawn afresh and not kept: into pictures used again frame after frame.
    const int w = ex - bx, h = ey - by;
    cairo_surface_t* content = reusable(offscreen_, w, h);
    cairo_t* oc = cairo_create(content);
    cairo_rectangle(oc, 0, 0, w, h);
    cairo_clip(oc);
    cairo_set_operator(oc, CAIRO_OPERATOR_CLEAR);
    cairo_paint(oc);
    cairo_set_operator(oc, CAIRO_OPERATOR_OVER);
    cairo_translate(oc, -bx, -by);
    cairo_transform(oc, &ctm);
    drawContent(oc, obj, 1.0);
    cairo_destroy(oc);
    ++filterRuns_;
    if (!toLocal) return;
    cairo_surface_t* waved = reusable(scratch_, w, h);
    filters::wobble(content, w, h, 0, 0, waved, w, h, *toLocal, box, param("amplitude", 10) * devScale, effectTime(),
                    driftOf(fx));
    paintPicture(cr, waved, bx, by, op, blend, w, h);
    return;
  }
  cairo_surface_t* off = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ex - bx, ey - by);
  cairo_t* oc = cairo_create(off);
  cairo_translate(oc, -bx, -by);
  cairo_transform(oc, &ctm);
  drawContent(oc, obj, 1.0);
  cairo_destroy(oc);
  cairo_surface_flush(off);
  ++filterRuns_;
  if (blur) {
    filters::gaussianBlur(off, sigmaX, sigmaY);
  } else if (fx.name == "filter.desaturate") {
    filters::desaturate(off, param("intensity", 0.5));
  } else if (fx.name == "filter.grayscale") {
    filters::desaturate(off, 1);
  } else if (fx.name == "filter.bulge") {
    if (toLocal) filters::bulge(off, *toLocal, box, param("intensity", 1));
  } else if (fx.name == "filter.wobble") {
    if (toLocal) filters::wobble(off, *toLocal, box, param("amplitude", 10) * devScale, effectTime(), driftOf(fx));
  }
  paintPicture(cr, off, bx, by, op, blend);
  if (keep) {
    FilterCache::Entry e;
    e.owner = obj.shared_from_this();
    e.key = key;
    e.tx = ctm.x0;
    e.ty = ctm.y0;
    e.x = bx;
    e.y = by;
    e.surface = off;
    e.usedAt = drawn_;
    filterCache_->store(obj, e);
  } else {
    cairo_surface_destroy(off);
  }
}

cairo_surface_t* Renderer::reusable(cairo_surface_t*& s, int w, int h) {
  if (!s || cairo_image_surface_get_width(s) < w || cairo_image_surface_get_height(s) < h) {
    const int sw = std::max(w, s ? cairo_image_surface_get_width(s) : 0);
    const int sh = std::max(h, s ? cairo_image_surface_get_height(s) : 0);
    if (s) cairo_surface_destroy(s);
    s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
  }
  return s;
}

bool Renderer::drawWobbleOfKept(cairo_t* cr, const DisplayObject& obj, double op, const PixelBox& whole,
                                double pad) {
  // A wobble over content that holds still: the content is drawn once, whole, and kept; each
  // frame only the wobble, which moves with time, runs, and only where the clip lets. Content
  // that changes frame after frame is drawn afresh each time instead, where the clip lets.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  // The content is kept as drawn on whole pixels; where it stands inside a pixel is left to
  // the wobble, which samples between pixels anyway, so a list scrolled by fractions of a
  // pixel does not draw its content anew every frame.
  const cairo_matrix_t onPixels = snapped(ctm);
  const double subX = ctm.x0 - onPixels.x0, subY = ctm.y0 - onPixels.y0;
  bool timed = false;
  const std::uint64_t key = keptWobbleKey(obj, onPixels, pad, &timed);
  if (timed) return false;
  const FilterCache::Entry* kept = filterCache_->find(obj, key, drawn_);
  FilterCache::Entry e;
  if (!kept) {
    const FilterCache::Entry* last = filterCache_->peek(obj);
    e.changes = last && last->key != key ? last->changes + 1 : 0;
    e.owner = obj.shared_from_this();
    e.key = key;
    e.usedAt = drawn_;
    if (e.changes >= 2) {
      filterCache_->store(obj, e);  // the key only, to see when it holds still
      return false;
    }
    // (A pixel more above and on the left, where the content went when it came onto pixels.)
    const int x0 = whole.x0 - 1, y0 = whole.y0 - 1;
    cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, whole.x1 - x0, whole.y1 - y0);
    cairo_t* pc = cairo_create(pic);
    cairo_translate(pc, -x0, -y0);
    cairo_transform(pc, &onPixels);
    drawContent(pc, obj, 1.0);
    cairo_destroy(pc);
    cairo_surface_flush(pic);
    e.tx = onPixels.x0;
    e.ty = onPixels.y0;
    e.x = x0;
    e.y = y0;
    e.surface = pic;
    e.opaque = opaqueRuns(pic);
    filterCache_->store(obj, e);
    kept = filterCache_->find(obj, key, drawn_);
    if (!kept) return false;
  }
  // Where the kept content stands now (moved by whole pixels since), and the part to show.
  const Point at = placed(*kept, onPixels);
  const int ix = int(at.x), iy = int(at.y);
  const int iw = cairo_image_surface_get_width(kept->surface), ih = cairo_image_surface_get_height(kept->surface);
  const PixelBox part = PixelBox{ix, iy, ix + iw, iy + ih}.intersect(deviceClip(cr));
  if (part.empty()) return true;
  const int w = part.x1 - part.x0, h = part.y1 - part.y0;
  reusable(scratch_, w, h);
  const Affine toPicture = Affine{1, 0, 0, 1, double(-ix), double(-iy)} * fromCairo(onPixels);
  if (const auto toLocal = toPicture.inverse()) {
    const Effect& fx = *obj.effect;
    const double devScale = std::sqrt(std::abs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    const auto over = options_.wobbleOver ? overTarget(cr, part, op, obj.blendMode) : std::nullopt;
    // What a wobble drawn later lays opaque pixels over need not be worked out here.
    static thread_local std::vector<int> x0, x1;
    const bool covered = options_.wobbleLeavesCovered && coveredLater(obj, part, x0, x1);
    for (std::size_t y = 0; covered && y < x0.size(); ++y) {
      const int a = std::clamp(x0[y], 0, w), b = std::clamp(x1[y], 0, w);
      if (b > a) leftCovered_ += std::uint64_t(b - a);
    }
    const filters::Hidden coveredPart{x0.data(), x1.data()};
    filters::wobble(kept->surface, iw, ih, part.x0 - ix, part.y0 - iy, scratch_, w, h, *toLocal, obj.localBounds(),
                    paramOf(fx, "amplitude", 10) * devScale, effectTime(), driftOf(fx), over ? &*over : nullptr,
                    covered ? &coveredPart : nullptr, subX, subY);
    ++filterRuns_;
    if (over) {
      cairo_surface_mark_dirty_rectangle(cairo_get_group_target(cr), part.x0 + over->x, part.y0 + over->y, w, h);
    } else {
      paintPicture(cr, scratch_, part.x0, part.y0, op, operatorOf(obj.blendMode), w, h);
    }
  }
  return true;
}

std::uint64_t Renderer::keptWobbleKey(const DisplayObject& obj, const cairo_matrix_t& m, double pad, bool* timed) {
  const Signature still = drawingSignature(obj, false);
  if (timed) *timed = still.timed;
  auto fraction = [](double v) { return double(std::lround((v - std::floor(v)) * 16) % 16); };
  std::uint64_t key = mixKey(still.hash, std::uint64_t(0x57AB1E));
  for (double v : {m.xx, m.yx, m.xy, m.yy, fraction(m.x0), fraction(m.y0), pad}) key = mixKey(key, v);
  return key;
}

bool Renderer::coveredLater(const DisplayObject& obj, const PixelBox& part, std::vector<int>& x0,
                            std::vector<int>& x1) {
  // The islands' wobbling pictures lie over the wobbling sea: what they cover whole of it
  // (at full opacity, unturned, where the wobble cannot bring in a pixel that is not opaque)
  // is left to them. They are the later siblings of the object or of the plain groups it is
  // drawn inside, which draw into the same picture in order, each one whole.
  if (drawing_.empty() || drawing_.back().obj != &obj || part.empty()) return false;
  const int h = part.y1 - part.y0;
  bool any = false;
  constexpr std::size_t kLevels = 3;
  for (std::size_t level = drawing_.size() - 1; level > 0 && drawing_.size() - level <= kLevels; --level) {
    const DisplayObject* a = drawing_[level].obj;
    const DisplayObject* p = drawing_[level - 1].obj;
    if (!a || !p || a->parent() != p || !p->isGroup()) break;
    const auto& kids = static_cast<const Group*>(p)->children();
    auto it = std::find_if(kids.begin(), kids.end(), [a](const auto& c) { return c.get() == a; });
    if (it == kids.end()) break;
    for (++it; it != kids.end(); ++it) {
      const DisplayObject& s = **it;
      if (s.isRemoved() || !s.isVisible || s.mask || s.blendMode != BlendMode::Normal || !s.effect ||
          s.effect->name != "filter.wobble")
        continue;
      if (filters::alphaOfPaint(drawing_[level].opacity * clamp01(s.alpha)) != 255) continue;
      const Effect& fx = *s.effect;
      const double amplitude = paramOf(fx, "amplitude", 10);
      if (!std::isfinite(amplitude) || amplitude == 0 || !driftOf(fx).none()) continue;
      const cairo_matrix_t local = toCairo(s.localTransform());
      if (degenerate(local)) continue;
      const cairo_matrix_t parent = toCairo(drawing_[level].parent);
      cairo_matrix_t m;
      cairo_matrix_multiply(&m, &local, &parent);
      if (m.xy != 0 || m.yx != 0) continue;
      const double devScale = std::sqrt(std::abs(m.xx * m.yy));
      const double pad = filterReach(fx, devScale);
      if (!std::isfinite(pad) || pad > 4096) continue;
      const cairo_matrix_t onPixels = snapped(m);
      bool timed = false;
      const std::uint64_t key = keptWobbleKey(s, onPixels, pad, &timed);
      if (timed) continue;
      const FilterCache::Entry* kept = filterCache_->find(s, key, drawn_);
      if (!kept || !kept->surface || kept->opaque.empty()) continue;
      // A wobbled pixel blends pixels up to the whole shift (the wave's and the place inside
      // a pixel) and one more away.
      const int reach = int(std::ceil(std::abs(amplitude * devScale) / 2 + 1)) + 1;
      const Point at = placed(*kept, onPixels);
      const int ix = int(at.x) - part.x0, iy = int(at.y) - part.y0;
      const int rows = int(kept->opaque.size() / 2);
      if (!any) {
        x0.assign(std::size_t(h), 0);
        x1.assign(std::size_t(h), 0);
      }
      for (int y = 0; y < h; ++y) {
        int lo = -1 << 30, hi = 1 << 30;
        for (int r = y - iy - reach; r <= y - iy + reach && lo < hi; ++r) {
          if (r < 0 || r >= rows) {
            lo = hi;
            break;
          }
          lo = std::max(lo, kept->opaque[std::size_t(2 * r)]);
          hi = std::min(hi, kept->opaque[std::size_t(2 * r + 1)]);
        }
        lo += ix + reach;
        hi += ix - reach;
        if (hi <= lo) continue;
        int& a0 = x0[std::size_t(y)];
        int& a1 = x1[std::size_t(y)];
        if (a1 <= a0) {  // the first
          a0 = lo;
          a1 = hi;
        } else if (lo <= a1 && hi >= a0) {  // one that overlaps or touches: together
          a0 = std::min(a0, lo);
          a1 = std::max(a1, hi);
        } else if (hi - lo > a1 - a0) {  // apart: the longer
          a0 = lo;
          a1 = hi;
        }
        any = true;
      }
    }
    // Above a group that is not drawn plainly into the same picture, nothing more is known.
    if (p->mask || p->effect || p->blendMode != BlendMode::Normal || static_cast<const Group*>(p)->cacheDrawing) break;
  }
  return any;
}

std::optional<Renderer::OverTarget> Renderer::overTarget(cairo_t* cr, const PixelBox& part, double op,
                                                         BlendMode blend) {
  // Where a picture painted normally at `op` on the device pixels `part` may be laid straight
  // into the pixels of what cr draws on: a picture of pixels, and a clip that is one
  // rectangle of whole pixels holding all of `part` (anything else is left to Cairo).
  if (blend != BlendMode::Normal || !(op > 0) || part.empty()) return std::nullopt;
  cairo_surface_t* target = cairo_get_group_target(cr);
  if (!target || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
    return std::nullopt;
  double dx = 0, dy = 0, sx = 1, sy = 1;
  cairo_surface_get_device_offset(target, &dx, &dy);
  cairo_surface_get_device_scale(target, &sx, &sy);
  if (dx != std::floor(dx) || dy != std::floor(dy) || sx != 1 || sy != 1) return std::nullopt;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  cairo_restore(cr);
  bool holds = false;
  if (clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1) {
    const cairo_rectangle_t& c = clip->rectangles[0];
    holds = c.x <= part.x0 && c.y <= part.y0 && c.x + c.width >= part.x1 && c.y + c.height >= part.y1;
  }
  cairo_rectangle_list_destroy(clip);
  if (!holds) return std::nullopt;
  const int ox = int(dx), oy = int(dy);  // device pixel (x, y) is the target's (x + ox, y + oy)
  if (part.x0 + ox < 0 || part.y0 + oy < 0 || part.x1 + ox > cairo_image_surface_get_width(target) ||
      part.y1 + oy > cairo_image_surface_get_height(target))
    return std::nullopt;
  cairo_surface_flush(target);
  OverTarget t;
  t.stride = cairo_image_surface_get_stride(target) / 4;
  t.pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(target)) +
             std::ptrdiff_t(part.y0 + oy) * t.stride + (part.x0 + ox);
  t.alpha = filters::alphaOfPaint(op);
  t.x = ox;
  t.y = oy;
  return t;
}

bool Renderer::planCached(const DisplayObject& obj, const cairo_matrix_t& m, const Signature& sig, CachePlan& plan) {
  // A group that changes frame after frame is drawn directly (its picture would be made
  // anew every time); once it holds still for a frame it is kept again. A group that moves
  // with time, or one too large to keep, is always drawn directly.
  plan = {};
  if (sig.timed) return false;
  // A child that blends other than normally (a glow that adds itself) blends with what lies
  // under the group, which a picture of the group made first would not hold: such a group is
  // drawn as its children (its still runs kept, the blending child drawn between them).
  if (obj.isGroup())
    for (const auto& c : static_cast<const Group&>(obj).children())
      if (c && !blendsNormally(*c)) return false;
  std::uint64_t key = sig.hash;
  for (double v : {m.xx, m.yx, m.xy, m.yy}) key = (key ^ std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)) * 0x100000001B3ull + (key >> 31);
  plan.key = key;
  const FilterCache::Entry* last = filterCache_->peek(obj);
  plan.changes = !last ? 0 : last->key == key ? 0 : last->changes + 1;
  if (last && last->key == key && last->surface) return plan.fromPicture = true;
  const Bounds db = deviceBounds(m, obj.localBounds());
  // One pixel around for the anti-aliased edges.
  plan.box = {int(std::floor(db.xMin)) - 1, int(std::floor(db.yMin)) - 1, int(std::ceil(db.xMax)) + 1,
              int(std::ceil(db.yMax)) + 1};
  const bool fits = db.xMax > db.xMin && db.yMax > db.yMin && std::abs(db.xMin) < 1e6 && std::abs(db.yMin) < 1e6 &&
                    plan.box.x1 - plan.box.x0 <= 8192 && plan.box.y1 - plan.box.y0 <= 8192 &&
                    double(plan.box.area()) <= 4.0 * pw_ * ph_;
  const bool volatileGroup = plan.changes >= 2 || (last && !last->surface && last->key != key);
  if (volatileGroup || !fits) {
    FilterCache::Entry e;  // the key only, to see when it holds still
    e.owner = obj.shared_from_this();
    e.key = key;
    e.usedAt = drawn_;
    e.changes = plan.changes;
    filterCache_->store(obj, e);
    return false;
  }
  return plan.fromPicture = true;
}

bool Renderer::drawCached(cairo_t* cr, const DisplayObject& obj, double op) {
  // The group off-screen at device resolution, kept and painted again while its drawing
  // stays the same; moved, it is painted at the nearest whole device pixel. Drawing the
  // stage, the survey has planned it; elsewhere (captures, inside other pictures) it is
  // planned here.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  CachePlan plan;
  const auto planned = drawingStage_ ? surveyed_.find(&obj) : surveyed_.end();
  if (planned != surveyed_.end() && planned->second.cache)
    plan = *planned->second.cache;
  else
    planCached(obj, ctm, drawingSignature(obj), plan);
  if (!plan.fromPicture) return false;
  const cairo_operator_t blend = operatorOf(obj.blendMode);
  if (const auto* kept = filterCache_->find(obj, plan.key, drawn_)) {
    const Point at = placed(*kept, ctm);
    paintPicture(cr, kept->surface, at.x, at.y, op, blend);
    return true;
  }
  if (plan.box.empty()) {
    // Planned from the picture it had, which has gone since: planned anew.
    planCached(obj, ctm, drawingSignature(obj), plan);
    if (!plan.fromPicture || plan.box.empty()) return false;
  }
  const PixelBox& b = plan.box;
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.x1 - b.x0, b.y1 - b.y0);
  cairo_t* pc = cairo_create(pic);
  cairo_translate(pc, -b.x0, -b.y0);
  cairo_transform(pc, &ctm);
  drawContent(pc, obj, 1.0);
  cairo_destroy(pc);
  cairo_surface_flush(pic);
  ++cachedGroupDraws_;
  paintPicture(cr, pic, b.x0, b.y0, op, blend);
  FilterCache::Entry e;
  e.owner = obj.shared_from_this();
  e.key = plan.key;
  e.usedAt = drawn_;
  e.changes = plan.changes;
  e.tx = ctm.x0;
  e.ty = ctm.y0;
  e.x = b.x0;
  e.y = b.y0;
  e.surface = pic;
  filterCache_->store(obj, e);
  return true;
}

// --- The still runs of moving cached groups ---------------------------------------------

struct Renderer::ActiveLayers {
  StillLayerCache::Group* group = nullptr;
  const DisplayObject* obj = nullptr;
  int making = -1;  // the run whose picture is being made; -1 while the group is drawn
  std::vector<char> painted;
  cairo_matrix_t ctm{};  // the group's device matrix
  double opacity = 1;
  int depth = 0;
};

std::size_t Renderer::cachedLayerPictures() const { return layers_->pictures(); }
std::size_t Renderer::cachedLayerBytes() const { return layers_->bytes(); }

void Renderer::planLayers(const DisplayObject& obj, const cairo_matrix_t& m) {
  using Cache = StillLayerCache;
  Cache::Group& g = layers_->of(obj);
  if (g.plans > 0 && g.plannedAt == drawn_) return;
  ++g.plans;
  const double linear[4] = {m.xx, m.yx, m.xy, m.yy};
  g.turned = g.plans > 1 && !std::equal(linear, linear + 4, g.linear);
  std::copy(linear, linear + 4, g.linear);
  // A picture is laid on whole pixels, so a group moved by a fraction of one shows its runs up
  // to half a pixel off; where it comes to rest they are made anew (and redrawn).
  const bool resting = g.plans > 1 && g.plannedAt == drawn_ - 1 && g.x == m.x0 && g.y == m.y0;
  g.settling = resting && std::any_of(g.pictures.begin(), g.pictures.end(), [&](const StillLayerCache::Picture& p) {
                 return !StillLayerCache::sameFraction(p, m.x0, m.y0);
               });
  g.x = m.x0;
  g.y = m.y0;
  g.plannedAt = drawn_;
  std::uint64_t groupKey = 0x57177;
  for (double v : linear) groupKey = mixKey(groupKey, v);
  g.roles.clear();
  g.runs.clear();
  std::unordered_map<const DisplayObject*, Cache::Child> children;
  bool open = false;  // the last run goes on with the next still child
  auto sort = [&](auto& self, const Group& group, const Affine& rel, double op, int depth) -> void {
    for (const auto& c : group.children()) {
      if (c->isRemoved() || !c->isVisible) continue;
      const double opc = op * clamp01(c->alpha);
      if (opc <= 0) continue;
      const Affine local = c->localTransform();
      if (std::abs(local.a * local.d - local.b * local.c) < 1e-12) continue;
      const Affine at = rel * local;
      const Signature sig = drawingSignature(*c);
      std::uint64_t shape = mixKey(0x5EED, opc);
      if (c->mask) {
        shape = mixKey(shape, std::uint64_t(reinterpret_cast<std::uintptr_t>(c->mask->image.get())));
        for (double v : {c->mask->x, c->mask->y, c->mask->scaleX, c->mask->scaleY, c->mask->rotation}) shape = mixKey(shape, v);
      }
      std::uint64_t form = shape;
      for (double v : {at.a, at.b, at.c, at.d}) form = mixKey(form, v);
      const std::uint64_t key = mixKey(mixKey(mixKey(sig.hash, form), at.e), at.f);
      Cache::Child child;
      if (auto old = g.children.find(c.get()); old != g.children.end()) {
        child = old->second;
        if (child.key != key) {
          child.changes = g.plans - child.changedAt <= Cache::kSettleFrames ? child.changes + 1 : 1;
          child.changedAt = g.plans;
          child.glides = child.look == sig.hash && child.form == form;  // moved, and only that
          child.turns = !child.glides && child.look == sig.hash && child.shape == shape;  // turned or scaled
          if (child.look != sig.hash) child.lookChangedAt = g.plans;
        }
      }
      child.key = key;
      child.look = sig.hash;
      child.form = form;
      child.shape = shape;
      children[c.get()] = child;
      const bool playing = c->kind() == Kind::Sprite && static_cast<const Sprite&>(*c).isPlaying();
      const bool changing = child.changes >= 2 && g.plans - child.changedAt <= Cache::kSettleFrames;
      const bool lookHeld = child.lookChangedAt == 0 || g.plans - child.lookChangedAt > Cache::kSettleFrames;
      if (changing && lookHeld && (child.glides || child.turns) && !sig.timed && !playing &&
          c->blendMode == BlendMode::Normal) {
        g.roles[c.get()] = child.glides ? Cache::kGlide : Cache::kTurn;
        open = false;
        continue;
      }
      // A plain group is its children. One that clips them is a child as a whole: painted
      // inside its clip, a picture made inside it would be cut at its soft edges twice.
      if (drawsOnlyChildren(*c) && !c->clipsChildren() && !c->mask && !c->effect &&
          c->blendMode == BlendMode::Normal && !static_cast<const Group&>(*c).cacheDrawing && depth < kMaxDepth) {
        g.roles[c.get()] = Cache::kThrough;
        self(self, static_cast<const Group&>(*c), at, opc, depth + 1);
        continue;
      }
      if (sig.timed || playing || changing || c->blendMode != BlendMode::Normal) {
        g.roles[c.get()] = Cache::kLive;
        open = false;
        continue;
      }
      if (!open) {
        g.runs.emplace_back();
        g.runs.back().key = groupKey;
        open = true;
      }
      Cache::Run& run = g.runs.back();
      run.key = mixKey(mixKey(run.key, std::uint64_t(reinterpret_cast<std::uintptr_t>(c.get()))), key);
      run.children.emplace_back(c.get(), at);
      g.roles[c.get()] = int(g.runs.size()) - 1;
    }
  };
  sort(sort, static_cast<const Group&>(obj), Affine{}, 1.0, 0);
  g.children.swap(children);
  layers_->dropStale(g);
}

bool Renderer::drawLayered(cairo_t* cr, const DisplayObject& obj, double op) {
  // Planned by this frame's survey; elsewhere (captures) the group is drawn directly.
  if (!options_.stillLayers || !drawingStage_ || obj.blendMode != BlendMode::Normal) return false;
  StillLayerCache::Group* g = layers_->find(obj);
  if (!g || g->plans == 0 || g->plannedAt != drawn_) return false;
  ActiveLayers a;
  cairo_get_matrix(cr, &a.ctm);
  const double linear[4] = {a.ctm.xx, a.ctm.yx, a.ctm.xy, a.ctm.yy};
  if (!std::equal(linear, linear + 4, g->linear)) return false;  // inside another picture, turned
  a.group = g;
  a.obj = &obj;
  a.painted.assign(g->runs.size(), 0);
  a.opacity = op;
  a.depth = depth_;
  ActiveLayers* outer = activeLayers_;
  activeLayers_ = &a;
  drawContent(cr, obj, op);
  activeLayers_ = outer;
  return true;
}

bool Renderer::layerHandles(cairo_t* cr, const DisplayObject& obj, double opacity, bool& ownChild) {
  ActiveLayers& a = *activeLayers_;
  const auto it = a.group->roles.find(&obj);
  if (it == a.group->roles.end() || it->second == StillLayerCache::kThrough) return false;
  ownChild = true;
  const int role = it->second;
  if (a.making >= 0) return role != a.making;  // making a run's picture: its children alone
  if (role == StillLayerCache::kLive) return false;
  if (role == StillLayerCache::kGlide) return paintGliding(cr, obj, opacity);
  if (role == StillLayerCache::kTurn) return paintTurning(cr, obj, opacity);
  StillLayerCache::Run& run = a.group->runs[std::size_t(role)];
  if (run.direct) return false;
  if (a.painted[std::size_t(role)]) return true;
  a.painted[std::size_t(role)] = 1;
  if (paintLayer(cr, role)) return true;
  run.direct = true;  // no picture this time: its children drawn as usual
  return false;
}

cairo_surface_t* Renderer::childPicture(const DisplayObject& obj, const cairo_matrix_t& base, bool ownTransform,
                                        const cairo_matrix_t& m, PixelBox& box, bool& shows) {
  Bounds ext;
  shows = deviceExtent(obj, &m, depth_, ext);
  if (!shows) return nullptr;
  box = pixelsAround(ext, 2);
  const bool fits = std::abs(ext.xMin) < 1e6 && std::abs(ext.yMin) < 1e6 && box.x1 - box.x0 <= 4096 &&
                    box.y1 - box.y0 <= 4096 && double(box.area()) <= double(pw_) * ph_;
  if (!fits || box.empty()) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.x1 - box.x0, box.y1 - box.y0);
  cairo_t* pc = cairo_create(surface);
  cairo_translate(pc, -box.x0, -box.y0);
  cairo_transform(pc, &base);
  ActiveLayers* const active = activeLayers_;
  const bool cull = cull_;
  cull_ = false;
  activeLayers_ = nullptr;
  draw(pc, obj, 1.0, ownTransform);
  activeLayers_ = active;
  cull_ = cull;
  cairo_destroy(pc);
  cairo_surface_flush(surface);
  ++layerDraws_;
  return surface;
}

bool Renderer::paintGliding(cairo_t* cr, const DisplayObject& obj, double opacity) {
  // Drawn alone into a picture of its own at device resolution, kept while its drawing, its
  // scale and turn hold, and laid at the nearest whole pixel to where it stands.
  StillLayerCache::Group& g = *activeLayers_->group;
  const auto child = g.children.find(&obj);
  if (child == g.children.end()) return false;
  cairo_matrix_t parent, m;
  cairo_get_matrix(cr, &parent);
  const cairo_matrix_t local = toCairo(obj.localTransform());
  cairo_matrix_multiply(&m, &local, &parent);
  std::uint64_t key = mixKey(child->second.look, clamp01(obj.alpha));
  for (double v : {m.xx, m.yx, m.xy, m.yy}) key = mixKey(key, v);
  const auto kept = g.gliding.find(&obj);
  const StillLayerCache::Picture* pic = kept != g.gliding.end() && kept->second.key == key ? &kept->second : nullptr;
  if (!pic) {
    PixelBox b;
    bool shows = true;
    cairo_surface_t* surface = childPicture(obj, parent, true, m, b, shows);
    if (!surface) return !shows;
    layers_->keepGliding(g, &obj, {key, m.x0, m.y0, b.x0, b.y0, surface, {}});
    pic = &g.gliding[&obj];
  }
  const Point at = placed(*pic, m);
  paintPicture(cr, pic->surface, at.x, at.y, opacity, CAIRO_OPERATOR_OVER);
  return true;
}

bool Renderer::paintTurning(cairo_t* cr, const DisplayObject& obj, double opacity) {
  // Drawn upright (its own turn left out, its scale kept) into a picture of its own at device
  // resolution, kept while its drawing holds, and painted through the turn and the scale it
  // has now against the picture's. Past a tenth of scale either way, or flipped, the picture
  // is made anew where it stands; while it keeps growing or shrinking that fast (a pop), it is
  // drawn as usual between pictures made a third of the settling time apart.
  StillLayerCache::Group& g = *activeLayers_->group;
  const auto child = g.children.find(&obj);
  if (child == g.children.end()) return false;
  cairo_matrix_t parent, now;
  cairo_get_matrix(cr, &parent);
  const cairo_matrix_t local = toCairo(obj.localTransform());
  cairo_matrix_multiply(&now, &local, &parent);
  const std::uint64_t key = mixKey(child->second.look, clamp01(obj.alpha));
  // From the picture's device pixels to where they stand now.
  auto through = [&](const StillLayerCache::Picture& p, cairo_matrix_t& out) {
    cairo_matrix_t made = {p.made[0], p.made[1], p.made[2], p.made[3], p.made[4], p.made[5]};
    if (cairo_matrix_invert(&made) != CAIRO_STATUS_SUCCESS) return false;
    cairo_matrix_t rel;
    cairo_matrix_multiply(&rel, &made, &now);
    // The relative scale along any direction: the singular values of its linear part.
    const double E = (rel.xx + rel.yy) / 2, F = (rel.xx - rel.yy) / 2, G = (rel.yx + rel.xy) / 2,
                 H = (rel.yx - rel.xy) / 2;
    const double q = std::hypot(E, H), r = std::hypot(F, G);
    if (rel.xx * rel.yy - rel.xy * rel.yx <= 0 || q + r > 1.1 || q - r < 0.9) return false;
    cairo_matrix_t corner;
    cairo_matrix_init_translate(&corner, p.x, p.y);
    cairo_matrix_multiply(&out, &corner, &rel);
    return true;
  };
  const auto kept = g.gliding.find(&obj);
  const StillLayerCache::Picture* pic = kept != g.gliding.end() && kept->second.key == key ? &kept->second : nullptr;
  cairo_matrix_t laid;
  const bool holds = pic && through(*pic, laid);
  if (pic && !holds && g.plans - pic->plan < StillLayerCache::kSettleFrames / 3) return false;
  if (!holds) {
    const cairo_matrix_t upright = toCairo(Affine::of(obj.x, obj.y, 0, obj.xScale, obj.yScale));
    cairo_matrix_t m;
    cairo_matrix_multiply(&m, &upright, &parent);
    PixelBox b;
    bool shows = true;
    cairo_surface_t* surface = childPicture(obj, m, false, m, b, shows);
    if (!surface) return !shows;
    StillLayerCache::Picture made{key, m.x0, m.y0, b.x0, b.y0, surface, {}};
    std::copy_n(std::array<double, 6>{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.begin(), 6, made.made);
    made.plan = g.plans;
    layers_->keepGliding(g, &obj, made);
    pic = &g.gliding[&obj];
    if (!through(*pic, laid)) return false;  // drawn as it stands but for its turn: it holds
  }
  cairo_save(cr);
  cairo_set_matrix(cr, &laid);
  cairo_set_source_surface(cr, pic->surface, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_paint_with_alpha(cr, opacity);
  cairo_restore(cr);
  return true;
}

bool Renderer::paintLayer(cairo_t* cr, int index) {
  // The run's picture, made when it has none: the group's drawing with this run's children
  // alone, all of them (the screen's part of it or not), at device resolution.
  ActiveLayers& a = *activeLayers_;
  StillLayerCache::Group& g = *a.group;
  const StillLayerCache::Run& run = g.runs[std::size_t(index)];
  const StillLayerCache::Picture* pic = nullptr;
  for (const auto& p : g.pictures)
    if (p.key == run.key) pic = &p;
  if (pic && g.settling && !StillLayerCache::sameFraction(*pic, a.ctm.x0, a.ctm.y0)) pic = nullptr;
  if (!pic) {
    if (g.turned) return false;  // scaled or turned since the last frame: drawn directly meanwhile
    Bounds ext{1e300, 1e300, -1e300, -1e300};
    bool any = false;
    for (const auto& [child, rel] : run.children) {
      const cairo_matrix_t local = toCairo(rel);
      cairo_matrix_t cm;
      cairo_matrix_multiply(&cm, &local, &a.ctm);
      Bounds b;
      if (deviceExtent(*child, &cm, a.depth, b)) ext = unite(ext, b), any = true;
    }
    if (!any) return true;  // nothing of it shows
    const PixelBox b = pixelsAround(ext, 2);
    const bool fits = std::abs(ext.xMin) < 1e6 && std::abs(ext.yMin) < 1e6 && b.x1 - b.x0 <= 8192 &&
                      b.y1 - b.y0 <= 8192 && double(b.area()) <= 4.0 * pw_ * ph_;
    if (!fits || b.empty()) return false;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, b.x1 - b.x0, b.y1 - b.y0);
    cairo_t* pc = cairo_create(surface);
    cairo_translate(pc, -b.x0, -b.y0);
    cairo_transform(pc, &a.ctm);
    ActiveLayers making = a;
    making.making = index;
    const bool cull = cull_;
    const int depth = depth_;
    cull_ = false;
    depth_ = a.depth;
    activeLayers_ = &making;
    drawContent(pc, *a.obj, 1.0);
    activeLayers_ = &a;
    cull_ = cull;
    depth_ = depth;
    cairo_destroy(pc);
    cairo_surface_flush(surface);
    ++layerDraws_;
    layers_->keep(g, {run.key, a.ctm.x0, a.ctm.y0, b.x0, b.y0, surface, StillLayerCache::inkedTiles(surface)});
    pic = &g.pictures.back();
  }
  const Point at = placed(*pic, a.ctm);
  if (pic->inked.empty()) return true;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, pic->surface, at.x, at.y);
  cairo_new_path(cr);
  for (const PixelBox& t : pic->inked) cairo_rectangle(cr, at.x + t.x0, at.y + t.y0, t.x1 - t.x0, t.y1 - t.y0);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  if (a.opacity >= 1) {
    cairo_fill(cr);
  } else {
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, a.opacity);
  }
  cairo_restore(cr);
  return true;
}

namespace detail {
namespace {
std::weak_ptr<Renderer>& activeSlot() {
  static std::weak_ptr<Renderer> slot;
  return slot;
}
}  // namespace
void setActive(const std::shared_ptr<Renderer>& r) { activeSlot() = r; }
std::shared_ptr<Renderer> active() { return activeSlot().lock(); }
}  // namespace detail

std::shared_ptr<Renderer> install(Runtime& rt, RendererOptions options, std::function<void(Renderer&)> onFrame) {
  auto& stage = rt.stage();
  if (!dynamic_cast<FileImageProvider*>(stage.imageProvider())) stage.setImageProvider(std::make_shared<FileImageProvider>());
  stage.setTextMetrics(std::make_shared<PangoTextMetrics>());
  auto renderer = std::make_shared<Renderer>(stage, options);
  detail::setActive(renderer);
  std::weak_ptr<Renderer> weak = renderer;
  Runtime* runtime = &rt;
  rt.setFrameHook([weak, runtime, onFrame = std::move(onFrame), first = true](Ms) mutable {
    auto r = weak.lock();
    if (!r) return;
    if (!first && !runtime->lastFrameBusy()) return;  // nothing changed: the last image stands
    first = false;
    r->render();
    if (onFrame) onFrame(*r);
  });
  return renderer;
}

}  // namespace platform::render
