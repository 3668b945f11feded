/*
 * Saves and reads back the remaining countdowns of daily puzzles, one JSON record per key in the
 * "daily_stat" store. A record holds either cell or word countdowns, and cellTimers and wordTimers
 * turn it into typed values, skipping entries they can't use.
 */
#include <gtest/gtest.h>

#include "puzzle/model/daily_stat.hpp"
#include "puzzle_fixture.hpp"

using namespace puzzle_tests;
using Json = nlohmann::json;

class DailyStatTest : public PuzzleTest {};

TEST_F(DailyStatTest, RecordsAreStoredPerPuzzleAndSurviveAReopen) {
  // Cell form: cell number to seconds. The next record is the word form: word, seconds and an
  // optional badge offset.
  dailyStat::setTimers("2024-03-01", Json::parse(R"({"12": -1, "3": 10})"));
  dailyStat::setTimers("2024-03-02", Json::parse("[[1, -1], [2, 25, -40]]"));
  dailyStat::setTimers("2024-03-03", Json::object());
  reopenStores();
  auto cells = dailyStat::getTimers("2024-03-01");
  ASSERT_TRUE(cells);
  EXPECT_EQ(dailyStat::cellTimers(*cells), (std::map<int, double>{{3, 10}, {12, -1}}));
  auto words = dailyStat::wordTimers(*dailyStat::getTimers("2024-03-02"));
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].seconds, -1);
  EXPECT_EQ(words[1].word, 2);
  EXPECT_EQ(words[1].badgeOffset, -40);
  // all stars ran out: the empty record stays, and does not fall back to the level's timers
  auto empty = dailyStat::getTimers("2024-03-03");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_EQ(dailyStat::getTimers("2024-03-04"), std::nullopt);

  // An absent value deletes this record and leaves the others.
  dailyStat::setTimers("2024-03-01", std::nullopt);
  reopenStores();
  EXPECT_EQ(dailyStat::getTimers("2024-03-01"), std::nullopt);
  EXPECT_TRUE(dailyStat::getTimers("2024-03-02"));
}

TEST_F(DailyStatTest, CellRecordsAreReadInBothForms) {
  // Only "12" survives: "x" is no cell number, "a" is no time, and cells start at 1.
  EXPECT_EQ(dailyStat::cellTimers(Json::parse(R"({"12": 5, "x": 3, "4": "a", "0": 1})")),
            (std::map<int, double>{{12, 5}}));
  // In the array form the place is the cell number, so 30 belongs to cell 2 and null leaves cell 1
  // out.
  EXPECT_EQ(dailyStat::cellTimers(Json::parse("[null, 30, -1]")), (std::map<int, double>{{2, 30}, {3, -1}}));
  EXPECT_TRUE(dailyStat::wordTimers(Json::parse(R"([["a", 1], [1], 5])")).empty());
}

TEST_F(DailyStatTest, UnreadableRecordsAreRefused) {
  dailyStat::setTimers("d", Json("text"));
  EXPECT_TRUE(platform::console::contains("dailyStat: "));
  EXPECT_EQ(dailyStat::getTimers("d"), std::nullopt);
  // Written past setTimers, to show that reading refuses a bad record too.
  comm_datasaver::create("daily_stat")->set("e", 5);
  EXPECT_EQ(dailyStat::getTimers("e"), std::nullopt);
}
