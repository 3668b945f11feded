// The friend-request banner on the virtual clock: its buttons for a signed-in player and the
// sign-in variant, the auto-close that registers a link request, the swipe, the event that
// follows each operation's answer, and a newer banner waiting for the current one's slide-out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "friends/notification_center.hpp"
#include "friends/player.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/realtime_db.hpp"
#include "platform/native/remote_config.hpp"
#include "support/stage_query.hpp"
#include "support/test_backend.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
using platform::TouchPhase;
namespace native = platform::native;

// The fixture records each NotificationAction the bus carries in `actions` as "action:player", so
// a test compares whole sequences and a stray or doubled event fails it. `db` is the in-memory
// database where a registered request turns up under requests/<user>/<sender>.
class RequestBannerTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    comm_parse::resetForTests();
    // Every backend step fails at once: nothing listens there.
    config_deployment::setForTests(Json{{"graphicsPoint", testing_support::test_backend::kClosedPort}, {"renderToken", "app"}});
    app_configuration::resetRunCacheForTests();
    // `db` is a plain pointer into the object handed to the native registry. It is good for the
    // length of one test, since TearDown resets the registry.
    db = &native::install<native::RealtimeDb>(std::make_unique<native::MemoryRealtimeDb>());
    rt->scenes().registerScene("blank", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().go("blank");
    rt->advance(10);
    rt->bus().addListener("NotificationAction", [this](const Json& e) {
      actions.push_back(e.value("action", "") + ":" + e.value("player", ""));
    });
    social::Player::get("ann")->setData(Json{{"name", "Ann"}, {"level", 7}});
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    UiTest::TearDown();
  }
  // Both places that hold the signed-in user get the same id, "me"; the database path requests/me
  // in the tests depends on it.
  void signIn() {
    auto& auth = native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    auth.user = native::AuthUser{"me"};
    CurrentUserData::setUser(std::string("me"));
  }
  std::shared_ptr<NotificationCenter> banner(bool byLink) {
    return NotificationCenter::create({NotificationCenter::FriendRequest, social::Player::get("ann"), byLink});
  }
  bool shows(const std::string& name) { return testing_support::findNamed(rt->stage().root(), name) != nullptr; }
  // Real time for the closed port's answers.
  void settle(const std::function<bool()>& done) {
    // At most 2000 rounds, which is 10 s of virtual time and at least 2 s of real time. Running
    // out of rounds is not reported here, so the expectation after the call has to catch it.
    for (int i = 0; i < 2000 && !done(); ++i) {
      rt->advance(5);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // A finger on the banner moved `up` units upward and lifted.
  void drag(const std::shared_ptr<NotificationCenter>& b, double up) {
    const auto box = b->view()->contentBounds();
    // The touch starts at the middle of the banner's width, 60 units above its centre. y grows
    // downward, so an upward move of 20 goes from y to y - 20.
    const double x = (box.xMin + box.xMax) / 2, y = (box.yMin + box.yMax) / 2 - 60;
    rt->input().touch(TouchPhase::Began, x, y);
    rt->input().touch(TouchPhase::Moved, x, y - up);
    rt->input().touch(TouchPhase::Ended, x, y - up);
    rt->advance(50);
  }

  native::MemoryRealtimeDb* db = nullptr;
  std::vector<std::string> actions;
};

TEST_F(RequestBannerTest, ALinkRequestLeftAloneIsRegisteredAfterTenSeconds) {
  signIn();
  auto b = banner(true);
  ASSERT_TRUE(b);
  EXPECT_TRUE(shows("إضافة"));
  EXPECT_TRUE(shows("رفض"));
  EXPECT_FALSE(b->asksSignIn());
  // 9999 ms and then 1 ms pin the limit from both sides: still shown just before 10 000 ms, closed
  // exactly on it.
  rt->advance(9999);
  EXPECT_TRUE(b->isShown());
  rt->advance(1);
  EXPECT_FALSE(b->isShown()) << "closed 10 s after it showed";
  rt->advance(700);
  EXPECT_FALSE(NotificationCenter::current()) << "gone once it slid out";
  ASSERT_TRUE(db->tree()["requests"]["me"].contains("ann"));
  EXPECT_EQ(db->tree()["requests"]["me"]["ann"]["s"], "1");
  EXPECT_EQ(actions, (std::vector<std::string>{"registerFR:ann"}));

  // An ordinary request left alone sends nothing.
  actions.clear();
  // The registered entry is taken out first, so that the null tree at the end proves the ordinary
  // request wrote nothing. 11 000 ms covers the 10 s wait and the slide-out.
  db->remove("requests/me/ann", nullptr);
  banner(false);
  rt->advance(11000);
  EXPECT_TRUE(actions.empty());
  EXPECT_TRUE(db->tree().is_null());
}

TEST_F(RequestBannerTest, AcceptAndRejectSendTheirEventOnceTheOperationAnswered) {
  signIn();
  auto b = banner(false);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "إضافة", 0));
  // The tap closes the banner at once, while the operation is still out; the event comes later,
  // with the answer.
  EXPECT_FALSE(b->isShown());
  EXPECT_TRUE(actions.empty()) << "not before the answer";
  settle([&] { return !actions.empty(); });
  EXPECT_EQ(actions, (std::vector<std::string>{"acceptFR:ann"})) << "a failed accept sends it too";
  EXPECT_TRUE(testing_support::stageHasText(*rt, "تأكد من إتصالك بالنت, وحاول لاحقاً")) << "and tells the player";

  actions.clear();
  // One second lets the first banner finish sliding out. Without it the next one would have to
  // wait its turn and its button could not be tapped yet.
  rt->advance(1000);
  b = banner(false);
  ASSERT_TRUE(testing_support::tapNamed(*rt, "رفض", 0));
  settle([&] { return !actions.empty(); });
  EXPECT_EQ(actions, (std::vector<std::string>{"rejectFR:ann"}));
}

TEST_F(RequestBannerTest, ASwipeOfMoreThanFifteenUnitsClosesIt) {
  signIn();
  auto b = banner(true);
  rt->advance(700);  // in place
  const double rest = b->view()->y;
  drag(b, 10);
  EXPECT_TRUE(b->isShown()) << "10 units leave it open";
  EXPECT_DOUBLE_EQ(b->view()->y, rest - 10) << "where it was dragged";
  // The limit is 15 units: the drag of 10 stayed below it and left the banner 10 units higher,
  // this one of 20 passes it and closes.
  drag(b, 20);
  EXPECT_FALSE(b->isShown());
  rt->advance(450);
  EXPECT_FALSE(NotificationCenter::current()) << "the swipe's slide-out takes 400 ms";
  // About 1.3 s have passed by now, far from the 10 s limit, so it is the swipe itself that
  // registers the link request.
  EXPECT_EQ(actions, (std::vector<std::string>{"registerFR:ann"}));
}

TEST_F(RequestBannerTest, ANewerBannerShowsOnceTheCurrentOneHasSlidOut) {
  signIn();
  auto first = banner(true);
  rt->advance(700);
  social::Player::get("bob")->setData(Json{{"name", "Bob"}});
  auto second = NotificationCenter::create({NotificationCenter::FriendRequest, social::Player::get("bob"), false});
  EXPECT_FALSE(first->isShown());
  EXPECT_FALSE(second->isShown()) << "waits for the slide-out";
  rt->advance(700);
  EXPECT_TRUE(second->isShown());
  // current() moves on to the second banner when it shows. The second is an ordinary request, so
  // the single event below can come from nobody but the replaced first one.
  EXPECT_EQ(NotificationCenter::current(), second);
  EXPECT_EQ(actions, (std::vector<std::string>{"registerFR:ann"})) << "the replaced link request counts as unanswered";
}

TEST_F(RequestBannerTest, ASignedOutPlayerIsOfferedTheSignInAlone) {
  // The local id stands for a signed-out player, which is why signIn() is not called here. The
  // banner was asked for with byLink true, yet its options read false, and so the auto-close after
  // 10 s has nothing to register.
  CurrentUserData::setUser(std::string(CurrentUserData::kLocalId));
  auto b = banner(true);
  EXPECT_TRUE(b->asksSignIn());
  EXPECT_TRUE(shows("تسجيل الدخول"));
  EXPECT_FALSE(shows("إضافة"));
  EXPECT_FALSE(b->options().byLink);
  rt->advance(11000);
  EXPECT_TRUE(actions.empty()) << "nothing is registered for a signed-out player";
}

}  // namespace
