#pragma once
// The button sheet: one picture, "buttonSheet.png" (486 x 496), holding the three-slice
// pieces of the buttons in every colour, 42 named frames. Side and cut-side pieces are
// 64 x 122, centre pieces 4 x 122 (stretched when drawn). The sheet is made on the first
// request and kept for the rest of the run.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.hpp"

namespace buttonSheet {

inline constexpr const char* file = "buttonSheet.png";
inline constexpr double sheetContentWidth = 486;
inline constexpr double sheetContentHeight = 496;

struct FrameInfo {
  const char* name;
  double x, y, w, h;
};
// The 42 frames in sheet order (frame n is frames()[n - 1]).
const std::vector<FrameInfo>& frames();
// 1-based frame number of a name; 0 when the sheet has no such frame.
int frameIndex(std::string_view name);

// The sheet, or nullptr (with a console line) while its picture does not load.
std::shared_ptr<platform::ImageSheet> sheet();

// An image of the named frame at its natural size in `parent`; nullptr (with a console line)
// for an unknown name or a missing sheet.
platform::Ref<platform::Image> image(const platform::Ref<platform::Group>& parent, std::string_view frameName);
// The same, stretched to w x h.
platform::Ref<platform::Image> image(const platform::Ref<platform::Group>& parent, std::string_view frameName,
                                     double w, double h);

}  // namespace buttonSheet
