/*
 * Looks up button pieces by name in a fixed frame table and makes images of them from one shared
 * sheet. The table is the single source: its order gives the 1-based frame numbers, and sheet()
 * builds both the descriptor and the name map from it. Both image() forms go through make(), which
 * resolves the name first and then asks for the sheet.
 */
#include "ui/buttons/button_sheet.hpp"

#include <map>

#include "platform/core/console.hpp"
#include "platform/services/files.hpp"

namespace buttonSheet {

const std::vector<FrameInfo>& frames() {
  // A frame's position here is its number, so inserting or reordering rows renumbers the ones
  // after it. Neighbouring frames lie 2 units apart, with 1 unit free at the sheet's edges. Not
  // every colour has every piece: green has cut sides only in the "_down" look, and purple, red
  // and yellow have none.
  static const std::vector<FrameInfo> f = {
      {"blue_center", 463, 1, 4, 122},           {"blue_center_down", 469, 1, 4, 122},
      {"blue_cut_side_L", 1, 1, 64, 122},        {"blue_cut_side_L_down", 1, 125, 64, 122},
      {"blue_cut_side_R", 1, 249, 64, 122},      {"blue_cut_side_R_down", 1, 373, 64, 122},
      {"blue_side", 67, 1, 64, 122},             {"blue_side_down", 67, 125, 64, 122},
      {"fb_center", 475, 1, 4, 122},             {"fb_center_down", 481, 1, 4, 122},
      {"fb_cut_side_L", 67, 249, 64, 122},       {"fb_cut_side_L_down", 67, 373, 64, 122},
      {"fb_cut_side_R", 133, 1, 64, 122},        {"fb_cut_side_R_down", 199, 1, 64, 122},
      {"fb_side", 265, 1, 64, 122},              {"fb_side_down", 331, 1, 64, 122},
      {"gp_center", 463, 125, 4, 122},           {"gp_center_down", 469, 125, 4, 122},
      {"gp_cut_side_L", 397, 1, 64, 122},        {"gp_cut_side_L_down", 133, 125, 64, 122},
      {"gp_cut_side_R", 133, 249, 64, 122},      {"gp_cut_side_R_down", 133, 373, 64, 122},
      {"gp_side", 199, 125, 64, 122},            {"gp_side_down", 199, 249, 64, 122},
      {"green_center", 475, 125, 4, 122},        {"green_center_down", 481, 125, 4, 122},
      {"green_cut_side_L_down", 199, 373, 64, 122}, {"green_cut_side_R_down", 265, 125, 64, 122},
      {"green_side", 331, 125, 64, 122},         {"green_side_down", 397, 125, 64, 122},
      {"purple_center", 463, 249, 4, 122},       {"purple_center_down", 463, 373, 4, 122},
      {"purple_side", 265, 249, 64, 122},        {"purple_side_down", 265, 373, 64, 122},
      {"red_center", 469, 249, 4, 122},          {"red_center_down", 469, 373, 4, 122},
      {"red_side", 331, 249, 64, 122},           {"red_side_down", 331, 373, 64, 122},
      {"yellow_center", 475, 249, 4, 122},       {"yellow_center_down", 475, 373, 4, 122},
      {"yellow_side", 397, 249, 64, 122},        {"yellow_side_down", 397, 373, 64, 122},
  };
  return f;
}

int frameIndex(std::string_view name) {
  // The match is exact and the first one wins: "blue_center" gives 1 and "fb_center", the ninth
  // row, gives 9. Counting from 1 leaves 0 free to mean not found.
  const auto& f = frames();
  for (std::size_t i = 0; i < f.size(); ++i)
    if (name == f[i].name) return int(i) + 1;
  return 0;
}

std::shared_ptr<platform::ImageSheet> sheet() {
  static std::shared_ptr<platform::ImageSheet> made;
  // Only a successful load is kept. After a failure `made` is still null, so the next request
  // tries again and prints again.
  if (made) return made;
  platform::Json descriptor;
  descriptor["sheetContentWidth"] = sheetContentWidth;
  descriptor["sheetContentHeight"] = sheetContentHeight;
  descriptor["frames"] = platform::Json::array();
  std::map<std::string, int> names;
  int n = 0;
  for (const auto& f : frames()) {
    descriptor["frames"].push_back({{"x", f.x}, {"y", f.y}, {"width", f.w}, {"height", f.h}});
    // Numbers start at 1 to agree with frameIndex(). Names must stay unique, since a repeated one
    // would keep its last number here but its first number there.
    names[f.name] = ++n;
  }
  // The descriptor lists frames by position only; their names are attached afterwards, once the
  // sheet exists.
  made = platform::ImageSheet::create(file, platform::files::Dir::Resource, descriptor);
  if (!made) {
    platform::console::print(std::string("buttonSheet: \"") + file + "\" does not load");
    return nullptr;
  }
  made->setFrameNames(std::move(names));
  return made;
}

namespace {
// `w` and `h` are either both null, for the natural size, or both set; only `w` is tested.
platform::Ref<platform::Image> make(const platform::Ref<platform::Group>& parent, std::string_view frameName,
                                    const double* w, const double* h) {
  // The name is checked before the sheet is requested, so an unknown name does not cause the
  // picture to load.
  int index = frameIndex(frameName);
  if (index == 0) {
    platform::console::print("buttonSheet: no frame \"" + std::string(frameName) + "\"");
    return nullptr;
  }
  auto s = sheet();
  // Silent here because sheet() has already printed the reason.
  if (!s) return nullptr;
  return w ? platform::display::newImage(parent, s, index, *w, *h) : platform::display::newImage(parent, s, index);
}
}  // namespace

platform::Ref<platform::Image> image(const platform::Ref<platform::Group>& parent, std::string_view frameName) {
  return make(parent, frameName, nullptr, nullptr);
}

platform::Ref<platform::Image> image(const platform::Ref<platform::Group>& parent, std::string_view frameName,
                                     double w, double h) {
  // The addresses of the by-value parameters are good for the length of this call, during which
  // make() reads them.
  return make(parent, frameName, &w, &h);
}

}  // namespace buttonSheet
