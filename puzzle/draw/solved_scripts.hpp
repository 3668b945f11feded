#pragma once
// Solved scripts: the animation a scattered-word level (proverb or plain) may end with. The
// level record names one in "onSolved"; the name must be a solved script of the level-asset
// registry and one of the scripts compiled in below, else nothing plays and the screen keeps
// its own finish wait. The screen runs the script on the picture of the board's picture area
// (the proverb row group, or the picture or its sheet group) right after the word list shows
// solved, and the board shows the completion popup only after the script's time.
//
//   x.fill.amthal.onSolved_join_em2  2300 ms: the head (tenth symbol of the "join_em2" row)
//                                    grows and puts on glasses, a cap and a necklace
//   x.fill.onSolved_cockroach        3000 ms: the picture runs away down the screen
//
// A script holds no state between runs. Pictures it adds go into the picture area's groups
// and disappear with them; once the picture is gone (the player left the level) its timers
// do nothing and its tweens are dropped.
#include <functional>
#include <string_view>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace solvedScripts {

using platform::Ms;
using platform::Ref;

// What a script reads of the board scene.
struct BoardView {
  std::weak_ptr<platform::DisplayObject> bossHead;  // set for the "join_em2" row
};

struct Script {
  Ms time = 0;  // the wait before the completion popup
  std::function<void(const Ref<platform::DisplayObject>& picture, const BoardView& board)> run;
};

// The script of a registered name, or nullptr.
const Script* find(std::string_view name);

// The finish wait of the scattered-word screen without a script: 2000 ms on a proverb level,
// 150 ms otherwise.
Ms defaultFinishWait(bool proverbLevel);

// Runs the named script on the picture (when the name is a registered solved script) and
// returns the wait before the completion popup: the script's time, else defaultWait. With an
// onDone, it runs once that wait is over (the board's puzzleFinished delay).
Ms playSolvedScript(std::string_view name, const Ref<platform::DisplayObject>& picture, const BoardView& board,
                    Ms defaultWait, std::function<void()> onDone = {});

}  // namespace solvedScripts
