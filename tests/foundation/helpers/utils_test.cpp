#include <gtest/gtest.h>

#include <vector>

#include "foundation/config/config_fixture.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/time/date.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/zone.hpp"

using platform::Json;
namespace utils = comm::utils;

TEST(ShouldAct, OncePerThreshold) {
  const Json t = Json::array({6, 12, 21});
  struct Case {
    double value;
    std::optional<double> last;
    bool expected;
  };
  const Case cases[] = {
      {5, std::nullopt, false}, {6, std::nullopt, true},  {7, 6, false},  {11, 6, false}, {12, 6, true},
      {13, 5, true},            {12, 12, false},          {6, 6, false},  {3, 0, false},  {3, 1, false},
      {100, 21, false},         {100, 20, true},          {21, 13, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utils::shouldAct(c.value, t, c.last), c.expected)
        << "value " << c.value << " last " << (c.last ? std::to_string(*c.last) : "none");
  }
  EXPECT_FALSE(utils::shouldAct(10, Json::array()));
  EXPECT_FALSE(utils::shouldAct(10, Json()));  // an unset member
}

class TimeoutTest : public testing_support::RuntimeTest {
 protected:
  std::vector<Json> results;
  std::function<void(Json)> collect() {
    return [this](Json r) { results.push_back(std::move(r)); };
  }
};

TEST_F(TimeoutTest, ActionCompletingAtOnceWinsAndNoTimeoutFollows) {
  utils::callWithTimeout({[](auto done) { done(Json{{"ok", 1}}); }, 4000, collect()});
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (Json{{"ok", 1}}));
  rt->advance(10000);
  EXPECT_EQ(results.size(), 1u);
  EXPECT_FALSE(platform::console::contains("Operation timed out"));
}

TEST_F(TimeoutTest, LateCompletionIsDroppedAfterTheTimeout) {
  std::function<void(Json)> later;
  utils::callWithTimeout({[&](auto done) { later = done; }, 7000, collect()});
  rt->advance(6999);
  EXPECT_TRUE(results.empty());
  rt->advance(1);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], (Json{{"isError", true}, {"reason", "timeout"}}));
  EXPECT_TRUE(platform::console::contains("Operation timed out"));
  later(Json("late"));
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(TimeoutTest, DefaultLimitAndCompletionBeforeIt) {
  std::function<void(Json)> finish;
  utils::callWithTimeout({.action = [&](auto done) { finish = done; }, .onComplete = collect()});
  rt->advance(7999);
  finish(Json(3));
  finish(Json(4));
  rt->advance(5000);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], Json(3));
}

class ReviewWindowTest : public ConfigTest {
 protected:
  // Puts the device clock at that local date-time plus `offsetSeconds`.
  void setDeviceLocal(int y, int mo, int d, int h, int mi, int s, int offsetSeconds) {
    platform::zone::Fields f;
    f.year = y, f.month = mo, f.day = d, f.hour = h, f.minute = mi, f.second = s;
    auto inst = platform::zone::localToInstant(f);
    ASSERT_TRUE(inst);
    rt->clock().setWallUnixMs((inst->unixSeconds + offsetSeconds) * 1000);
  }
};

TEST_F(ReviewWindowTest, OpenUntilTheConfiguredDates) {
  // Defaults: 19 Dec 2025 9:30:00 (variant 1) and 10:09:00 (variant 2).
  setDeviceLocal(2025, 12, 19, 9, 30, 0, -1);
  EXPECT_TRUE(utils::withReviewGuy(1));
  EXPECT_TRUE(utils::withReviewGuy(2));
  setDeviceLocal(2025, 12, 19, 9, 30, 0, +1);
  EXPECT_FALSE(utils::withReviewGuy(1));
  EXPECT_TRUE(utils::withReviewGuy(2));
  setDeviceLocal(2025, 12, 19, 9, 30, 0, 0);
  EXPECT_FALSE(utils::withReviewGuy(1));  // open only while more than zero seconds remain
  setDeviceLocal(2025, 12, 19, 10, 9, 0, -1);
  EXPECT_TRUE(utils::withReviewGuy(7));   // any variant but 1 reads the second date
  setDeviceLocal(2025, 12, 19, 10, 9, 0, +1);
  EXPECT_FALSE(utils::withReviewGuy(2));

  // A date beginning with a digit is set remotely as a quoted JSON text; unquoted it is
  // broken JSON and the default date stays.
  setRemote({{"ReviewDate67", "17 Feb 2026 20:00:00"}});
  setDeviceLocal(2026, 2, 17, 20, 0, 0, -1);
  EXPECT_FALSE(utils::withReviewGuy(1));
  setRemote({{"ReviewDate67", "\"17 Feb 2026 20:00:00\""}});
  setDeviceLocal(2026, 2, 17, 20, 0, 0, -1);
  EXPECT_TRUE(utils::withReviewGuy(1));
  EXPECT_TRUE(utils::withReviewGuy(1));
  setDeviceLocal(2026, 2, 17, 20, 0, 0, +1);
  EXPECT_FALSE(utils::withReviewGuy(1));
}

TEST_F(ReviewWindowTest, UnsetOrUnreadableDatesCloseTheWindow) {
  setDeviceLocal(2020, 1, 1, 0, 0, 0, 0);
  for (const char* off : {"xxx", "\"\""}) {
    setRemote({{"ReviewDate67", off}});
    EXPECT_FALSE(utils::withReviewGuy(1)) << off;
  }
  platform::console::clear();
  setRemote({{"ReviewDate67", "not a date"}, {"ReviewDate68", "5"}});
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(utils::withReviewGuy(1));
    EXPECT_FALSE(utils::withReviewGuy(2));
  }
  // One line per unreadable value, however often it is checked.
  EXPECT_EQ(platform::console::lines().size(), 2u);
  EXPECT_TRUE(platform::console::contains("comm.utils: the review date ReviewDate68 is not a text"));
}

TEST(CountWording, Table) {
  const char* one = "مرحلة";
  const char* two = "مرحلتين";
  const char* many = "مراحل";
  struct Case {
    double count;
    std::string expected;
  };
  const Case cases[] = {
      {0, std::string("0 ") + one},    {1, one},
      {2, two},                        {3, std::string("3 ") + many},
      {7, std::string("7 ") + many},   {10, std::string("10 ") + many},
      {11, std::string("11 ") + one},  {25, std::string("25 ") + one},
      {100, std::string("100 ") + one}, {-3, std::string("-3 ") + one},
      {2.5, std::string("2.5 ") + one}, {3.5, std::string("3.5 ") + one},
  };
  for (const Case& c : cases) EXPECT_EQ(utils::countToArabicString(c.count, one, two, many), c.expected) << c.count;
}
