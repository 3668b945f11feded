/*
 * Answers social network calls either through an installed Network or with fixed records that
 * stand for an unavailable one. The fixed answers pass through answerLater, so callers get them
 * from a timer, except for an immediate picture request. Only some calls consult the installed
 * network; the others give the fixed answer even when one is present. The second half builds the
 * player objects from the linked account in the settings, with one cached object for the local
 * player and one for the linked one.
 */
#include "account/facebook_utils.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace facebookUtils {
namespace {

// Owns the installed network; null means that the unavailable answers are used. The test reset
// drops it, so one test's network does not reach the next.
std::unique_ptr<Network>& installed() {
  static std::unique_ptr<Network> n;
  return n;
}
PV_TEST_RESET([] { installed().reset(); })

}  // namespace

void answerLater(Callback callback, Json answer) {
  if (!callback) return;
  auto* rt = platform::Runtime::currentOrNull();
  // Without a current runtime there is no timer to answer on, so the answer is dropped and the
  // callback does not run.
  if (!rt) return;
  rt->after(1, [callback = std::move(callback), answer = std::move(answer)] { callback(answer); });
}

// Keyed by the call's name so that the wrapper and the scripted network share the same fallback.
// An unknown name gets the plain error record of the last line.
Json unavailableAnswer(const std::string& op) {
  if (op == "login") return {{"isError", true}, {"success", false}, {"skipped", true}};
  if (op == "logout") return {{"isError", false}, {"success", true}};
  if (op == "fetchMyInfo") return {{"isError", true}, {"name", "Guest"}, {"id", "local"}};
  if (op == "getMyInfo") return {{"user", {{"name", "Guest"}, {"id", "local"}}}, {"score", 0}};
  if (op == "getPermissions" || op == "getFriends" || op == "getScoresRequest") return {{"data", Json::array()}};
  return {{"isError", true}};  // submitScoreRequest, inviteFriends, shareCard2
}

void installNetwork(std::unique_ptr<Network> network) { installed() = std::move(network); }

void login(Callback c, const std::vector<std::string>& permissions) {
  // An installed network takes over the callback completely, including when it is answered.
  if (installed()) return installed()->login(std::move(c), permissions);
  answerLater(std::move(c), unavailableAnswer("login"));
}
// Network has no logout, so this gives the fixed success even with one installed.
void logout(Callback c) { answerLater(std::move(c), unavailableAnswer("logout")); }
void fetchMyInfo(Callback c) {
  if (installed()) return installed()->fetchMyInfo(std::move(c));
  answerLater(std::move(c), unavailableAnswer("fetchMyInfo"));
}
void getMyInfo(Callback c) { answerLater(std::move(c), unavailableAnswer("getMyInfo")); }
void getPermissions(Callback c) { answerLater(std::move(c), unavailableAnswer("getPermissions")); }
void getFriends(Callback c) { answerLater(std::move(c), unavailableAnswer("getFriends")); }
void getScoresRequest(Callback c, bool flag) {
  if (installed()) return installed()->getScoresRequest(std::move(c), flag);
  answerLater(std::move(c), unavailableAnswer("getScoresRequest"));
}
void submitScoreRequest(double score, Callback c, bool flag) {
  if (installed()) return installed()->submitScoreRequest(score, std::move(c), flag);
  answerLater(std::move(c), unavailableAnswer("submitScoreRequest"));
}
void inviteFriends(Callback c) {
  if (installed()) return installed()->inviteFriends(std::move(c));
  answerLater(std::move(c), unavailableAnswer("inviteFriends"));
}
void shareCard2(const std::string&, const std::string&, Callback c) {
  answerLater(std::move(c), unavailableAnswer("shareCard2"));
}
void buildRichLink(const std::string&, const std::string&, Callback c) {
  answerLater(std::move(c), {{"url", ""}, {"img", ""}});
}
void downloadFacebookImage(const std::string&, Callback c, bool immediate) {
  Json answer{{"filename", "res/ui2/map/user.png"}, {"baseDirectory", "resource"}};
  // The one answer given inside the call; a caller passing immediate must be ready for its
  // callback to run before this returns.
  if (immediate) {
    if (c) c(answer);
    return;
  }
  answerLater(std::move(c), std::move(answer));
}
bool isLoggedIn() { return false; }
bool hasPublishPermission() { return installed() ? installed()->hasPublishPermission() : false; }
std::string getCurrentAccessToken() { return ""; }
void loginDefault() {}
void logoutDefault() {}

// For an address ending in "?a=1" and 256 by 256, the result ends in "?a=1&width=256&height=256".
// With only a height of 50 and no query, "?height=50" is added.
std::string getFacebookGraphURL(const std::string& url, std::optional<int> width, std::optional<int> height) {
  if (url.empty()) return "";
  if (!width && !height) return url;
  std::string out = url + (url.find('?') != std::string::npos ? "&" : "?");
  if (width) out += "width=" + std::to_string(*width);
  if (width && height) out += "&";
  if (height) out += "height=" + std::to_string(*height);
  return out;
}

bool isFacebookGraphURL(const std::string& url) {
  const std::string host = app_configuration::text(app_configuration::fbGraphHost);
  // Looks for the host at whatever position in the address. The empty test is needed because an
  // empty text is found in every string.
  return !host.empty() && url.find(host) != std::string::npos;
}

void ScriptedSocialNetwork::answer(const std::string& op, Json args, Callback callback) {
  // Recorded before the answer is chosen, so a call without a callback is logged too.
  log.record(op, std::move(args));
  const auto it = answers.find(op);
  answerLater(std::move(callback), it != answers.end() ? it->second : unavailableAnswer(op));
}

void ScriptedSocialNetwork::login(Callback c, const std::vector<std::string>& permissions) {
  answer("login", Json{{"permissions", permissions}}, std::move(c));
}
void ScriptedSocialNetwork::fetchMyInfo(Callback c) { answer("fetchMyInfo", Json::object(), std::move(c)); }
void ScriptedSocialNetwork::getScoresRequest(Callback c, bool flag) {
  answer("getScoresRequest", Json{{"flag", flag}}, std::move(c));
}
void ScriptedSocialNetwork::submitScoreRequest(double score, Callback c, bool flag) {
  answer("submitScoreRequest", Json{{"score", score}, {"flag", flag}}, std::move(c));
}
void ScriptedSocialNetwork::inviteFriends(Callback c) { answer("inviteFriends", Json::object(), std::move(c)); }

}  // namespace facebookUtils

namespace {

// Two separate slots, so asking for the local player does not disturb the linked one.
struct Mes {
  std::shared_ptr<FacebookUser> local, linked;
};
Mes& mes() {
  static Mes m;
  return m;
}
PV_TEST_RESET([] { mes() = Mes{}; })

// The stored linked account's {id, name} when both are texts.
std::optional<std::pair<std::string, std::string>> linkedAccount() {
  // Read from the settings at each call. Every level is checked for presence and type before it is
  // used, so a damaged record counts as no linked account.
  const Json a = app_settings::get(app_settings::associatedWith);
  if (!a.is_object() || !a.contains("user") || !a["user"].is_object()) return std::nullopt;
  const Json& u = a["user"];
  if (!u.contains("id") || !u["id"].is_string() || !u.contains("name") || !u["name"].is_string()) return std::nullopt;
  return std::make_pair(u["id"].get<std::string>(), u["name"].get<std::string>());
}

}  // namespace

std::shared_ptr<FacebookUser> FacebookUser::create(std::string id, std::string name) {
  // The constructor is private, which rules out std::make_shared here.
  return std::shared_ptr<FacebookUser>(new FacebookUser(std::move(id), std::move(name)));
}

// The stored account decides which slot is used, and the object in it is made at the first request
// and shared after that.
std::shared_ptr<FacebookUser> FacebookUser::Me(bool forceLocal) {
  const auto linked = forceLocal ? std::nullopt : linkedAccount();
  if (!linked) {
    if (!mes().local) mes().local = create("local", "local");
    return mes().local;
  }
  if (!mes().linked) mes().linked = create(linked->first, linked->second);
  return mes().linked;
}

// Compares ids only, not names. Under strict the local player gets no special treatment and must
// match the linked id like the others.
bool FacebookUser::isMe(bool strict) const {
  if (!strict && isLocal()) return true;
  const auto linked = linkedAccount();
  return linked && linked->first == id_;
}

std::shared_ptr<FacebookUser> social::User::Me(bool forceLocal) {
  if (forceLocal) return FacebookUser::Me(true);
  // Checked first because FacebookUser::Me(false) would fall back to the local player, which this
  // variant must not return unasked.
  if (!linkedAccount()) return nullptr;
  return FacebookUser::Me(false);
}
