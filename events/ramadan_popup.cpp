/*
 * Ties the shared event popups to the Ramadan island: each function hands its arguments to its
 * eventPopups namesake with Island::Ramadan in front, and no state is kept here.
 */
#include "events/ramadan_popup.hpp"

#include "events/event_popup_parts.hpp"

namespace RamadanPopup {

using eventPopups::Island;

void showRewardInfo(int required, int milestone, int coins) {
  eventPopups::showRewardInfo(Island::Ramadan, required, milestone, coins);
}

void showRewardGranted(int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose) {
  // onClose is moved out, so nothing after this call may use it.
  eventPopups::showRewardGranted(Island::Ramadan, required, milestone, coins, nextRequired, std::move(onClose));
}

void showIntro(const IntroOptions& options) {
  eventPopups::showIntro(Island::Ramadan, options.afterRamadan, options.remain);
}

void showGeneric(const std::string& title, const std::string& text, bool decorations) {
  eventPopups::showGeneric(Island::Ramadan, title, text, decorations);
}

}  // namespace RamadanPopup
