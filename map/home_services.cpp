#include "map/home_services.hpp"

#include "account/current_user.hpp"
#include "account/progress_loader.hpp"
#include "account/sign_in.hpp"
#include "daily/daily_progress.hpp"
#include "economy/add_coins.hpp"
#include "economy/aches.hpp"
#include "economy/game_center.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "friends/friend_entry.hpp"
#include "friends/friends_ui.hpp"
#include "friends/player_view.hpp"
#include "friends/popup_player_profile.hpp"
#include "map/cards.hpp"
#include "map/game_map.hpp"
#include "map/levels_sheet.hpp"
#include "map/scene_map.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "services/analytics.hpp"

namespace home_services {

using platform::Json;

namespace {

constexpr double kConnectTimeoutMs = 4000;

std::string member(std::string_view name) {
  const Json v = app_configuration::get(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// The levels leaderboard's score of the player, connecting to the game service first
// (within 4 s; a service that reports itself connected after that still answers).
void gameServiceLevel(std::function<void(Json)> done) {
  auto load = [done] {
    comm_GGGameCenter::getInstance().loadLocalPlayerScore(member(app_configuration::levelsLBId),
                                                          [done](const Json& a) { done(a); });
  };
  comm::utils::CallWithTimeoutOptions o;
  o.timeout = kConnectTimeoutMs;
  o.action = [](std::function<void(Json)> connected) {
    auto& gc = comm_GGGameCenter::getInstance();
    if (gc.isConnected()) return connected(Json{{"connected", true}});
    gc.login(false, [connected](comm_GGGameCenter&) { connected(Json{{"connected", true}}); });
  };
  o.onComplete = [load, done](Json a) {
    if (a.value("connected", false) || comm_GGGameCenter::getInstance().isConnected()) return load();
    done(Json{{"isError", true}, {"reason", "login_failed"}});
  };
  comm::utils::callWithTimeout(std::move(o));
}

}  // namespace

void install() {
  ProgressLoader::setSources({nullptr, gameServiceLevel});
  ProgressLoader::setSignInOpener([] { popup_PlayerProfile::show(); });
  AddCoins::setProfilePopup({[](std::function<void()> onClosed) { popup_PlayerProfile::show(std::move(onClosed)); },
                             [] { return CurrentUserData::isValid() ? CurrentUserData::getName() : std::string(); }});
  // The friends' store and the leaderboards are emptied by start-up's "signedOut" listener,
  // which hears every sign-out, this one included.
  popup_PlayerProfile::setSignOutResets([] { dailyProgress::reset(); });
  // The world map's invitation to sign in and play with friends: the sign-in form alone.
  auto& flows = scene_map::flows();
  if (!flows.openSignIn) {
    flows.openSignIn = [](scene_map&) { popup_PlayerProfile::show({}, false, {"قم بتسجيل الدخول\n وإلعب مع الأصدقاء", true}); };
  }
  // The friends page of the map's friends button, and the island of a friend's card.
  if (!flows.openFriends) {
    flows.openFriends = [](scene_map&, std::function<void(bool)> onClose) {
      comm::firebase_analytics::reportEvent("screen_view", Json{{"screen_name", "scene_friends"}});
      FriendsUI::create({std::move(onClose)});
    };
  }
  social::PlayerView::setIslandPicture(
      [](int level) { return "res/items/" + game_map::levelToPrevIsland(level) + ".png"; });
  // The level faces, digits and island names of the older friends table's rows.
  FriendEntry::MapServices entry;
  entry.levelFace = [](const platform::Ref<platform::Group>& parent, int kind) -> platform::Ref<platform::DisplayObject> {
    return LevelsSheet::newLevelImage(parent, kind, true);
  };
  entry.kindOf = [](int level) {
    const Json* record = level >= 1 ? puzzles::at(std::size_t(level)) : nullptr;
    return record ? puzzles::iconType(*record) : 0;
  };
  entry.digits = [](const platform::Ref<platform::Group>& parent, int digit, double w, double h) {
    return LevelsSheet::newNumberImage(parent, digit, w, h);
  };
  entry.islandName = [](int level) {
    const auto* card = game_map::levelToCard(level);
    return card ? cards::IslandName(*card) : std::string();
  };
  FriendEntry::setMapServices(std::move(entry));
  if (!flows.isSignedIn) flows.isSignedIn = [] { return social::SignIn::isSignedIn(); };
  social::SignIn::setHooks({[](const std::string&) { Aches::unlock("fb_login"); },
                            [] { popup_PlayerProfile::show({}, true); }});
}

}  // namespace home_services
