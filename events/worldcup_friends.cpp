// The World Cup map's social-network friends: the steps that need no scene (worldcupFriends)
// and the scene's steps and prompts (scene_worldcup_map).
#include "events/worldcup_friends.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <set>

#include "account/facebook_utils.hpp"
#include "account/parse_mod_wrapper.hpp"
#include "economy/coins_manager.hpp"
#include "events/event_calendar.hpp"
#include "events/scene_worldcup_map.hpp"
#include "events/worldcup_map.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_prompts.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/native/share.hpp"
#include "platform/services/random.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/analytics.hpp"
#include "services/notifications_handler.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;

namespace {

constexpr const char* kLog = "worldcupFriends: ";

platform::Runtime& rt() { return platform::Runtime::current(); }

// A setting that is absent or holds no whole number gives the fallback, so callers can count on an
// integer, for instance a first run that counts from 0.
std::int64_t settingInt(std::string_view key, std::int64_t fallback = 0) {
  return puzzleRecord::wholeNumber(app_settings::get(key)).value_or(fallback);
}

// Only a stored JSON true counts as logged in; an absent setting or a value of another type does
// not.
bool loggedIn() { return app_settings::get(app_settings::fbUserLoggedIn) == Json(true); }

// A draw from 1 to 100 below fbMissPerAskProb.
bool drawBelowMissProb() {
  // The comparison is strict: with fbMissPerAskProb at 30 the draws 1 to 29 pass, and a value of 1
  // or less lets none through.
  return double(platform::random().uniformInt(1, 100)) < app_configuration::number(app_configuration::fbMissPerAskProb);
}

// The linked account's user {id, name} when it has that field as a text.
std::optional<Json> linkedUser(const char* field) {
  // Each level of the stored object is tested before it is read, so a missing account, user or
  // field gives nothing. The field asked for is only a condition: the whole user object is
  // returned, and callers must still check the other fields, as progressPush does with the name.
  const Json a = app_settings::get(app_settings::associatedWith);
  if (!a.is_object() || !a.contains("user") || !a["user"].is_object()) return std::nullopt;
  const Json& user = a["user"];
  if (!user.contains(field) || !user[field].is_string()) return std::nullopt;
  return user;
}

// A call can succeed and still carry an error in its body, so both are tested. A "code" alone
// counts as an error too, whatever its value, and so does a body that is not an object.
bool isError(bool ok, const Json& body) {
  return !ok || !body.is_object() || body.contains("error") || body.contains("code");
}

// The ids of the entries other than meId, in entry order.
Json friendIds(const std::string& meId, const Json& entries) {
  Json ids = Json::array();
  for (const auto& e : entries) {
    // Malformed entries and ids that are not texts are skipped, so the result can be shorter than
    // the entries even when the player is not among them. Ids that occur twice stay twice.
    if (!e.is_object() || !e.contains("user") || !e["user"].is_object()) continue;
    const Json id = e["user"].value("id", Json());
    if (id.is_string() && id.get<std::string>() != meId) ids.push_back(id);
  }
  return ids;
}

// Used to compare two friend lists without regard to order or repeats. A setting never written is
// not an array and gives the empty set.
std::set<std::string> asSet(const Json& ids) {
  std::set<std::string> out;
  if (ids.is_array())
    for (const auto& id : ids)
      if (id.is_string()) out.insert(id.get<std::string>());
  return out;
}

}  // namespace

namespace worldcupFriends {

bool plainId(const std::string& id) {
  // "local" is the id identityStep and requestScores fall back on when there is no real one, so it
  // must not pass here, or a friends record would be written under it.
  if (id.empty() || id.size() > 64 || id == "local") return false;
  // The parameter is unsigned char because std::isalnum is undefined for negative values, which
  // the bytes of non-ASCII text can have as plain char.
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '_' || c == '-' || c == '.';
  });
}

// Unpacks a score in place: month index times 1000000, plus stars times 1000, plus the level. With
// index 3, 3045012 becomes score 12 and, if the entry has a stars field, stars 45. With index 4
// the same score belongs to another month and becomes 0 for both. Running it twice on an entry
// would destroy the score, since the unpacked 12 reads as month 0.
void decodeEntry(Json& entry, Json& starsById, int index) {
  if (!entry.is_object() || !entry.contains("score")) return;
  const auto score = puzzleRecord::wholeNumber(entry["score"]);
  // A score that is not a whole number leaves the entry and the stars map as they were.
  if (!score) return;
  std::int64_t rest = 0;
  if (*score / 1000000 == index) {
    rest = *score % 1000000;
  } else if (starsById.is_object() && entry.contains("user") && entry["user"].is_object()) {
    const Json id = entry["user"].value("id", Json());
    // For a score from another month, the friend's stars in the separate map are cleared as well,
    // so that the leaderboard does not get old stars beside a score of 0. Only ids already in the
    // map are touched; none are added.
    if (id.is_string() && starsById.contains(id.get<std::string>())) starsById[id.get<std::string>()] = 0;
  }
  if (entry.contains("stars")) entry["stars"] = rest / 1000;
  entry["score"] = rest % 1000;
}

bool fetchDue() {
  const double rate = app_configuration::number(app_configuration::PP_FetchFriendsRate);
  // A fetch is due when the board is empty, when the configured rate is 1 or less, which turns the
  // waiting off, or when takeScores has not recorded one recently enough. The board is asked
  // first, so a recent fetch does not hold back an empty one.
  return !Leaderboard::getInstance(true).hasData() || rate <= 1 || !comm_eventRecorder::hasOccurredRecently(kFetched, rate);
}

Json takeScores(const Json& reply) {
  // A reply that is no object returns null before anything is recorded or refilled: the board
  // keeps its old data and the failed fetch does not count for fetchDue. Callers pass the null on
  // to writeRecord, which answers it with 0 friends.
  if (!reply.is_object()) return nullptr;
  Json data = reply.value("data", Json::array());
  if (!data.is_array()) data = Json::array();
  Json stars = reply.value("stars", Json());
  if (const auto user = linkedUser("name")) {
    // The player's own entry is built from local progress, in the same packed form as the friends'
    // scores, because the loop below unpacks every entry alike.
    const std::int64_t own = eventCalendar::packScore(WorldcupUtils::getMonthIndex(), WorldcupUtils::maxSolvedLevel(),
                                                      WorldcupUtils::getMonthStars());
    data.insert(data.begin(), Json{{"score", own}, {"user", *user}});
  }
  const int index = WorldcupUtils::getMonthIndex();
  // This has to run before the refill: it changes both the entries and the stars map, and the
  // leaderboard takes the two together.
  for (auto& e : data) decodeEntry(e, stars, index);
  comm_eventRecorder::record(kFetched);
  Leaderboard::getInstance(true).refill(data, stars);
  return data;
}

// Brings the server's record of this player's friends up to date and hands the number of friends
// to done. With friends to write, done runs only after the server has accepted the record; if a
// request fails it is not called, so no progress push follows. The object id comes from the
// settings, else from a query, and a new object is created when neither has one.
void writeRecord(const std::string& meId, const Json& entries, std::function<void(int)> done) {
  if (!entries.is_array()) return done(0);
  const Json ids = friendIds(meId, entries);
  const int n = int(ids.size());
  const auto count = puzzleRecord::wholeNumber(app_settings::get(app_settings::friendsCount));
  // The record already holds these friends: nothing to write (a change of friends at the same
  // count is written).
  if (count && *count == std::int64_t(entries.size()) - 1 && asSet(app_settings::get(app_settings::friendsIds)) == asSet(ids))
    return done(int(*count));
  if (!plainId(meId)) {
    platform::console::print(std::string(kLog) + "no friends record for an id that is not a plain social-network id");
    return done(0);
  }
  // Without friends the count is 0 at once; the record is written all the same.
  if (n == 0) {
    done(0);
    // Cleared before `written` copies it below; otherwise done would run a second time once the
    // server answers.
    done = nullptr;
  }
  const Json fields{{"me", meId}, {"friends", ids}};
  // The settings change only after the server has confirmed. After a failed write they still hold
  // the old friends, so the comparison above fails again and the next call tries once more.
  auto written = [done, ids, n] {
    app_settings::set(app_settings::friendsCount, n);
    app_settings::set(app_settings::friendsIds, ids);
    if (done) done(n);
  };
  auto create = [fields, written] {
    parse_mod_wrapper::sendObject(kClass, fields, [written](bool ok, const Json& body, const Json&) {
      if (isError(ok, body)) return;
      // The new object's id is kept so that the next write can update it without a query. A reply
      // without one still counts as written.
      const Json id = body.value("objectId", Json());
      if (id.is_string()) app_settings::set(app_settings::friendsObjId, id);
      written();
    });
  };
  auto update = [fields, written, create](const std::string& objectId) {
    parse_mod_wrapper::updateObject(kClass, objectId, fields, [written, create](bool ok, const Json& body, const Json&) {
      if (!isError(ok, body)) return written();
      // isError is also true for a body with a code, so this case is picked out of the errors:
      // code 101 in a delivered answer makes a new object, while other errors end the attempt. As
      // create never calls update, the two cannot go round in a loop.
      if (ok && body.is_object() && puzzleRecord::wholeNumber(body.value("code", Json())) == 101) create();
    });
  };
  const Json stored = app_settings::get(app_settings::friendsObjId);
  if (stored.is_string() && !stored.get<std::string>().empty()) return update(stored.get<std::string>());
  parse_mod_wrapper::queryKeys(kClass, Json{{"me", meId}}, {"objectId"},
                               [update, create](bool ok, const Json& body, const Json&) {
                                 // A failed query must not be taken for "no record yet": it stops
                                 // here, since going on to create could add a second object for
                                 // the same player.
                                 if (isError(ok, body)) return;
                                 const Json results = body.value("results", Json::array());
                                 const Json first = results.is_array() && !results.empty() ? results[0] : Json();
                                 const Json id = first.is_object() ? first.value("objectId", Json()) : Json();
                                 if (!id.is_string() || id.get<std::string>().empty()) return create();
                                 app_settings::set(app_settings::friendsObjId, id);
                                 update(id.get<std::string>());
                               });
}

// Sends the friends a push about the player's progress once enough levels are solved. It is the
// `done` of writeRecord, so a count of 0 friends, which also stands for no usable reply or id,
// ends it at once.
void progressPush(int friends, int solved) {
  const double freq = app_configuration::number(app_configuration::progNotifyFreq);
  // A frequency of 0 switches the pushes off and also keeps the division below from dividing by
  // zero.
  if (friends <= 0 || freq == 0) return;
  const std::int64_t sent = settingInt(app_settings::progNotifyCount);
  const double threshold = sent == 0 ? app_configuration::number(app_configuration::progNotifyFirst) : double(sent) * freq;
  if (solved < threshold) return;
  const auto user = linkedUser("id");
  if (!user) return;
  // Stored is the progress in steps of the frequency, rounded up, not the number of pushes sent.
  // With a frequency of 10, a push at 23 solved levels stores 3, so the next one waits for 30
  // levels, however many were passed over.
  app_settings::set(app_settings::progNotifyCount, std::int64_t(std::ceil(solved / freq)));
  const Json name = user->value("name", Json(""));
  parse_mod_wrapper::callCloud(kPush, Json{{"senderName", name.is_string() ? name : Json("")},
                                           {"senderId", (*user)["id"]},
                                           {"atLevel", std::to_string(solved)},
                                           {"partNum", worldcup_map::getCurrentPart(solved)}});
}

}  // namespace worldcupFriends

// --- The scene's steps --------------------------------------------------------------------

void scene_worldcup_map::connectStep() {
  // The answer can arrive after the map has closed, so the callback holds a SceneRef and asks it
  // for the scene each time instead of keeping `this`. The other callbacks of the chain do the
  // same.
  platform::SceneRef<scene_worldcup_map> self(this);
  facebookUtils::login(
      [self](const Json& answer) {
        auto* s = self.get();
        if (!s || s->isHiding) return;
        // Only a real sign-in goes on: an error, a skipped sign-in or no answer ends the chain.
        if (!answer.is_object() || answer.value("isError", false) == true || answer.value("success", false) != true ||
            answer.value("skipped", false) == true) {
          platform::console::print(std::string(kLog) + "the social network's sign-in did not succeed");
          return;
        }
        s->identityStep();
      },
      {"public_profile", "user_friends", "email"});
}

// The step after a sign-in: it sets `me`, then either sends the player's score or goes straight to
// the friends' scores. `me` is set even when the reply is unusable, with the id "local", and then
// the chain stops.
void scene_worldcup_map::identityStep() {
  platform::SceneRef<scene_worldcup_map> self(this);
  facebookUtils::fetchMyInfo([self](const Json& reply) {
    auto* s = self.get();
    if (!s || s->isHiding) return;
    const Json id = reply.is_object() ? reply.value("id", Json()) : Json();
    const Json name = reply.is_object() ? reply.value("name", Json()) : Json();
    s->me = FacebookUser::create(id.is_string() ? id.get<std::string>() : "local",
                                 name.is_string() ? name.get<std::string>() : "");
    if (!worldcupFriends::plainId(s->me->getId())) {
      platform::console::print(std::string(kLog) + "no usable social-network identity");
      return;
    }
    const int solved = s->currentLevel - 1;
    // With no level solved there is no score to send, and with ppFlag set none is sent either. The
    // friends' scores are then fetched only if due; otherwise the next step runs without a reply,
    // which keeps the board's data but still does the dialog checks.
    if (solved == 0 || s->ppFlag) {
      if (worldcupFriends::fetchDue())
        s->requestScores(true);
      else
        s->friendsScoresStep(std::nullopt);
      return;
    }
    s->scoreStep(solved);
  });
}

void scene_worldcup_map::requestScores(bool flag) {
  platform::SceneRef<scene_worldcup_map> self(this);
  // The id and the level are copied now because the answer may come when the scene no longer
  // exists, and the record and the push still need them.
  const std::string meId = me ? me->getId() : "local";
  const int solved = currentLevel - 1;
  facebookUtils::getScoresRequest(
      [self, meId, solved](const Json& reply) {
        const std::optional<Json> r = reply.is_null() ? std::nullopt : std::optional<Json>(reply);
        if (auto* s = self.get()) return s->friendsScoresStep(r);
        // The map has gone: the leaderboard, the record and the push still take the answer.
        const Json entries = worldcupFriends::takeScores(r.value_or(Json()));
        worldcupFriends::writeRecord(meId, entries, [solved](int n) { worldcupFriends::progressPush(n, solved); });
      },
      flag);
}

// With the permission, the score is sent first and the friends' scores are requested after the
// answer, whatever it says. Without it no score is sent, and the permission prompt opens only if
// no other dialog is showing and the draw passes.
void scene_worldcup_map::scoreStep(int solved) {
  if (facebookUtils::hasPublishPermission()) {
    platform::SceneRef<scene_worldcup_map> self(this);
    facebookUtils::submitScoreRequest(
        solved,
        [self](const Json&) {
          auto* s = self.get();
          if (s && !s->isHiding && !s->ppFlag) s->requestScores(false);
        },
        false);
    return;
  }
  if (!ppFlag && showingDialog.empty() && drawBelowMissProb()) permissionAsk();
}

void scene_worldcup_map::permissionAsk() {
  platform::SceneRef<scene_worldcup_map> self(this);
  PopupOptions o;
  o.title = kPermissionTitle;
  o.text = kPermissionText;
  o.positiveText = "حسنا";
  o.negativeText = "لا اريد";
  o.closeable = true;
  o.onPositive = [self] {
    // Accepting starts the chain again from the sign-in, which leads back to scoreStep through
    // identityStep. The notifications are set up even if the map has closed meanwhile.
    if (auto* s = self.get(); s && !s->isHiding) s->connectStep();
    notifications_handler::setupNotifications("friends2");
  };
  o.onNegative = [self] {
    // Refusing the permission only skips sending the player's own score; the friends' scores are
    // still requested.
    if (auto* s = self.get(); s && !s->isHiding && !s->ppFlag) s->requestScores(false);
  };
  popup::show(o);
}

// Takes the friends' scores, or nothing when there was no reply, and works in a fixed order: the
// data is stored first, then the map is redrawn, then the dialogs get their turn. The passed
// friend comes before the invite, which opens only if showingDialog is still empty.
void scene_worldcup_map::friendsScoresStep(const std::optional<Json>& reply) {
  const Json entries = worldcupFriends::takeScores(reply.value_or(Json()));
  if (entries.is_array())
    for (const auto& e : entries)
      if (e.is_object() && e.contains("user") && e["user"].is_object()) {
        const Json id = e["user"].value("id", Json()), name = e["user"].value("name", Json());
        // Names are kept by id because the leaderboard returns only ids to passedFriendCheck,
        // which needs the loser's name for its dialog.
        if (id.is_string() && name.is_string()) friendNames[id.get<std::string>()] = name.get<std::string>();
      }
  const int solved = currentLevel - 1;
  worldcupFriends::writeRecord(me ? me->getId() : "local", entries,
                               [solved](int n) { worldcupFriends::progressPush(n, solved); });
  // Everything above must happen even while the map is hiding; from here on the steps draw on it
  // or open dialogs over it.
  if (!list || isHiding) return;
  for (int row : list->drawnRows()) {
    // With maxPart 5, row 2 is part 5 and row 6 is part 1; row 1 gives 6 and is skipped by the
    // range check.
    const int p = maxPart - row + 2;  // row 1 is the top row, then the parts from the highest
    if (p < 1 || p > maxPart) continue;
    if (auto g = list->rowGroup(row))
      for (const auto& c : g->children())
        if (auto d = std::dynamic_pointer_cast<PartDrawing>(c)) {
          worldcup_map::refreshHeads(p, d);
          break;
        }
  }
  passedFriendCheck();
  // The invite suggestion at the next listed level.
  const std::int64_t n = settingInt(app_settings::fbInviteDialogShown);
  const Json levels = app_configuration::get(app_configuration::facebookInviteSuggest);
  // The number of invite dialogs shown is also the index of the next level in the list. With
  // levels 10 and 25, the first prompt comes at level 10 or later, the second at 25 or later, and
  // after that the index is past the end and no more come.
  if (levels.is_array() && n >= 0 && n < std::int64_t(levels.size()) && showingDialog.empty()) {
    const auto at = puzzleRecord::wholeNumber(levels[std::size_t(n)]);
    if (at && *at <= currentLevel) {
      app_settings::set(app_settings::fbInviteDialogShown, n + 1);
      suggestFbInviteDialog(false);
      showingDialog = "invite";
    }
  }
}

// Opens the dialog for a friend the player has passed, at most once per level, and then lets a
// waiting notification prompt through if that dialog did not open.
void scene_worldcup_map::passedFriendCheck() {
  const int L = currentLevel;
  bool opened = false;
  // Its own key: the world map's defeatedCheckMaxLevel counts world map levels, which would
  // keep the World Cup's friends from ever being passed.
  if (settingInt(app_settings::defeatedCheckMaxLevelW, 1) < L) {
    const Leaderboard& board = Leaderboard::getInstance(true);
    const std::string myId = me ? me->getId() : "";
    std::string loser;
    for (const auto& id : board.getPlayers(L - 1))
      if (id != myId) {
        loser = id;
        break;
      }
    if (!loser.empty() && showingDialog != "island" && showingDialog != "newLevelMode") {
      // The level is marked only when a dialog is going to open. A level where no passed friend
      // was found is looked at again after the next scores.
      app_settings::set(app_settings::defeatedCheckMaxLevelW, L);
      showingDialog = "defeat";
      opened = true;
      const auto name = friendNames.find(loser);
      const Json params{{"me", {{"id", myId}, {"name", me ? me->getName() : ""}}},
                        {"loser", {{"id", loser}, {"name", name != friendNames.end() ? name->second : ""}}},
                        {"levelNum", L},
                        {"myRank", board.getRank(L)},
                        {"loserRank", board.getRank(L - 1)}};
      after(800, [this, params] {
        auto& scenes = rt().scenes();
        // Checked again because the map may have begun to hide during the 800 ms.
        if (isHiding || !scenes.isRegistered("scene_defeatFriend")) return;
        platform::SceneOptions o;
        o.effect = platform::SceneEffect::FromBottom;
        o.time = 300;
        o.isModal = true;
        o.params = params;
        scenes.showOverlay("scene_defeatFriend", o);
      });
    }
  }
  // From now on suggestionCheck may open the notification prompt itself. Before this point it only
  // sets askForNoti, and the block below opens the prompt in its place, so that it does not get
  // ahead of the passed-friend dialog.
  defetChecked = true;
  if (!opened && askForNoti) {
    askForNoti = false;
    app_settings::set(app_settings::fbLoginDialogShownR, L);
    showingDialog = "notif";
    suggestFriendsNotiDialog();
  }
}

// Step 1 may restart the sign-in chain for a logged-in player without the publish permission. Any
// other step may open one prompt: the login for a player not logged in, or the notifications for
// one who was never asked.
void scene_worldcup_map::suggestionCheck(int step) {
  const int L = currentLevel;
  if (step == 1) {
    if (loggedIn() && !hasPublishPermission && !ppFlag && drawBelowMissProb()) connectStep();
    return;
  }
  const std::int64_t last = settingInt(app_settings::fbLoginDialogShownR);
  Json list = app_configuration::get(app_configuration::facebookLoginSuggestR);
  if (!list.is_array()) list = Json::array();
  // The login and the notification prompts share the level list and the last level shown, so
  // either of them uses up the turn for both.
  if (!showingDialog.empty() || !comm::utils::shouldAct(L, list, double(last))) return;
  if (!loggedIn()) {
    app_settings::set(app_settings::fbLoginDialogShownR, L);
    showingDialog = "login";
    suggestFbLoginDialog();
  } else if (app_settings::get(app_settings::notiAsked).is_null()) {
    if (defetChecked) {
      app_settings::set(app_settings::fbLoginDialogShownR, L);
      showingDialog = "notif";
      suggestFriendsNotiDialog();
    } else {
      askForNoti = true;
    }
  }
}

// --- The prompts ----------------------------------------------------------------------------

void scene_worldcup_map::suggestFbLoginDialog() {
  // The label is built once and captured, so that "shown" and "accepted" are reported under the
  // same name even if the counter changes while the dialog is open.
  const std::string action = "Login-Dialog-" + std::to_string(settingInt(app_settings::fbLoginDialogShown));
  comm_analytics::report("Facebook", action, "shown");
  auto content = std::make_shared<platform::Group>();
  if (auto glow = platform::display::newImage(content, "res/ui2/popup/common/glow.png", platform::files::Dir::Resource)) {
    glow->alpha = 0.6;
    // The rotation is relative and repeats without end; linear easing keeps the speed even, so no
    // jerk shows where one turn meets the next.
    platform::tweenTo(glow, {platform::prop::rotation(360)}, 6000).relative().repeat(-1).ease(platform::easing::linear);
  }
  if (auto logo = platform::display::newImage(content, "res/ui2/popup/facebook.png", platform::files::Dir::Resource))
    logo->alpha = 0.22;
  PopupOptions o;
  o.title = kLoginTitle;
  o.text = kLoginText;
  o.elements = {content};
  o.positiveGroup = map_prompts::buttonFace("نعم", "fb", true, "res/ui2/popup/like.png");
  o.negativeText = "لا";
  o.closeable = true;
  platform::SceneRef<scene_worldcup_map> self(this);
  o.onPositive = [self, action] {
    comm_analytics::report("Facebook", action, "accepted");
    if (auto* s = self.get(); s && !s->isHiding) s->connectStep();
  };
  popup::show(o);
}

void scene_worldcup_map::suggestFriendsNotiDialog() { map_prompts::suggestFriendsNotiDialog(); }

void scene_worldcup_map::suggestFbInviteDialog(bool retry) {
  // friendsScoresStep raises this counter before it calls here, so its first prompt is reported as
  // number 1. A retry does not raise it and differs only by the suffix.
  const std::string n = std::to_string(settingInt(app_settings::fbInviteDialogShown));
  const std::string suffix = retry ? "-retry" : "";
  comm_analytics::report("Facebook", "invite-Dialog-" + n, "shown" + suffix);
  const std::int64_t r = settingInt(app_settings::fbInviteRewards);
  const double on = app_configuration::number(app_configuration::facebookInviteRewardOn);
  std::string text = retry || r == 1 ? kInviteRetry : "";
  if (double(r) <= on)
    text += kInvitePaying;
  else
    text = kInvitePlain;
  PopupOptions o;
  o.title = kInviteTitle;
  o.text = text;
  o.positiveText = "حسناً";
  o.negativeText = "لا";
  o.closeable = true;
  const bool paying = double(r) == on;
  platform::SceneRef<scene_worldcup_map> self(this);
  o.onPositive = [self, n, suffix, paying] {
    comm_analytics::report("Facebook", "invite-Dialog-" + n, "accepted" + suffix);
    if (auto* s = self.get(); s && !s->isHiding) s->inviteStep(paying);
  };
  popup::show(o);
}

// Sends the invitation by the configured method: the social network's own dialog, a given app if
// it is installed, or else the system's share sheet. An empty method, "none" and "Firebase" do
// nothing.
void scene_worldcup_map::inviteStep(bool paying) {
  const std::string method = app_configuration::text(app_configuration::inviteMethod);
  if (method.empty() || method == "none" || method == "Firebase") return;
  if (method == "Facebook") {
    platform::SceneRef<scene_worldcup_map> self(this);
    facebookUtils::inviteFriends([self, paying](const Json& answer) {
      // The answer is used only as success or failure: success counts as 5 invited, which is what
      // the reward asks for. A failed invitation brings the prompt again, as a retry, only when a
      // reward was at stake.
      const int invited = answer.is_object() && answer.value("success", false) == true ? 5 : 0;
      if (!paying) return;
      if (invited >= 5) return inviteReward();
      if (auto* s = self.get(); s && !s->isHiding) s->suggestFbInviteDialog(true);
    });
    return;
  }
  auto& share = platform::native::get<platform::native::Share>();
  const std::string link = app_configuration::text(app_configuration::fbApplink);
  if (share.isInstalled(method))
    share.shareToApp(method, link, std::nullopt, {});
  else
    share.shareSheet(link, std::nullopt, {});
  // The reward does not wait for the sharing, nor for the map: it is the player's either way.
  if (paying) rt().after(14000, [] { scene_worldcup_map::inviteReward(); });
}

// Uses no scene, so it can run after the map has gone: from the runtime's timer or from the social
// network's answer.
void scene_worldcup_map::inviteReward() {
  // suggestFbInviteDialog compares this count with facebookInviteRewardOn. With that at 0, the
  // first reward raises the count to 1, and later prompts show the plain text and pay nothing.
  app_settings::set(app_settings::fbInviteRewards, settingInt(app_settings::fbInviteRewards) + 1);
  coinsManager::update(Json{{"coins", 50}});
  Sounds::play(Sounds::spinAward);
  PopupOptions o;
  o.title = "مبروك";
  o.text = "حصلت على 50 قطعة ذهبية";
  o.positiveText = "رائع";
  popup::show(o);
}
