// The Ramadan calendar over the daily stars: the day number from the configured start, the
// stars so far and the levels in a row, and the packed event score the daily stars keep.
#include <gtest/gtest.h>

#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "events/ramadan_utils.hpp"
#include "foundation/config/config_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"

namespace {

using platform::Json;

class RamadanCalendar : public ConfigTest {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    ConfigTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-ramadan");
    comm_datasaver::forgetAll();
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    ConfigTest::TearDown();
  }
  // Ramadan began `days` days ago.
  void startedDaysAgo(double days) {
    const std::string start = ::date().adddays(-days).fmt("%d %h %Y %T");
    setRemote({{"ramadanStart", Json(start).dump()}, {"ramadanEnabled", "true"}});
  }
  std::string root_;
};

TEST_F(RamadanCalendar, PacksAndUnpacksScoresOfItsOwnIndex) {
  EXPECT_EQ(RamadanUtils::encodeRamadanScore(12, 45), 11045012);
  EXPECT_EQ(RamadanUtils::encodeRamadanScore(std::nullopt, std::nullopt), 11000000);
  const auto s = RamadanUtils::decodeRamadanScore(11045012);
  EXPECT_TRUE(s.isValid);
  EXPECT_EQ(s.level, 12);
  EXPECT_EQ(s.stars, 45);
  for (std::optional<std::int64_t> other : {std::optional<std::int64_t>(6045012), std::optional<std::int64_t>(0),
                                            std::optional<std::int64_t>()})
    EXPECT_FALSE(RamadanUtils::decodeRamadanScore(other).isValid);
}

TEST_F(RamadanCalendar, StarsSoFarAndTheEventScoreKeptWithTheStars) {
  startedDaysAgo(3.5);  // day 4.5: levels 1 to 4 have begun
  const auto d = RamadanUtils::ramadanDay();
  ASSERT_TRUE(d);
  EXPECT_NEAR(*d, 4.5, 0.01);
  EXPECT_TRUE(RamadanUtils::ramadanDayInRange(1, 30));

  dailyProgress::setEventScoreMaker([] { return std::optional<std::int64_t>(RamadanUtils::getRamadanEncodedData()); });
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(1), 3, 1);
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(2), 2, 2);
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(4), 1, 4);
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(6), 3);  // a day yet to come counts no star
  EXPECT_EQ(RamadanUtils::getMonthStars(), 6);
  EXPECT_EQ(RamadanUtils::maxSolvedLevel(), 2);
  // The score was made at the last event day's stars; the plain daily day left it.
  EXPECT_EQ(dailyProgress::getRamadanData(), 11006002);
  EXPECT_EQ(app_settings::get(app_settings::ramadanData), 11006002);

  // A merge that adds level 3's stars makes the score anew.
  ::date third = *RamadanUtils::ramadanDayToDate(3);
  dailyProgress::dailySolved(third, 2);
  const Json withThird = dailyProgress::getDataForSync();
  dailyProgress::reset();
  Daily::dailySolved(*RamadanUtils::ramadanDayToDate(1), 3, 1);
  dailyProgress::updateFromServer(withThird);
  EXPECT_EQ(RamadanUtils::maxSolvedLevel(), 4);
  EXPECT_EQ(dailyProgress::getRamadanData(), 11008004);

  setRemote({{"ramadanEnabled", "false"}});
  EXPECT_FALSE(RamadanUtils::ramadanDay());
  EXPECT_EQ(RamadanUtils::getMonthStars(), 0);
}

}  // namespace
