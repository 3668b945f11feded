// Award cards of the event islands: the selection, the waiting card across a restart and the
// monthly island's downloaded card list.
#include <gtest/gtest.h>

#include "events/monthly_cards.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
using monthlyCards::monthType;

class MonthlyCards : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    platform::console::setEcho(false);
    root_ = testing_support::useFreshDataRoot("pv-events");
    comm_datasaver::forgetAll();
    rt = platform::Runtime::create({});
  }
  void TearDown() override {
    rt.reset();
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    platform::console::setEcho(true);
  }
  static Json waiting() { return app_settings::get(app_settings::awardCardMonthly); }
  std::string root_;
  std::unique_ptr<platform::Runtime> rt;
};

TEST_F(MonthlyCards, EachEventRecordsItsOwnAwardLevel) {
  EXPECT_FALSE(monthlyCards::cardToAward()) << "nothing selected yet";
  EXPECT_EQ(monthlyCards::getCollectedAwards(40), 0);

  monthlyCards::levelFinished(30, true, false);  // not Ramadan's award level
  EXPECT_EQ(monthlyCards::selected(), monthType::Ramadan);
  EXPECT_EQ(waiting(), 0);
  monthlyCards::levelFinished(31, true, false);
  EXPECT_EQ(waiting(), (Json{{"kind", 1}, {"island", "ramadan"}, {"index", 1}}));
  auto card = monthlyCards::cardToAward();
  ASSERT_TRUE(card);
  EXPECT_EQ(card->island, "ramadan");
  EXPECT_EQ(card->cardIndex, 1);
  monthlyCards::cardAwarded();
  EXPECT_FALSE(monthlyCards::cardToAward());

  // The World Cup flag counts only without the Ramadan one; its card is at level 30.
  monthlyCards::levelFinished(30, false, true);
  EXPECT_EQ(monthlyCards::selected(), monthType::Worldcup);
  ASSERT_TRUE(monthlyCards::cardToAward());
  EXPECT_EQ(monthlyCards::cardToAward()->island_ar, "كأس العالم");

  struct Case {
    std::optional<monthType> type;
    int level, collected;
  };
  for (const auto& c : {Case{monthType::Ramadan, 31, 0}, Case{monthType::Ramadan, 32, 1},
                        Case{monthType::Worldcup, 30, 0}, Case{monthType::Worldcup, 31, 1}}) {
    monthlyCards::setMonthType(c.type);
    EXPECT_EQ(monthlyCards::getCollectedAwards(c.level), c.collected) << int(*c.type) << " at " << c.level;
  }
}

TEST_F(MonthlyCards, TheMonthlyIslandUsesItsDownloadedCards) {
  // Without its island info the monthly island has no cards: nothing is recorded.
  monthlyCards::levelFinished(10, false, false);
  EXPECT_EQ(monthlyCards::selected(), monthType::Reg);
  EXPECT_EQ(waiting(), 0);

  monthlyCards::setMonthlyCards(Json::array({Json{{"awardFor", 10}, {"island", "a"}},
                                             Json{{"awardFor", "x"}},  // refused, with a line
                                             Json{{"awardFor", 20}, {"island", "b"}, {"island_ar", 5}},
                                             Json{{"awardFor", 20}, {"island", "c"}}}));
  EXPECT_EQ(monthlyCards::cards().size(), 3u);
  monthlyCards::levelFinished(20, false, false);
  EXPECT_EQ(waiting(), (Json{{"kind", 0}, {"island", "b"}, {"index", 2}}))
      << "the first of two cards with one award level";
  EXPECT_EQ(monthlyCards::getCollectedAwards(21), 3);
  EXPECT_TRUE(platform::console::contains("monthlyCards: a monthly card without an award level"));

  // The waiting card outlives the run and belongs to its own event: the Ramadan map shows
  // nothing of it and leaves it waiting for the monthly island.
  platform::test_resets::runAll();
  monthlyCards::setMonthType(monthType::Ramadan);
  EXPECT_FALSE(monthlyCards::cardToAward());
  EXPECT_FALSE(monthlyCards::cardWaitingFor(monthType::Ramadan, "ramadan"));
  monthlyCards::setMonthType(monthType::Reg);
  monthlyCards::setMonthlyCards(Json::array({Json{{"awardFor", 10}, {"island", "a"}},
                                             Json{{"awardFor", 20}, {"island", "b"}}}));
  ASSERT_TRUE(monthlyCards::cardToAward());
  EXPECT_EQ(monthlyCards::cardToAward()->island, "b");
  EXPECT_TRUE(monthlyCards::cardWaitingFor(monthType::Reg, "b"));
}

TEST_F(MonthlyCards, AnOldWaitingPlaceIsReadOnceAndStoredWithItsEvent) {
  app_settings::set(app_settings::awardCardMonthly, 1);
  monthlyCards::setMonthType(monthType::Ramadan);
  ASSERT_TRUE(monthlyCards::cardToAward());
  EXPECT_EQ(waiting(), (Json{{"kind", 1}, {"island", "ramadan"}, {"index", 1}}));
  // Now stored with its event, the World Cup map reads no card from it.
  monthlyCards::setMonthType(monthType::Worldcup);
  EXPECT_FALSE(monthlyCards::cardToAward());
  // A place beyond the selected list names nothing and stays as it was.
  app_settings::set(app_settings::awardCardMonthly, 3);
  EXPECT_FALSE(monthlyCards::cardToAward());
  EXPECT_EQ(waiting(), 3);
}

}  // namespace
