// The cloud curtain: its show and hide timings, the pins of the players above the map's last
// level, which leaderboard they come from, and taps.
#include "map/cloud_block.hpp"

#include <cmath>

#include "friends_fixture.hpp"
#include "map/head_pointer.hpp"
#include "friends/leaderboard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/scene/scene.hpp"

namespace {

using platform::Ref;

// Tests of the curtain on the fixture's layer. Time is stepped with rt->advance(), so each
// expectation holds at a total of milliseconds counted from the last show() or hide().
class CloudBlockTest : public map_tests::FriendsTest {
 protected:
  // Add the leaderboard scores before calling this: the curtain takes its list of players when it
  // is created, not when it is shown.
  Ref<CloudBlock> curtain(int maxLevel = 20, bool event = false) {
    CloudBlock::Options o;
    o.parent = layer();
    o.maxLevel = maxLevel;
    o.ramadan = event;
    return CloudBlock::create(o);
  }
  double W() const { return rt->stage().content().width; }
};

TEST_F(CloudBlockTest, ShowSlidesTheCloudsInAndHideSlidesThemOut) {
  auto c = curtain();
  ASSERT_TRUE(c);
  const double rw = c->right->width(), lw = c->left->width(), bw = c->bottom->width();
  // Positions are centres, so W() + rw / 2 puts the right cloud's left edge exactly on the
  // screen's right edge; after the slide W() - rw / 2 makes its right edge flush.
  EXPECT_NEAR(c->right->x, W() + rw / 2, 1e-9);  // at rest, transparent, beyond the edges
  EXPECT_NEAR(c->left->x, -lw / 2, 1e-9);
  EXPECT_NEAR(c->top->y, -c->top->height() / 2, 1e-9);
  // The bottom cloud's lower edge lines up with the left cloud's lower edge.
  EXPECT_NEAR(c->bottom->y, c->left->height() - c->bottom->height() / 2, 1e-9);
  EXPECT_EQ(c->right->alpha, 0);

  // The delay of 100 plus a slide of 500 ends at 600; isShown turns true only at 700, when the
  // bottom cloud is opaque too.
  c->show(100);
  rt->advance(600);  // delay + slide
  EXPECT_NEAR(c->right->x, W() - rw / 2, 1e-9);
  EXPECT_NEAR(c->left->x, lw / 2, 1e-9);
  EXPECT_NEAR(c->top->y, c->top->height() / 2, 1e-9);
  EXPECT_NEAR(c->right->alpha, 1, 1e-9);
  EXPECT_FALSE(c->isShown);  // the bottom cloud fades in from 300 to 700
  rt->advance(100);
  EXPECT_TRUE(c->isShown);
  EXPECT_NEAR(c->bottom->alpha, 1, 1e-9);
  rt->advance(2000);  // breathing: a loop toward alpha 0.94
  EXPECT_LT(c->alpha, 1);
  EXPECT_GE(c->alpha, 0.94 - 1e-9);

  bool done = false;
  c->hide(0, [&] { done = true; });
  EXPECT_FALSE(c->isShown);
  rt->advance(600);
  EXPECT_NEAR(c->right->x, W() + rw / 2, 1e-9);
  EXPECT_NEAR(c->left->x, -lw / 2, 1e-9);
  EXPECT_NEAR(c->right->alpha, 1, 1e-9);  // they stay opaque
  // 600 + 449 = 1049, one millisecond short of the callback; isShown, by contrast, went false
  // inside the hide() call.
  rt->advance(449);
  EXPECT_FALSE(done);
  rt->advance(1);  // 800 + 250
  EXPECT_TRUE(done);
  EXPECT_NEAR(c->bottom->x, -bw / 2, 1e-9);
}

TEST_F(CloudBlockTest, PinsOfThePlayersAboveHangInARowAndRiseAtTheHide) {
  auto& board = Leaderboard::getInstance();
  // A score equal to maxLevel is not above it, so this player gets no pin.
  board.addUserScore("local", 20);
  for (const char* id : {"a", "b", "c"}) player(id, id);
  // Added first but expected last: the row runs from the lowest level up, 21 before 30.
  board.addUserScore("c", 30);
  board.addUserScore("a", 21);
  board.addUserScore("b", 21);
  auto c = curtain(20);
  EXPECT_EQ(c->players, (std::vector<std::string>{"a", "b", "c"}));
  board.addUserScore("late", 40);  // climbs above after the curtain was made: not in it
  c->show();
  ASSERT_EQ(c->playerViews.size(), 3u);
  // A reference to the live vector, which hide() empties, so pins must not be indexed after that
  // call.
  const auto& pins = c->playerViews;
  EXPECT_NEAR(pins[0]->rotation, 217.86, 0.01);
  EXPECT_NEAR(pins[0]->xScale, 1.5, 1e-9);
  EXPECT_EQ(pins[0]->player->id, "a");
  const double step = pins[1]->x - pins[0]->x;
  // The pin's width at its scale of 1.5, plus a gap of 20.
  EXPECT_NEAR(step, 1.5 * pins[0]->width() + 20, 1e-6);
  EXPECT_NEAR(pins[2]->x - pins[1]->x, step, 1e-6);
  EXPECT_NEAR((pins[0]->x + pins[2]->x) / 2, W() / 2, 1e-6);
  EXPECT_NEAR(pins[0]->y, 24 - 300, 1e-9);  // dropping in from 300 higher
  rt->advance(900);                         // pin 1: after 500 in 400
  EXPECT_NEAR(pins[0]->y, 24, 1e-9);
  EXPECT_NEAR(pins[2]->y, 24 - 300, 1e-9);  // pin 3 drops after 900
  // 900 + 400 = 1300, when pin 3 ends its own drop of 400.
  rt->advance(400);
  EXPECT_NEAR(pins[2]->y, 24, 1e-9);

  // Copies of the references keep both pins reachable once hide() has cleared playerViews.
  auto first = pins[0], last = pins[2];
  c->hide();
  EXPECT_TRUE(c->playerViews.empty());
  rt->advance(900);  // pin 1 rises after 500 in 400 and goes
  EXPECT_TRUE(first->isRemoved());
  EXPECT_FALSE(last->isRemoved());
  rt->advance(400);
  EXPECT_TRUE(last->isRemoved());

  // Still three pins although "late" now stands at 40, because the list from creation is reused.
  // The second call comes before isShown has turned true, and the count must hold even then.
  c->show();  // again, with new pins for the same players
  EXPECT_EQ(c->playerViews.size(), 3u);
  c->show();  // while showing: nothing
  EXPECT_EQ(c->playerViews.size(), 3u);
}

TEST_F(CloudBlockTest, EventMapsTakeTheEventLeaderboard) {
  Leaderboard::getInstance().addUserScore("world", 30);
  Leaderboard::getInstance(true).addUserScore("event", 30);
  EXPECT_EQ(curtain(20, false)->players, std::vector<std::string>{"world"});
  EXPECT_EQ(curtain(20, true)->players, std::vector<std::string>{"event"});
  // The worldcup flag alone selects the same event leaderboard as ramadan does.
  CloudBlock::Options cup;
  cup.parent = layer();
  cup.maxLevel = 20;
  cup.worldcup = true;
  EXPECT_EQ(CloudBlock::create(cup)->players, std::vector<std::string>{"event"});

  // The world player at 30 is below 40, so there are no pins, yet the curtain must still reach
  // isShown.
  auto empty = curtain(40);
  empty->show();
  rt->advance(1000);
  EXPECT_TRUE(empty->playerViews.empty());
  EXPECT_TRUE(empty->isShown);
}

TEST_F(CloudBlockTest, ATapRemovesTheCurtainOnlyWhileTheBoardIsCurrent) {
  rt->scenes().registerScene("scene_map", [] { return std::make_unique<platform::Scene>(); });
  rt->scenes().registerScene("scene_board", [] { return std::make_unique<platform::Scene>(); });
  auto c = curtain();
  c->show();
  rt->advance(1000);
  // Taken after the slide has ended, since at rest the top cloud's centre lies above the screen.
  const auto at = c->top->localToContent(0, 0);
  rt->scenes().go("scene_map");
  rt->advance(50);
  // Brought to the front so that the tap can reach the curtain and its survival is down to the
  // current scene, not to something covering it.
  c->toFront();
  rt->input().tapAt(at.x, at.y);
  EXPECT_FALSE(c->isRemoved());
  rt->scenes().go("scene_board");
  rt->advance(50);
  c->toFront();
  rt->input().tapAt(at.x, at.y);
  EXPECT_TRUE(c->isRemoved());
}

}  // namespace
