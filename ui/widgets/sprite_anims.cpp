/*
 * Describes five sprite sheets in code and turns them into sprites. Each animation's data() builds
 * its SheetData once in a function-local static, and its showSprite hands that to makeSprite,
 * which loads the sheet, creates the sprite and positions it. Four of the frame tables are
 * computed here; ballAnim reads its own from a resource file. glow and loading also start a
 * sequence through playSeq, while the others leave that to the caller.
 */
#include "ui/widgets/sprite_anims.hpp"

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"

using platform::Json;
using platform::Ref;
using platform::Sprite;
using platform::SpriteSequence;

namespace {

Json rect(int x, int y, int w, int h) { return {{"x", x}, {"y", y}, {"width", w}, {"height", h}}; }

// Describes a frame whose empty border was cut off: sw by sh is the full frame size, and sx, sy is
// where the kept part sits inside it. This keeps the picture from jumping between frames trimmed
// by different amounts.
Json trimmed(int x, int y, int w, int h, int sx, int sy, int sw, int sh) {
  Json r = rect(x, y, w, h);
  r["sourceX"] = sx;
  r["sourceY"] = sy;
  r["sourceWidth"] = sw;
  r["sourceHeight"] = sh;
  return r;
}

// For frames that follow one another in the sheet; start counts from 1. seqOf takes an explicit
// order instead.
SpriteSequence seq(std::string name, int start, int count, platform::Ms time, int loopCount) {
  SpriteSequence s;
  s.name = std::move(name);
  s.start = start;
  s.count = count;
  s.time = time;
  s.loopCount = loopCount;
  return s;
}

SpriteSequence seqOf(std::string name, std::vector<int> frames, platform::Ms time, int loopCount) {
  SpriteSequence s;
  s.name = std::move(name);
  s.frames = std::move(frames);
  // Read from s.frames because the parameter has been moved from. The list must not be empty,
  // since front() needs an element.
  s.start = s.frames.front();
  s.count = int(s.frames.size());
  s.time = time;
  s.loopCount = loopCount;
  return s;
}

// module serves only to name the animation in the console lines. Both failures return nullptr, so
// callers must check before using the sprite.
Ref<Sprite> makeSprite(const char* module, const sprite_anims::SheetData& d, const Ref<platform::Group>& parent,
                       double x, double y) {
  auto sheet = platform::ImageSheet::create(d.image, platform::files::Dir::Resource, d.frames);
  if (!sheet) {
    platform::console::print(std::string(module) + ": sheet \"" + d.image + "\" does not load");
    return nullptr;
  }
  auto s = platform::display::newSprite(parent, sheet, d.sequences);
  if (!s) {
    platform::console::print(std::string(module) + ": no sprite from \"" + d.image + "\"");
    return nullptr;
  }
  s->x = x;
  s->y = y;
  return s;
}

}  // namespace

namespace sprite_anims {

bool playSeq(const Ref<Sprite>& sprite, const std::string& name) {
  // A null sprite is accepted and gives false, so the result of a failed showSprite can be passed
  // straight in.
  if (!sprite || !sprite->setSequence(name)) return false;
  sprite->play();
  return true;
}

}  // namespace sprite_anims

namespace ballAnim {

const sprite_anims::SheetData& data() {
  // Read once it loads; a failed read is tried again on the next call.
  static sprite_anims::SheetData d = [] {
    sprite_anims::SheetData r;
    r.image = "ballAnim.png";
    r.frames = Json::object();
    r.sequences = {seq("allWay", 1, 48, 2000, 0)};
    return r;
  }();
  // The "frames" key marks a table that has been read; until then d.frames is an empty object and
  // the file is tried again.
  if (d.frames.contains("frames")) return d;
  const std::string table = "ballAnim.json";
  auto text = platform::files::readText(table, platform::files::Dir::Resource);
  // With exceptions switched off, malformed JSON yields a discarded value that is not an object,
  // so it ends in the same console line as an unreadable file.
  Json frames = text ? Json::parse(*text, nullptr, false) : Json();
  if (frames.is_object() && frames.contains("frames") && frames["frames"].is_array())
    d.frames = std::move(frames);
  else
    platform::console::print("ballAnim: frame table \"" + table + "\" does not load");
  return d;
}

Ref<Sprite> showSprite(const Ref<platform::Group>& parent, double x, double y) {
  return makeSprite("ballAnim", data(), parent, x, y);
}

}  // namespace ballAnim

namespace coins_flip {

const sprite_anims::SheetData& data() {
  static const sprite_anims::SheetData d = [] {
    sprite_anims::SheetData r;
    r.image = "res/ui2/coins_flip.png";
    // Cells are 50 by 51 with a pitch of 52 and 53, which leaves a one-pixel border around each.
    // For k = 3 the column is 1 and the row 1, giving x = 53 and y = 54.
    Json frames = Json::array();
    // Four columns of two, top then bottom, columns from the left.
    for (int k = 0; k < 8; ++k) frames.push_back(rect(1 + 52 * (k / 2), 1 + 53 * (k % 2), 50, 51));
    r.frames = {{"frames", frames}, {"sheetContentWidth", 208}, {"sheetContentHeight", 106}};
    r.sequences = {seq("", 1, 8, 500, 0)};
    return r;
  }();
  return d;
}

Ref<Sprite> showSprite(const Ref<platform::Group>& parent, double x, double y) {
  return makeSprite("coins_flip", data(), parent, x, y);
}

}  // namespace coins_flip

namespace glow {

const sprite_anims::SheetData& data() {
  static const sprite_anims::SheetData d = [] {
    sprite_anims::SheetData r;
    r.image = "res/ui2/map/glow.png";
    Json frames = Json::array();
    // One column with a pitch of 165: the last frame starts at y = 661 and ends at 824, inside the
    // sheet height of 825.
    for (int k = 0; k < 5; ++k) frames.push_back(rect(1, 1 + 165 * k, 223, 163));
    r.frames = {{"frames", frames}, {"sheetContentWidth", 225}, {"sheetContentHeight", 825}};
    r.sequences = {seq("allWay", 1, 5, 200, 0)};
    return r;
  }();
  return d;
}

Ref<Sprite> showSprite(const Ref<platform::Group>& parent, double x, double y) {
  auto s = makeSprite("glow", data(), parent, x, y);
  if (s) sprite_anims::playSeq(s, "allWay");
  return s;
}

}  // namespace glow

namespace hand_tap {

const sprite_anims::SheetData& data() {
  static const sprite_anims::SheetData d = [] {
    sprite_anims::SheetData r;
    r.image = "res/ui2/hand_tap.png";
    // All three are cut from a 172 by 236 frame. The third, for example, keeps 169 by 229 pixels
    // that begin 1 to the right and 7 down.
    Json frames = Json::array({trimmed(174, 2, 172, 232, 0, 0, 172, 236), trimmed(2, 2, 170, 235, 1, 1, 172, 236),
                               trimmed(348, 2, 169, 229, 1, 7, 172, 236)});
    r.frames = {{"frames", frames}, {"sheetContentWidth", 519}, {"sheetContentHeight", 239}};
    // The time covers the whole sequence, so "allWay" shows its five entries for 120 ms each, and
    // the repeated 3 holds that frame for 240 ms. "up" goes from frame 3 straight back to 1.
    r.sequences = {seqOf("allWay", {1, 2, 3, 3, 2}, 600, 1), seq("down", 1, 3, 300, 1), seqOf("up", {3, 1}, 100, 1)};
    return r;
  }();
  return d;
}

Ref<Sprite> showSprite(const Ref<platform::Group>& parent, double x, double y) {
  return makeSprite("hand_tap", data(), parent, x, y);
}

}  // namespace hand_tap

namespace loading {

const sprite_anims::SheetData& data() {
  static const sprite_anims::SheetData d = [] {
    sprite_anims::SheetData r;
    r.image = "loading.png";
    Json frames = Json::array();
    // The pitch is 66 for 64-pixel frames, so k = 3 starts at x = 199 and ends at 263 of 264.
    for (int k = 0; k < 4; ++k) frames.push_back(rect(1 + 66 * k, 1, 64, 64));
    r.frames = {{"frames", frames}, {"sheetContentWidth", 264}, {"sheetContentHeight", 66}};
    r.sequences = {seq("allWay", 1, 4, 550, 0), seq("custom", 1, 4, 550, 0)};
    return r;
  }();
  return d;
}

Ref<Sprite> showSprite(const Ref<platform::DisplayObject>& anchor, const Options& options) {
  // Works on a copy, because writing the caller's time into the shared static would change the
  // speed of later spinners too.
  sprite_anims::SheetData d = data();
  if (options.time)
    for (auto& s : d.sequences)
      if (s.name == "custom") s.time = *options.time;
  // The spinner becomes a sibling of the anchor, so the anchor's x and y can be used unchanged:
  // both are in the same parent's coordinates.
  Ref<platform::Group> parent = anchor ? anchor->parentRef() : nullptr;
  const double x = anchor ? anchor->x : 0, y = anchor ? anchor->y : 0;
  auto s = makeSprite("loading", d, parent, x, y);
  if (s) sprite_anims::playSeq(s, options.time ? "custom" : "allWay");
  return s;
}

}  // namespace loading
