// Contact sheet: the generated pieces assembled the way the game assembles them, to look for
// seams and wrong turns.
#pragma once

#include <string>

namespace artgen {

// With a crop "x,y,w,h", only that part is written, enlarged by scale (no smoothing).
int contactSheet(const std::string& assetsDir, const std::string& outPng, const std::string& crop = "",
                 double scale = 1);

}  // namespace artgen
