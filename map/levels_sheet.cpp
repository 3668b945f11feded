/*
 * Cuts digits, level faces and their shadows out of one shared image sheet. Each image function
 * fetches the sheet through the same loader, which reads the frame table and picture on first use
 * and hands out the loaded sheet for as long as something holds it. Frame numbers are worked out
 * from the digit, the kind or the state, and a failure gives a null image that callers have to
 * check.
 */
#include "map/levels_sheet.hpp"

#include <string>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

namespace LevelsSheet {

namespace {
// Kept only while images use it, so a new runtime (and its image provider) loads it afresh.
std::weak_ptr<platform::ImageSheet> cached;
}  // namespace

// A failed load is not remembered, so the next request tries again and prints its console line
// again.
std::shared_ptr<platform::ImageSheet> sheet() {
  if (auto s = cached.lock()) return s;
  auto text = platform::files::readText(descriptorFile, platform::files::Dir::Resource);
  if (!text) {
    platform::console::print(std::string("LevelsSheet: no frame table ") + descriptorFile);
    return nullptr;
  }
  // With exceptions switched off, broken text gives a discarded value, which is tested next,
  // instead of throwing.
  auto desc = platform::Json::parse(*text, nullptr, false);
  if (desc.is_discarded()) {
    platform::console::print(std::string("LevelsSheet: frame table ") + descriptorFile + " is not JSON");
    return nullptr;
  }
  auto s = platform::ImageSheet::create(sheetFile, platform::files::Dir::Resource, desc);
  if (!s) {
    platform::console::print(std::string("LevelsSheet: sheet ") + sheetFile + " does not load");
    return nullptr;
  }
  // The cache holds only a weak reference, so the returned pointer, or an image made from it, has
  // to keep the sheet alive.
  cached = s;
  return s;
}

platform::Ref<platform::Image> newNumberImage(const platform::Ref<platform::Group>& parent, int digit, double,
                                              double) {
  if (digit < 0 || digit > 9) {
    platform::console::print("LevelsSheet: no digit image for " + std::to_string(digit));
    return nullptr;
  }
  auto s = sheet();
  if (!s) return nullptr;
  // Frames count from 1, so digit 0 is frame 1 and digit 9 is frame 10.
  return platform::display::newImage(parent, s, digit + 1);
}

// Open and locked faces alternate after the ten digits: kind 1 has frames 11 and 12, kind 5 has 19
// and 20. The shadows follow at 21 and 22, so a sixth kind would run into them.
int levelFrame(int kind, bool isOpen) { return (isOpen ? 9 : 10) + 2 * kind; }

int shadowFrame(bool isCurrent) { return isCurrent ? 22 : 21; }

platform::Ref<platform::Image> newLevelImage(const platform::Ref<platform::Group>& parent, int kind, bool isOpen) {
  if (kind < 1 || kind > 5) {
    platform::console::print("LevelsSheet: no level image for kind " + std::to_string(kind));
    return nullptr;
  }
  auto s = sheet();
  if (!s) return nullptr;
  auto img = platform::display::newImage(parent, s, levelFrame(kind, isOpen));
  if (img && !isOpen) img->xScale = img->yScale = kLockedScale;
  return img;
}

platform::Ref<platform::Image> newLevelShadow(const platform::Ref<platform::Group>& parent, bool isCurrent) {
  auto s = sheet();
  if (!s) return nullptr;
  auto img = platform::display::newImage(parent, s, shadowFrame(isCurrent));
  if (img) img->xScale = img->yScale = kShadowScale;
  return img;
}

}  // namespace LevelsSheet
