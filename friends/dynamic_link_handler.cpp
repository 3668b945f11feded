#include "friends/dynamic_link_handler.hpp"

#include <set>
#include <string>

#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace DynamicLinkHandler {

using platform::Json;

namespace {
std::set<std::string>& handled() {
  static std::set<std::string> h;
  return h;
}
bool nonEmptyText(const Json& o, const char* k) {
  return o.is_object() && o.contains(k) &&
         ((o[k].is_string() && !o[k].get<std::string>().empty()) || o[k].is_number());
}
}  // namespace

void handleReferrer(const Json& event) {
  if (!event.is_object() || event.value("isError", false)) return;
  const Json params = event.value("params", Json::object());
  if (!nonEmptyText(params, "senderId") && !nonEmptyText(params, "short")) return;
  const Json click = event.value("clickTimestamp", Json());
  if (!click.is_number()) return;
  const Json last = app_settings::get(app_settings::referreClickTime);
  if (last.is_number() && !(click.get<double>() > last.get<double>())) return;
  app_settings::set(app_settings::referreClickTime, click);
  // Resolving the short link and sending the friend request belong to the invite links.
  platform::console::print("DynamicLinkHandler: referrer link taken; its request is not processed yet");
}

void handleUniversalLink(const Json& event) {
  if (!event.is_object() || !event.contains("url") || !event["url"].is_string()) return;
  app_settings::set(app_settings::skipFriendCodePopup, true);
  const std::string url = event["url"].get<std::string>();
  if (!handled().insert(url).second) return;
  platform::console::print("DynamicLinkHandler: app link taken; its request is not processed yet");
}

void resetForTests() { handled().clear(); }
PV_TEST_RESET(resetForTests)

}  // namespace DynamicLinkHandler
