#pragma once
// Small sprite animations, each drawn from one sprite sheet: a bouncing football, a spinning
// coin, a shimmering glow, a tutorial hand and a waiting spinner. Every showSprite makes a
// new sprite that the caller owns and removes; it answers nullptr (and a console line) when
// the sheet does not load.
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

namespace sprite_anims {

// The frame table and sequences of one animation.
struct SheetData {
  std::string image;          // the sheet picture in the resource tree
  platform::Json frames;      // {frames, sheetContentWidth, sheetContentHeight}
  std::vector<platform::SpriteSequence> sequences;
};

// Selects the named sequence and plays it from its first frame; false when the sprite has
// no such sequence.
bool playSeq(const platform::Ref<platform::Sprite>& sprite, const std::string& name);

}  // namespace sprite_anims

// A football hopping in place; stopped on return. Callers play "allWay".
namespace ballAnim {
// The frames belong to the art: they are read from the frame table beside the picture.
const sprite_anims::SheetData& data();
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent, double x, double y);
inline bool playSeq(const platform::Ref<platform::Sprite>& s, const std::string& name) {
  return sprite_anims::playSeq(s, name);
}
}  // namespace ballAnim

// A spinning coin; stopped on return (the caller starts it). No parent: on the stage.
namespace coins_flip {
const sprite_anims::SheetData& data();
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent, double x, double y);
}  // namespace coins_flip

// A shimmering glow; already playing "allWay" on return.
namespace glow {
const sprite_anims::SheetData& data();
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent, double x, double y);
}  // namespace glow

// The how-to-play hand: "down" presses, "up" lifts, "allWay" is a whole tap; stopped on
// return.
namespace hand_tap {
const sprite_anims::SheetData& data();
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent, double x, double y);
inline bool playSeq(const platform::Ref<platform::Sprite>& s, const std::string& name) {
  return sprite_anims::playSeq(s, name);
}
}  // namespace hand_tap

// The waiting spinner, placed in the anchor's parent at the anchor's position (no anchor:
// on the stage at the origin); playing on return.
namespace loading {
struct Options {
  std::optional<platform::Ms> time;  // ms per turn ("custom"); none: "allWay", 550 ms
};
const sprite_anims::SheetData& data();
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::DisplayObject>& anchor,
                                           const Options& options = Options());
}  // namespace loading
