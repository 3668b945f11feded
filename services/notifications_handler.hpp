#pragma once
// The game's door to the platform's notifications: the messages the game understands itself
// (a notice that a newer release exists) and asking the player's permission.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace notifications_handler {

// Longest alert text taken from a message, in characters.
inline constexpr std::size_t kMaxBodyChars = 300;

// The custom data of a notification. For the type "new release" (true is returned): when the
// app's release number is below the data's releaseNumber, the alert "يتوفر تحديث للتطبيق"
// shows the data's dialogBody (as plain text, capped) or the built-in text, with the buttons
// "لاحقا" and "نعم"; "نعم" opens the configured app page, never a link from the message.
// Other messages: nothing.
std::optional<bool> handleMsg(const platform::Json& data);

// Registers for push messages; while the setting notiAsked is below 2, raises it and asks the
// permission (Android 13 and later: the system request, whose refusal shows a toast and is
// reported; elsewhere the callback gets areNotificationsEnabled() 13 s later). True when it
// asked; nothing when the asking limit was reached, and the callback then gets the current
// state on the next tick.
std::optional<bool> setupNotifications(std::string_view reason,
                                       std::function<void(bool granted)> callback = {});

inline constexpr const char* kRefusedToast = "لتجربة أفضل قم بتفعيل الإشعارات من الإعدادات 🎉";
// How long a device token is kept before the platform is asked again.
inline constexpr double kTokenCacheMs = 60000;

// The platform's answer whether notifications are enabled for the app.
bool areNotificationsEnabled();
// The push token: one obtained within the last 60 s at once, else the platform's (kept when
// it is one); nothing while none is known.
std::optional<std::string> getDeviceToken();
// Cancels every scheduled local notification.
void cancelNotification();
// Schedules a local notification `seconds` from now with the alert options {alert, badge,
// sound, custom}.
void scheduleNotification(double seconds, const platform::Json& options);

void resetForTests();

// The leading number of a release text ("1.2.3" -> 1.2, "12b" -> 12, " 7" -> 7); nothing
// when the text does not begin with a number. A JSON number is taken as it is.
std::optional<double> releaseNumberOf(const platform::Json& value);
// The app's own release number: Android's version code when it has one, otherwise the
// leading number of the app's version; nothing when unknown.
std::optional<double> myReleaseNumber();

// The message text as the alert shows it: control characters (but line breaks) dropped, at
// most kMaxBodyChars characters.
std::string plainText(std::string_view text);

}  // namespace notifications_handler

// The push-permission prompt that start-up asks at configured levels.
namespace NotificationManager {

inline constexpr const char* OPEN = "open";

// Asks the player for the permission to send notifications (through the notifications
// handler); isLast tells that no configured level follows.
void askForPushNotificaiton(std::string_view event, bool isLast);

}  // namespace NotificationManager
