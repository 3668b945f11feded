/*
 * Keeps a map's friends' leaderboard fresh and reacts to each refresh. updateLeaderboard() asks
 * the sources for the board; its reply first sends the progress push, then, if the map still
 * shows, redraws the heads and runs checkDefeated(). That check and offerOrWait() share the
 * Visit's flags: whichever runs second makes the notification offer, and the dialog name tells the
 * delayed overlay whether it may still open. Settings keys record what was told or shown, so a
 * repeated refresh at the same level stays quiet.
 */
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

// Built on first use. An empty member sends its call to the friends manager, so a caller may
// replace one source and leave the others.
Sources& sources() {
  static Sources s;
  return s;
}

// The null test separates a key never written from a stored 0. The callers rely on it: -1 matches
// no solved count, and 1 keeps a new player on level 1 from being checked.
std::int64_t settingInt(const char* key, std::int64_t fallback) {
  return app_settings::get(key).is_null() ? fallback : app_settings::getInt(key);
}

social::FriendsManager& manager() { return social::FriendsManager::getInstance(CurrentUserData::getId()); }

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

// Setting the dialog to "notif" also stops an overlay still waiting in openOverlay(), which opens
// only while the name is "defeat".
void offerNow(const Visit& v) {
  app_settings::set(v.offerKey, v.level);
  *v.showingDialog = "notif";
  map_prompts::suggestFriendsNotiDialog();
}

// The overlay 800 ms on, over a map that still shows and has opened nothing else meanwhile (a
// postcard decided after the check). Otherwise the friend was not shown: the check is undone,
// so the next load tries again.
void openOverlay(const Json& params, const Visit& v, const Json& checkedBefore) {
  // What the timer needs is copied out of the Visit, because the Visit may be a temporary that
  // ends long before the delay does.
  rt().after(kOverlayDelay, [params, showing = v.showing, dialog = v.showingDialog, key = v.checkedKey, checkedBefore] {
    // The pointer is the map's own: read only while the map still shows.
    if (!showing || !showing() || *dialog != "defeat") {
      app_settings::set(key, checkedBefore);
      return;
    }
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

}  // namespace

void setSources(Sources s) { sources() = std::move(s); }

void getLeaderboard(bool immediate, std::function<void(const Json&)> done) {
  if (sources().getLeaderboard) {
    sources().getLeaderboard(immediate, std::move(done));
    return;
  }
  manager().getLeaderboard(immediate, std::move(done));
}

Json allFriendsData() { return sources().allFriendsData ? sources().allFriendsData() : manager().getAllFriendsData(); }

bool pushDue(int solved) {
  const int freq = int(app_configuration::number(app_configuration::progNotifyFreq));
  const int first = int(app_configuration::number(app_configuration::progNotifyFirst));
  // With first 10 and freq 5, counts 10, 15 and 20 are due and 12 is not. The order matters: freq
  // is tested before the division, and solved >= first keeps 5 from passing as -5 % 5 == 0.
  return freq > 0 && solved >= first && (solved - first) % freq == 0;
}

void pushProgress(int solved, const char* sentKey, std::int64_t mark) {
  if (!pushDue(solved) || !CurrentUserData::isValid()) return;
  if (settingInt(sentKey, -1) == mark) return;  // told already
  hasFriends([solved, sentKey, mark](bool yes) {
    // Tested again because the answer comes later: two refreshes can both pass the first test
    // before either has written the mark.
    if (!yes || settingInt(sentKey, -1) == mark) return;
    // Written before the call, so a push that fails is not repeated for this mark.
    app_settings::set(sentKey, mark);
    // Only the level travels: the backend knows the sender from the session.
    ParseModBase::callCloud(kPushFunction, Json{{"atLevel", solved}}, [](const Json& reply) {
      platform::console::print(std::string("overtaken: push ") + (reply.contains("error") ? "not sent" : "sent"));
    });
  });
}

void checkDefeated(const Visit& v) {
  const int L = v.level;
  bool opened = false;
  if (settingInt(v.checkedKey, 1) < L && CurrentUserData::isValid() && v.board) {
    const std::string me = CurrentUserData::getId();
    std::string loser;
    for (const std::string& id : v.board->getPlayers(L - 1))
      if (id != me) {
        loser = id;
        break;
      }
    // With either of these dialogs up the key stays untouched, so a later check at the same level
    // can still show the friend.
    if (!loser.empty() && *v.showingDialog != "island" && *v.showingDialog != "newLevelMode") {
      const Json checkedBefore = app_settings::get(v.checkedKey);
      app_settings::set(v.checkedKey, L);
      *v.showingDialog = "defeat";
      opened = true;
      Json params{{"me", playerRecord(me)},
                  {"loser", playerRecord(loser)},
                  {"levelNum", L},
                  {"myRank", v.board->getRank(L)},
                  {"loserRank", v.board->getRank(L - 1)}};
      // Merged last, so an extra parameter replaces a standard one of the same name.
      for (const auto& [k, value] : v.overlayExtra.items()) params[k] = value;
      openOverlay(params, v, checkedBefore);
    }
  }
  *v.defeatChecked = true;
  if (*v.askForNoti) {  // the waiting offer is made now, or dropped for the overlay
    *v.askForNoti = false;
    if (!opened) offerNow(v);
  }
}

void offerOrWait(const Visit& v) {
  if (*v.defeatChecked)
    offerNow(v);
  else
    *v.askForNoti = true;  // the check makes it when it shows nothing
}

SignStep signStep(const Json& e, bool& newSignIn) {
  const std::string phase = e.value("phase", "");
  if (phase == "signedIn" || phase == "imageChanged") {
    newSignIn = true;
  } else if (phase == "signedOut") {
    newSignIn = false;
  } else if (phase == "popupClosed") {
    if (newSignIn) {
      // Cleared here so one sign-in gives one refresh: a second "popupClosed" falls through to the
      // name test.
      newSignIn = false;
      return SignStep::SignInRefresh;
    }
    if (e.contains("data") && e["data"].is_object() && e["data"].value("nameChanged", false)) return SignStep::RedrawHeads;
  }
  return SignStep::None;
}

// The pointers reach into the map, so they hold only while it lives; showing() goes through a
// SceneRef and can be asked after that.
Visit visitOf(scene_map& map) {
  Visit v;
  v.level = map.currentLevel;
  v.board = &Leaderboard::getInstance();
  v.showingDialog = &map.showingDialog;
  v.defeatChecked = &map.defeatChecked;
  v.askForNoti = &map.askForNoti;
  v.showing = [self = platform::SceneRef<scene_map>(&map)] {
    const scene_map* m = self.get();
    return m && !m->isHiding;
  };
  return v;
}

void updateLeaderboard(scene_map& map, bool immediate) {
  if (map.isHiding) return;
  platform::SceneRef<scene_map> self(&map);
  // Fixed at the request, so the push reports this count even if the level moves before the reply.
  const int solved = map.currentLevel - 1;
  getLeaderboard(immediate, [self, solved](const Json&) {
    if (Leaderboard::getInstance().hasData()) comm_eventRecorder::record("FetchedFriends");
    // Sent before the map is looked at, so the push does not depend on the map still being there.
    // The count serves as its own mark.
    pushProgress(solved, app_settings::progNotifyCount, solved);
    scene_map* m = self.get();
    if (!m || !m->list || m->isHiding) return;
    m->refreshHeads();
    checkDefeated(*m);
  });
}

void checkDefeated(scene_map& map) { checkDefeated(visitOf(map)); }

void install() {
  scene_map::flows().updateLeaderboard = [](scene_map& m) { updateLeaderboard(m); };
  social::FriendsManager::setOwnStars([] { return Daily::getTotalStars(); });
}

}  // namespace overtaken
