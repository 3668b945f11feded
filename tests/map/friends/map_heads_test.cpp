// The players' pins on the world map's bands: one pin per player the leaderboard stands on a
// level, fanned out and back, the current player's move in from the previous level once after
// a first solve, a tap that fans them out again and a drag that springs back.
#include "map/map_heads.hpp"

#include "foundation/stores/app_settings.hpp"
#include "friends_fixture.hpp"
#include "map/game_map.hpp"
#include "map/head_pointer.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_part.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"

namespace {

using platform::Json;
using platform::Point;
using platform::Ref;

class MapHeadsTest : public map_tests::FriendsTest {
 protected:
  void SetUp() override {
    FriendsTest::SetUp();
    map_heads::install();
  }
  // Band 2 (levels 6 to 22) drawn at current level 12 with its top at the top of the screen.
  // Each drawing replaces the one before, as a row drawn anew does.
  Ref<PartDrawing> draw() {
    setCurrentLevel(12);
    if (row_) row_->removeSelf();
    row_ = platform::display::newGroup(layer());
    return game_map::renderPart(2, row_, false);
  }
  Ref<platform::Group> row_;
  static std::vector<Ref<HeadPointer>> pinsAt(const map_part& part, int level) {
    std::vector<Ref<HeadPointer>> out;
    for (const auto& c : part.headsGroup()->children())
      if (c->userData.is_object() && c->userData.value("level", 0) == level) out.push_back(std::dynamic_pointer_cast<HeadPointer>(c));
    return out;
  }
  static Point headSpot(const map_part& part, int level) {
    const double k = 800.0 / 800;
    const auto& s = part.headLocations[level - part.startingIndex];
    return {s.x * k, s.y * k};
  }
};

TEST_F(MapHeadsTest, APinPerPlayerFannedOutAndBack) {
  auto& board = Leaderboard::getInstance();
  board.addUserScore("local", 12);
  for (const char* id : {"a", "b", "c"}) {
    player(id, id);
    board.addUserScore(id, 8);
  }
  board.setFilled();
  draw();
  const map_part& part = *game_map::part(2);
  auto pins = pinsAt(part, 8);
  ASSERT_EQ(pins.size(), 3u);
  // Made from the last id to the first: the first one added stands in front.
  EXPECT_EQ(pins[0]->player->id, "c");
  EXPECT_EQ(pins[2]->player->id, "a");
  EXPECT_EQ(pinsAt(part, 12).size(), 1u);
  EXPECT_TRUE(pinsAt(part, 12)[0]->userData.value("isMe", false));
  EXPECT_TRUE(pinsAt(part, 9).empty());
  EXPECT_NEAR(pins[0]->alpha, 1, 1e-9);  // shown once its avatar is in

  const Point s = headSpot(part, 8);
  const auto xs = map_part::spreadPositions(3, s.x, part.partW);
  rt->advance(2900);  // fanned out after 2000 in 900
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(pins[i]->x, xs[i], 1e-6) << i;
  rt->advance(1600);  // back after 4000 in 500; the last one a little to the right
  EXPECT_NEAR(pins[0]->x, s.x, 1e-6);
  EXPECT_NEAR(pins[2]->x, s.x + 12, 1e-6);

  // Without leaderboard data only the current level gets pins; the player's own pin stands
  // there also before anybody filled the board.
  board.reset();
  board.addUserScore("local", 12);
  board.addUserScore("a", 8);
  draw();
  EXPECT_TRUE(pinsAt(part, 8).empty());
  EXPECT_EQ(pinsAt(part, 12).size(), 1u);
  board.reset();
  draw();
  ASSERT_EQ(pinsAt(part, 12).size(), 1u);
  EXPECT_TRUE(pinsAt(part, 12)[0]->isMe);
  board.addUserScore("local", 9);  // the board stands the player elsewhere: no second pin
  draw();
  EXPECT_TRUE(pinsAt(part, 12).empty());
}

TEST_F(MapHeadsTest, ThePlayersPinMovesInOnceAfterAFirstSolve) {
  Leaderboard::getInstance().addUserScore("local", 12);
  app_settings::set(app_settings::mapShowProg, true);
  draw();
  const map_part& part = *game_map::part(2);
  auto mine = pinsAt(part, 12);
  ASSERT_EQ(mine.size(), 1u);
  EXPECT_TRUE(app_settings::get(app_settings::mapShowProg).is_null());
  const Point prev = headSpot(part, 11), own = headSpot(part, 12);
  EXPECT_NEAR(mine[0]->x, prev.x, 1e-9);
  EXPECT_NEAR(mine[0]->y, prev.y, 1e-9);
  rt->advance(1700);
  EXPECT_NEAR(mine[0]->y, own.y, 1e-9);
  rt->advance(1000);  // then it beats
  EXPECT_GT(mine[0]->xScale, 1.0);

  draw();  // drawn again: at its own spot at once
  auto again = pinsAt(part, 12);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NEAR(again[0]->y, own.y, 1e-9);
}

TEST_F(MapHeadsTest, ATapFansTheLevelOutAtOnceAndADragSpringsBack) {
  auto& board = Leaderboard::getInstance();
  board.addUserScore("local", 12);
  player("a", "a");
  player("b", "b");
  board.addUserScore("a", 8);
  board.addUserScore("b", 8);
  board.setFilled();
  draw();
  const map_part& part = *game_map::part(2);
  auto pins = pinsAt(part, 8);
  ASSERT_EQ(pins.size(), 2u);
  rt->advance(6000);  // the first fan-out is over
  const Point s = headSpot(part, 8);
  const auto xs = map_part::spreadPositions(2, s.x, part.partW);
  const auto at = pins[1]->localToContent(-27, -33);  // the front pin's head
  rt->input().tapAt(at.x, at.y);
  rt->advance(900);
  EXPECT_NEAR(pins[0]->x, xs[0], 1e-6);
  EXPECT_NEAR(pins[1]->x, xs[1], 1e-6);
  rt->advance(2000);

  const double x0 = pins[1]->x, y0 = pins[1]->y;
  const auto from = pins[1]->localToContent(-27, -33);
  rt->input().drag(from.x, from.y, from.x + 60, from.y + 40);
  EXPECT_NEAR(pins[1]->x, x0 + 60, 1e-6);
  EXPECT_NEAR(pins[1]->y, y0 + 40, 1e-6);
  rt->advance(300 + platform::kDefaultTweenTime);
  EXPECT_NEAR(pins[1]->x, x0, 1e-6);
  EXPECT_NEAR(pins[1]->y, y0, 1e-6);
}

}  // namespace
