/*
 * Paints an emitter's live particles in list order, later ones over earlier ones. The emitter's
 * draw hands its Cairo context and opacity to one loop, which places, turns and scales the shared
 * texture for each particle, then stamps it either as a mask or from a tinted copy.
 */
#include "platform/render/particles.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/blend.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/tint_cache.hpp"

namespace platform::render {
namespace {

constexpr int kTintLevels = 32;  // steps per channel of the tinted copies

}  // namespace

void drawParticles(cairo_t* cr, const Emitter& em, double opacity) {
  cairo_surface_t* tex = surfaceOf(em.texture().get());
  if (!tex || em.particles().empty()) return;
  const bool white = tints().isWhite(tex);
  const double tw = cairo_image_surface_get_width(tex), th = cairo_image_surface_get_height(tex);
  const double side = std::max(tw, th);
  if (side <= 0) return;
  cairo_save(cr);
  cairo_set_operator(cr, operatorOf(em.blendMode));
  cairo_matrix_t base;
  cairo_get_matrix(cr, &base);
  for (const Particle& p : em.particles()) {
    const double alpha = std::clamp(p.color.a, 0.0, 1.0) * opacity;
    // Size sets the longer side: a 64 x 32 texture at size 16 gets scale 0.25 and covers 16 x 8.
    const double scale = p.size / side;
    if (alpha <= 1.0 / 512 || scale <= 1e-4) continue;
    // The designer's y points up; its rotation turns counter-clockwise.
    cairo_matrix_t m;
    const double turn = -p.rotation * std::numbers::pi / 180;
    // A rotation of 90 gives a turn of -pi/2, which sends the texture's x axis to (0, -scale), up
    // in y-down space.
    cairo_matrix_init(&m, std::cos(turn) * scale, std::sin(turn) * scale, -std::sin(turn) * scale,
                      std::cos(turn) * scale, p.x, -p.y);
    cairo_matrix_t full;
    // Built from the saved base each time, so one particle's transform never carries into the
    // next.
    cairo_matrix_multiply(&full, &m, &base);
    cairo_set_matrix(cr, &full);
    cairo_surface_t* copy = white ? nullptr : tints().tinted(tex, {0, 0, int(tw), int(th)}, p.color, kTintLevels);
    if (!copy) {
      cairo_set_source_rgba(cr, std::clamp(p.color.r, 0.0, 1.0), std::clamp(p.color.g, 0.0, 1.0),
                            std::clamp(p.color.b, 0.0, 1.0), alpha);
      // Only the texture's alpha counts here, also when no tinted copy could be had.
      cairo_mask_surface(cr, tex, -tw / 2, -th / 2);
    } else {
      cairo_set_source_surface(cr, copy, -tw / 2, -th / 2);
      cairo_paint_with_alpha(cr, alpha);
    }
  }
  cairo_restore(cr);
}

}  // namespace platform::render

namespace platform {
void Emitter::draw(render::DrawContext& ctx) const { render::drawParticles(ctx.cairo(), *this, ctx.opacity()); }
}  // namespace platform
