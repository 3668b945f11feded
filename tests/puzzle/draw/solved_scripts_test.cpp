// Solved scripts: the completion waits for the script's time, the join script's head and its
// three accessories, the picture script, and leaving the level before the wait is over.
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "puzzle/draw/solved_scripts.hpp"
#include "scripts_fixture.hpp"

namespace {

using platform::Ms;

class SolvedScriptsTest : public ScriptsTest {};

TEST_F(SolvedScriptsTest, CompletionWaitsForTheScriptsTime) {
  levelAssets::testing::registerModule("x.fill.onSolved_unwritten", levelAssets::Kind::SolvedScript);
  struct Case {
    const char* name;
    bool proverb;
    Ms wait;
  } cases[] = {
      {"x.fill.amthal.onSolved_join_em2", true, 2300},  // not the proverb default of 2000
      {"x.fill.onSolved_cockroach", false, 3000},       // not the plain default of 150
      {"", true, 2000},
      {"", false, 150},
      {"x.fill.amthal.onSolved_evil", true, 2000},  // not registered
      {"x.fill.onSolved_unwritten", false, 150},    // registered but not in the game
      {"x.fill.amthal.join_em2", true, 2000},       // a name of another kind
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto group = platform::display::newGroup();
    auto picture = platform::display::newRect(group, 400, 300, 100, 100);
    Ms start = elapsed();
    std::vector<Ms> shown;
    Ms wait = solvedScripts::playSolvedScript(c.name, picture, {}, solvedScripts::defaultFinishWait(c.proverb),
                                              [&] { shown.push_back(elapsed() - start); });
    EXPECT_EQ(wait, c.wait);
    rt->runUntilIdle();
    EXPECT_EQ(shown, std::vector<Ms>{c.wait});
    group->removeSelf();
  }
  EXPECT_TRUE(platform::console::contains("solvedScripts: no solved script \"x.fill.amthal.onSolved_evil\""));
}

TEST_F(SolvedScriptsTest, JoinScriptDressesTheHead) {
  auto row = platform::display::newGroup();
  for (int i = 1; i <= 10; ++i) platform::display::newRect(row, 50.0 * i, 20, 60, 60);
  auto head = row->child(10);
  solvedScripts::BoardView board{head};
  solvedScripts::playSolvedScript("x.fill.amthal.onSolved_join_em2", row, board, 2000);
  ASSERT_EQ(row->numChildren(), 13);
  const double d = comm_device::isTall() ? 5 : 0;
  struct Want {
    const char* file;
    double x, y;
  } wants[] = {{"x/fill/amthal/boss_glass.png", 500, 20 - 30 + d},
               {"x/fill/amthal/boss_cap.png", 493, 20 - 62 + d},
               {"x/fill/amthal/boss_necklace.png", 500, 20 + 50 - d}};
  for (int k = 0; k < 3; ++k) {
    auto a = row->child(11 + k);
    EXPECT_EQ(a->name, wants[k].file);
    EXPECT_EQ(a->alpha, 0);
  }
  at(299);
  EXPECT_TRUE(played().empty());
  at(300);
  EXPECT_EQ(played(), (std::vector<std::pair<Ms, std::string>>{{300, fileOf(Sounds::thug)}}));
  at(499);
  EXPECT_EQ(row->child(11)->y, wants[0].y - 100);  // the glasses wait above their place
  EXPECT_EQ(row->child(13)->y, wants[2].y + 50);   // the necklace below
  rt->runUntilIdle();
  for (int k = 0; k < 3; ++k) {
    auto a = row->child(11 + k);
    EXPECT_DOUBLE_EQ(a->x, wants[k].x);
    EXPECT_DOUBLE_EQ(a->y, wants[k].y);
    EXPECT_EQ(a->alpha, 1);
  }
  EXPECT_DOUBLE_EQ(head->xScale, 1.6);
  EXPECT_DOUBLE_EQ(head->y, 20 - 20 + d);
}

TEST_F(SolvedScriptsTest, JoinScriptWithoutHeadOnlyPlaysTheReveal) {
  auto row = platform::display::newGroup();
  platform::display::newRect(row, 0, 0, 60, 60);
  solvedScripts::playSolvedScript("x.fill.amthal.onSolved_join_em2", row, {}, 2000);
  rt->runUntilIdle();
  EXPECT_EQ(row->numChildren(), 1);
  EXPECT_EQ(played(), (std::vector<std::pair<Ms, std::string>>{{500, fileOf(Sounds::mthlReveal)}}));
}

TEST_F(SolvedScriptsTest, CockroachRunsAwayOverThePictureArea) {
  auto area = platform::display::newGroup();
  auto holder = platform::display::newGroup(area);
  auto other = platform::display::newGroup(area);
  auto picture = platform::display::newRect(holder, 400, 300, 100, 100);
  solvedScripts::playSolvedScript("x.fill.onSolved_cockroach", picture, {}, 150);
  EXPECT_EQ(area->indexOf(holder.get()), 2);  // brought over its sibling
  at(100);
  EXPECT_EQ(picture->xScale, 1);
  at(300);
  EXPECT_DOUBLE_EQ(picture->xScale, 0.6);
  at(1200);
  EXPECT_DOUBLE_EQ(picture->x, -100);  // the sway's turning point, half way
  at(1899);
  EXPECT_TRUE(played().empty());
  at(1900);
  EXPECT_EQ(played(), (std::vector<std::pair<Ms, std::string>>{{1900, fileOf(Sounds::panic)}}));
  at(2100);
  EXPECT_DOUBLE_EQ(picture->xScale, 4);
  EXPECT_DOUBLE_EQ(picture->rotation, -150);
  at(2300);
  EXPECT_DOUBLE_EQ(picture->y, 900);
  EXPECT_DOUBLE_EQ(picture->x, 400);
  (void)other;
}

// The player leaves during the script: its steps stop, and no completion comes for a board
// that is gone.
TEST_F(SolvedScriptsTest, LeavingMidScript) {
  auto area = platform::display::newGroup();
  auto picture = platform::display::newRect(area, 400, 300, 100, 100);
  int shown = 0;
  solvedScripts::playSolvedScript("x.fill.onSolved_cockroach", picture, {}, 150, [&] { ++shown; });
  at(1000);
  area->removeSelf();
  rt->runUntilIdle();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(played().empty());  // the growth and its sound never start

  auto row = platform::display::newGroup();
  for (int i = 1; i <= 10; ++i) platform::display::newRect(row, 50.0 * i, 20, 60, 60);
  solvedScripts::playSolvedScript("x.fill.amthal.onSolved_join_em2", row, {row->child(10)}, 2000, [&] { ++shown; });
  at(elapsed() + 100);
  row->removeSelf();
  rt->runUntilIdle();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(played().empty());
}

}  // namespace
