#include "platform/render/capture.hpp"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"

namespace platform::render {
namespace {

constexpr double kMaxPixels = 8192;

double scaleOr(double s) {
  if (s > 0) return s;
  auto* rt = Runtime::currentOrNull();
  double d = rt ? rt->stage().content().pixelsPerUnit : 1;
  return d > 0 ? d : 1;
}

std::shared_ptr<Renderer> drawer(Stage& stage) {
  if (auto r = detail::active()) return r;
  return std::make_shared<Renderer>(stage);
}

cairo_matrix_t parentMatrix(const DisplayObject& obj) {
  Affine m;
  if (auto* p = obj.parent()) m = p->contentTransform();
  return {m.a, m.b, m.c, m.d, m.e, m.f};
}

std::shared_ptr<CairoImage> renderArea(const Bounds& area, double scale,
                                       const std::function<void(cairo_t*)>& paint) {
  int pw = int(std::ceil(area.width() * scale - 1e-6)), ph = int(std::ceil(area.height() * scale - 1e-6));
  if (pw <= 0 || ph <= 0 || pw > kMaxPixels || ph > kMaxPixels) {
    console::print("capture: nothing to capture (size " + std::to_string(pw) + " x " + std::to_string(ph) + ")");
    return nullptr;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    console::print("capture: out of memory");
    return nullptr;
  }
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -area.xMin, -area.yMin);
  paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  return std::make_shared<CairoImage>(s);
}

bool wantsJpeg(const std::string& name, ImageFormat f) {
  if (f != ImageFormat::ByName) return f == ImageFormat::Jpeg;
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower.ends_with(".jpg") || lower.ends_with(".jpeg");
}

}  // namespace

std::shared_ptr<CairoImage> renderObject(const DisplayObject& obj, double pixelScale) {
  auto* rt = Runtime::currentOrNull();
  if (!rt || obj.isRemoved()) {
    console::print("capture: the object is not on a stage");
    return nullptr;
  }
  auto r = drawer(rt->stage());
  Bounds b = obj.contentBounds();
  return renderArea(b, scaleOr(pixelScale), [&](cairo_t* cr) {
    cairo_matrix_t pm = parentMatrix(obj);
    cairo_transform(cr, &pm);
    // Captured even while hidden or transparent: what is asked for is the object itself.
    auto& o = const_cast<DisplayObject&>(obj);
    bool vis = o.isVisible;
    double a = o.alpha;
    o.isVisible = true;
    o.alpha = 1;
    r->drawObject(cr, obj, true);
    o.isVisible = vis;
    o.alpha = a;
  });
}

bool saveObject(const DisplayObject& obj, const std::string& fileName, files::Dir dir, SaveOptions o) {
  auto img = renderObject(obj, o.pixelScale);
  if (!img) return false;
  bool jpeg = wantsJpeg(fileName, o.format);
  auto bytes = jpeg ? encodeJpeg(img->surface(), o.quality) : encodePng(img->surface());
  if (bytes.empty()) {
    console::print("capture: cannot encode " + fileName);
    return false;
  }
  if (!files::writeWhole(fileName, bytes, dir)) {
    console::print("capture: cannot write " + fileName);
    return false;
  }
  return true;
}

std::shared_ptr<CairoImage> captureRect(double x, double y, double w, double h, double pixelScale) {
  auto* rt = Runtime::currentOrNull();
  if (!rt) return nullptr;
  auto r = drawer(rt->stage());
  return renderArea({x, y, x + w, y + h}, scaleOr(pixelScale),
                    [&](cairo_t* cr) { r->drawObject(cr, *rt->stage().root(), true); });
}

Ref<Image> captureRectToImage(const Ref<Group>& parent, double x, double y, double w, double h) {
  auto pixels = captureRect(x, y, w, h);
  if (!pixels) return nullptr;
  auto img = display::newImage(parent, pixels, w, h);
  if (img) {
    img->x = x + w / 2;
    img->y = y + h / 2;
  }
  return img;
}

Ref<Image> captureObjectToImage(const Ref<Group>& parent, const DisplayObject& obj) {
  auto pixels = renderObject(obj);
  if (!pixels) return nullptr;
  Bounds b = obj.contentBounds();
  auto img = display::newImage(parent, pixels, b.width(), b.height());
  if (img) {
    img->x = (b.xMin + b.xMax) / 2;
    img->y = (b.yMin + b.yMax) / 2;
  }
  return img;
}

}  // namespace platform::render
