#pragma once
// The dialogs the world map may open as it shows, most often on the return from a level: the
// update announcement, the tracking request, the sign-in prompt, the friends-notification
// prompt, the wheel introduction, the rating prompt and the rewarded-interstitial offer.
//
// They keep out of each other's way through the map's dialog slot (scene_map::showingDialog):
// set by a dialog as it opens and never cleared during the visit, so once one has set it no
// dialog that needs an empty slot opens in the same visit.
//
//   dialog                                   opens when the slot is     sets it to
//   update announcement                      any                        "newLevelMode"
//   sign-in prompt                           empty                      "login"
//   notification prompt, asked directly      empty                      "notif"
//   notification prompt, after the friends   any                        "notif"
//   island postcard                          any                        "island"
//   wheel introduction                       empty                      "wheel"
//   rating prompt, daily introduction        empty                      unchanged
//   passed-friend overlay                    not "island"/"newLevelMode" "defeat"
//   rewarded offer at show / after postcard  not "defeat"               unchanged
//   rewarded offer when the overlay hides    "defeat"                   unchanged
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

class PopupButtonGroup;
class scene_map;

namespace map_prompts {

inline constexpr const char* kUpdateTitle = "تحديث 8.1 وصل";
inline constexpr const char* kUpdateList =
    "1. نظام أصدقاء جديد داخل اللعبة!\n2. تقدمك محفوظ على كل أجهزتك.   \n3. تسجيل دخول بواسطة جوجل     ";
inline constexpr const char* kUpdateMore = "المزيد ..";
inline constexpr const char* kUpdateStart = "إبدأ المغامرة!";
inline constexpr const char* kUpdateLine = "لقد بدأت للتو مغامرة جديدة!";
inline constexpr const char* kUpdateIslands = "جزر جديدة:";
inline constexpr const char* kUpdateLevels = "مراحل جديدة:";
inline constexpr int kUpdateFromLevel = 30;

inline constexpr const char* kSaveTitle = "إحفظ تقدّمك للأبد!";
inline constexpr const char* kFriendsTitle = "إنضم الى اصدقائك!";
inline constexpr const char* kSaveText = "قم بتسجيل الدخول حتى تتمكن من حفظ تقدمك ولا تخسره أبدا!";
inline constexpr const char* kFriendsText = "هل تود أن ترى تقدّم أصدقائك على الخارطة وتحفظ تقدّمك في اللعبة؟";
inline constexpr const char* kSignYes = "طبعاً";
inline constexpr const char* kSignNo = "لا  أريد";
inline constexpr const char* kSignGlow = "res/ui2/popup/glow.png";
inline constexpr platform::Ms kSignGlowTurn = 6000;  // one turn
inline constexpr const char* kWarnTitle = "انتبه!";
inline constexpr const char* kWarnText =
    "في هذه الحالة لا يمكنك إسترجاع تقدمك إذا خسرته لأي سبب :-( \nالا تريد حفظ تقدمك؟";
inline constexpr const char* kWarnNo = "قلتُ لا أريد!";

inline constexpr const char* kNotiTitle = "زد التحدّي!";
inline constexpr const char* kNotiText = "هل تود أن تحصل على إشعار عندما يتقدّم عليك أحد أصدقاؤك؟\nإضغط سماح/Allow ";
inline constexpr const char* kNotiYes = "سماح👍";
inline constexpr const char* kNotiNo = "لا 👎";

// A dialog button face: the label, in that button colour, with a cut edge when cut, and a
// picture on its left when given.
platform::Ref<PopupButtonGroup> buttonFace(const std::string& text, const std::string& color, bool cut,
                                           const std::string& icon = {}, double size = 52);

// In the order of the show.
void showUpdateAnnouncement(scene_map& map);
void askPermissions(scene_map& map);
void showWheelIntro(scene_map& map);
void askForRating(scene_map& map);

// The sign-in prompt in its two alternating forms (save progress, play with friends).
void suggestFbLoginDialog(scene_map& map);
// The friends-notification prompt; the overtaken-friend check opens it too.
void suggestFriendsNotiDialog();

// The rewarded-interstitial offer when one is pending: at the show (slot not "defeat"), at the
// end of the postcard's return, and when the passed-friend overlay hides (slot "defeat").
void offerRewardedInterstitial(scene_map& map);
void onDefeatHide(scene_map& map);

// Puts the prompts into the map's hooks.
void install();

}  // namespace map_prompts
