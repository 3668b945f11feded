#pragma once
// The daily spinner: a 64 x 64 wheel from "res/daily/loading.png" (four frames at x 1, 67,
// 133 and 199), its sequence "allWay" turning the four frames in 700 ms without end. Shown
// where a daily record or another answer is awaited; the caller places it and removes it, and
// the module keeps no reference to it. (The UI kit's own waiting spinner, `loading` in
// ui/widgets/sprite_anims, is a different picture and pace.)
#include "platform/display/display.hpp"

namespace res::daily::loading {

// A new spinner inside parent, already playing "allWay"; nullptr (and a console line) when
// the picture does not load.
platform::Ref<platform::Sprite> showSprite(const platform::Ref<platform::Group>& parent);

}  // namespace res::daily::loading
