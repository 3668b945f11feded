/*
 * Checks how NetworkClock takes the time from the Date header of an HTTP answer, using a local
 * peer in the server's place. sync() only starts the request; the answer is handled while the
 * runtime runs, and then a synced event carries the new local time. Until that succeeds the clock
 * follows the device's wall clock, and afterwards it advances with the uptime. The clock's state
 * is static, so each test starts and ends with reset().
 */
#include "foundation/time/network_clock.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "platform/services/zone.hpp"
#include "support/runtime_fixture.hpp"
#include "time_peer.hpp"

namespace zone = platform::zone;
using platform::Json;

namespace {

constexpr std::int64_t kHeaderUnix = 1772742445;  // Thu, 05 Mar 2026 20:27:25 GMT
// 14 November 2023, 22:13:20 UTC. More than two years from the header's time, so a reading shows
// at once which clock it came from.
constexpr std::int64_t kDeviceMs = 1700000000000LL;  // the device clock, far from the server's

class NetworkClockTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    ASSERT_TRUE(zone::setZone("UTC"));
    // reset() must come before setTimeSourceUrl: it drops the address too, and the other way round
    // no request would reach the peer.
    NetworkClock::reset();
    NetworkClock::setTimeSourceUrl(peer.url("/any/path"));
    rt->clock().setWallUnixMs(kDeviceMs);
    rt->clock().setUptimeMs(5000);
    rt->bus().addListener(NetworkClock::kSyncedEvent, [this](const Json& e) {
      events.push_back(e);
      // sinceEvent measures from this uptime, because the runtime may run on between the answer
      // and the end of syncAndWait.
      uptimeAtEvent = rt->clock().uptimeMs();
    });
  }
  void TearDown() override {
    NetworkClock::reset();
    config_deployment::setForTests(Json::object());
    platform::native::resetAll();
    platform::device::reset();
    // Reloaded after the device reset, so comm_device does not keep the values of a profile that a
    // test had set.
    comm_device::reload();
    zone::setZone("UTC");
    RuntimeTest::TearDown();
  }

  void syncAndWait() {
    NetworkClock::sync();
    rt->runUntilIdle(20000);
  }
  // localTime() right after the answer: the base plus what the runtime ran on since.
  date sinceEvent(const date& base) const {
    // copy() is needed because addseconds changes the date it is called on. Dividing by 1000.0
    // keeps the milliseconds: 90250 ms adds 90.25 s.
    return base.copy().addseconds((rt->clock().uptimeMs() - uptimeAtEvent) / 1000.0);
  }

  timetest::TimePeer peer;
  std::vector<Json> events;
  platform::Ms uptimeAtEvent = 0;
};

TEST_F(NetworkClockTest, BeforeAnyAnswerTheDeviceClockApplies) {
  EXPECT_FALSE(NetworkClock::isSynced());
  EXPECT_EQ(NetworkClock::localTime(), date());
  EXPECT_EQ(NetworkClock::timestamp(), kDeviceMs / 1000);
  // serverTimeStamp is in milliseconds but steps in whole seconds, hence the division before the
  // multiplication.
  EXPECT_EQ(NetworkClock::serverTimeStamp(), kDeviceMs / 1000 * 1000);
}

// A sync during a pending request joins it, and a sync after success asks nothing, so both counts
// stay at one.
TEST_F(NetworkClockTest, OneRequestForConcurrentSyncsAndOneEventPerRun) {
  NetworkClock::sync();
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  EXPECT_EQ(peer.hits(), 1);
  ASSERT_TRUE(NetworkClock::isSynced());
  ASSERT_EQ(events.size(), 1u);
  auto time = date::create(events[0]["time"]);
  ASSERT_TRUE(time);
  EXPECT_EQ(*time, date(2026, 3, 5, 20, 27, 25));

  NetworkClock::sync();
  rt->runUntilIdle(20000);
  EXPECT_EQ(peer.hits(), 1);
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(NetworkClockTest, ATrustedWallClockSyncsWithoutAServerOnTheLoop) {
  NetworkClock::trustWallClock();
  NetworkClock::sync();
  NetworkClock::sync();
  // Callers can rely on the event arriving after sync() has returned, with or without a server.
  EXPECT_FALSE(NetworkClock::isSynced()) << "never inside the call that asked";
  rt->advance(1);
  ASSERT_TRUE(NetworkClock::isSynced());
  EXPECT_EQ(peer.hits(), 0);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(date::create(events[0]["time"]), date(2023, 11, 14, 22, 13, 20));  // kDeviceMs
  rt->advance(60000);
  // The millisecond spent by advance(1) does not show, since timestamp counts whole seconds.
  EXPECT_EQ(NetworkClock::timestamp(), kDeviceMs / 1000 + 60);
  // A fresh run trusts it no more.
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  NetworkClock::sync();
  rt->runUntilIdle(20000);
  EXPECT_EQ(peer.hits(), 1);
}

TEST_F(NetworkClockTest, DeviceClockChangesAreIgnoredAndUptimeDrivesTime) {
  syncAndWait();
  ASSERT_TRUE(NetworkClock::isSynced());
  const date base(2026, 3, 5, 20, 27, 25);
  EXPECT_EQ(NetworkClock::localTime(), sinceEvent(base));
  rt->clock().setWallUnixMs(kDeviceMs + 86400000LL);  // the player moves the phone a day on
  EXPECT_EQ(NetworkClock::localTime(), sinceEvent(base));
  rt->advance(90000);
  EXPECT_EQ(NetworkClock::localTime(), sinceEvent(base));
  // sinceEvent follows the same uptime as the clock, so these fixed bounds check independently
  // that 90 s really passed. The spare second covers the time the runtime ran on after the answer.
  EXPECT_GE(NetworkClock::localTime(), base.copy().addseconds(90));
  EXPECT_LT(NetworkClock::localTime(), base.copy().addseconds(91));
  // Each reading is a fresh value.
  NetworkClock::localTime().adddays(3);
  // Had localTime() handed out its own stored date, the adddays above would have moved the clock
  // three days on.
  EXPECT_LT(NetworkClock::localTime(), base.copy().addseconds(91));
  EXPECT_EQ(NetworkClock::timestamp(), NetworkClock::localTime().getUnixTimestamp());
  EXPECT_EQ(NetworkClock::serverTimeStamp() % 1000, 0);
  EXPECT_EQ(NetworkClock::serverTimeStamp(), NetworkClock::timestamp() * 1000);
}

TEST_F(NetworkClockTest, ServerTimeIsConvertedToLocalTimeOnce) {
  ASSERT_TRUE(zone::setZone("<+03>-3"));
  syncAndWait();
  ASSERT_TRUE(NetworkClock::isSynced());
  // 20:27:25 UTC is 23:27:25 at +03. A second conversion would give 02:27:25 on the next day.
  EXPECT_EQ(NetworkClock::localTime(), sinceEvent(date(2026, 3, 5, 23, 27, 25)));
  const std::int64_t elapsed = (rt->clock().uptimeMs() - uptimeAtEvent) / 1000;
  // timestamp takes the three hours off again. The header holds whole seconds, so dropping the
  // fraction of the elapsed time matches the clock's own whole seconds.
  EXPECT_EQ(NetworkClock::timestamp(), kHeaderUnix + elapsed);
  // A later zone change does not move the clock's wall time.
  ASSERT_TRUE(zone::setZone("UTC"));
  EXPECT_EQ(NetworkClock::localTime(), sinceEvent(date(2026, 3, 5, 23, 27, 25)));
}

TEST_F(NetworkClockTest, AnyStatusWithADateHeaderSyncs) {
  peer.answer(404, "Thu, 05 Mar 2026 20:27:25 GMT");
  syncAndWait();
  EXPECT_TRUE(NetworkClock::isSynced());
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(NetworkClockTest, FailedAnswersLeaveTheClockUnsyncedAndTheNextSyncRetries) {
  struct Case {
    std::optional<std::string> header;
    const char* line;
  };
  // One answer has no Date header and the other an unreadable one. The extra hit in the second
  // round also shows that a failed request does not stay pending and block the next sync.
  for (const Case& c : {Case{std::nullopt, "dateString is NIL !!!"},
                        Case{"not a date", "NetworkClock: the Date header cannot be read"}}) {
    platform::console::clear();
    peer.answer(200, c.header);
    const int before = peer.hits();
    syncAndWait();
    EXPECT_EQ(peer.hits(), before + 1);
    EXPECT_FALSE(NetworkClock::isSynced());
    EXPECT_TRUE(platform::console::contains(c.line)) << c.line;
    // Compared with the running wall clock rather than kDeviceMs, as the runtime may have moved it
    // while waiting.
    EXPECT_EQ(NetworkClock::timestamp(), rt->clock().wallUnixSeconds());
  }
  EXPECT_TRUE(events.empty());

  peer.answer(200, "Thu, 05 Mar 2026 20:27:25 GMT");
  syncAndWait();
  EXPECT_TRUE(NetworkClock::isSynced());
  EXPECT_EQ(events.size(), 1u);
}

TEST_F(NetworkClockTest, NetworkErrorIsReported) {
  // Taken while the peer still runs; once it is stopped, nothing answers at this address.
  const std::string url = peer.url();
  peer.stop();
  NetworkClock::setTimeSourceUrl(url);
  syncAndWait();
  EXPECT_FALSE(NetworkClock::isSynced());
  EXPECT_TRUE(platform::console::contains("NetworkClock: Sync Network error!"));
  EXPECT_TRUE(events.empty());
}

// Without an address of its own the clock reads the game's own backend, and nothing at all
// while no backend address is configured either.
TEST_F(NetworkClockTest, TheTimeSourceIsTheConfiguredOneElseTheBackend) {
  struct Case {
    const char* name;
    const char* timeSource;  // remote timeSourceUrl; nullptr: not set
    const char* backendPath;  // graphicsPoint on the peer; nullptr: no backend address
    const char* askedPath;    // nullptr: no request
  };
  const Case cases[] = {
      {"backend only", nullptr, "/parse", "/parse"},
      {"own address", "/time", "/parse", "/time"},
      {"\"xxx\" is no address", "xxx", "/parse", "/parse"},
      {"nothing configured", nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkClock::reset();  // also forgets the address set by the fixture
    platform::console::clear();
    // A new remote config for each case, so a timeSourceUrl staged by an earlier case cannot leak
    // into this one. The installed object belongs to the platform layer; remote only borrows it.
    auto* remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    if (c.timeSource) {
      // Paths are completed with the peer's address, while "xxx" is passed on as it stands to show
      // that it falls back to the backend.
      const std::string url = c.timeSource[0] == '/' ? peer.url(c.timeSource) : c.timeSource;
      remote->stage(std::string(app_configuration::timeSourceUrl), url);
      remote->fetch(0, {});
      remote->completeFetches(true);
      // The staged value takes effect through a completed fetch, so the loop has to run before
      // sync() looks for an address.
      rt->runUntilIdle();
    }
    config_deployment::setForTests(c.backendPath ? Json{{"graphicsPoint", peer.url(c.backendPath)}} : Json::object());
    // The peer counts hits over all the cases, so each case compares with its own starting count.
    const int before = peer.hits();
    syncAndWait();
    if (c.askedPath) {
      EXPECT_EQ(peer.hits(), before + 1);
      EXPECT_EQ(peer.lastPath(), c.askedPath);
      EXPECT_TRUE(NetworkClock::isSynced());
    } else {
      EXPECT_EQ(peer.hits(), before);
      EXPECT_FALSE(NetworkClock::isSynced());
      EXPECT_TRUE(platform::console::contains("NetworkClock: no time source"));
    }
  }
}

TEST_F(NetworkClockTest, AppleUptimeInSecondsIsScaled) {
  auto iphone = platform::device::profileNamed("iphone-x");
  ASSERT_TRUE(iphone);
  platform::device::setProfile(*iphone);
  // The profile alone is not enough: comm_device has to be read again before the sync, or it could
  // still describe the former device.
  comm_device::reload();
  syncAndWait();
  ASSERT_TRUE(NetworkClock::isSynced());
  const date before = NetworkClock::localTime();
  rt->advance(90000);
  // If uptime in seconds were taken for milliseconds, these 90 s would show up as 0.09 s.
  EXPECT_NEAR(date::diff(NetworkClock::localTime(), before).spanseconds(), 90, 1e-6);
}

}  // namespace
