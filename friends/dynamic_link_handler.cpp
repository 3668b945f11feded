#include "friends/dynamic_link_handler.hpp"

#include <string>

#include "account/current_user.hpp"
#include "account/sign_in.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/dynalinks.hpp"
#include "friends/dynamic_link_generator.hpp"
#include "friends/friends_manager.hpp"
#include "friends/notification_center.hpp"
#include "friends/player.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace DynamicLinkHandler {

using platform::Json;

namespace {

// A value remembered for 10 s after it was last set.
struct Memory {
  std::string value;
  platform::Ms at = 0;
  bool repeats(const std::string& v) {
    const platform::Ms now = platform::Runtime::current().clock().now();
    const bool same = !value.empty() && value == v && now - at < static_cast<platform::Ms>(kMemoryMs);
    if (!same) {
      value = v;
      at = now;
    }
    return same;
  }
};
struct State {
  Memory linkKey, sender;
};
State& state() {
  static State s;
  return s;
}

void log(const std::string& line) { platform::console::print("DynamicLinkHandler: " + line); }

std::string textOf(const Json& o, const char* k) {
  if (!o.is_object() || !o.contains(k)) return "";
  if (o[k].is_string()) return o[k].get<std::string>();
  if (o[k].is_number_integer()) return std::to_string(o[k].get<long long>());
  return "";
}

std::string rawSenderOf(const std::string& text) {
  const auto at = text.find("senderId=");
  if (at == std::string::npos) return "";
  const auto start = at + 9;
  const auto end = text.find('&', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

void showFriendRequest(const std::string& sender) {
  social::Player::getPlayerWithData(sender, true, [](const std::shared_ptr<social::Player>& player, const std::string&) {
    if (!player) return;
    NotificationCenter::Options o;
    o.type = NotificationCenter::FriendRequest;
    o.player = player;
    o.byLink = true;
    NotificationCenter::create(o);
  });
}

void handleFriendRequest(const std::string& sender, bool signedIn) {
  if (!signedIn) return showFriendRequest(sender);
  const std::string me = CurrentUserData::getId();
  if (me.empty() || me == CurrentUserData::kLocalId || me == sender) return;
  auto& manager = social::FriendsManager::getInstance(me);
  if (manager.friends().count(sender)) return;
  // The friends may be stale: they are refreshed before the banner.
  manager.getLeaderboard(false, [me, sender](const Json&) {
    if (CurrentUserData::getId() != me) return;
    if (social::FriendsManager::getInstance(me).friends().count(sender)) return;
    showFriendRequest(sender);
  });
}

}  // namespace

bool isValidSender(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id)
    if (c < 0x20 || c == 0x7f || c == '/' || c == '.' || c == '#' || c == '$' || c == '[' || c == ']') return false;
  return true;
}

bool isShortLink(const std::string& url) {
  const std::string base = comm::dynalinks::domainUrl();
  if (base.empty() || !url.starts_with(base + "/")) return false;
  std::string rest = url.substr(base.size() + 1);
  if (!rest.empty() && rest.back() == '/') rest.pop_back();
  if (rest.empty()) return false;
  for (char c : rest)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
  return true;
}

void processParsedData(Json record) {
  if (!record.is_object()) return;
  const std::string sender = textOf(record, "senderId");
  if (!isValidSender(sender)) {
    if (!sender.empty()) log("a link's sender was refused");
    return;
  }
  if (state().sender.repeats(sender)) return;
  const bool signedIn = social::SignIn::isSignedIn();
  record["isSignedIn"] = signedIn;
  if (signedIn && sender == CurrentUserData::getId()) return;  // the player's own link
  const std::string action = record.contains("action") ? textOf(record, "action") : "friendrequest";
  if (action != "friendrequest") {
    log("Unknown action: " + action);
    return;
  }
  handleFriendRequest(sender, signedIn);
}

void processResolvedLink(const std::string& url) {
  Json parsed = DynamicLinkGenerator::parseUrl(url);
  if (!parsed.contains("senderId")) return;
  processParsedData(std::move(parsed));
}

void handleDynalink(const std::string& url) {
  if (!isShortLink(url)) return processResolvedLink(url);
  comm::dynalinks::resolveShortLink(url, [](const Json& r) {
    const std::string path = textOf(r, "path");
    if (r.value("success", false) != true || path.empty()) return log("a short link was not resolved");
    processResolvedLink(path);
  });
}

void handleReferrer(const Json& event) {
  // The platform's answer {params, clickTimestamp}; an event named otherwise, or a failure, is ignored.
  if (!event.is_object() || (event.contains("isError") && event["isError"] == true)) return;
  if (event.contains("name") && event["name"] != "installReferrer") return;
  const Json params = event.value("params", Json::object());
  const std::string sender = textOf(params, "senderId"), code = textOf(params, "short");
  std::string action = textOf(params, "action");
  if (action.empty()) action = "friendrequest";
  if (sender.empty() && code.empty()) return;
  const Json click = event.value("clickTimestamp", Json());
  if (click.is_number()) {
    const Json last = app_settings::get(app_settings::referreClickTime);
    if (click.get<double>() <= (last.is_number() ? last.get<double>() : 0)) return;
    app_settings::set(app_settings::referreClickTime, click);
  }
  const std::string key = "referrer:" + (code.empty() ? sender : code) + "#sender:" + sender + "#source:referrer";
  if (state().linkKey.repeats(key)) return;
  if (code.empty()) return processParsedData(Json{{"senderId", sender}, {"action", action}, {"source", "referrer_direct"}});
  comm::dynalinks::resolveShortLink(comm::dynalinks::domainUrl() + "/" + code, [sender, action](const Json& r) {
    const std::string path = textOf(r, "path");
    if (r.value("success", false) == true && !path.empty()) return processResolvedLink(path);
    processParsedData(Json{{"senderId", sender}, {"action", action}, {"source", "referrer_fallback"}});
  });
}

void handleUniversalLink(const Json& event) {
  if (!event.is_object() || !event.contains("url") || !event["url"].is_string()) return;
  if (event.contains("name") && event["name"] != "dynamicLinks") return;
  app_settings::set(app_settings::skipFriendCodePopup, true);
  const std::string url = event["url"].get<std::string>();
  const std::string key = url + "#sender:" + rawSenderOf(url) + "#source:dynamicLinks";
  if (state().linkKey.repeats(key)) return;
  handleDynalink(url);
}

void handlePastedCode(const std::string& text) {
  const std::string sender = rawSenderOf(text);
  if (sender.empty()) return;
  processParsedData(Json{{"senderId", sender}});
}

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace DynamicLinkHandler
