#include "map/overtaken.hpp"

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "daily/daily.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "friends/player.hpp"
#include "friends/friends_manager.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_flows.hpp"
#include "map/map_prompts.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"

using platform::Json;

namespace overtaken {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

Sources& sources() {
  static Sources s;
  return s;
}

int settingInt(const char* key, int fallback) {
  return app_settings::get(key).is_null() ? fallback : int(app_settings::getInt(key));
}

social::FriendsManager& manager() { return social::FriendsManager::getInstance(CurrentUserData::getId()); }

void getFriends(bool immediate, std::function<void(const Json&)> done) {
  if (sources().getLeaderboard) {
    sources().getLeaderboard(immediate, std::move(done));
    return;
  }
  manager().getLeaderboard(immediate, std::move(done));
}

void hasFriends(std::function<void(bool)> answer) {
  if (sources().hasFriends) {
    sources().hasFriends(std::move(answer));
    return;
  }
  manager().hasFriends(std::move(answer));
}

// A player record the overlay reads: the cached one, else the id with the name known so far.
Json playerRecord(const std::string& id) {
  auto p = social::Player::get(id);
  return Json{{"id", id}, {"name", p ? p->getName() : std::string()}};
}

void pushProgress(int solved) {
  if (!pushDue(solved) || !CurrentUserData::isValid()) return;
  if (settingInt(app_settings::progNotifyCount, 0) == solved) return;  // told already
  hasFriends([solved](bool yes) {
    if (!yes || settingInt(app_settings::progNotifyCount, 0) == solved) return;
    app_settings::set(app_settings::progNotifyCount, solved);
    // Only the level travels: the backend knows the sender from the session.
    ParseModBase::callCloud(kPushFunction, Json{{"atLevel", solved}}, [](const Json& reply) {
      platform::console::print(std::string("overtaken: push ") + (reply.contains("error") ? "not sent" : "sent"));
    });
  });
}

}  // namespace

void setSources(Sources s) { sources() = std::move(s); }

bool pushDue(int solved) {
  const int freq = int(app_configuration::number(app_configuration::progNotifyFreq));
  const int first = int(app_configuration::number(app_configuration::progNotifyFirst));
  return freq > 0 && solved >= first && (solved - first) % freq == 0;
}

void updateLeaderboard(scene_map& map, bool immediate) {
  if (map.isHiding) return;
  platform::SceneRef<scene_map> self(&map);
  const int solved = map.currentLevel - 1;
  getFriends(immediate, [self, solved](const Json&) {
    if (Leaderboard::getInstance().hasData()) comm_eventRecorder::record("FetchedFriends");
    pushProgress(solved);
    scene_map* m = self.get();
    if (!m || !m->list || m->isHiding) return;
    m->refreshHeads();
    checkDefeated(*m);
  });
}

void checkDefeated(scene_map& map) {
  const int L = map.currentLevel;
  bool opened = false;
  if (settingInt(app_settings::defeatedCheckMaxLevel, 1) < L && CurrentUserData::isValid()) {
    const std::string me = CurrentUserData::getId();
    const Leaderboard& board = Leaderboard::getInstance();
    std::string loser;
    for (const std::string& id : board.getPlayers(L - 1))
      if (id != me) {
        loser = id;
        break;
      }
    if (!loser.empty() && map.showingDialog != "island" && map.showingDialog != "newLevelMode") {
      app_settings::set(app_settings::defeatedCheckMaxLevel, L);
      map.showingDialog = "defeat";
      opened = true;
      const Json params{{"me", playerRecord(me)},
                        {"loser", playerRecord(loser)},
                        {"levelNum", L},
                        {"myRank", board.getRank(L)},
                        {"loserRank", board.getRank(L - 1)}};
      // A map that has begun to hide (the player left for a level meanwhile) opens nothing.
      rt().after(kOverlayDelay, [params, self = platform::SceneRef<scene_map>(&map)] {
        const scene_map* m = self.get();
        if (!m || m->isHiding) return;
        auto& scenes = rt().scenes();
        if (!scenes.isRegistered(kDefeatScene)) {
          platform::console::print("overtaken: no passed-friend overlay");
          return;
        }
        platform::SceneOptions o;
        o.effect = platform::SceneEffect::FromBottom;
        o.time = 300;
        o.isModal = true;
        o.params = params;
        scenes.showOverlay(kDefeatScene, o);
      });
    }
  }
  map.defeatChecked = true;
  if (!opened && map.askForNoti) {
    map.askForNoti = false;
    app_settings::set(app_settings::fbLoginDialogShown, L);
    map.showingDialog = "notif";
    map_prompts::suggestFriendsNotiDialog();
  }
}

void install() {
  scene_map::flows().updateLeaderboard = [](scene_map& m) { updateLeaderboard(m); };
  social::FriendsManager::setOwnStars([] { return Daily::getTotalStars(); });
}

}  // namespace overtaken
