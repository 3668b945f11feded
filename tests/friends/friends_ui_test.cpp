// The friends popup on the virtual clock: the level table cut into rows with the podium, the
// refresh that fails and keeps what is shown, delete mode (the press, the taps that end it,
// the one-second rule, the guarded remove icon and its confirmation), removals answered by a
// loopback backend, and the close that reports whether the friends changed.
#include <httplib.h>
#include <gtest/gtest.h>

#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_ui.hpp"
#include "friends/player.hpp"
#include "friends/player_view.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/realtime_db.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
using platform::Ref;
using platform::TouchPhase;
namespace native = platform::native;

// The part of the backend a removal talks to: its cloud function PV_removeFriend (both sides
// of the friendship), which fails while `failing` is set.
class LoopbackBackend {
 public:
  // Registers the handler, takes a free port from the system and listens on a thread of its own.
  // The constructor returns once the server is running, so a test can send to it right away.
  LoopbackBackend() {
    // The leading "/p" is the same one that url() puts at the end of the address; the two have to
    // change together.
    server_.Post("/p/functions/PV_removeFriend", [this](const httplib::Request& req, httplib::Response& res) {
      // Parsing without exceptions keeps a broken body from throwing on the server's thread; it is
      // stored as a discarded value. The request is recorded before the failure check, so refused
      // removals are in the list too.
      puts.push_back(Json::parse(req.body, nullptr, false));
      if (failing) {
        res.status = 500;
        res.set_content(R"({"code": 1, "error": "down"})", "application/json");
        return;
      }
      res.set_content(R"({"result": {"removed": 2}})", "application/json");
    });
    // The port is bound before the thread starts, so port_ already has its final value when url()
    // is first called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackBackend() {
    // The stop has to come before the join: the thread stays inside its listening call until then,
    // and the join would wait for it.
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/p"; }

  // Atomic because the test sets it while the server's thread reads it.
  std::atomic<bool> failing{false};
  std::vector<Json> puts;  // written on the server's thread, read once the answer came

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// Joins a virtual clock with a real server. Friend lists come through a fetcher whose answer the
// test gives by hand, while removals go over HTTP to the loopback backend. The popup's closing
// reports are collected in closedWith.
class FriendsUiTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    platform::device::reset();
    native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    comm_parse::resetForTests();
    // The backend is a member and so is already listening before SetUp runs; its address can go
    // straight into the configuration.
    config_deployment::setForTests(Json{{"graphicsPoint", backend.url()}, {"renderToken", "app"}});
    app_configuration::resetRunCacheForTests();
    native::install<native::RealtimeDb>(std::make_unique<native::MemoryRealtimeDb>());
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("blank", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().go("blank");
    rt->advance(10);
    CurrentUserData::setUser(std::string("me"));
    app_settings::set(app_settings::maxSolvedLevelKey, 11);  // the player stands on level 12
    // Four stars put the player between b with 9 and d with 1 in the test of the order, where the
    // three share level 12.
    social::FriendsManager::setOwnStars([] { return 4; });
    social::FriendsManager::setFetcher([this](const std::string&, bool, std::function<void(const Json&)> done) {
      ++fetches;
      // The callback is kept instead of answered, so a test decides when the answer comes and
      // whether it is a list or an error. A later fetch replaces the one kept here.
      pendingFetch = std::move(done);
    });
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    platform::device::reset();
    UiTest::TearDown();
  }

  // The stored friends with their records, as an earlier fetch left them.
  void friends(const std::vector<std::tuple<std::string, int, int>>& list) {
    auto store = comm_datasaver::create(social::FriendsManager::kStore);
    store->set("userId", "me");
    Json ids = Json::array();
    for (const auto& [id, level, stars] : list) {
      ids.push_back(id);
      // The tuples are id, level and stars. The name is made from the id, so a test can look for
      // "name-a" on the stage.
      social::Player::get(id)->setData(Json{{"name", "name-" + id}, {"level", level}, {"stars", stars}});
    }
    store->set("data", ids);
  }
  Ref<FriendsUI> open() {
    // Each close adds one entry, true when the friends changed, so the vector shows both the
    // number of reports and their values.
    auto ui = FriendsUI::create({[this](bool changed) { closedWith.push_back(changed); }});
    rt->advance(800);
    return ui;
  }
  // Looked up anew at each use, since a rebuilt table gives the player another circle. Null means
  // that the player has no circle now, which the tests use to tell that a friend is gone.
  static Ref<social::PlayerCircle> circleOf(const std::string& id) {
    return std::dynamic_pointer_cast<social::PlayerCircle>(social::Player::get(id)->group.lock());
  }
  static platform::Point centreOf(const Ref<platform::DisplayObject>& o) {
    const auto b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  // Holds a touch on one spot for the given virtual time. The point is worked out once, so the
  // release lands where the touch began even if the object moves meanwhile.
  void press(const Ref<platform::DisplayObject>& o, platform::Ms ms) {
    const auto c = centreOf(o);
    rt->input().touch(TouchPhase::Began, c.x, c.y);
    rt->advance(ms);
    rt->input().touch(TouchPhase::Ended, c.x, c.y);
    rt->advance(20);
  }
  // The default wait of 600 ms is longer than the 500 ms for which the remove icon is guarded.
  void tapOn(const Ref<platform::DisplayObject>& o, platform::Ms after = 600) {
    const auto c = centreOf(o);
    rt->input().tapAt(c.x, c.y);
    rt->advance(after);
  }
  // A tap on the table below its rows (beside the requests' arrow, which stands in the middle).
  void tapTableBelowRows(const Ref<FriendsUI>& ui) {
    const auto b = ui->tableView->contentBounds();
    // A quarter of the way across and 15 above the lower edge.
    rt->input().tapAt(b.xMin + (b.xMax - b.xMin) / 4, b.yMax - 15);
    rt->advance(50);
  }
  // Lets the loopback backend's answers arrive.
  void waitForServer(const std::function<bool()>& done) {
    // Both clocks have to move: the sleep gives the server's thread real time to answer, and the
    // advance lets the runtime take the answer in. 400 rounds of 5 ms make about two seconds of
    // sleep at most. Running out is not reported here; the expectations after the call show it.
    for (int i = 0; i < 400 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rt->advance(600);
  }
  bool hasText(const std::string& t) { return testing_support::stageHasText(*rt, t); }
  static bool showsRemoveIcon(const std::string& id) {
    auto c = circleOf(id);
    // A circle may still hold an icon that has been taken off the stage, so having one is not
    // enough.
    return c && c->removeIcon && !c->removeIcon->isRemoved();
  }

  LoopbackBackend backend;
  int fetches = 0;
  std::function<void(const Json&)> pendingFetch;
  std::vector<bool> closedWith;
};

TEST_F(FriendsUiTest, TheLevelTableIsCutIntoRowsOfThreeRankedOverTheWholeTable) {
  // The row count is the number of entries divided by three and rounded up: 3 give one row, 4 give
  // two and 7 give three.
  for (const auto& [entries, rows] : {std::pair{1, 1}, {2, 1}, {3, 1}, {4, 2}, {7, 3}}) {
    std::vector<Leaderboard::Entry> table;
    // The levels fall from 50, so the table is already in order and p3 is the fourth entry.
    for (int i = 0; i < entries; ++i) table.push_back({"p" + std::to_string(i), 50 - i, 0});
    const auto cut = FriendsUI::rowsOf(table, "p3");
    ASSERT_EQ(int(cut.size()), rows) << entries;
    // The last rank equals the table's size, which shows that the ranks run on from row to row
    // instead of starting again at 1.
    EXPECT_EQ(cut.back().back().rank, entries);
    if (entries >= 4) {
      // The fourth entry opens the second row. Tables of up to three entries do not contain p3,
      // and the id passed then matches nobody.
      EXPECT_TRUE(cut[1][0].isNew) << "the friend just accepted";
    }
  }
}

TEST_F(FriendsUiTest, ThePlayerAndTheFriendsStandByLevelThenStarsWithTheFirstThreeOnThePodium) {
  // b shares the player's level with more stars; d shares it with fewer.
  friends({{"a", 30, 1}, {"b", 12, 9}, {"c", 3, 0}, {"d", 12, 1}});
  auto ui = open();
  ASSERT_TRUE(ui->tableView);
  ASSERT_EQ(ui->tableView->numRows(), 2);
  // Rows are counted from 1 here, and the first has a height of its own.
  EXPECT_EQ(ui->tableView->rowHeight(1), FriendsUI::kFirstRowHeight);
  EXPECT_EQ(ui->tableView->rowHeight(2), FriendsUI::kRowHeight);
  // Ranks: a 1, b 2, me 3, d 4, c 5.
  for (const auto& [id, rank] : {std::pair{"a", 1}, {"b", 2}, {"me", 3}, {"d", 4}, {"c", 5}}) {
    auto c = circleOf(id);
    ASSERT_TRUE(c) << id;
    EXPECT_EQ(c->rank, rank) << id;
    EXPECT_EQ(c->frame ? c->frame->width() > 0 : false, true) << id;
  }
  // The podium: 1 raised in the middle, 2 on the right, 3 on the left; then right to left.
  const double mid = ui->tableView->width() / 2, side = 0.312 * ui->popupWidth;
  EXPECT_NEAR(circleOf("a")->x, mid, 0.01);
  EXPECT_NEAR(circleOf("b")->x, mid + side, 0.01);
  EXPECT_NEAR(circleOf("me")->x, mid - side, 0.01);
  // y grows downwards, so a larger y for b means that a stands 60 higher.
  EXPECT_NEAR(circleOf("b")->y - circleOf("a")->y, 60, 0.01) << "the middle of the podium stands higher";
  // The second row fills from the right: rank 4 on the right, rank 5 in the middle, and the left
  // place stays empty.
  EXPECT_NEAR(circleOf("d")->x, mid + side, 0.01) << "rank 4 on the right";
  EXPECT_NEAR(circleOf("c")->x, mid, 0.01);
  EXPECT_TRUE(hasText("name-b"));
  EXPECT_EQ(circleOf("a")->nameText->text(), "name-a");
  EXPECT_EQ(fetches, 1) << "the data are stale: the popup's refresh fetches";
}

TEST_F(FriendsUiTest, AFailedRefreshKeepsTheRowsShownAndSaysSoWhileASuccessfulOneRebuildsThem) {
  friends({{"a", 30, 1}, {"b", 8, 0}});
  auto ui = open();
  ASSERT_TRUE(pendingFetch);
  // An answer with an error in place of a list. The three circles must survive it, with a message
  // beside them.
  pendingFetch(Json{{"error", "network error"}});
  rt->advance(100);
  EXPECT_TRUE(circleOf("a") && circleOf("b") && circleOf("me"));
  EXPECT_TRUE(hasText("تأكد من إتصالك بالنت"));
  ui->close();
  rt->advance(1500);

  auto again = open();
  ASSERT_TRUE(pendingFetch);
  // The new list leaves b out and brings in e. With a on 40, the player on 12 and e on 2, e comes
  // third; the row of a takes over the new level.
  pendingFetch(Json{{"list", {{{"userId", "a"}, {"level", 40}}, {{"userId", "e"}, {"level", 2}, {"name", "Eve"}}}}});
  rt->advance(100);
  EXPECT_FALSE(circleOf("b")) << "a friendship ended on the other side";
  ASSERT_TRUE(circleOf("e"));
  EXPECT_EQ(circleOf("e")->rank, 3);
  EXPECT_EQ(circleOf("a")->level->text(), "40");
  EXPECT_FALSE(hasText("تأكد من إتصالك بالنت"));
}

TEST_F(FriendsUiTest, APressStartsDeleteModeATapEndsItAndNotTwiceInOneSecond) {
  friends({{"a", 30, 1}, {"b", 8, 0}});
  auto ui = open();
  // 400 ms stay under the 500 ms a long press needs; the 520 ms of the next press go just past it.
  press(circleOf("a"), 400);
  EXPECT_FALSE(ui->inDeleteMode) << "a press shorter than 500 ms";
  press(circleOf("a"), 520);
  ASSERT_TRUE(ui->inDeleteMode);
  rt->advance(400);
  EXPECT_TRUE(showsRemoveIcon("a") && showsRemoveIcon("b"));
  EXPECT_FALSE(showsRemoveIcon("me")) << "never on the player's own circle";
  EXPECT_DOUBLE_EQ(circleOf("me")->alpha, social::PlayerView::kOwnDimmed);
  // At the start of a clock second, so that the next press falls within it.
  rt->advance(1000 - rt->now() % 1000 + 10);
  // The step before this ends 10 ms into a clock second: from 3470 it advances 540, to 4010. The
  // tap therefore changes the mode early in second 4.
  tapTableBelowRows(ui);
  EXPECT_FALSE(ui->inDeleteMode);
  rt->advance(300);
  EXPECT_FALSE(showsRemoveIcon("a"));
  EXPECT_DOUBLE_EQ(circleOf("me")->alpha, 1);
  // Counting on from that example, the press begins near 4360 and passes 500 ms near 4860, still
  // in second 4, so it is refused. After a further 1000 ms the same press falls in a later second
  // and works.
  press(circleOf("a"), 520);
  EXPECT_FALSE(ui->inDeleteMode) << "within the clock second of the last change";
  rt->advance(1000);
  press(circleOf("a"), 520);
  EXPECT_TRUE(ui->inDeleteMode);

  ui->close();
  rt->advance(1500);
  // Asked of the class and not of the popup, because this state is shared by the player views and
  // would outlast the popup.
  EXPECT_FALSE(social::PlayerView::isInDeleteMode()) << "closing leaves delete mode";
  // Going in and out of delete mode without removing anyone does not count as a change.
  EXPECT_EQ(closedWith, std::vector<bool>{false});
}

TEST_F(FriendsUiTest, ARemovalIsConfirmedSentAndOnlyASuccessTakesTheCircleAndCountsAsAChange) {
  friends({{"a", 30, 1}, {"b", 8, 0}});
  auto ui = open();
  press(circleOf("a"), 520);
  ASSERT_TRUE(ui->inDeleteMode);
  // This tap comes a few tens of milliseconds after the mode began, inside the guard. The 100 ms
  // after it and the 500 ms below carry the next tap past it.
  tapOn(circleOf("a")->removeIcon, 100);
  EXPECT_FALSE(hasText("حذف صديق")) << "the remove icon is guarded for 500 ms";
  rt->advance(500);
  tapOn(circleOf("a")->removeIcon);
  ASSERT_TRUE(hasText("هل تريد حذف name-a من قائمة الأصدقاء؟"));
  ASSERT_TRUE(testing_support::tapNamed(*rt, "لا"));
  EXPECT_TRUE(showsRemoveIcon("a")) << "answered no: still in delete mode";
  // Nothing was sent, so the server's thread has not written to the list.
  EXPECT_TRUE(backend.puts.empty());

  tapOn(circleOf("a")->removeIcon);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "نعم", 50));
  // The flag clears when the answer has been handled, after a success and after a failure alike,
  // so both removals wait on it. The 50 ms given to the tap let the removal begin before the flag
  // is first read.
  waitForServer([&] { return !social::Player::get("a")->deleting; });
  EXPECT_FALSE(circleOf("a")) << "removed from the table";
  EXPECT_TRUE(circleOf("b") && circleOf("me"));
  // In the first table a has 30, the player 12 and b 8, so b was third. A rebuilt table without a
  // would make b second.
  EXPECT_EQ(circleOf("b")->rank, 3) << "the others keep their places until the table is rebuilt";
  // Asserted first, since the next line reads the first element.
  ASSERT_GE(backend.puts.size(), 1u);
  EXPECT_EQ(backend.puts[0], (Json{{"friendId", "a"}})) << "only the friend's id: the backend knows the player";
  EXPECT_FALSE(Leaderboard::getInstance().hasUser("a"));

  // Set before the tap, so that the handler answers this removal with status 500.
  backend.failing = true;
  tapOn(circleOf("b")->removeIcon);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "نعم", 50));
  waitForServer([&] { return !social::Player::get("b")->deleting; });
  EXPECT_TRUE(hasText("تعذّر الإتصال"));
  EXPECT_TRUE(showsRemoveIcon("b")) << "a failed removal keeps the friend in delete mode";
  EXPECT_TRUE(Leaderboard::getInstance().hasUser("b"));

  ui->close();
  rt->advance(1500);
  // The removal of a succeeded, and that is enough for a change to be reported although the later
  // one failed.
  EXPECT_EQ(closedWith, std::vector<bool>{true});
}

}  // namespace
