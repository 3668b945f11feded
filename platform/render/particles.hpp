#pragma once
// Drawing of particle emitters: each particle is the emitter's texture at the particle's size,
// turned and tinted by its colour (a white texture takes the colour exactly; any other is
// multiplied by it), painted with the emitter's blend mode.
#include "platform/display/emitter.hpp"

typedef struct _cairo cairo_t;

namespace platform::render {

// cr's matrix maps the emitter's local coordinates; the emitter's blend mode applies.
void drawParticles(cairo_t* cr, const Emitter& emitter, double opacity);

}  // namespace platform::render
