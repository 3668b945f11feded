/*
 * Answers "new release" messages with an update question, asks for the notification permission and
 * hands out the device token. handleMsg compares the game's own number with the one in the message
 * and cleans the body with plainText before showing the alert. setupNotifications counts its
 * requests in app_settings and gives its answer through the callback, either from the permission
 * reply or from a timer. The token cache is the only state the module itself holds.
 */
#include "services/notifications_handler.hpp"

#include <cctype>
#include <cstdlib>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/services/device.hpp"
#include "services/analytics.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/toast.hpp"

namespace notifications_handler {

using platform::Json;

namespace {
constexpr const char* kTitle = "يتوفر تحديث للتطبيق";
constexpr const char* kDefaultBody = "يحوي تحسينات وإضافات. هل تريد التحديث الان ؟";

// Length of a character by its first byte: 0xD9 begins with the bits 110 and gives 2. A
// continuation byte such as 0x80 matches no pattern and gives 0.
std::size_t utf8Len(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 0;  // a stray byte
}
}  // namespace

// The limit counts characters and not bytes, and characters are copied whole, so the cut never
// falls inside one.
std::string plainText(std::string_view text) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size() && chars < kMaxBodyChars;) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = utf8Len(c);
    // The length check must come before the loop below, which reads up to n - 1 bytes ahead.
    if (n == 0 || i + n > text.size()) {  // not UTF-8: dropped
      ++i;
      continue;
    }
    bool ok = true;
    for (std::size_t k = 1; k < n; ++k) ok = ok && (static_cast<unsigned char>(text[i + k]) >> 6) == 0x2;
    if (!ok) {
      // Skips only the first byte, so a valid character right after a broken one survives: the
      // byte 0xD9 followed by "A" gives "A".
      ++i;
      continue;
    }
    // Control characters go, a tab included; line feeds stay.
    if (n == 1 && (c < 0x20 || c == 0x7F) && c != '\n') {
      ++i;
      continue;
    }
    out.append(text.substr(i, n));
    i += n;
    ++chars;
  }
  return out;
}

// Reads the number at the start of a text, after blanks: " 12.3.4" gives 12.3 and "7." gives 7,
// since a dot counts only with a digit behind it. "v2" gives nothing.
std::optional<double> releaseNumberOf(const Json& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return std::nullopt;
  const std::string s = value.get<std::string>();
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  const std::size_t start = i;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  if (i == start) return std::nullopt;
  if (i + 1 < s.size() && s[i] == '.' && std::isdigit(static_cast<unsigned char>(s[i + 1]))) {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
  }
  return std::strtod(s.substr(start, i - start).c_str(), nullptr);
}

// Takes the first source that has a number: the Android version code when positive, then
// comm_device, then the start of the app version text.
std::optional<double> myReleaseNumber() {
  const auto& p = platform::device::current();
  if (!p.isApple() && p.androidVersionCode > 0) return static_cast<double>(p.androidVersionCode);
  if (auto n = comm_device::getMyReleaseNumber()) return n;
  return releaseNumberOf(Json(p.appVersion));
}

// Nothing returned means the message is of another kind; true means it was dealt with here, even
// when no alert came up.
std::optional<bool> handleMsg(const Json& data) {
  // The object check comes first because value throws on other JSON types.
  if (!data.is_object() || data.value("type", Json()) != "new release") return std::nullopt;
  const auto mine = myReleaseNumber();
  const auto theirs = releaseNumberOf(data.value("releaseNumber", Json()));
  if (!mine || !theirs) {
    platform::console::print("notifications_handler: release number unknown; no update alert");
    return true;
  }
  // An equal release raises no alert either.
  if (!(*mine < *theirs)) return true;
  std::string body = kDefaultBody;
  // The contains check must stay in front: reading a missing key of a const object is undefined.
  if (data.contains("dialogBody") && data["dialogBody"].is_string()) {
    std::string t = plainText(data["dialogBody"].get<std::string>());
    // A body with nothing left after cleaning keeps the default text.
    if (!t.empty()) body = std::move(t);
  }
  const platform::native::AlertRequest alert{kTitle, body, {"لاحقا", "نعم"}};
  platform::native::get<platform::native::Alert>().show(alert, [](const platform::native::AlertAnswer& a) {
    // The second label is the yes, so the order of the labels above matters; other answers do
    // nothing.
    if (a.index != 2) return;
    const Json page = app_configuration::get(app_configuration::appPageLinkKey);
    if (!page.is_string() || page.get<std::string>().empty()) {
      platform::console::print("notifications_handler: no app page configured");
      return;
    }
    // The address comes from remote configuration: it opens only through the allow-list.
    Browser::openURL(page.get<std::string>());
  });
  return true;
}

namespace {
// The time of fetching is kept with the value so that getDeviceToken can tell its age.
struct Token {
  std::string value;
  platform::Ms at = 0;
};
std::optional<Token>& cachedToken() {
  static std::optional<Token> t;
  return t;
}
PV_TEST_RESET(resetForTests)

platform::Ms now() {
  // Without a runtime the time reads as 0.
  auto* rt = platform::Runtime::currentOrNull();
  return rt ? rt->clock().now() : 0;
}

// The answer of a permission that was not asked for by the game itself: the real state.
void answerLater(platform::Ms delay, std::function<void(bool)> callback) {
  if (!callback) return;
  // The state is read when the timer fires, so a change made during the delay counts. Without a
  // runtime the callback does not run.
  if (auto* rt = platform::Runtime::currentOrNull()) rt->after(delay, [callback] { callback(areNotificationsEnabled()); });
}

void refused(const std::function<void(bool)>& callback) {
  Toast::show(kRefusedToast);
  comm_analytics::report("noti_native", "negative");
  if (callback) callback(false);
}
}  // namespace

std::optional<bool> setupNotifications(std::string_view reason, std::function<void(bool)> callback) {
  (void)reason;
  auto& n = platform::native::get<platform::native::Notifications>();
  // Runs on each call, also after the limit of requests is reached.
  n.registerForPush();
  const Json asked = app_settings::get(app_settings::notiAsked);
  const double times = asked.is_number() ? asked.get<double>() : 0;
  // Two requests are allowed: stored counts of 0 and 1 go on, 2 only reports the current state.
  // The count rises before the answer is known, so an unanswered request uses up a turn.
  if (times >= 2) {
    answerLater(0, std::move(callback));
    return std::nullopt;
  }
  app_settings::set(app_settings::notiAsked, times + 1);
  const auto& p = platform::device::current();
  const bool systemRequest = comm_device::isAndroid() && std::atoi(p.platformVersion.c_str()) >= 33;
  if (systemRequest) {
    Json options{{"permission", "android.permission.POST_NOTIFICATIONS"},
                 {"urgency", "Critical"},
                 {"rationaleTitle", "من بعد إذنك"},
                 {"rationaleText",
                  "بدون إذن ستفوّت أخبار وميزات من اللعبة, نعدك لن نكون مزعجين. رجاء إمنح إذن إرسال إشعارات من الإعدادات"}};
    n.requestPermission(std::move(options), [callback](const Json& r) {
      bool granted = false;
      // A reply of any other shape counts as a refusal.
      if (r.is_object() && r.contains("granted") && r["granted"].is_array()) {
        for (const auto& g : r["granted"])
          granted = granted || g == "android.permission.POST_NOTIFICATIONS" || g == "notifications";
      }
      if (!granted) return refused(callback);
      if (callback) callback(true);
    });
  } else {
    // No permission dialog is requested on this path, so the actual state is reported after 13
    // seconds, without the toast and report of refused.
    answerLater(13000, std::move(callback));
  }
  return true;
}

bool areNotificationsEnabled() { return platform::native::get<platform::native::Notifications>().areEnabled(); }

std::optional<std::string> getDeviceToken() {
  auto& cached = cachedToken();
  if (cached && now() - cached->at <= kTokenCacheMs) return cached->value;
  // Dropped before the new request, so an expired token is not kept when that request yields none.
  cached.reset();
  const std::string t = platform::native::get<platform::native::Notifications>().deviceToken();
  // These answers are not cached, so the next call asks again.
  if (t.empty() || t == "unknown") return std::nullopt;
  cached = Token{t, now()};
  return t;
}

void cancelNotification() { platform::native::get<platform::native::Notifications>().cancelAll(); }

void scheduleNotification(double seconds, const Json& options) {
  platform::native::get<platform::native::Notifications>().schedule(seconds, options);
}

void resetForTests() { cachedToken().reset(); }

}  // namespace notifications_handler

namespace NotificationManager {

// isLast changes only the printed line. No callback is passed, so the caller does not learn the
// answer, though a refused request still shows the toast.
void askForPushNotificaiton(std::string_view event, bool isLast) {
  platform::console::print(std::string("NotificationManager: asking for notifications (") + std::string(event) +
                           (isLast ? ", last)" : ")"));
  notifications_handler::setupNotifications(event);
}

}  // namespace NotificationManager
