#pragma once
// The puzzle-kind screens register their creation functions with the board here; start-up
// calls it once (and tests that open levels do). A kind that has no screen yet opens with the
// board's "not yet" notice.
namespace screens {

void registerAll();

}  // namespace screens
