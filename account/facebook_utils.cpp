#include "account/facebook_utils.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace facebookUtils {
namespace {

void answerLater(Callback callback, Json answer) {
  if (!callback) return;
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  rt->after(1, [callback = std::move(callback), answer = std::move(answer)] { callback(answer); });
}

}  // namespace

void login(Callback c) { answerLater(std::move(c), {{"isError", true}, {"success", false}, {"skipped", true}}); }
void logout(Callback c) { answerLater(std::move(c), {{"isError", false}, {"success", true}}); }
void fetchMyInfo(Callback c) { answerLater(std::move(c), {{"isError", true}, {"name", "Guest"}, {"id", "local"}}); }
void getMyInfo(Callback c) { answerLater(std::move(c), {{"user", {{"name", "Guest"}, {"id", "local"}}}, {"score", 0}}); }
void getPermissions(Callback c) { answerLater(std::move(c), {{"data", Json::array()}}); }
void getFriends(Callback c) { answerLater(std::move(c), {{"data", Json::array()}}); }
void getScoresRequest(Callback c) { answerLater(std::move(c), {{"data", Json::array()}}); }
void submitScoreRequest(double, Callback c) { answerLater(std::move(c), {{"isError", true}}); }
void inviteFriends(Callback c) { answerLater(std::move(c), {{"isError", true}}); }
void shareCard2(const std::string&, const std::string&, Callback c) { answerLater(std::move(c), {{"isError", true}}); }
void buildRichLink(const std::string&, const std::string&, Callback c) {
  answerLater(std::move(c), {{"url", ""}, {"img", ""}});
}
void downloadFacebookImage(const std::string&, Callback c, bool immediate) {
  Json answer{{"filename", "res/ui2/map/user.png"}, {"baseDirectory", "resource"}};
  if (immediate) {
    if (c) c(answer);
    return;
  }
  answerLater(std::move(c), std::move(answer));
}
bool isLoggedIn() { return false; }
bool hasPublishPermission() { return false; }
std::string getCurrentAccessToken() { return ""; }
void loginDefault() {}
void logoutDefault() {}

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
  return !host.empty() && url.find(host) != std::string::npos;
}

}  // namespace facebookUtils

namespace {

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
  const Json a = app_settings::get(app_settings::associatedWith);
  if (!a.is_object() || !a.contains("user") || !a["user"].is_object()) return std::nullopt;
  const Json& u = a["user"];
  if (!u.contains("id") || !u["id"].is_string() || !u.contains("name") || !u["name"].is_string()) return std::nullopt;
  return std::make_pair(u["id"].get<std::string>(), u["name"].get<std::string>());
}

}  // namespace

std::shared_ptr<FacebookUser> FacebookUser::create(std::string id, std::string name) {
  return std::shared_ptr<FacebookUser>(new FacebookUser(std::move(id), std::move(name)));
}

std::shared_ptr<FacebookUser> FacebookUser::Me(bool forceLocal) {
  const auto linked = forceLocal ? std::nullopt : linkedAccount();
  if (!linked) {
    if (!mes().local) mes().local = create("local", "local");
    return mes().local;
  }
  if (!mes().linked) mes().linked = create(linked->first, linked->second);
  return mes().linked;
}

bool FacebookUser::isMe(bool ignoreLocal) const {
  if (!ignoreLocal && isLocal()) return true;
  const auto linked = linkedAccount();
  return linked && linked->first == id_;
}

std::shared_ptr<FacebookUser> social::User::Me(bool forceLocal) {
  if (forceLocal) return FacebookUser::Me(true);
  if (!linkedAccount()) return nullptr;
  return FacebookUser::Me(false);
}
