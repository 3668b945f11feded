#pragma once
// The level sheet of the world map ("res/ui2/levels/levels.png" with its frame table beside
// it): the level-button art and the digit images that level numbers are drawn with.
#include <memory>

#include "platform/display/display.hpp"

namespace LevelsSheet {

inline constexpr const char* sheetFile = "res/ui2/levels/levels.png";
inline constexpr const char* descriptorFile = "res/ui2/levels/levels.json";

// The image sheet, shared while anything uses it; nullptr (and a console line) when the
// picture or its frame table does not load.
std::shared_ptr<platform::ImageSheet> sheet();

// Adds to parent (none: the stage's top layer) and returns an image of one digit from 0 to 9
// (frame digit + 1 of the sheet). The digits keep the sheet's size: width and height have
// no effect. nullptr with a console line for any other digit or a missing sheet.
platform::Ref<platform::Image> newNumberImage(const platform::Ref<platform::Group>& parent, int digit,
                                              double width = 0, double height = 0);

}  // namespace LevelsSheet
