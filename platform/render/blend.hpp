#pragma once
// Cairo's operator for a blend mode, for the renderer and for kinds that draw themselves.
#include <cairo.h>

#include "platform/display/display.hpp"

namespace platform::render {

inline cairo_operator_t operatorOf(BlendMode m) {
  switch (m) {
    case BlendMode::Add: return CAIRO_OPERATOR_ADD;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    default: return CAIRO_OPERATOR_OVER;
  }
}

}  // namespace platform::render
