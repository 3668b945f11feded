#pragma once
// The social network is not part of this game: its wrapper answers every call as if the
// network were unavailable (each answer 1 ms later, on a timer), and only sizes photo
// addresses. FacebookUser is the small player object of the older friends screens: the
// device's own player ("local") or the linked account stored in the settings.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace facebookUtils {

using Callback = std::function<void(const platform::Json&)>;

// {isError = true, success = false, skipped = true}
void login(Callback callback);
// {isError = false, success = true}
void logout(Callback callback);
// {isError = true, name = "Guest", id = "local"}
void fetchMyInfo(Callback callback);
// {user = {name = "Guest", id = "local"}, score = 0}
void getMyInfo(Callback callback);
// {data = []}
void getPermissions(Callback callback);
void getFriends(Callback callback);
void getScoresRequest(Callback callback);
// {isError = true}
void submitScoreRequest(double score, Callback callback);
void inviteFriends(Callback callback);
void shareCard2(const std::string& link, const std::string& text, Callback callback);
// {url = "", img = ""}
void buildRichLink(const std::string& link, const std::string& text, Callback callback);
// {filename = "res/ui2/map/user.png", baseDirectory = "resource"}; at once with immediate.
void downloadFacebookImage(const std::string& id, Callback callback, bool immediate = false);
bool isLoggedIn();
bool hasPublishPermission();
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
  // The local player (unless ignoreLocal), or the stored linked account's.
  bool isMe(bool ignoreLocal = false) const;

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
