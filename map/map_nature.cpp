/*
 * Draws the scenery of a band from part.nature, a list of arrays whose first element names the
 * kind. Each pass walks the list in order, looks the kind up in its own table of makers and scales
 * what the maker returns. setKind fills the tables; the kinds image, item and fence are added
 * here, for the lower pass.
 */
#include "map/map_nature.hpp"

#include <map>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

namespace map_nature {

namespace {

using platform::Ref;
using platform::files::Dir;

// Counts from 1 as number() does, so text(e, 2) reads e[1]. A missing or non-text element gives
// "".
std::string text(const Json& entry, std::size_t index) {
  return index >= 1 && entry.size() >= index && entry[index - 1].is_string() ? entry[index - 1].get<std::string>() : "";
}

Ref<platform::DisplayObject> picture(const std::string& file, double x, double y, const Ref<platform::Group>& parent) {
  if (!platform::files::isResourcePath(file)) {
    platform::console::print("map_nature: a picture outside the art folders is left out");
    return nullptr;
  }
  auto img = platform::display::newImage(parent, file, Dir::Resource);
  if (!img) {
    platform::console::print("map_nature: no picture " + file);
    return nullptr;
  }
  img->x = x;
  img->y = y;
  return img;
}

std::map<std::string, Maker>& kinds(Pass pass) {
  static std::map<std::string, Maker> below, above;
  return pass == Pass::Below ? below : above;
}

// Runs at the first pass and replaces makers already set under these three names in the lower
// table; one set afterwards stays.
void builtIns() {
  static bool done = false;
  if (done) return;
  done = true;
  setKind(Pass::Below, "image", [](const Json& e, const Context& c) -> Ref<platform::DisplayObject> {
    return picture("res/map2/" + text(e, 2), number(e, 3).value_or(0) * c.k, number(e, 4).value_or(0) * c.f,
                   c.drawing);
  });
  setKind(Pass::Below, "item", [](const Json& e, const Context& c) -> Ref<platform::DisplayObject> {
    // The entry gives the whole path here, while image adds its folder. Element 5 is the picture's
    // own scale, 1 if absent.
    auto img = picture(text(e, 2), number(e, 3).value_or(0) * c.k, number(e, 4).value_or(0) * c.f, c.drawing);
    if (img) img->xScale = img->yScale = number(e, 5).value_or(1);
    return img;
  });
  setKind(Pass::Below, "fence", [](const Json& e, const Context& c) -> Ref<platform::DisplayObject> {
    auto img = picture("res/map2/wire_fence.png", number(e, 2).value_or(0) * c.k, number(e, 3).value_or(0) * c.f,
                       c.drawing);
    if (img) c.drawing->fences.push_back(img);
    return img;
  });
}

void pass(Pass which, map_part& part, const Ref<PartDrawing>& drawing, Mode mode, bool hasCurrLevel) {
  builtIns();
  const double W = platform::Runtime::current().stage().content().width;
  // Row mode leaves y unscaled: at a width of 1200, the place (100, 200) becomes (150, 200) there
  // and (150, 300) in other modes.
  const Context ctx{part, drawing, mode, hasCurrLevel, W, W / 800, mode == Mode::Row ? 1 : W / 800};
  const double scale = decorationScale(W);
  const auto& table = kinds(which);
  for (const auto& entry : part.nature) {
    if (!entry.is_array() || entry.empty() || !entry[0].is_string()) continue;
    auto it = table.find(entry[0].get<std::string>());
    // Both passes read the same list, so a kind absent from this table may belong to the other and
    // is passed over silently.
    if (it == table.end()) continue;
    if (auto made = it->second(entry, ctx)) {
      // Multiplied, not set, to keep the maker's scale: an item of 0.5 at a width of 1200 ends at
      // 0.75.
      made->xScale *= scale;
      made->yScale *= scale;
    }
  }
}

}  // namespace

Ref<platform::Group> Context::standing() const {
  return mode == Mode::Main ? drawing->natureGroup() : Ref<platform::Group>(drawing);
}

// Shrinks more slowly than the width below 800: 400 gives 0.85, 800 gives 1 and 1200 gives 1.5.
double decorationScale(double W) { return W / 800 > 1 ? W / 800 : 0.7 + 0.3 * W / 800; }

void setKind(Pass which, const std::string& kind, Maker maker) { kinds(which)[kind] = std::move(maker); }

std::optional<double> number(const Json& entry, std::size_t index) {
  if (index < 1 || entry.size() < index || !entry[index - 1].is_number()) return std::nullopt;
  return entry[index - 1].get<double>();
}

void drawNatureBelow(map_part& part, const Ref<PartDrawing>& drawing, Mode mode) {
  pass(Pass::Below, part, drawing, mode, false);
}

void drawNatureAbove(map_part& part, const Ref<PartDrawing>& drawing, Mode mode, bool hasCurrLevel) {
  pass(Pass::Above, part, drawing, mode, hasCurrLevel);
}

}  // namespace map_nature
