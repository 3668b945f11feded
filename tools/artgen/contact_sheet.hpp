// Contact sheet: the generated pieces assembled the way the game assembles them, to look for
// seams and wrong turns.
#pragma once

#include <string>

#include "gfx.hpp"

namespace artgen {

// The part "x,y,w,h" of a canvas, enlarged by scale without smoothing.
Image cropped(const Image& canvas, const std::string& crop, double scale);

// With a crop "x,y,w,h", only that part is written, enlarged by scale (no smoothing).
int contactSheet(const std::string& assetsDir, const std::string& outPng, const std::string& crop = "",
                 double scale = 1);

// The map art: flags, tokens, decorations and their sheets, map and home pieces, the wheel, and
// every island with its level buttons and flag standing on their spots (map data needed).
// The map art files are the files of the manifests that the art manifest includes.
int mapContactSheet(const std::string& assetsDir, const std::string& outPng, const std::string& manifest,
                    const std::string& crop = "", double scale = 1);

}  // namespace artgen
