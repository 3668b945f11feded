#pragma once
// The two tile sheets every letter, word-slot and stone tile is drawn from.
//
// Main sheet ("res/ui2/tiles3/tiles.png", 430 x 432, 117 frames): the six parts of a
// nine-slice tile ("corner_top", "top", "corner_bottom", "bottom", "side", "center") in 18
// colours, joined as "<part>_<colour>", and nine stone pieces with their own left and right
// frames. Cross sheet ("res/ui2/tiles3/crossTiles.png", 118 x 96, 18 frames): the same parts
// in the three syllable colours. A frame's number is the rank of its name among the sheet's
// names in code-point order ("bottom_blue" is frame 1 of the main sheet).
//
// Each sheet is loaded on first use, with its frame table beside the picture, and kept.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.hpp"

namespace TilesSheet {

inline constexpr const char* sheetFile = "res/ui2/tiles3/tiles.png";
inline constexpr const char* descriptorFile = "res/ui2/tiles3/tiles.json";

// The colours of the coloured pieces, and the parts each colour has.
const std::vector<std::string>& colors();
const std::vector<std::string>& parts();
// Every piece name of the sheet, in frame order.
const std::vector<std::string>& pieceNames();
// 1-based frame number of a piece name; 0 when the sheet has no such piece.
int frameNumber(std::string_view name);

// The sheet, or nullptr (with a console line) while it does not load.
std::shared_ptr<platform::ImageSheet> sheet();

// The named frame at its natural size, inserted into parent; with `cross` from the cross
// sheet. nullptr with a console line for a name the sheet lacks or a sheet that does not load.
platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view name,
                                        bool cross = false);
// The same, stretched to w x h.
platform::Ref<platform::Image> newSizedImage(const platform::Ref<platform::Group>& parent, std::string_view name,
                                             double w, double h, bool cross = false);

}  // namespace TilesSheet

namespace CrossSheet {

inline constexpr const char* sheetFile = "res/ui2/tiles3/crossTiles.png";
inline constexpr const char* descriptorFile = "res/ui2/tiles3/crossTiles.json";

const std::vector<std::string>& colors();  // "syl_norm", "syl_pressed", "syl_used"
const std::vector<std::string>& pieceNames();
int frameNumber(std::string_view name);
std::shared_ptr<platform::ImageSheet> sheet();

platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view name);
platform::Ref<platform::Image> newSizedImage(const platform::Ref<platform::Group>& parent, std::string_view name,
                                             double w, double h);

}  // namespace CrossSheet
