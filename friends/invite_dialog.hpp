#pragma once
// The invite dialog of the friends popup: the share dialog titled "أضف أصدقاءك الى اللعبة",
// through which the player hands the player's own invite link to a network's app (or, for
// "other", to the system share sheet). A tap asks the link generator for the link; while a
// link is still being made the tap is told "busy" by a toast, and a link that could not be
// made is told by another. A signed-out player's tap shares nothing.
//
// Over the dialog the add-friend picture flies in from the screen's edges, right and left in
// turn, 11 times (every 2400 ms).
#include "platform/display/display.hpp"

namespace shareDialog {
class Dialog;
}

namespace InviteDialog {

struct Options {
  platform::Ref<platform::Group> parent{};
  platform::Ref<platform::DisplayObject> overlay{};
};

inline constexpr const char* kPicture = "res2/friends/add_friend.png";
inline constexpr const char* kBusy = "جاري تجهيز رابط الدعوة، حاول بعد قليل";
inline constexpr const char* kFailed = "تعذّر تجهيز رابط الدعوة، تأكد من إتصالك بالنت";

platform::Ref<shareDialog::Dialog> newDialog(Options options);

}  // namespace InviteDialog
