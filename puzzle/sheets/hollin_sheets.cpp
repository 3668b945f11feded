/*
 * Turns the words of a puzzle into small pictures cut from one sheet. placementOf works out the
 * frame and the scaled position of a single word, and placePictures makes an image for each word
 * that has both a placement and a frame in the sheet. sheetPictureOf stands apart and picks the
 * file and directory of the sheet itself.
 */
#include "puzzle/sheets/hollin_sheets.hpp"

#include <algorithm>

#include "platform/core/console.hpp"

namespace hollinSheets {

double pictureScale(double contentWidth) { return std::min(contentWidth / 800.0, 1.0); }

std::optional<Placement> placementOf(const HollinPuzzle::WordEntry& e, double contentWidth) {
  std::optional<int> frame;
  // Frame and position are chosen separately, so a word may take its frame from ext and its
  // position from pos; ext gives a position only when both coordinates are present. At a content
  // width of 600 the scale is 0.75, so x = 100 becomes 75.
  if (e.hasExt && e.extFrame) frame = *e.extFrame;
  else if (e.pos.size() >= 4) frame = static_cast<int>(e.pos[3]);
  if (!frame || *frame < 1) return std::nullopt;
  double x = e.pos.size() >= 2 ? e.pos[0] : 0;
  double y = e.pos.size() >= 2 ? e.pos[1] : 0;
  if (e.hasExt && e.extX && e.extY) {
    x = *e.extX;
    y = *e.extY;
  }
  double s = pictureScale(contentWidth);
  return Placement{*frame, x * s, y * s, s};
}

SheetPicture sheetPictureOf(const HollinPuzzle& p) {
  // isLocalDaily outranks the other two flags: a puzzle that is both daily and local daily is
  // looked up among the resources.
  if ((p.isDaily || p.isOnline) && !p.isLocalDaily) return {p.image, platform::files::Dir::Documents};
  if (p.isLocalDaily) return {p.image, platform::files::Dir::Resource};
  if (p.image.rfind("x/", 0) == 0) return {p.image + ".png", platform::files::Dir::Resource};
  return {"x/hollin/" + p.image + ".png", platform::files::Dir::Resource};
}

std::vector<platform::Ref<platform::Image>> placePictures(const platform::Ref<platform::Group>& parent,
                                                          const std::shared_ptr<platform::ImageSheet>& sheet,
                                                          HollinPuzzle& puzzle, double contentWidth) {
  std::vector<platform::Ref<platform::Image>> images;
  if (!sheet) return images;
  for (const auto& entry : puzzle.entries) {
    auto place = placementOf(*entry, contentWidth);
    if (!place) continue;
    if (!sheet->frame(place->frame)) {
      platform::console::print("hollinSheets: the sheet of \"" + puzzle.puzzleId + "\" has no frame " +
                               std::to_string(place->frame));
      continue;
    }
    auto image = platform::display::newImage(parent, sheet, place->frame);
    if (!image) continue;
    image->x = place->x;
    image->y = place->y;
    image->xScale = image->yScale = place->scale;
    entry->objects["picture"] = image;
    images.push_back(image);
  }
  return images;
}

}  // namespace hollinSheets
