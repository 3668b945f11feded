// Island cards: the award rule over the card table, the waiting card in the settings, the
// lookups of the card source and the share links.
#include <gtest/gtest.h>

#include "map/cards.hpp"
#include "map/model/map_fixture.hpp"

using map_tests::MapModelTest;
using platform::Json;

namespace {
Json waiting() { return app_settings::get(app_settings::awardCardNumKey); }
}  // namespace

TEST_F(MapModelTest, CollectedAwardsCountTheEarnedCards) {
  for (const auto& [level, count] : std::vector<std::pair<int, int>>{{1, 0}, {20, 0}, {21, 1}, {46, 2}, {1622, 51}, {1623, 52}, {1640, 52}})
    EXPECT_EQ(cards::getCollectedAwards(level), count) << level;
}

TEST_F(MapModelTest, TheCardFlowThroughTheWaitingIndex) {
  EXPECT_EQ(waiting(), 0);
  EXPECT_EQ(cards::cardToAward(), nullptr);

  cards::levelFinished(20, false);  // a replay earns nothing
  EXPECT_EQ(waiting(), 0);
  cards::levelFinished(21, true);  // no card has award level 21
  EXPECT_EQ(waiting(), 0);

  cards::levelFinished(20, true);
  EXPECT_EQ(waiting(), 1);
  const game_map::IslandCard* card = cards::cardToAward();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->island, "morocco");
  EXPECT_EQ(card->cardIndex, 1);
  EXPECT_EQ(cards::IslandName(*card), "المغرب");
  EXPECT_EQ(cards::getItem(*card), "res/items/morocco.png");
  EXPECT_EQ(cards::getIsland(*card), "res/map2/morocco.png");

  cards::levelFinished(45, true);  // a newer card replaces the waiting one
  EXPECT_EQ(cards::cardToAward()->island, "algeria");
  EXPECT_EQ(cards::cardToAward()->cardIndex, 2);

  cards::cardAwarded();
  EXPECT_EQ(waiting(), 0);
  EXPECT_EQ(cards::cardToAward(), nullptr);

  // The index survives a restart; one that names no card gives none.
  cards::levelFinished(1622, true);
  freshStart();
  EXPECT_EQ(cards::cardToAward()->island, "mountain");
  app_settings::set(app_settings::awardCardNumKey, 53);  // an online card no longer built
  EXPECT_EQ(cards::cardToAward(), nullptr);
}

TEST_F(MapModelTest, OnlineCardsAreEarnedLikeTheOthers) {
  freshStart({{"dynamicLevels", "20"}});
  const int S = game_map::staticLevelCount();
  cards::levelFinished(S + 20, true);
  EXPECT_EQ(waiting(), 53);
  const auto* card = cards::cardToAward();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(cards::IslandName(*card), "ما وراء البحار");
  EXPECT_EQ(cards::getCollectedAwards(S + 21), 53);
  game_map::IslandCard bare{1, "rome", "", "", 0};
  EXPECT_EQ(cards::IslandName(bare), "ROME");
}

TEST_F(MapModelTest, IslandSizeAndFlagPlaceFromTheBand) {
  const auto& table = cards::cards();
  const auto size = cards::getIslandSize(table[0]);
  ASSERT_TRUE(size);
  EXPECT_EQ(size->partW, 850);
  EXPECT_EQ(size->partH, 890);
  // Relative to the island's centre: 710 - 400, 288 - 890 / 2.
  const auto flag = cards::getFlagLoc(table[0]);
  ASSERT_TRUE(flag);
  EXPECT_EQ(flag->x, 310);
  EXPECT_EQ(flag->y, 288 - 445);
  EXPECT_EQ(cards::getFlagLoc(table[19])->stick, "none");
  EXPECT_EQ(cards::getFlagLoc(table[19])->rotation, 29);
  EXPECT_FALSE(cards::getFlagRes(table[0]));

  freshStart({{"lastIsland", "10"}}, 640);
  const auto& rebuilt = cards::cards();
  EXPECT_FALSE(cards::getIslandSize(rebuilt[51]));  // mountain is not built
  EXPECT_FALSE(cards::getFlagLoc(rebuilt[51]));
  const auto narrow = cards::getFlagLoc(cards::cards()[0]);
  EXPECT_DOUBLE_EQ(narrow->x, 710 * 0.8 - 320);
  EXPECT_DOUBLE_EQ(narrow->y, 288 * 1.25 * 0.8 - 445);
}

TEST_F(MapModelTest, ShareLinksFromTheConfiguredCodes) {
  // The default: no codes, no links.
  for (const auto& c : cards::cards()) EXPECT_TRUE(c.dynamicLink.empty()) << c.island;

  Json codes = Json::array({"ab12C", "", 7});
  for (int i = 3; i < 52; ++i) codes.push_back("c" + std::to_string(i));
  config_deployment::setForTests({{"cardsDL", codes}, {"cardsDLBase", "https://s.example/"}});
  freshStart({{"dynamicLevels", "20"}});
  const auto& table = cards::cards();
  ASSERT_EQ(table.size(), 53u);
  EXPECT_EQ(table[0].dynamicLink, "https://s.example/ab12C");
  EXPECT_EQ(table[1].dynamicLink, "");  // an empty code
  EXPECT_EQ(table[2].dynamicLink, "");  // not a text
  EXPECT_EQ(table[51].dynamicLink, "https://s.example/c51");
  EXPECT_EQ(table[52].dynamicLink, "");  // the online card: no 53rd code
}
