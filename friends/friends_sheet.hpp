#pragma once
// The older friends table's sprite sheet: "res/friends/sheet.png" (194 x 250) with its twelve
// named frames (the row background and the player's own, the avatar's shadow, the stars pill,
// the island and the rank medals), made on the first request and kept for the run.
#include <memory>
#include <string_view>

#include "platform/display/display.hpp"

namespace friendsSheet {

inline constexpr const char* kFile = "res/friends/sheet.png";

// The sheet, or nullptr (with a console line) while its picture does not load.
std::shared_ptr<platform::ImageSheet> sheet();
// 1-based frame number of a name; 0 when the sheet has no such frame.
int frameIndex(std::string_view name);
// A picture of the named frame in parent at its own size; nullptr (with a console line) for
// an unknown name or a missing sheet.
platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view frame);
// The same, stretched to w x h.
platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view frame, double w,
                                        double h);

}  // namespace friendsSheet
