#pragma once
// Reveal scripts of proverb rows: the entrance animations of a row's symbols, compiled into
// the game and looked up by name. A built-in proverb descriptor names its script in the
// member "showUp"; a name this table does not hold (and every downloaded descriptor, which
// carries data only) gets the row's default entrance instead. Nothing is ever loaded by a name.
//
// A script is called once per sprite for every entrance, with
//   (sprite, base delay B in ms, index i from 1, count n, onDone)
// and schedules tweens (and, where its pattern needs one, a timer) on that sprite only. On the
// first call the sprite stands at its place with its placed scale, fully opaque; on a replay
// it has its placed scale and opacity back but keeps the position and rotation the previous
// run left, so a script that moves or turns a sprite sets those again first. Scales a script
// sets are absolute; positions are row coordinates unless a tween is relative.
//
// onDone runs exactly once per call, at the end of the call's last tween; a sprite that was
// removed (the player left the level) gets no further step and its onDone never runs. A
// timer a script starts checks that its sprite is still there and still in the same run
// (the row stamps userData["revealRun"] on every entrance) before it issues anything.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace revealScripts {

using RevealScript = std::function<void(const platform::Ref<platform::DisplayObject>& sprite, platform::Ms base,
                                        int index, int count, std::function<void()> onDone)>;

// The script of that name, or nullptr.
const RevealScript* find(std::string_view name);

// Every script name, sorted.
std::vector<std::string> names();

// The row stamps each entrance of a sprite with a new run number; a script's timer compares it.
int runOf(const platform::DisplayObject& sprite);

}  // namespace revealScripts
