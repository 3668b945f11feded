// The big head's badges and its in-place changes: the flip card needs both a level and stars,
// update and update2, setName, focus and unfocus, the name's outward move and the transition.
#include <gtest/gtest.h>

#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "friends/player_view.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"
#include "ui/widgets/flip_card.hpp"

namespace {

using platform::Json;

class PlayerHeadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    social::PlayerView::setIslandPicture([](int level) { return level > 50 ? "res/items/morocco.png" : "res/items/egypt.png"; });
    player = social::Player::get("p1");
    player->setData(Json{{"name", "سارة"}, {"country", "eg"}, {"level", 42}, {"stars", 7}});
    head = PlayerHead::create(platform::display::newGroup(), player);
  }
  std::shared_ptr<social::Player> player;
  platform::Ref<PlayerHead> head;
};

TEST_F(PlayerHeadTest, TheCardNeedsALevelAndStars) {
  head->showCircles(42, "eg");
  EXPECT_FALSE(head->leftItem) << "no stars, no card";
  head->showCircles(std::nullopt, "eg", 7);
  EXPECT_FALSE(head->leftItem) << "stars without a level, no card";
  head->showCircles(42, "eg", 7);
  ASSERT_TRUE(head->leftItem);
  ASSERT_TRUE(head->starsNum);
  EXPECT_EQ(head->starsNum->text(), "7");
  ASSERT_TRUE(head->islandItem);
  EXPECT_EQ(head->islandItem->file, "res/items/egypt.png");
  EXPECT_LT(head->leftItem->x, 0) << "on the left";
  EXPECT_GT(head->levelGroup->x, 0) << "the level on the right";

  head->update(Json{{"level", 60}, {"stars", 9}, {"cardFace", 2}});
  EXPECT_EQ(head->levelNumber->text(), "60");
  EXPECT_EQ(head->starsNum->text(), "9");
  EXPECT_EQ(head->islandItem->file, "res/items/morocco.png");
  rt->advance(2000);
  EXPECT_EQ(head->leftItem->getCurrentFace(), 2);
}

TEST_F(PlayerHeadTest, Update2RebuildsTheBadgesFromThePlayer) {
  head->showCircles(10, "", 1, 80);
  head->update2(Json{{"stars", 3}});
  EXPECT_EQ(head->circlesGroup->y, 80) << "at the same y";
  EXPECT_EQ(head->levelNumber->text(), "42") << "the player's level";
  EXPECT_EQ(head->starsNum->text(), "3");
  EXPECT_FALSE(head->countryGroup->children().empty()) << "the player's country has a flag";
}

TEST_F(PlayerHeadTest, SetNameFocusAndTheNamesOutwardMove) {
  head->showCircles(42, "eg", 7);
  auto shown = head->showName();
  head->setName("سارة");
  EXPECT_EQ(head->nameText, shown) << "the same text changes nothing";
  player->name = "سارة علي";
  head->setName("سارة علي");
  EXPECT_EQ(head->nameText->text(), "سارة علي");

  head->unfocus();
  rt->advance(300);
  EXPECT_DOUBLE_EQ(head->alpha, 0.8);
  EXPECT_DOUBLE_EQ(head->nameText->alpha, 0.4);
  head->focus(100);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(head->alpha, 0.8);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(head->alpha, 1);

  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(-30, 100), -39);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(30, 100), 39);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(10, 100), 10);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(-30, 80), -30);

  int done = 0;
  head->x = 200;
  head->y = 300;
  head->transitionFrom({0, 0}, {0, 0}, 400, 700, [&] { ++done; });
  EXPECT_EQ(head->x, 0);
  rt->advance(1500);
  EXPECT_DOUBLE_EQ(head->x, 200);
  EXPECT_DOUBLE_EQ(head->y, 300);
  EXPECT_NEAR(head->xScale, 1, 1e-9) << "the pulse comes back";
  EXPECT_EQ(done, 1);
}

}  // namespace
