// The daily spinner: its frames and pace, and spinners that play on their own.
#include <gtest/gtest.h>

#include "daily/loading_spinner.hpp"
#include "platform/display/stage.hpp"
#include "support/ui_fixture.hpp"

namespace {

using SpinnerTest = UiTest;

TEST_F(SpinnerTest, TwoSpinnersTurnOnTheirOwnAndOneLeavesTheOther) {
  auto parent = platform::display::newGroup(rt->stage().root());
  auto a = res::daily::loading::showSprite(parent);
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->isPlaying()) << "playing on return";
  EXPECT_EQ(a->parentRef(), parent);
  EXPECT_EQ(a->currentFrame(), 1);
  // Four frames in 700 ms: 175 ms each, round and round.
  struct Step {
    platform::Ms at;
    int frame;
  };
  platform::Ref<platform::Sprite> b;
  platform::Ms t = 0;
  for (const Step s : {Step{100, 1}, Step{190, 2}, Step{360, 3}, Step{540, 4}, Step{710, 1}, Step{1410, 1}}) {
    rt->advance(s.at - t);
    t = s.at;
    EXPECT_EQ(a->currentFrame(), s.frame) << "at " << s.at;
    if (s.at == 360) b = res::daily::loading::showSprite(parent);  // starts at its own frame 1
  }
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->isPlaying());
  a->removeSelf();
  rt->advance(175);
  EXPECT_TRUE(b->isPlaying());
  EXPECT_FALSE(a->parentRef());
  const int before = b->currentFrame();
  rt->advance(175);
  EXPECT_NE(b->currentFrame(), before) << "the other still turns";
}

}  // namespace
