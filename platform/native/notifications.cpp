/*
 * Keeps local notifications as runtime timers: schedule() stores a handle in timers_, and the
 * timer, when it fires, passes the payload to the listener as a "local" event. cancelAll() cancels
 * and forgets the handles. The listener lives in a shared cell that setListener() writes into, so
 * timers already set reach the listener that is current when they fire.
 */
#include "platform/native/notifications.hpp"

#include <cmath>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/json.hpp"

namespace platform::native {

std::unique_ptr<Notifications> Notifications::makeDesktop() { return std::make_unique<DesktopNotifications>(); }

void DesktopNotifications::requestPermission(Json, Reply reply) {
  if (reply) later([reply = std::move(reply)] { reply(Json{{"isError", false}, {"granted", Json::array({"notifications"})}}); });
}

void DesktopNotifications::cancelAll() {
  for (auto& t : timers_) t.cancel();
  timers_.clear();
}

void DesktopNotifications::schedule(double seconds, Json payload) {
  Runtime* rt = Runtime::currentOrNull();
  if (!rt) {
    console::print("notifications: no runtime; not scheduled");
    return;
  }
  std::string alert = payload.is_object() && payload.contains("alert") && payload["alert"].is_string()
                          ? payload["alert"].get<std::string>() : "";
  console::print("notifications: scheduled in " + std::to_string(static_cast<long long>(std::llround(seconds))) +
                 " s: " + alert);
  // Whole milliseconds, never negative: 0.25 s gives 250, -3 s gives 0.
  Ms delay = std::max<Ms>(0, static_cast<Ms>(std::llround(seconds * 1000.0)));
  // The timer captures the listener's shared cell and its own copies of the data, not the object
  // itself.
  timers_.push_back(rt->after(delay, [listener = listener_, payload = std::move(payload), alert] {
    console::print("notifications: " + alert);
    // A payload that is not an object gives way to an empty one, because "type" can only be set on
    // an object.
    Json event = payload.is_object() ? payload : Json::object();
    event["type"] = "local";
    if (*listener) (*listener)(event);
  }));
}

Json DesktopNotifications::launchFromArgs(int argc, const char* const* argv) {
  for (int i = 1; argv && i < argc; ++i) {
    std::string_view a = argv[i] ? argv[i] : "";
    // The option counts only with a value after it. An unreadable value is logged and the search
    // goes on; null means no launch notification was found.
    if (a == "--notification" && i + 1 < argc && argv[i + 1]) {
      auto value = json::parse(argv[i + 1]);
      if (value) return *value;
      console::print("notifications: --notification needs a JSON value");
    }
  }
  return nullptr;
}

void ScriptedNotifications::arrive(Json event) {
  // The listener is copied now, so replacing it afterwards does not redirect this event; without
  // one the event is dropped.
  if (listener_) later([l = listener_, event = std::move(event)] { l(event); });
}

}  // namespace platform::native
