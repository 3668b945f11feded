#include "platform/render/particles.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <unordered_map>

#include "platform/render/blend.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"

namespace platform::render {
namespace {

constexpr int kTintLevels = 32;          // steps per channel of the tinted copies
constexpr std::size_t kMaxTinted = 512;  // tinted copies kept before the cache starts anew

// What the painter keeps per texture: whether it is white (its colour channels equal its
// alpha), and copies multiplied by a colour for textures that are not.
class TextureCache {
 public:
  struct Entry {
    std::weak_ptr<ImageData> owner;
    bool white = false;
    std::unordered_map<std::uint32_t, cairo_surface_t*> tinted;
  };
  Entry& get(const std::shared_ptr<ImageData>& img, cairo_surface_t* src) {
    auto it = map_.find(img.get());
    if (it != map_.end() && it->second.owner.lock() == img) return it->second;
    if (it != map_.end()) drop(it->second);
    sweep();
    Entry& e = map_[img.get()];
    e.owner = img;
    e.white = isWhite(src);
    return e;
  }
  cairo_surface_t* tinted(Entry& e, cairo_surface_t* src, const Rgba& c) {
    auto level = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * (kTintLevels - 1))); };
    const std::uint32_t key = level(c.r) << 16 | level(c.g) << 8 | level(c.b);
    if (auto it = e.tinted.find(key); it != e.tinted.end()) return it->second;
    if (e.tinted.size() >= kMaxTinted) drop(e);
    const double k = 1.0 / (kTintLevels - 1);
    const double f[3] = {(key & 0xFF) * k, (key >> 8 & 0xFF) * k, (key >> 16 & 0xFF) * k};  // b, g, r
    cairo_surface_flush(src);
    const int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_surface_flush(out);
    const int ss = cairo_image_surface_get_stride(src), os = cairo_image_surface_get_stride(out);
    const unsigned char* sd = cairo_image_surface_get_data(src);
    unsigned char* od = cairo_image_surface_get_data(out);
    for (int y = 0; y < h; ++y) {
      auto* in = reinterpret_cast<const std::uint32_t*>(sd + std::size_t(y) * ss);
      auto* o = reinterpret_cast<std::uint32_t*>(od + std::size_t(y) * os);
      for (int x = 0; x < w; ++x) {
        std::uint32_t p = in[x], q = p & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch)
          q |= std::uint32_t(std::lround(double(p >> (ch * 8) & 0xFF) * f[ch])) << (ch * 8);
        o[x] = q;
      }
    }
    cairo_surface_mark_dirty(out);
    e.tinted[key] = out;
    return out;
  }
  ~TextureCache() {
    for (auto& [k, e] : map_) drop(e);
  }

 private:
  static bool isWhite(cairo_surface_t* s) {
    cairo_surface_flush(s);
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) return false;
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
      auto* row = reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * stride);
      for (int x = 0; x < w; ++x) {
        const int a = int(row[x] >> 24);
        for (int ch = 0; ch < 3; ++ch)
          if (std::abs(int(row[x] >> (ch * 8) & 0xFF) - a) > 2) return false;
      }
    }
    return true;
  }
  static void drop(Entry& e) {
    for (auto& [k, s] : e.tinted) cairo_surface_destroy(s);
    e.tinted.clear();
  }
  void sweep() {
    for (auto it = map_.begin(); it != map_.end();) {
      if (it->second.owner.expired()) {
        drop(it->second);
        it = map_.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::unordered_map<const ImageData*, Entry> map_;
};

TextureCache& textures() {
  static TextureCache cache;
  return cache;
}

}  // namespace

void drawParticles(cairo_t* cr, const Emitter& em, double opacity) {
  cairo_surface_t* tex = surfaceOf(em.texture().get());
  if (!tex || em.particles().empty()) return;
  auto& entry = textures().get(em.texture(), tex);
  const double tw = cairo_image_surface_get_width(tex), th = cairo_image_surface_get_height(tex);
  const double side = std::max(tw, th);
  if (side <= 0) return;
  cairo_save(cr);
  cairo_set_operator(cr, operatorOf(em.blendMode));
  cairo_matrix_t base;
  cairo_get_matrix(cr, &base);
  for (const Particle& p : em.particles()) {
    const double alpha = std::clamp(p.color.a, 0.0, 1.0) * opacity;
    const double scale = p.size / side;
    if (alpha <= 1.0 / 512 || scale <= 1e-4) continue;
    // The designer's y points up; its rotation turns counter-clockwise.
    cairo_matrix_t m;
    const double turn = -p.rotation * std::numbers::pi / 180;
    cairo_matrix_init(&m, std::cos(turn) * scale, std::sin(turn) * scale, -std::sin(turn) * scale,
                      std::cos(turn) * scale, p.x, -p.y);
    cairo_matrix_t full;
    cairo_matrix_multiply(&full, &m, &base);
    cairo_set_matrix(cr, &full);
    if (entry.white) {
      cairo_set_source_rgba(cr, std::clamp(p.color.r, 0.0, 1.0), std::clamp(p.color.g, 0.0, 1.0),
                            std::clamp(p.color.b, 0.0, 1.0), alpha);
      cairo_mask_surface(cr, tex, -tw / 2, -th / 2);
    } else {
      cairo_set_source_surface(cr, textures().tinted(entry, tex, p.color), -tw / 2, -th / 2);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::render

namespace platform {
void Emitter::draw(render::DrawContext& ctx) const { render::drawParticles(ctx.cairo(), *this, ctx.opacity()); }
}  // namespace platform
