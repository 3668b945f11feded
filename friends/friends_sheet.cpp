/*
 * Cuts one sprite sheet picture into named frames and makes images from them. A single frame table
 * serves both the search by name and the descriptor given to the display library, so its order
 * fixes the frame numbers. The sheet is built when first needed and then shared by later images
 * through a static pointer.
 */
#include "friends/friends_sheet.hpp"

#include <map>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"

namespace friendsSheet {

namespace {

struct Frame {
  const char* name;
  double x, y, w, h;
};
// An entry's place here is its frame number, so a new frame or a changed order needs no other edit
// as long as callers go by name.
constexpr Frame kFrames[] = {
    {"avatar_shadow", 1, 1, 104, 104},  {"bg_center", 189, 1, 1, 142},     {"bg_side", 1, 107, 70, 142},
    {"bg_center_me", 192, 1, 1, 142},   {"bg_side_me", 73, 107, 70, 142},  {"stars_bg_center", 189, 145, 1, 48},
    {"stars_bg_side", 107, 1, 22, 48},  {"island", 145, 181, 41, 48},      {"rank_1", 145, 1, 42, 43},
    {"rank_2", 145, 46, 42, 43},        {"rank_3", 145, 91, 42, 43},       {"rank_other", 145, 136, 42, 43},
};

std::shared_ptr<platform::ImageSheet>& made() {
  static std::shared_ptr<platform::ImageSheet> s;
  return s;
}
PV_TEST_RESET([] { made().reset(); })

platform::Ref<platform::Image> make(const platform::Ref<platform::Group>& parent, std::string_view frame, const double* w,
                                    const double* h) {
  // The name is looked up first, so an unknown one is reported without loading the sheet.
  const int index = frameIndex(frame);
  if (index == 0) {
    platform::console::print("friendsSheet: no frame \"" + std::string(frame) + "\"");
    return nullptr;
  }
  auto s = sheet();
  if (!s) return nullptr;
  return w ? platform::display::newImage(parent, s, index, *w, *h) : platform::display::newImage(parent, s, index);
}

}  // namespace

// Turns the 0-based array place into a 1-based number: "island" is found at i = 7 and gives 8.
// That leaves 0 free to mean unknown.
int frameIndex(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kFrames); ++i)
    if (name == kFrames[i].name) return int(i) + 1;
  return 0;
}

std::shared_ptr<platform::ImageSheet> sheet() {
  if (made()) return made();
  platform::Json descriptor{{"sheetContentWidth", 194}, {"sheetContentHeight", 250}, {"frames", platform::Json::array()}};
  std::map<std::string, int> names;
  int n = 0;
  for (const auto& f : kFrames) {
    descriptor["frames"].push_back({{"x", f.x}, {"y", f.y}, {"width", f.w}, {"height", f.h}});
    names[f.name] = ++n;
  }
  made() = platform::ImageSheet::create(kFile, platform::files::Dir::Resource, descriptor);
  // A failed load leaves the static pointer null, so the next call tries again and prints again.
  if (!made()) {
    platform::console::print(std::string("friendsSheet: \"") + kFile + "\" does not load");
    return nullptr;
  }
  made()->setFrameNames(std::move(names));
  return made();
}

platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view frame) {
  return make(parent, frame, nullptr, nullptr);
}

platform::Ref<platform::Image> newImage(const platform::Ref<platform::Group>& parent, std::string_view frame, double w,
                                        double h) {
  return make(parent, frame, &w, &h);
}

}  // namespace friendsSheet
