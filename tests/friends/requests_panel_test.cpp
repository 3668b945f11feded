// The friend-requests panel of the friends popup on the virtual clock, with the requests in
// the device's in-memory database and a loopback backend: the slider of the requests (newest
// first, never the player's own id nor a friend's, link requests dimmed), the text when there
// are none, accept with its guard, an accept of a player who no longer exists, reject, and a
// request answered on the banner leaving the slider.
#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/user_data_cache.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_ui.hpp"
#include "friends/player.hpp"
#include "friends/player_view.hpp"
#include "friends/requests_panel.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/realtime_db.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/panels/items_slider.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// The backend as an accept and a reject reach it: the sender's PV_User record (absent for
// "gone"), the player's PV_Friends list made by the first add, and PV_removeFriend.
class Backend {
 public:
  // Sets up the routes, binds a free port and serves on a thread of its own. Binding comes before
  // the thread starts, so port_ is known when url() is read, and the constructor returns once the
  // server runs, so a test's first request finds it listening.
  Backend() {
    server_.Get(R"(/p/classes/PV_User.*)", [this](const httplib::Request& req, httplib::Response& res) {
      ++userQueries;
      const std::string where = req.get_param_value("where");
      // The query's `where` text carries the id asked for. An id containing "gone" gets an empty
      // result list, which is how the backend says there is no such player; any other id gets a
      // record.
      const bool gone = where.find("gone") != std::string::npos;
      res.set_content(gone ? R"({"results": []})" : R"({"results": [{"objectId": "U1"}]})", "application/json");
    });
    server_.Get(R"(/p/classes/PV_Friends.*)", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"results": []})", "application/json");
    });
    server_.Post("/p/classes/PV_Friends", [](const httplib::Request&, httplib::Response& res) {
      res.status = 201;
      res.set_content(R"({"objectId": "F1", "createdAt": "2026-01-01T00:00:00.000Z"})", "application/json");
    });
    server_.Post("/p/functions/PV_removeFriend", [this](const httplib::Request&, httplib::Response& res) {
      ++removals;
      res.set_content(R"({"result": {"removed": 1}})", "application/json");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Backend() {
    // stop() has to come before join(): the thread sits in listen_after_bind() until the server is
    // stopped, and joining first would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/p"; }
  // The handlers count on the server's threads while the test reads, hence atomics.
  std::atomic<int> userQueries{0}, removals{0};

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Each test gets its own Backend, whose server already runs when SetUp puts its address into the
// deployment. `ui` holds the popup so that TearDown can close it, let the closing play out and
// then reset the shared state.
class RequestsPanelTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    comm_parse::resetForTests();
    config_deployment::setForTests(Json{{"graphicsPoint", backend.url()}, {"renderToken", "app"}});
    app_configuration::resetRunCacheForTests();
    db = &native::install<native::RealtimeDb>(std::make_unique<native::MemoryRealtimeDb>());
    rt->scenes().registerScene("blank", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().go("blank");
    rt->advance(10);
    CurrentUserData::setUser(std::string("me"));
    // The friends' fetch answers at once with the stored friend.
    social::FriendsManager::setFetcher([](const std::string&, bool, std::function<void(const Json&)> done) {
      done(Json{{"list", {{{"userId", "f1"}, {"name", "Faris"}, {"level", 20}}}}});
    });
    // The stored friends list of "me" holds f1, the same friend the fetcher answers with. The
    // panel tests rely on it: a request from f1 must be left out of the slider.
    auto store = comm_datasaver::create(social::FriendsManager::kStore);
    store->set("userId", "me");
    store->set("data", Json::array({"f1"}));
    // All the senders have their data at hand, "gone" included. Its request can therefore be drawn
    // like the others, and that the player no longer exists comes out when the accept asks the
    // backend.
    for (const char* id : {"f1", "ann", "bob", "cid", "gone"}) {
      UserDataCache::getInstance().addData(id, Json{{"id", id}, {"userId", id}, {"name", std::string("name-") + id}, {"level", 9}});
      social::Player::get(id)->setData(Json{{"name", std::string("name-") + id}, {"level", 9}});
    }
  }
  void TearDown() override {
    if (ui) ui->close();
    rt->advance(1000);
    ui.reset();
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    UiTest::TearDown();
  }
  // Replaces the whole requests node of "me". Entries are keyed by the sender's id, with "t"
  // giving the order and "s" of "1" marking a link request. Call it before the popup is created,
  // as the tests here do.
  void requests(const Json& entries) { db->set("requests/me", entries, nullptr); }
  // The popup with its panel opened, the slider settled.
  platform::Ref<social::RequestsPanel> openPanel() {
    ui = FriendsUI::create({});
    rt->advance(800);
    auto panel = ui->requests;
    // EXPECT and not ASSERT, because GoogleTest's fatal assertions work only in functions
    // returning void and this one returns the panel.
    EXPECT_TRUE(tap(testing_support::findNamed(rt->stage().root(), "requestsArrowArea")));
    rt->advance(1500);
    return panel;
  }
  static std::vector<std::string> itemNames(const platform::Ref<social::RequestsPanel>& panel) {
    std::vector<std::string> names;
    for (const auto& item : panel->itemsSlider()->getItems()) names.push_back(item->name);
    return names;
  }
  void waitFor(const std::function<bool()>& done) {
    // Virtual and real time move together, 5 ms each a round for up to 400 rounds, because the
    // HTTP answers need real time and the animations need the virtual clock. The further 800 ms
    // afterwards let the animations started by the answer finish. A timeout is not reported here.
    for (int i = 0; i < 400 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rt->advance(800);
  }
  bool tap(const platform::Ref<platform::DisplayObject>& o) {
    // A missing object gives false, so ASSERT_TRUE(tap(...)) fails cleanly where a null
    // dereference would end the whole run.
    if (!o) return false;
    const auto b = o->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    return true;
  }

  Backend backend;
  native::MemoryRealtimeDb* db = nullptr;
  platform::Ref<FriendsUI> ui;
};

TEST_F(RequestsPanelTest, TheSliderShowsOthersRequestsNewestFirstWithLinkRequestsDimmed) {
  // "me" is the player and f1 a friend, so both drop out although they are the newest. The rest
  // sorted by "t" downward is bob 50, ann 30, cid 10, and bob carries the link mark.
  requests(Json{{"me", {{"t", 90}}},
                {"f1", {{"t", 80}}},
                {"ann", {{"t", 30}}},
                {"bob", {{"t", 50}, {"s", "1"}}},
                {"cid", {{"t", 10}}}});
  auto panel = openPanel();
  EXPECT_TRUE(panel->expanded());
  ASSERT_TRUE(panel->itemsSlider());
  EXPECT_EQ(itemNames(panel), (std::vector<std::string>{"request:bob", "request:ann", "request:cid"}));
  EXPECT_DOUBLE_EQ(panel->itemsSlider()->getItems()[0]->alpha, 0.3) << "a link request is dimmed";
  // The slider counts its items from 1, while getItems() counts from 0. Index 2 is therefore
  // getItems()[1], ann, the circle checked as `middle` below.
  EXPECT_EQ(panel->itemsSlider()->getCurrentItemIndex(), 2) << "the second newest in the middle";
  EXPECT_GT(panel->acceptButton()->alpha, 0.9);
  // Only the middle circle's name shows.
  auto middle = std::dynamic_pointer_cast<social::PlayerCircle>(panel->itemsSlider()->getItems()[1]);
  auto side = std::dynamic_pointer_cast<social::PlayerCircle>(panel->itemsSlider()->getItems()[2]);
  ASSERT_TRUE(middle && side && middle->nameText && side->nameText);
  EXPECT_GT(middle->nameText->alpha, 0.5);
  EXPECT_LT(side->nameText->alpha, 0.5);

  panel->hideRequstArea();
  rt->advance(600);
  EXPECT_FALSE(panel->expanded());
  EXPECT_LT(panel->acceptButton()->alpha, 0.1);
}

TEST_F(RequestsPanelTest, WithoutRequestsTheTextAloneAndNoButtons) {
  // Two entries are stored, but one is the player's own and the other a friend's. The empty state
  // must follow from what is left after filtering, not from the database being empty.
  requests(Json{{"me", {{"t", 90}}}, {"f1", {{"t", 80}}}});
  auto panel = openPanel();
  EXPECT_TRUE(testing_support::stageHasText(*rt, "لا يوجد طلبات!"));
  EXPECT_LT(panel->acceptButton()->alpha, 0.1);
  EXPECT_LT(panel->rejectButton()->alpha, 0.1);
}

TEST_F(RequestsPanelTest, AnAcceptTakesOneTapAndTheNewFriendJoinsTheTable) {
  requests(Json{{"ann", {{"t", 30}}}, {"bob", {{"t", 50}}}});
  auto panel = openPanel();
  // The current index is 1-based, hence the - 1: the items are bob and ann, the index is 2, and
  // [1] is ann.
  ASSERT_EQ(itemNames(panel)[panel->itemsSlider()->getCurrentItemIndex() - 1], "request:ann");
  ASSERT_TRUE(tap(panel->acceptButton()));
  ASSERT_TRUE(tap(panel->acceptButton()));
  ASSERT_TRUE(tap(panel->rejectButton()));
  // The accept takes two holds on the guard, one of them for the circle's flight into the table.
  // Had the second accept tap or the reject tap been let through, the count or the backend's
  // counters below would differ.
  EXPECT_EQ(social::RequestsPanel::guard(), 2) << "one request in hand: the other taps wait";
  waitFor([&] { return social::RequestsPanel::guard() == 0; });
  // An accept looks the sender up once in PV_User, so the number of queries is the number of
  // acceptances that ran.
  EXPECT_EQ(backend.userQueries.load(), 1) << "one acceptance";
  EXPECT_EQ(backend.removals.load(), 0) << "the reject tap was ignored";
  EXPECT_TRUE(ui->FriendsModified);
  EXPECT_EQ(ui->newFriendId, "ann");
  EXPECT_EQ(itemNames(panel), (std::vector<std::string>{"request:bob"}));
  EXPECT_FALSE(db->tree()["requests"]["me"].contains("ann")) << "the request is deleted";
}

TEST_F(RequestsPanelTest, OpeningTheRequestsMakesTheTable450ShorterAndClosingGivesItBack) {
  requests(Json{{"ann", {{"t", 30}}}});
  ui = FriendsUI::create({});
  rt->advance(800);
  // Height and top edge are taken after the popup has settled and before the panel opens; they are
  // the reference for everything below.
  const double closed = ui->tableView->height();
  const double top = ui->tableView->contentBounds().yMin;
  ui->requests->expandRequstArea();
  rt->advance(100);
  // 100 ms in, the height lies strictly between the two ends, which shows the table is resized
  // along with the movement and does not jump at its end.
  EXPECT_TRUE(ui->requests->inMovement());
  EXPECT_GT(ui->tableView->height(), closed - 450);
  EXPECT_LT(ui->tableView->height(), closed);
  rt->advance(1500);
  // The height is clamped at zero, so a table of 300 units would end at 0 and not at -150.
  EXPECT_DOUBLE_EQ(ui->tableView->height(), std::max(0.0, closed - 450));
  EXPECT_DOUBLE_EQ(ui->tableView->contentBounds().yMin, top) << "the table's top stays";
  EXPECT_DOUBLE_EQ(ui->tableView->options().topPadding, 300);
  EXPECT_DOUBLE_EQ(ui->tableView->options().bottomPadding, 300);
  ui->requests->hideRequstArea();
  rt->advance(600);
  EXPECT_DOUBLE_EQ(ui->tableView->height(), closed);
  EXPECT_DOUBLE_EQ(ui->tableView->options().topPadding, 50);
  EXPECT_DOUBLE_EQ(ui->tableView->options().bottomPadding, 50);
}

TEST_F(RequestsPanelTest, TheAcceptedCircleFliesIntoTheTableBeforeTheGuardIsFree) {
  requests(Json{{"ann", {{"t", 30}}}, {"bob", {{"t", 50}}}});
  auto panel = openPanel();
  // Holds on to the circle itself, because the accept takes it out of the slider and the test
  // follows the same object into the table.
  auto circle = panel->itemsSlider()->getCurrentItem();
  ASSERT_EQ(circle->name, "request:ann");
  ASSERT_TRUE(tap(panel->acceptButton()));
  // Once the table has drawn the new friend, the circle stands in its row and flies there.
  auto inRow = [&] { return circle->parent() && circle->parent()->name.rfind("row", 0) == 0; };
  // Written out and not left to waitFor(), whose closing 800 ms would run past the flight and hide
  // the state the test wants to see.
  for (int i = 0; i < 400 && !inRow(); ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(inRow());
  EXPECT_EQ(social::RequestsPanel::guard(), 1) << "one hold left: the flight's";
  // Looks among the circle's siblings in the row for the table's own entry for ann, skipping the
  // flying circle. Both belong to the same player, so the identity check is needed besides the id.
  auto* newCircle = [&]() -> platform::DisplayObject* {
    for (const auto& c : circle->parent()->children())
      if (c != circle && c->name == "friendCircle" && std::dynamic_pointer_cast<social::PlayerCircle>(c) &&
          std::dynamic_pointer_cast<social::PlayerCircle>(c)->player->id == "ann")
        return c.get();
    return nullptr;
  }();
  ASSERT_NE(newCircle, nullptr);
  EXPECT_DOUBLE_EQ(newCircle->alpha, 0) << "the new entry waits for the circle";
  // After 500 ms the hand-over is complete: the flying circle is removed, its hold on the guard is
  // given back and the table's entry becomes visible in its place.
  rt->advance(500);
  EXPECT_TRUE(circle->isRemoved());
  EXPECT_EQ(social::RequestsPanel::guard(), 0);
  EXPECT_DOUBLE_EQ(newCircle->alpha, 1);
}

TEST_F(RequestsPanelTest, AnAcceptOfAPlayerWhoIsGoneDropsAndRejectsTheRequest) {
  requests(Json{{"gone", {{"t", 30}}}});
  auto panel = openPanel();
  ASSERT_TRUE(tap(panel->acceptButton()));
  // Waits for the removal call, as that is the last step seen from outside: the lookup finds
  // nobody, the player is told, and the request is rejected on the server. The guard must be free
  // afterwards, or the panel would take no more taps.
  waitFor([&] { return backend.removals.load() > 0; });
  EXPECT_TRUE(testing_support::stageHasText(*rt, "مستخدم لم يعد موجود"));
  EXPECT_EQ(backend.removals.load(), 1) << "rejected on the server";
  EXPECT_TRUE(db->tree().is_null());
  EXPECT_EQ(social::RequestsPanel::guard(), 0);
}

TEST_F(RequestsPanelTest, ARejectAndABannerAnswerTakeRequestsOutOfTheSlider) {
  requests(Json{{"ann", {{"t", 30}}}, {"bob", {{"t", 50}}}});
  auto panel = openPanel();
  ASSERT_TRUE(tap(panel->rejectButton()));  // ann, in the middle
  waitFor([&] { return social::RequestsPanel::guard() == 0; });
  EXPECT_EQ(backend.removals.load(), 1);
  EXPECT_EQ(itemNames(panel), (std::vector<std::string>{"request:bob"}));
  // Comparing the whole node shows that bob's entry is untouched, not just that ann's is missing.
  EXPECT_EQ(db->tree()["requests"]["me"], (Json{{"bob", {{"t", 50}}}}));

  // Plays the event the banner sends after its answer. The panel must drop bob from the slider on
  // the event alone, and with the last request gone it falls back to the text.
  rt->bus().dispatch("NotificationAction", Json{{"action", "rejectFR"}, {"player", "bob"}});
  rt->advance(1500);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "لا يوجد طلبات!"));
}

}  // namespace
