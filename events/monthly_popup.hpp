#pragma once
// The popups of the monthly island and of the World Cup island: the same four as
// RamadanPopup's (see events/ramadan_popup.hpp), with the month's wording, the shared dialog
// frame and an arched title for the introduction, the ball (World Cup) or the calendar icon
// over it, and decorations tinted in the sea's colour.
//
// The introduction words the hour the island's own levels open, and the all-prizes lines of
// showRewardGranted count the stars of the island shown: the World Cup's with isWorldcup,
// else the monthly island's.
#include <functional>
#include <optional>
#include <string>

namespace MonthlyPopup {

struct IntroOptions {
  bool afterMonth = false;  // the farewell
  std::optional<int> remain{};  // the days the island stays
  bool isWorldcup = false;    // the World Cup's texts and look
};

void showRewardInfo(int required, int milestone, int coins);
void showRewardGranted(int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose = {}, bool isWorldcup = false);
void showIntro(const IntroOptions& options = {});
void showGeneric(const std::string& title, const std::string& text, bool decorations = true);

}  // namespace MonthlyPopup
