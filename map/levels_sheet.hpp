#pragma once
// The level sheet of the world map ("res/ui2/levels/levels.png" with its frame table beside
// it): the level buttons of the five puzzle kinds, open and locked, the two shadows under
// them and the digit images that level numbers are drawn with. Every map row, the board's
// level badge and the friends' entries cut their images from this one sheet.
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

// Frames of the sheet (1-based).
int levelFrame(int kind, bool isOpen);   // 9 + 2 x kind open, 10 + 2 x kind locked
int shadowFrame(bool isCurrent);         // 22 for the current level, else 21
inline constexpr double kLockedScale = 0.96;
inline constexpr double kShadowScale = 0.96;

// The button of a puzzle kind (1 to 5; callers pass 5 for a proverb level) added to parent:
// open (the level is at or below the player's current level) at scale 1, locked at 0.96.
// nullptr with a console line for another kind or a missing sheet.
platform::Ref<platform::Image> newLevelImage(const platform::Ref<platform::Group>& parent, int kind, bool isOpen);
// The soft shadow under a level button, the current level's or the plain one, at 0.96.
platform::Ref<platform::Image> newLevelShadow(const platform::Ref<platform::Group>& parent, bool isCurrent = false);

}  // namespace LevelsSheet
