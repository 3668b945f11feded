// The overtaken-friend check on a leaderboard fixture, the notification prompt that waits for
// it, and the progress push to a loopback backend: once per pushed count, the level only.
#include <httplib.h>

#include <mutex>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/parse_mod_base.hpp"
#include "flows_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "platform/services/http.hpp"
#include "map/map_prompts.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/friends_manager.hpp"
#include "friends/player.hpp"

namespace flows_tests {
namespace {

// A backend that answers every cloud function and remembers the calls.
class CloudPeer {
 public:
  struct Call {
    std::string path, body, session;
  };
  CloudPeer() {
    server_.Post(R"(/parse/functions/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mu_);
      calls_.push_back({req.path, req.body, req.get_header_value("X-Parse-Session-Token")});
      res.set_content(R"({"result": "sent"})", "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CloudPeer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/parse"; }
  std::vector<Call> calls() {
    std::lock_guard lock(mu_);
    return calls_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mu_;
  std::vector<Call> calls_;
};

class Overtaken : public FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    CurrentUserData::setUser("me");
    scene_map::flows().isSignedIn = [] { return true; };
    app_settings::set(app_settings::notiAsked, 2);
  }
  // The map at level L with the friends where they stand.
  scene_map* visit(int level, const std::vector<std::pair<std::string, int>>& friends) {
    auto& board = Leaderboard::getInstance();
    board.reset();
    board.addUserScore("me", level);
    for (const auto& [id, at] : friends) board.addUserScore(id, at);
    board.setFilled();
    return openMap(level);
  }
  const Opened* overlay() {
    for (const auto& o : opened())
      if (o.name == overtaken::kDefeatScene) return &o;
    return nullptr;
  }
};

TEST_F(Overtaken, PassingAFriendOpensTheOverlayOnceAtThatLevel) {
  scene_map* m = visit(51, {{"f1", 50}, {"f2", 50}, {"f3", 60}});
  ASSERT_TRUE(m);
  rt->advance(700);
  EXPECT_FALSE(overlay()) << "800 ms after the reply";
  rt->advance(200);
  const Opened* o = overlay();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->params["loser"]["id"], "f1") << "the first on the level below";
  EXPECT_EQ(o->params["me"]["id"], "me");
  EXPECT_EQ(o->params["levelNum"], 51);
  EXPECT_EQ(o->params["myRank"], 2);     // f3 above
  EXPECT_EQ(o->params["loserRank"], 3);  // f3 and me above
  EXPECT_EQ(m->showingDialog, "defeat");
  EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevel), 51);

  opened().clear();
  visit(51, {{"f1", 50}});
  rt->advance(1000);
  EXPECT_FALSE(overlay()) << "checked at 51 already";
}

// The player leaves the map before the overlay's 800 ms are over: it does not open over the
// next scene, and the friend is still to be shown at that level.
TEST_F(Overtaken, AMapThatHasBegunToHideOpensNoOverlay) {
  ASSERT_TRUE(visit(51, {{"f1", 50}}));
  rt->advance(300);
  rt->scenes().go("scene_board");
  rt->advance(1500);
  EXPECT_FALSE(overlay());
  EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevel), 1);
}

// Without a stand-in the friends manager of the signed-in player fills the leaderboard from
// its stored friends, so the friend passed is found.
TEST_F(Overtaken, TheFriendsManagerFillsTheBoardTheCheckReads) {
  overtaken::setSources({});
  auto store = comm_datasaver::create(social::FriendsManager::kStore);
  store->set("userId", "me");
  store->set("data", Json::array({"f1"}));
  social::Player::get("f1")->setData(Json{{"name", "Sara"}, {"level", 50}});
  scene_map* m = openMap(51);
  ASSERT_TRUE(m);
  rt->advance(1000);
  const Opened* o = overlay();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->params["loser"], (Json{{"id", "f1"}, {"name", "Sara"}}));
  EXPECT_EQ(Leaderboard::getInstance().getPlayers(51), (std::vector<std::string>{"me"}));
}

// A postcard on the same return keeps the overlay back; the next show at the level checks again.
TEST_F(Overtaken, AnIslandPostcardPutsTheCheckOff) {
  auto& board = Leaderboard::getInstance();
  board.reset();
  board.addUserScore("f1", 50);
  setCurrentLevel(51);
  platform::SceneOptions o;
  rt->scenes().go(scene_map::kName, o);
  map()->showingDialog = "island";  // decided before the reply arrives
  rt->advance(1000);
  EXPECT_FALSE(overlay());
  EXPECT_EQ(app_settings::get(app_settings::defeatedCheckMaxLevel), 1);
  EXPECT_TRUE(map()->defeatChecked);

  visit(51, {{"f1", 50}});
  rt->advance(1000);
  EXPECT_TRUE(overlay());
}

// A signed-in player never asked: the notification prompt waits for the check and opens when the
// check shows nothing; when the overlay shows instead, it is tried at the next show.
TEST_F(Overtaken, NotificationPromptWaitsForTheCheck) {
  app_settings::set(app_settings::notiAsked, nullptr);
  app_settings::set(app_settings::fbLoginDialogShown, 0);
  scene_map* m = visit(6, {{"f1", 5}});
  ASSERT_TRUE(m);
  rt->advance(1000);
  EXPECT_TRUE(overlay());
  EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShown), 0);
  EXPECT_NE(dialogTitle(), map_prompts::kNotiTitle);

  m = visit(6, {{"f1", 5}});
  rt->advance(1000);
  EXPECT_EQ(dialogTitle(), map_prompts::kNotiTitle);
  EXPECT_EQ(m->showingDialog, "notif");
  EXPECT_EQ(app_settings::get(app_settings::fbLoginDialogShown), 6);
}

TEST_F(Overtaken, SignedOutNothingIsCheckedButTheHeadsAreRedrawn) {
  CurrentUserData::setUser(std::nullopt);
  scene_map::flows().isSignedIn = [] { return false; };
  app_settings::set(app_settings::fbLoginDialogShown, 100000);
  scene_map* m = visit(51, {{"f1", 50}});
  ASSERT_TRUE(m);
  rt->advance(1000);
  EXPECT_FALSE(overlay());
  EXPECT_TRUE(m->defeatChecked);
}

// The push goes out at the set counts, once per count, with nothing but the level; the session
// names the sender.
TEST_F(Overtaken, ProgressPushOncePerCountWithTheLevelOnly) {
  CloudPeer peer;
  config_deployment::setForTests(Json{{"graphicsPoint", peer.url()}, {"renderToken", "app"}});
  comm_parse::resetForTests();
  ParseModBase::setSessionToken("session-1");
  app_settings::set(app_settings::defeatedCheckMaxLevel, 100000);
  auto settle = [&] {
    for (int i = 0; i < 40 && platform::http::activeCount() > 0; ++i) rt->advance(50);
    rt->advance(100);
  };
  visit(81, {{"f1", 12}});  // 80 solved
  settle();
  ASSERT_EQ(peer.calls().size(), 1u);
  const auto call = peer.calls()[0];
  EXPECT_EQ(call.path, "/parse/functions/PV_sendPushToFriends");
  EXPECT_EQ(Json::parse(call.body), (Json{{"atLevel", 80}}));
  EXPECT_EQ(call.session, "session-1");

  visit(81, {{"f1", 12}});
  settle();
  EXPECT_EQ(peer.calls().size(), 1u) << "told already";
  visit(82, {{"f1", 12}});
  settle();
  EXPECT_EQ(peer.calls().size(), 1u) << "not a count of the push";
  visit(31, {});  // no friends
  settle();
  EXPECT_EQ(peer.calls().size(), 1u);

}

TEST_F(Overtaken, PushCountsFollowTheConfiguration) {
  for (auto [first, freq, solved, due] : std::vector<std::tuple<int, int, int, bool>>{
           {30, 50, 30, true}, {30, 50, 130, true}, {30, 50, 29, false}, {30, 50, 55, false}, {30, 0, 30, false}}) {
    useRemote({{"progNotifyFirst", std::to_string(first)}, {"progNotifyFreq", std::to_string(freq)}});
    EXPECT_EQ(overtaken::pushDue(solved), due) << first << " " << freq << " " << solved;
  }
}

}  // namespace
}  // namespace flows_tests
