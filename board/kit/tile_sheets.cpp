/*
 * Turns piece names such as "side_gold" into numbered frames of two sheet pictures and makes
 * images from them. The name lists are built once and sorted, and a name's place in its list is
 * its frame number, so the lists and the frame tables must change together. Both namespaces are
 * thin fronts over one SheetSource each, which looks the name up, loads its sheet when first
 * needed and creates the image. A loaded sheet is kept between calls; failures go to the console
 * and come back as nullptr.
 */
#include "board/kit/tile_sheets.hpp"

#include <algorithm>
#include <map>

#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"

using platform::Image;
using platform::ImageSheet;
using platform::Ref;

namespace {

const std::vector<std::string> kParts = {"corner_top", "top", "corner_bottom", "bottom", "side", "center"};

// One name for each part and colour, plus the extras: 18 x 6 + 9 = 117 for the main sheet, 3 x 6 =
// 18 for the cross sheet. Because of the sort, the order of the colour lists has no effect on the
// numbering.
std::vector<std::string> sortedNames(const std::vector<std::string>& colors, const std::vector<std::string>& extra) {
  std::vector<std::string> names = extra;
  for (const auto& c : colors)
    for (const auto& p : kParts) names.push_back(p + "_" + c);
  // std::string compares by unsigned code units: in UTF-8 that is code-point order, "_" before
  // the letters and a name before the longer names it begins.
  std::sort(names.begin(), names.end());
  return names;
}

// A binary search, so names must already be sorted by the same comparison. Among the cross names
// the three "bottom_" pieces come first, so "center_syl_norm" is found at index 3 and gets frame
// 4.
int rankOf(const std::vector<std::string>& names, std::string_view name) {
  auto it = std::lower_bound(names.begin(), names.end(), name);
  return it != names.end() && *it == name ? int(it - names.begin()) + 1 : 0;
}

// One sheet: its files, its names, and the loaded sheet kept for the run.
struct SheetSource {
  const char* module;
  const char* picture;
  const char* descriptor;
  // Only a reference: the list must outlive the source, as the function-local statics below do.
  const std::vector<std::string>& names;
  std::shared_ptr<ImageSheet> loaded;

  std::shared_ptr<ImageSheet> get() {
    // Only a complete load is kept. After a failure this stays empty, so the next call reads the
    // files again and prints its line again.
    if (loaded) return loaded;
    std::string prefix = std::string(module) + ": ";
    auto text = platform::files::readText(descriptor, platform::files::Dir::Resource);
    if (!text) {
      platform::console::print(prefix + "no frame table " + descriptor);
      return nullptr;
    }
    // With exceptions turned off, malformed text gives a discarded value, which the next check
    // reports.
    auto desc = platform::Json::parse(*text, nullptr, false);
    if (desc.is_discarded() || !desc.is_object() || !desc.contains("frames") || !desc["frames"].is_array()) {
      platform::console::print(prefix + "frame table " + descriptor + " is not readable");
      return nullptr;
    }
    // Frame numbers come from ranks alone, so a table with a frame more or less would no longer
    // line up with the names. Only the count is compared here, not the order.
    if (desc["frames"].size() != names.size()) {
      platform::console::print(prefix + "frame table " + descriptor + " has " + std::to_string(desc["frames"].size()) +
                               " frames, not " + std::to_string(names.size()));
      return nullptr;
    }
    auto s = ImageSheet::create(picture, platform::files::Dir::Resource, desc);
    if (!s) {
      platform::console::print(prefix + "sheet " + picture + " does not load");
      return nullptr;
    }
    // The same 1-based numbering as rankOf, so a frame has one number whether it is reached by
    // name or by rank.
    std::map<std::string, int> numbers;
    for (std::size_t i = 0; i < names.size(); ++i) numbers[names[i]] = int(i) + 1;
    s->setFrameNames(std::move(numbers));
    loaded = s;
    return s;
  }

  // w and h are either both given or both null; only w is tested.
  Ref<Image> image(const Ref<platform::Group>& parent, std::string_view name, const double* w, const double* h) {
    // The name is looked up before the sheet is touched, so an unknown name loads nothing.
    int frame = rankOf(names, name);
    if (frame == 0) {
      platform::console::print(std::string(module) + ": no piece \"" + std::string(name) + "\"");
      return nullptr;
    }
    auto s = get();
    if (!s) return nullptr;
    return w ? platform::display::newImage(parent, s, frame, *w, *h) : platform::display::newImage(parent, s, frame);
  }
};

const std::vector<std::string>& mainColors() {
  static const std::vector<std::string> c = {"blue",    "current", "cyan",   "empty",  "empty2", "entered",
                                             "gold",    "green1",  "green2", "next",   "orange1", "orange2",
                                             "pink",    "purple",  "red",    "used_syllabe", "white", "yellow"};
  return c;
}

const std::vector<std::string>& mainNames() {
  static const std::vector<std::string> n =
      sortedNames(mainColors(), {"corner_top_left_stone", "corner_top_right_stone", "top_stone",
                                 "corner_bottom_left_stone", "corner_bottom_right_stone", "bottom_stone",
                                 "side_left_stone", "side_right_stone", "center_stone"});
  return n;
}

const std::vector<std::string>& crossColors() {
  static const std::vector<std::string> c = {"syl_norm", "syl_pressed", "syl_used"};
  return c;
}

const std::vector<std::string>& crossNames() {
  static const std::vector<std::string> n = sortedNames(crossColors(), {});
  return n;
}

SheetSource& mainSheet() {
  static SheetSource s{"TilesSheet", TilesSheet::sheetFile, TilesSheet::descriptorFile, mainNames(), nullptr};
  return s;
}

SheetSource& crossSheet() {
  static SheetSource s{"CrossSheet", CrossSheet::sheetFile, CrossSheet::descriptorFile, crossNames(), nullptr};
  return s;
}

}  // namespace

// The next use loads the sheets afresh; the name lists stay, since they do not change.
PV_TEST_RESET([] {
  mainSheet().loaded.reset();
  crossSheet().loaded.reset();
})

namespace TilesSheet {

const std::vector<std::string>& colors() { return mainColors(); }
const std::vector<std::string>& parts() { return kParts; }
const std::vector<std::string>& pieceNames() { return mainNames(); }
int frameNumber(std::string_view name) { return rankOf(mainNames(), name); }
std::shared_ptr<ImageSheet> sheet() { return mainSheet().get(); }

// The name must belong to the chosen sheet: "top_blue" with cross set finds no piece and gives
// nullptr.
Ref<Image> newImage(const Ref<platform::Group>& parent, std::string_view name, bool cross) {
  return cross ? CrossSheet::newImage(parent, name) : mainSheet().image(parent, name, nullptr, nullptr);
}

Ref<Image> newSizedImage(const Ref<platform::Group>& parent, std::string_view name, double w, double h, bool cross) {
  return cross ? CrossSheet::newSizedImage(parent, name, w, h) : mainSheet().image(parent, name, &w, &h);
}

}  // namespace TilesSheet

namespace CrossSheet {

const std::vector<std::string>& colors() { return crossColors(); }
const std::vector<std::string>& pieceNames() { return crossNames(); }
int frameNumber(std::string_view name) { return rankOf(crossNames(), name); }
std::shared_ptr<ImageSheet> sheet() { return crossSheet().get(); }

Ref<Image> newImage(const Ref<platform::Group>& parent, std::string_view name) {
  return crossSheet().image(parent, name, nullptr, nullptr);
}

Ref<Image> newSizedImage(const Ref<platform::Group>& parent, std::string_view name, double w, double h) {
  return crossSheet().image(parent, name, &w, &h);
}

}  // namespace CrossSheet
