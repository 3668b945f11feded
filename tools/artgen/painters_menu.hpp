// The painter of the side menu and the player's head (see painters_menu.cpp).
#pragma once

#include "painters.hpp"

namespace artgen {

Painted paintMenuArt(const nlohmann::json& entry);

}  // namespace artgen
