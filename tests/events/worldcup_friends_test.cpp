// The World Cup map's social-network friends against a scripted social network: the sessions
// (a real sign-in, an error, a skipped sign-in, the local identity, the unavailable network),
// the friends' scores on the event leaderboard, the fetch rate, the "Friends" record on the
// tests' older backend, the progress push, the passed-friend check, the suggestions and the
// invitations with their reward.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "account/facebook_utils.hpp"
#include "account/parse_mod_wrapper.hpp"
#include "economy/coins_manager.hpp"
#include "events/worldcup_friends.hpp"
#include "events/worldcup_scene_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/console.hpp"
#include "platform/native/share.hpp"

namespace {

using platform::Json;
using facebookUtils::ScriptedSocialNetwork;

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

const Json kSami{{"id", "1001"}, {"name", "سامي"}};

class WorldcupFriends : public events_tests::WorldcupScene {
 protected:
  void SetUp() override {
    WorldcupScene::SetUp();
    auto n = std::make_unique<ScriptedSocialNetwork>();
    net = n.get();
    facebookUtils::installNetwork(std::move(n));
    // A real sign-in with an identity and one friend of the World Cup (index 6) by default.
    net->answers["login"] = Json{{"isError", false}, {"success", true}};
    net->answers["fetchMyInfo"] = kSami;
    net->answers["getScoresRequest"] =
        Json{{"data", Json::array({Json{{"score", 6005010}, {"user", {{"id", "2002"}, {"name", "هدى"}}}}})},
             {"stars", {{"2002", 10}}}};
    app_settings::set(app_settings::fbInviteDialogShown, 2);   // no invite suggestion unless asked
  }
  void TearDown() override {
    facebookUtils::installNetwork(nullptr);
    config_deployment::setForTests(Json::object());
    WorldcupScene::TearDown();
  }
  void linked() {
    app_settings::set(app_settings::fbUserLoggedIn, true);
    app_settings::set(app_settings::associatedWith, Json{{"user", kSami}});
  }
  bool legacy() const { return !env("PV_TEST_LEGACY_URL").empty(); }
  void useLegacy() {
    config_deployment::setForTests(Json{{"legacyParseServer", env("PV_TEST_LEGACY_URL")},
                                        {"legacyParseAppId", env("PV_TEST_LEGACY_APP_ID")}});
  }
  // Lets real time pass for the backend while virtual time runs.
  template <class Done>
  void waitFor(Done done) {
    for (int i = 0; i < 2000 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  Json friendsRecordOf(const std::string& me) {
    Json out;
    bool answered = false;
    parse_mod_wrapper::queryKeys("Friends", Json{{"me", me}}, {"objectId", "friends"},
                                 [&](bool, const Json& body, const Json&) {
                                   out = body.value("results", Json::array());
                                   answered = true;
                                 });
    waitFor([&] { return answered; });
    return out;
  }
  ScriptedSocialNetwork* net = nullptr;
};

TEST_F(WorldcupFriends, EntriesAreReadAgainstTheWorldCupIndex) {
  struct Case {
    Json entry, stars;
    Json wantEntry, wantStars;
  } cases[] = {
      // The player's own packed score: 12 levels, 45 stars, from the stars map or none.
      {{{"score", 6045012}}, Json::object(), {{"score", 12}}, Json::object()},
      // Another event's score: 0 levels, and 0 stars in the map.
      {{{"score", 5012003}, {"user", {{"id", "7"}}}}, {{"7", 9}}, {{"score", 0}, {"user", {{"id", "7"}}}}, {{"7", 0}}},
      // An entry's own stars field is the stars packed in it.
      {{{"score", 6003002}, {"stars", 9}}, nullptr, {{"score", 2}, {"stars", 3}}, nullptr},
      // Without a score the entry stays as it is.
      {{{"user", {{"id", "8"}}}}, nullptr, {{"user", {{"id", "8"}}}}, nullptr},
  };
  for (auto& c : cases) {
    worldcupFriends::decodeEntry(c.entry, c.stars, 6);
    EXPECT_EQ(c.entry, c.wantEntry);
    EXPECT_EQ(c.stars, c.wantStars);
  }
}

TEST_F(WorldcupFriends, ASignedInVisitPlacesTheFriendsAndThePlayerOnTheEventLeaderboard) {
  onDay(14.5);
  solve(12);  // 12 levels, 2 stars each
  linked();
  open();
  rt->advance(100);
  ASSERT_EQ(net->log.count("login"), 1);
  EXPECT_EQ(net->log.last("login")->args["permissions"], Json::array({"public_profile", "user_friends", "email"}));
  ASSERT_EQ(net->log.count("getScoresRequest"), 1);
  EXPECT_EQ(net->log.last("getScoresRequest")->args["flag"], true);
  EXPECT_EQ(net->log.count("submitScoreRequest"), 0);  // PP_Enable: no score of ours is sent
  const Leaderboard& board = Leaderboard::getInstance(true);
  EXPECT_TRUE(board.hasData());
  EXPECT_EQ(board.getPlayers(13), std::vector<std::string>{"1001"});  // the player's own entry in front
  EXPECT_EQ(board.getPlayers(11), std::vector<std::string>{"2002"});
  EXPECT_EQ(board.getStarsForUser("2002"), 10);
  EXPECT_EQ(board.getStarsForUser("1001"), 0);
  EXPECT_TRUE(comm_eventRecorder::hasOccurredRecently("FetchedFriends", 10));
  ASSERT_TRUE(scene()->me);
  EXPECT_EQ(scene()->me->getId(), "1001");

  // Within 120 s the next visit connects again but keeps the leaderboard's data.
  open();
  rt->advance(100);
  EXPECT_EQ(net->log.count("login"), 2);
  EXPECT_EQ(net->log.count("getScoresRequest"), 1);
  onDay(14.5, {{"PP_FetchFriendsRate", "1"}});
  open();
  rt->advance(100);
  EXPECT_EQ(net->log.count("getScoresRequest"), 2);
}

TEST_F(WorldcupFriends, OnlyARealSignInAndARealIdGoOn) {
  struct Case {
    const char* what;
    Json login, identity;
  } cases[] = {
      {"an error", Json{{"isError", true}, {"success", false}}, kSami},
      {"a skipped sign-in", Json{{"isError", false}, {"success", true}, {"skipped", true}}, kSami},
      {"the local identity", Json{{"isError", false}, {"success", true}}, Json{{"id", "local"}, {"name", "Guest"}}},
      {"an id that is not plain", Json{{"isError", false}, {"success", true}},
       Json{{"id", "1\",\"me\":{\"$ne\":\"x"}, {"name", "x"}}},
  };
  onDay(8.5);
  linked();
  for (const auto& c : cases) {
    net->log.clear();
    net->answers["login"] = c.login;
    net->answers["fetchMyInfo"] = c.identity;
    open();
    rt->advance(100);
    EXPECT_EQ(net->log.count("login"), 1) << c.what;
    EXPECT_EQ(net->log.count("getScoresRequest"), 0) << c.what;
    EXPECT_FALSE(Leaderboard::getInstance(true).hasData()) << c.what;
    EXPECT_TRUE(app_settings::get(app_settings::friendsCount).is_null()) << c.what;
  }
}

TEST_F(WorldcupFriends, TheUnavailableNetworkLeavesOnlyTheSuggestion) {
  facebookUtils::installNetwork(nullptr);
  onDay(12.5);
  linked();
  app_settings::set(app_settings::fbUserLoggedIn, false);
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  // The connect suggestion at each of 5, 10 and 20 newly reached: level 7 yes, 8 no, 10 yes.
  struct Case {
    int level;
    bool shown;
  } cases[] = {{7, true}, {8, false}, {10, true}};
  for (const auto& c : cases) {
    solve(c.level - 1);
    auto* s = open();
    EXPECT_EQ(dialogTitle() == scene_worldcup_map::kLoginTitle, c.shown) << c.level;
    EXPECT_EQ(s->showingDialog == "login", c.shown) << c.level;
    closeOverlay();
  }
  EXPECT_EQ(app_settings::getInt(app_settings::fbLoginDialogShownR), 10);
  // Signed in to the stand-in: the connect step asks, hears "skipped", and nothing follows.
  app_settings::set(app_settings::fbUserLoggedIn, true);
  open();
  rt->advance(100);
  EXPECT_FALSE(Leaderboard::getInstance(true).hasData());
  EXPECT_TRUE(platform::console::contains("the social network's sign-in did not succeed"));
}

TEST_F(WorldcupFriends, TheFriendsRecordIsCreatedQueriedUpdatedAndRemade) {
  if (!legacy()) GTEST_SKIP() << "no test backend (PV_TEST_LEGACY_URL)";
  useLegacy();
  const std::string me = "fb" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  auto entries = [&](std::initializer_list<const char*> friends) {
    Json e = Json::array({Json{{"score", 3}, {"user", {{"id", me}}}}});
    for (const char* f : friends) e.push_back(Json{{"score", 1}, {"user", {{"id", f}}}});
    return e;
  };
  auto write = [&](const Json& e) {
    std::optional<int> answer;
    worldcupFriends::writeRecord(me, e, [&](int n) { answer = n; });
    waitFor([&] { return answer.has_value(); });
    return answer;
  };
  // No record yet: the query finds none, one is made.
  EXPECT_EQ(write(entries({"a", "b"})), 2);
  const Json id = app_settings::get(app_settings::friendsObjId);
  ASSERT_TRUE(id.is_string());
  Json rec = friendsRecordOf(me);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0]["friends"], Json::array({"a", "b"}));
  // The same friends: nothing is written, the count answers at once.
  std::optional<int> same;
  worldcupFriends::writeRecord(me, entries({"b", "a"}), [&](int n) { same = n; });
  EXPECT_EQ(same, 2);
  // Another friend at the same count is written (by the stored object id).
  EXPECT_EQ(write(entries({"a", "c"})), 2);
  rec = friendsRecordOf(me);
  ASSERT_EQ(rec.size(), 1u);
  EXPECT_EQ(rec[0]["friends"], Json::array({"a", "c"}));
  // Without a stored id the query finds the record and updates it.
  app_settings::set(app_settings::friendsObjId, nullptr);
  EXPECT_EQ(write(entries({"d"})), 1);
  EXPECT_EQ(app_settings::get(app_settings::friendsObjId), id);
  EXPECT_EQ(friendsRecordOf(me).size(), 1u);
  // A stored id the backend does not know (101): a new record.
  app_settings::set(app_settings::friendsObjId, "nosuchobject");
  EXPECT_EQ(write(entries({"e", "f", "g"})), 3);
  EXPECT_NE(app_settings::get(app_settings::friendsObjId), Json("nosuchobject"));
  EXPECT_EQ(friendsRecordOf(me).size(), 2u);
  // No friends: 0 at once, and the record written with an empty list.
  std::optional<int> none;
  worldcupFriends::writeRecord(me, entries({}), [&](int n) { none = n; });
  EXPECT_EQ(none, 0);
  waitFor([&] { return app_settings::getInt(app_settings::friendsCount) == 0; });
  EXPECT_EQ(app_settings::getInt(app_settings::friendsCount), 0);
  rec = friendsRecordOf(me);
  ASSERT_EQ(rec.size(), 2u);
  EXPECT_TRUE(rec[0]["friends"].empty() || rec[1]["friends"].empty());
}

TEST_F(WorldcupFriends, ThePushGoesAtTheThresholdsOnly) {
  app_settings::set(app_settings::associatedWith, Json{{"user", kSami}});
  struct Case {
    std::map<std::string, std::string> config;
    int sent, friends, solved;
    bool pushed;
    int countAfter;
  } cases[] = {
      {{}, 0, 3, 29, false, 0},                          // progNotifyFirst 30 not reached
      {{}, 0, 3, 30, true, 1},                           // atLevel "30", progNotifyCount 1
      {{}, 1, 3, 30, false, 1},                          // the next one waits for 1 x 50
      {{}, 0, 0, 30, false, 0},                          // no friends
      {{{"progNotifyFreq", "0"}}, 0, 3, 30, false, 0},   // pushes off
      {{{"progNotifyFirst", "5"}, {"progNotifyFreq", "4"}}, 2, 3, 9, true, 3},  // 2 x 4 = 8 reached
  };
  for (const auto& c : cases) {
    useRemote(c.config);
    app_settings::set(app_settings::progNotifyCount, c.sent);
    platform::console::clear();
    worldcupFriends::progressPush(c.friends, c.solved);
    rt->advance(50);
    EXPECT_EQ(platform::console::contains("sendPushToFriends"), c.pushed) << c.solved << " " << c.sent;
    EXPECT_EQ(app_settings::getInt(app_settings::progNotifyCount), c.countAfter) << c.solved << " " << c.sent;
  }
}

// The World Cup keeps its own key for the levels at which the overlay opened: the world map's
// defeatedCheckMaxLevel counts world map levels and would stop the World Cup's check for good.
TEST_F(WorldcupFriends, PassingAFriendOpensTheOverlayOnItsOwnKey) {
  onDay(14.5);
  solve(6);  // current level 7; the friend stands on 6 (5 solved)
  linked();
  net->answers["getScoresRequest"] =
      Json{{"data", Json::array({Json{{"score", 6010005}, {"user", {{"id", "2002"}, {"name", "هدى"}}}}})}};
  app_settings::set(app_settings::defeatedCheckMaxLevel, 500);
  auto* s = open();
  rt->advance(100);
  EXPECT_EQ(s->showingDialog, "defeat");
  EXPECT_EQ(app_settings::getInt(app_settings::defeatedCheckMaxLevelW), 7);
  EXPECT_EQ(app_settings::getInt(app_settings::defeatedCheckMaxLevel), 500);
  EXPECT_FALSE(wasOpened("scene_defeatFriend"));
  rt->advance(800);
  ASSERT_TRUE(wasOpened("scene_defeatFriend"));
  const Json p = flows_tests::opened().back().params;
  EXPECT_EQ(p["loser"], (Json{{"id", "2002"}, {"name", "هدى"}}));
  EXPECT_EQ(p["me"]["id"], "1001");
  EXPECT_EQ(p.value("levelNum", 0), 7);
  EXPECT_EQ(p.value("myRank", 0), 1);
  EXPECT_EQ(p.value("loserRank", 0), 2);
  EXPECT_TRUE(s->defetChecked);
  // At the same level again: nothing.
  onDay(14.5, {{"PP_FetchFriendsRate", "1"}});
  s = open();
  rt->advance(1000);
  EXPECT_NE(s->showingDialog, "defeat");
}

TEST_F(WorldcupFriends, AnInviteThroughASharingServicePaysFiftyCoinsFourteenSecondsLater) {
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  share.installed = {"whatsapp"};
  config_deployment::setForTests(Json{{"fbApplink", "https://invite.test.invalid/wc"}});
  onDay(16.5, {{"facebookInviteRewardOn", "0"}});
  solve(14);  // current level 15: the first listed invite level, 14, is due
  linked();
  app_settings::set(app_settings::fbInviteDialogShown, 0);
  auto* s = open();
  rt->advance(100);
  EXPECT_EQ(s->showingDialog, "invite");
  EXPECT_EQ(app_settings::getInt(app_settings::fbInviteDialogShown), 1);
  EXPECT_EQ(dialogTitle(), scene_worldcup_map::kInviteTitle);
  EXPECT_EQ(dialogText(), scene_worldcup_map::kInvitePaying);
  const int balance = coinsManager::coins();
  answer("positive");
  ASSERT_EQ(share.log.count("shareToApp"), 1);
  EXPECT_EQ(share.log.last("shareToApp")->args["network"], "whatsapp");
  EXPECT_EQ(share.log.last("shareToApp")->args["text"], "https://invite.test.invalid/wc");
  rt->advance(12000);
  EXPECT_EQ(coinsManager::coins(), balance);
  rt->advance(2500);
  EXPECT_EQ(coinsManager::coins(), balance + 50);
  EXPECT_EQ(app_settings::getInt(app_settings::fbInviteRewards), 1);
  EXPECT_EQ(dialogTitle(), "مبروك");
  // The next suggestion offers no coins any more.
  closeOverlay();
  s->suggestFbInviteDialog();
  rt->advance(300);
  EXPECT_EQ(dialogText(), scene_worldcup_map::kInvitePlain);
}

TEST_F(WorldcupFriends, AFailedPayingInviteThroughTheNetworkComesBackAsARetry) {
  onDay(16.5, {{"facebookInviteRewardOn", "0"}, {"inviteMethod", "\"Facebook\""}});
  solve(14);
  auto* s = open();
  rt->advance(100);
  s->suggestFbInviteDialog();
  rt->advance(300);
  EXPECT_EQ(dialogText(), scene_worldcup_map::kInvitePaying);
  // As often as the player accepts.
  for (int round = 0; round < 2; ++round) {
    answer("positive");
    rt->advance(50);
    EXPECT_EQ(net->log.count("inviteFriends"), round + 1);
    EXPECT_EQ(dialogTitle(), scene_worldcup_map::kInviteTitle) << round;
    EXPECT_EQ(dialogText(), std::string(scene_worldcup_map::kInviteRetry) + scene_worldcup_map::kInvitePaying) << round;
  }
  // A reported success pays at once.
  net->answers["inviteFriends"] = Json{{"success", true}};
  const int balance = coinsManager::coins();
  answer("positive");
  rt->advance(50);
  EXPECT_EQ(coinsManager::coins(), balance + 50);
}

}  // namespace
