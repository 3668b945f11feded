// The cool-down of the wheel's video spin, on the network clock.
#include <gtest/gtest.h>

#include "economy/add_coins.hpp"
#include "economy/coins/coins_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "platform/core/console.hpp"

namespace {

// Stores the time of a video spin, then reads back the wait while the runtime's uptime is pushed
// on. The fixture points the network clock at its own time peer, and no wait is known until sync()
// has run. The stored setting wheelLastVid links recording and reading.
class WheelVideoTest : public CoinsTest {
 protected:
  void SetUp() override {
    CoinsTest::SetUp();
    NetworkClock::reset();
    NetworkClock::setTimeSourceUrl(peer.url());
  }
  void TearDown() override {
    NetworkClock::reset();
    CoinsTest::TearDown();
  }
  void sync() {
    NetworkClock::sync();
    rt->runUntilIdle(20000);
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(NetworkClock::isSynced());
  }
  void hoursPass(double h) { rt->clock().setUptimeMs(rt->clock().uptimeMs() + platform::Ms(h * 3600 * 1000)); }
  // The wait in seconds (0 for none), or -1 for no answer.
  static double wait() {
    auto span = AddCoins::timeToWheelVideo();
    // The span is negative while time remains, so its sign is turned.
    return span ? -span->spanseconds() : -1;
  }

  timetest::TimePeer peer;
};

TEST_F(WheelVideoTest, CoolDownRunsFromTheLastVideo) {
  AddCoins::recordWheelVideo();
  EXPECT_EQ(wait(), -1) << "no answer before the clock knows the time";
  sync();
  app_settings::set(app_settings::wheelLastVid, 0);
  EXPECT_EQ(wait(), 0) << "never watched";

  AddCoins::recordWheelVideo();
  EXPECT_EQ(app_settings::get(app_settings::wheelLastVid), NetworkClock::localTime().fmt("%F-%T"));
  EXPECT_NEAR(wait(), 7200, 1);  // the stored time keeps whole seconds
  hoursPass(1);
  EXPECT_NEAR(wait(), 3600, 1);
  hoursPass(1);
  EXPECT_EQ(wait(), 0);

  // The span is in hours: 0.5 makes 1800 s, and a quarter of an hour later 900 s are left.
  setRemote({{"wheelVideoSpan", "0.5"}});
  AddCoins::recordWheelVideo();
  hoursPass(0.25);
  EXPECT_NEAR(wait(), 900, 1);

  app_settings::set(app_settings::wheelLastVid, "yesterday-ish");
  EXPECT_EQ(wait(), 0);
  EXPECT_TRUE(platform::console::contains("AddCoins: wheelLastVid"));
}

TEST_F(WheelVideoTest, AVideoTimeInTheFutureWaitsAtMostTheSpan) {
  sync();
  // Recorded before the clock was moved back by three days.
  app_settings::set(app_settings::wheelLastVid, NetworkClock::localTime().adddays(3).fmt("%F-%T"));
  EXPECT_NEAR(wait(), 7200, 1);
  // Asking for the wait has pulled the stored time back to now; three days ahead, it would still
  // block after two hours.
  EXPECT_EQ(app_settings::get(app_settings::wheelLastVid), NetworkClock::localTime().fmt("%F-%T"));
  hoursPass(2);
  EXPECT_EQ(wait(), 0);
}

}  // namespace
