// The painter of the board's chrome (see painters_board.cpp).
#pragma once

#include "painters.hpp"

namespace artgen {

Painted paintBoardArt(const nlohmann::json& entry);

}  // namespace artgen
