// The big head's badges and its in-place changes: the flip card needs both a level and stars,
// update and update2, setName, focus and unfocus, the name's outward move and the transition.
#include <gtest/gtest.h>

#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/skewed_image.hpp"
#include "friends/player_view.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"
#include "ui/widgets/flip_card.hpp"

namespace {

using platform::Json;

// Gives each test a big head for the player p1, who has a name, a country, level 42 and 7 stars.
// The head comes without badges: a test calls showCircles with values of its own choice, which
// need not match the player's, and can so tell which of the two a later change reads.
class PlayerHeadTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    // Set after the resets, so that they cannot take it away again. With the limit at 50, level 42
    // gives the Egypt picture and level 60 the Morocco one, which makes a level change visible in
    // the file name.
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
  // Stars given without a level leave the card out just as a level without stars does; both have
  // to be there.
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
  // The numbers and the picture change at once, but the card turns over time, so its face is read
  // only after the clock has moved on.
  rt->advance(2000);
  EXPECT_EQ(head->leftItem->getCurrentFace(), 2);
}

TEST_F(PlayerHeadTest, Update2RebuildsTheBadgesFromThePlayer) {
  // Level 10 and the empty country differ from the player's 42 and "eg" on purpose. What stands
  // there after update2 shows that the badges were built again from the player, while the y of 80
  // was taken over from the old ones.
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
  // This compares the objects and not their texts: for an unchanged name the text object must not
  // be built anew.
  EXPECT_EQ(head->nameText, shown) << "the same text changes nothing";
  player->name = "سارة علي";
  head->setName("سارة علي");
  EXPECT_EQ(head->nameText->text(), "سارة علي");

  head->unfocus();
  rt->advance(300);
  EXPECT_DOUBLE_EQ(head->alpha, 0.8);
  EXPECT_DOUBLE_EQ(head->nameText->alpha, 0.4);
  // The argument is a delay in milliseconds. At 50 the head is still at 0.8, and at 250 it is
  // fully opaque again.
  head->focus(100);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(head->alpha, 0.8);
  rt->advance(200);
  EXPECT_DOUBLE_EQ(head->alpha, 1);

  // Half of the width beyond 82 goes outward, away from the middle: a name 100 wide has 18 too
  // many, so -30 becomes -39 and 30 becomes 39. A name near the middle (10) stays, and so does one
  // 80 wide, which is within the limit.
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(-30, 100), -39);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(30, 100), 39);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(10, 100), 10);
  EXPECT_DOUBLE_EQ(PlayerHead::outwardX(-30, 80), -30);

  int done = 0;
  // The head's own position is where the transition ends, so it has to be set before the call. The
  // call then moves the head to its starting point at once, which is why x reads 0 before the
  // clock has moved.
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

TEST_F(PlayerHeadTest, TheIslandTokenLiesTurnedAwayOnItsCard) {
  head->showCircles(42, "eg", 7);
  // The corners can be read only through SkewedImage, so the cast also proves that the token is
  // drawn skewed.
  auto token = std::dynamic_pointer_cast<SkewedImage>(head->islandItem);
  ASSERT_TRUE(token);
  const auto b = token->localBounds();
  // 100.98 x 92.4 with the first corner moved by (-5, -5), the third down 12, the fourth by (-15, 5).
  EXPECT_NEAR(b.xMin, -100.98 / 2 - 5, 1e-9);
  // Half of 92.4 is 46.2, so the top edge lies at -51.2 once the first corner has gone up by 5.
  EXPECT_NEAR(b.yMin, -92.4 / 2 - 5, 1e-9);
  EXPECT_NEAR(b.xMax, 100.98 / 2, 1e-9) << "the third corner keeps its x";
  // The third corner alone sets the lower edge: 46.2 + 12 = 58.2.
  EXPECT_NEAR(b.yMax, 92.4 / 2 + 12, 1e-9);
  // Corners count from 0, so 3 is the fourth. It moves inward, to (35.49, -41.2), and leaves no
  // trace in the bounds; it has to be read by itself.
  EXPECT_NEAR(token->corner(3).x, 100.98 / 2 - 15, 1e-9);
  EXPECT_NEAR(token->corner(3).y, -92.4 / 2 + 5, 1e-9);
}

// Keeps the big head of the base fixture, so that a tile can be measured against it for the same
// player.
class TileHeadTest : public PlayerHeadTest {};

TEST_F(TileHeadTest, TheSmallHeadHasItsShadowPlateMaskAndFrame) {
  int images = 0;
  PlayerHead::Options o;
  o.big = false;
  o.pos = {120, 340};
  // The callback runs inside create, before the caller has the tile in hand; that is why it is
  // passed the head as an argument.
  auto tile = PlayerHead::create(platform::display::newGroup(), player, o, [&](PlayerHead&) { ++images; });
  EXPECT_EQ(images, 1) << "the first picture is drawn at once";
  EXPECT_FALSE(tile->big);
  EXPECT_EQ(tile->x, 120);
  EXPECT_EQ(tile->y, 340);
  ASSERT_TRUE(tile->imgGroup);
  // Children are drawn in list order, so the indexes below are the layers from the back to the
  // front.
  const auto& parts = tile->imgGroup->children();
  ASSERT_EQ(parts.size(), 4u) << "shadow, level plate, avatar, frame";
  auto file = [&](std::size_t i) { return std::static_pointer_cast<platform::Image>(parts[i])->file; };
  EXPECT_EQ(file(0), "res2/map/playerTileShadow.png");
  EXPECT_EQ(file(1), "res2/map/lvl_bg.png");
  EXPECT_EQ(parts[1]->y, -5) << "5 units higher";
  EXPECT_EQ(parts[2], tile->imgFill);
  EXPECT_EQ(file(3), "res2/map/playerTileFrame.png") << "another player's frame";
  EXPECT_NEAR(tile->imgFill->width(), 101, 1e-9);
  EXPECT_NEAR(tile->imgFill->height(), 95, 1e-9);
  ASSERT_TRUE(tile->imgFill->mask);
  EXPECT_EQ(tile->imgFill->mask->file, "res2/map/playerTileAvatarMask.png");
  EXPECT_EQ(tile->imgFill->mask->scaleX, 1);

  // Taken before the badges are drawn, so that they cannot count in the height whose third is
  // checked.
  const double height = tile->height();
  tile->showCircles(42, "eg", 7);
  EXPECT_NEAR(tile->circlesGroup->y, height / 3, 1e-9) << "a third of the head's height below its centre";

  // The own player wears the gold frame; the big head takes the tile's mask at its size.
  auto me = PlayerHead::create(platform::display::newGroup(), social::Player::getCurrentPlayer(), o);
  EXPECT_EQ(me->frame->file, "res2/map/playerTileFrameGold.png");
  ASSERT_TRUE(head->imgFill && head->imgFill->mask);
  // The mask is stretched for each axis on its own, about 2.14 across and 2.19 down, so one common
  // scale would not fit the picture.
  EXPECT_NEAR(head->imgFill->mask->scaleX, 216.0 / 101, 1e-9);
  EXPECT_NEAR(head->imgFill->mask->scaleY, 208.0 / 95, 1e-9);
  EXPECT_EQ(head->frame->file, "res2/popup/profile/avatar_other_big_frame.png");
}

TEST_F(TileHeadTest, ANameMovesOutwardAndALaterPictureFadesIn) {
  player->name = "عبد الرحمن الكبير";
  PlayerHead::Options o;
  o.big = false;
  o.showName = true;
  o.namePos = {-30, 70};
  auto tile = PlayerHead::create(platform::display::newGroup(), player, o);
  ASSERT_TRUE(tile->nameText);
  EXPECT_EQ(tile->nameText->text(), "عبد الرحمن الكبير");
  // A name of 82 or less would not move at all, and the sum below would then expect a wrong place.
  ASSERT_GT(tile->nameText->width(), 82);
  EXPECT_DOUBLE_EQ(tile->nameText->x, -30 - (tile->nameText->width() - 82) / 2);
  EXPECT_EQ(tile->nameText->y, 70);

  // A later picture (a downloaded photo) comes over the first.
  const auto first = tile->imgFill;
  ASSERT_TRUE(first);
  tile->showUserImage({"res2/missing/photo.png", platform::files::Dir::Resource}, true);
  EXPECT_EQ(tile->imgFill, first) << "a later picture that does not load is dropped";
  tile->showUserImage({"res2/popup/profile/avatar_me_big.png", platform::files::Dir::Resource}, true);
  ASSERT_NE(tile->imgFill, first);
  // The new picture starts faint above the old one, which stays until the fade is over; removing
  // it earlier would leave a see-through head.
  EXPECT_DOUBLE_EQ(tile->imgFill->alpha, 0.3);
  EXPECT_EQ(tile->imgGroup->children().back(), tile->frame) << "the frame stays on top";
  rt->advance(400);
  EXPECT_TRUE(first->isRemoved());
  EXPECT_DOUBLE_EQ(tile->imgFill->alpha, 1);
  EXPECT_TRUE(tile->imgFill->mask) << "masked as the first";

  // Removed: nothing more is drawn.
  tile->removeSelf();
  // The pointer outlives the removal, so an unchanged value shows that the late call drew nothing.
  // A download can end after its head has gone.
  const auto last = tile->imgFill;
  tile->showUserImage({"res2/popup/profile/avatar_other_big.png", platform::files::Dir::Resource}, true);
  EXPECT_EQ(tile->imgFill, last);
}

}  // namespace
