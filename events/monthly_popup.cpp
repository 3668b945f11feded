/*
 * Forwards each popup call to the shared eventPopups code, adding only the island it speaks for:
 * Island::Worldcup where the caller's isWorldcup is set, Island::Monthly otherwise. No state is
 * kept here.
 */
#include "events/monthly_popup.hpp"

#include "events/event_popup_parts.hpp"

namespace MonthlyPopup {

using eventPopups::Island;

void showRewardInfo(int required, int milestone, int coins) {
  eventPopups::showRewardInfo(Island::Monthly, required, milestone, coins);
}

void showRewardGranted(int required, int milestone, int coins, std::optional<int> nextRequired,
                       std::function<void()> onClose, bool isWorldcup) {
  eventPopups::showRewardGranted(isWorldcup ? Island::Worldcup : Island::Monthly, required, milestone, coins,
                                 nextRequired, std::move(onClose));
}

void showIntro(const IntroOptions& options) {
  eventPopups::showIntro(options.isWorldcup ? Island::Worldcup : Island::Monthly, options.afterMonth, options.remain);
}

// Has no World Cup switch, unlike showIntro, so the popup is always given Island::Monthly.
void showGeneric(const std::string& title, const std::string& text, bool decorations) {
  eventPopups::showGeneric(Island::Monthly, title, text, decorations);
}

}  // namespace MonthlyPopup
