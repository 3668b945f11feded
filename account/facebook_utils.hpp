#pragma once
// The social network is not part of this game: its wrapper answers every call as if the
// network were unavailable (each answer 1 ms later, on a timer, never inside the call; a
// missing callback is not called), and only sizes photo addresses. FacebookUser is the small
// player object of the older friends screens: the device's own player ("local") or the linked
// account stored in the settings.
//
// The calls the World Cup map makes (login, fetchMyInfo, getScoresRequest, submitScoreRequest,
// inviteFriends, hasPublishPermission) go to the installed Network: the unavailable one unless
// a test installs a ScriptedSocialNetwork, which answers with the records it is given.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/native/service.hpp"  // platform::native::CallLog

namespace facebookUtils {

using Callback = std::function<void(const platform::Json&)>;

// {isError = true, success = false, skipped = true}
void login(Callback callback, const std::vector<std::string>& permissions = {});
// {isError = false, success = true}
void logout(Callback callback);
// {isError = true, name = "Guest", id = "local"}
void fetchMyInfo(Callback callback);
// {user = {name = "Guest", id = "local"}, score = 0}
void getMyInfo(Callback callback);
// {data = []}
void getPermissions(Callback callback);
void getFriends(Callback callback);
void getScoresRequest(Callback callback, bool flag = false);
// {isError = true}
void submitScoreRequest(double score, Callback callback, bool flag = false);
void inviteFriends(Callback callback);
void shareCard2(const std::string& link, const std::string& text, Callback callback);
// {url = "", img = ""}
void buildRichLink(const std::string& link, const std::string& text, Callback callback);
// {filename = "res/ui2/map/user.png", baseDirectory = "resource"}; at once with immediate.
void downloadFacebookImage(const std::string& id, Callback callback, bool immediate = false);
bool isLoggedIn();
bool hasPublishPermission();  // false, at once
std::string getCurrentAccessToken();
void loginDefault();
void logoutDefault();

// The address with "width=W" and/or "height=H" added after "?" (or "&" when it already has a
// query); "" for an empty address; unchanged when no size is given.
std::string getFacebookGraphURL(const std::string& url, std::optional<int> width = std::nullopt,
                                std::optional<int> height = std::nullopt);

// True when the address holds the host of the social network's graph service (the deployment's
// fbGraphHost); never while no host is configured.
bool isFacebookGraphURL(const std::string& url);

// The answer of the unavailable network to one of the calls above by its name ("login",
// "fetchMyInfo", "getScoresRequest", "submitScoreRequest", "inviteFriends", ...).
platform::Json unavailableAnswer(const std::string& op);
// Answers later, on a 1 ms timer of the current runtime (nothing without a callback).
void answerLater(Callback callback, platform::Json answer);

class Network {
 public:
  virtual ~Network() = default;
  virtual void login(Callback callback, const std::vector<std::string>& permissions) = 0;
  virtual void fetchMyInfo(Callback callback) = 0;
  virtual void getScoresRequest(Callback callback, bool flag) = 0;
  virtual void submitScoreRequest(double score, Callback callback, bool flag) = 0;
  virtual void inviteFriends(Callback callback) = 0;
  virtual bool hasPublishPermission() = 0;
};
// Installs the network the calls above go to; nullptr: the unavailable one again.
void installNetwork(std::unique_ptr<Network> network);

// A test's social network: records every call and answers it 1 ms later with the record
// set in `answers` under the call's name, else the unavailable network's.
class ScriptedSocialNetwork : public Network {
 public:
  void login(Callback callback, const std::vector<std::string>& permissions) override;
  void fetchMyInfo(Callback callback) override;
  void getScoresRequest(Callback callback, bool flag) override;
  void submitScoreRequest(double score, Callback callback, bool flag) override;
  void inviteFriends(Callback callback) override;
  bool hasPublishPermission() override { return publishPermission; }

  platform::native::CallLog log;
  std::map<std::string, platform::Json> answers;
  bool publishPermission = false;

 private:
  void answer(const std::string& op, platform::Json args, Callback callback);
};

}  // namespace facebookUtils

class FacebookUser {
 public:
  static std::shared_ptr<FacebookUser> create(std::string id, std::string name);
  // The local player (made once per run) when forceLocal is set or no linked account with an
  // id and a name is stored, else the linked account's player (made once per run).
  static std::shared_ptr<FacebookUser> Me(bool forceLocal = false);

  // "" for the local player.
  std::string getName() const { return name_ == "local" ? std::string() : name_; }
  const std::string& getId() const { return id_; }
  bool isLocal() const { return id_ == "local"; }
  // Unless strict, true for the local player; always true for the stored linked account's.
  bool isMe(bool strict = false) const;

 private:
  FacebookUser(std::string id, std::string name) : id_(std::move(id)), name_(std::move(name)) {}
  std::string id_, name_;
};

namespace social {

// The same small player object under the name the newer screens use; only Me differs: it is
// the linked account's player or nothing, never the local one unless asked for.
struct User {
  static std::shared_ptr<FacebookUser> create(std::string id, std::string name) {
    return FacebookUser::create(std::move(id), std::move(name));
  }
  // The local player with forceLocal; else the stored linked account's player, or nullptr
  // while no linked account with an id and a name is stored.
  static std::shared_ptr<FacebookUser> Me(bool forceLocal = false);
};

}  // namespace social
