#pragma once
// Word-search picture sheets: one small picture per hidden word, cut from the level's sheet,
// placed on the picture area in the 800-unit design space around the area's centre.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/hollin_puzzle.hpp"

namespace hollinSheets {

// The smaller of content width / 800 and 1: narrower screens shrink, wider ones do not grow.
double pictureScale(double contentWidth);

struct Placement {
  int frame = 0;   // 1-based frame of the sheet
  double x = 0;    // from the centre of the picture area, already scaled
  double y = 0;
  double scale = 1;
};
// Where a word's picture stands: frame and place from ext when given, else from pos; nothing
// for a word that names no frame.
std::optional<Placement> placementOf(const HollinPuzzle::WordEntry& entry, double contentWidth);

struct SheetPicture {
  std::string file;
  platform::files::Dir dir = platform::files::Dir::Resource;
};
// The sheet picture: downloaded levels their file in the documents directory, built-in dated
// levels their (already prefixed) name among the resources, map levels "x/hollin/" + img + ".png"
// (an img that begins with "x/" is the whole path without ".png").
SheetPicture sheetPictureOf(const HollinPuzzle& puzzle);

// Draws every word's picture of a sheet level into `parent`, whose origin is the centre of the
// picture area, and keeps each image in its word's entry as objects["picture"]. Words whose
// frame the sheet lacks get no picture (a console line).
std::vector<platform::Ref<platform::Image>> placePictures(const platform::Ref<platform::Group>& parent,
                                                          const std::shared_ptr<platform::ImageSheet>& sheet,
                                                          HollinPuzzle& puzzle, double contentWidth);

}  // namespace hollinSheets
