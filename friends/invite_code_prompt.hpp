#pragma once
// The invite-code prompt of the first launch on iOS: a player who installed the game from a
// friend's link can paste the invite code there, and the friend's request banner follows.
// The friends popup asks for it each time it opens; it shows at most once per installation,
// only on iOS, only while the configuration member showCodePopup is on, only on the first run
// (the setting appLaunchCount at most 1) and only while skipFriendCodePopup is not set (an
// app link that arrived sets it too).
//
// The system's paste prompt shows 800 ms after the ask. Where the device has none (the
// desktop's iOS profiles) the game shows its own: the same title and message over a field
// the code is typed into, "إضافة" and "إلغاء".
#include "platform/core/timers.hpp"

namespace InviteCodePrompt {

inline constexpr const char* kTitle = "دعوة من صديق ?";
inline constexpr const char* kMessage =
    "إذا قمت بتحميل اللعبة من رابط أرسله صديقك، يمكنك إضافته بلصق رمز الدعوة هنا.";
inline constexpr platform::Ms kDelayMs = 800;

// Whether the prompt would be offered now.
bool due();
// Offers it, when due, 800 ms later unless the owner (the friends popup) ended first.
void ask(const platform::Owner& owner);

}  // namespace InviteCodePrompt
