#pragma once
// Progress restore after a reinstall or on another device: three sources are asked at once
// for the highest level they know (the backend's user record, the game service's levels
// leaderboard and, on iOS, the cloud store), each within 7 s; then the player is moved up
// without a question (a small gap), asked which progress to keep (a larger gap), or told
// that nothing better was found.
//
// The game service lives in another layer and installs its source with setSources; the
// backend record is read here unless a source is installed for it. A source that is not
// installed counts as knowing nothing.
#include <functional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace ProgressLoader {

namespace RestoreSource {
inline constexpr const char* Seamless = "Seamless";  // no waiting popup, nothing shown when nothing better
inline constexpr const char* Popup = "Popup";        // offered by the home screen
inline constexpr const char* Panel = "Panel";        // the side menu's restore row
}  // namespace RestoreSource

inline constexpr double kSourceTimeoutMs = 7000;

// Runs one restore; nothing while another runs.
void restoreProgress(const std::string& source);
bool isRestoring();

// A source answers once, with {level} (a current level, the backend's form), {score} (a
// highest solved level, the leaderboard's form) or an error {isError, reason}.
using LevelSource = std::function<void(std::function<void(platform::Json answer)> done)>;
struct Sources {
  LevelSource backend;
  LevelSource gameService;
};
void setSources(Sources sources);
// The information popups' sign-in button opens this (the profile popup).
void setSignInOpener(std::function<void()> open);

// What the answers lead to, in highest-solved-level units.
enum class Outcome { Applied, Choice, WhereYouAre, NothingFound, Nothing };
Outcome decide(int local, int best, int gapAuto, bool seamless);

}  // namespace ProgressLoader
