#pragma once
// The Ramadan island's popups, each a modal dialog over the current scene in the island's own
// frame, closed by its close icon or the back key:
// - showRewardInfo: what a milestone of the stars bar pays and the stars it needs (opened by
//   a tap on a milestone not yet reached);
// - showRewardGranted: the congratulation once a milestone was paid, the next prize and the
//   stars still to collect; onClose runs when it is closed;
// - showIntro: the island's introduction with the hour a new level opens, or with
//   afterRamadan the farewell with the days it stays;
// - showGeneric: an announcement with its title and text, with or without the hanging
//   decorations.
#include <functional>
#include <optional>
#include <string>

namespace RamadanPopup {

struct IntroOptions {
  bool afterRamadan = false;  // the farewell
  std::optional<int> remain{};  // the days the island stays
};

void showRewardInfo(int required, int milestone, int coins);
void showRewardGranted(int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose = {});
void showIntro(const IntroOptions& options = {});
void showGeneric(const std::string& title, const std::string& text, bool decorations = true);

}  // namespace RamadanPopup
