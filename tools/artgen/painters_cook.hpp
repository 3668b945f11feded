// The painter of the letter wheel's art (see painters_cook.cpp).
#pragma once

#include "painters.hpp"

namespace artgen {

Painted paintCookArt(const nlohmann::json& entry);

}  // namespace artgen
