// The look of a level button in each state: kind, solved, current or locked, award levels
// with the special icon or the token, and the devices with a notch.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/stores/app_settings.hpp"
#include "map/level_button.hpp"
#include "platform/core/tween.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "ui/widgets/number_image.hpp"

namespace {

using map_tests::DrawingTest;
using platform::Ref;

// Each test starts from DrawingTest's fresh runtime with an empty data folder, so saved progress
// exists only where a test sets it.
class LevelButtonTest : public DrawingTest {
 protected:
  // The button in place, as the map part puts it.
  Ref<LevelButton> make(int n, int c, bool award = false, bool online = false) {
    // n is the button's own level and c the player's current one: n below c gives a solved button,
    // n equal to c the current one, n above c a locked one.
    auto b = LevelButton::newLevelButton(n, c, award, "morocco", online);
    layer()->insert(b);
    return b;
  }
  // Anything but an Image, such as the token group of a solved award, gives -1. No expected frame
  // has that value, so a wrong kind of face fails the check instead of crashing.
  static int frameOf(const Ref<platform::DisplayObject>& obj) {
    auto img = std::dynamic_pointer_cast<platform::Image>(obj);
    return img ? img->frame : -1;
  }
  // An untinted face keeps a fill of exactly 1 in r, g and b, so one channel off counts as tinted.
  // obj must not be null.
  static bool tinted(const Ref<platform::DisplayObject>& obj) {
    return obj->fill.r != 1 || obj->fill.g != 1 || obj->fill.b != 1;
  }
};

// Level 2 is kind 1, level 3 kind 4, level 6 a letter mix (type 5), level 15 a proverb.
TEST_F(LevelButtonTest, KindStateScaleAndNumberOfOrdinaryButtons) {
  struct Case {
    int n, c;
    LevelButton::State state;
    int face, shadow;
    double scale, alpha, numberY;  // numberY: a share of the face's height
    bool tint;
  };
  // The faces follow 9 + 2 * kind, plus one when locked: kind 4 gives 17 for level 3 as current
  // and 18 as locked. Levels 6 and 15 share face 19 when solved, and only the tint tells them
  // apart.
  const Case cases[] = {
      {2, 5, LevelButton::State::Solved, 11, 21, 0.88, 1, -0.11, false},
      {3, 3, LevelButton::State::Current, 17, 22, 0.95, 1, -0.11, false},
      {3, 2, LevelButton::State::Locked, 18, 21, 0.8, 0.75, -0.14, false},
      {6, 9, LevelButton::State::Solved, 19, 21, 0.88, 1, -0.11, true},
      {6, 2, LevelButton::State::Locked, 20, 21, 0.8, 0.75, -0.14, true},
      {15, 20, LevelButton::State::Solved, 19, 21, 0.88, 1, -0.11, false},
  };
  for (const auto& c : cases) {
    auto b = make(c.n, c.c);
    SCOPED_TRACE(b->name);
    EXPECT_EQ(b->name, "level:" + std::to_string(c.n));
    EXPECT_EQ(b->state, c.state);
    EXPECT_EQ(frameOf(b->levelBg), c.face);
    EXPECT_EQ(b->shadow->frame, c.shadow);
    EXPECT_DOUBLE_EQ(b->xScale, c.scale);
    EXPECT_DOUBLE_EQ(b->alpha, c.alpha);
    ASSERT_TRUE(b->number);
    EXPECT_DOUBLE_EQ(b->number->y, c.numberY * b->levelBg->height());
    EXPECT_EQ(tinted(b->levelBg), c.tint);
    EXPECT_EQ(bool(b->glow), c.state == LevelButton::State::Current);
    // The width is the same in every state because it is measured before the button's own scale: a
    // locked button at 0.8 takes touches over 76 units. The area is not drawn, so it has to be
    // hit-testable explicitly.
    EXPECT_DOUBLE_EQ(b->touchArea->width(), 95);
    EXPECT_TRUE(b->touchArea->isHitTestable);
    EXPECT_FALSE(b->touchArea->isVisible);
  }
}

TEST_F(LevelButtonTest, TheCurrentLevelGlowsAndPulses) {
  auto b = make(3, 3);
  EXPECT_EQ(b->glow->blendMode, platform::BlendMode::Add);
  EXPECT_DOUBLE_EQ(b->glow->alpha, 0.3);
  EXPECT_DOUBLE_EQ(b->glow->x, 2);
  // scale = 0.95 + 0.01 + 0.03 sin(2 pi t / 2100)
  for (platform::Ms t : {525, 1050, 1575, 2100 + 525}) {
    // t counts from the runtime's start, which is also when the button was made, so only the
    // difference is advanced. The samples expect 0.99, 0.96, 0.93 and, a quarter into the second
    // period, 0.99 again, which shows that the pulse repeats.
    rt->advance(t - rt->now());
    EXPECT_NEAR(b->xScale, 0.96 + 0.03 * std::sin(2 * M_PI * double(t % 2100) / 2100), 1e-9) << t;
  }
}

TEST_F(LevelButtonTest, ANotchedPhoneShowsLockedButtonsOpaque) {
  // The profile is set before any button is made, and TearDown resets it and reloads comm_device,
  // so later tests do not see the notch.
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  comm_device::reload();
  ASSERT_TRUE(comm_device::isIphoneX());
  const struct {
    int n, c;
    double scale;
  } cases[] = {{3, 3, 0.92}, {3, 2, 0.8}, {2, 5, 0.8}};
  for (const auto& c : cases) {
    auto b = make(c.n, c.c);
    EXPECT_DOUBLE_EQ(b->xScale, c.scale) << c.n << "/" << c.c;
    EXPECT_DOUBLE_EQ(b->alpha, 1) << c.n << "/" << c.c;
  }
}

TEST_F(LevelButtonTest, FromLevel100TheDigitsStandCloser) {
  auto b99 = make(99, 200), b100 = make(100, 200);
  auto digits = [](const Ref<LevelButton>& b) { return std::static_pointer_cast<NumberImage>(b->number); };
  // The 1.6 comes off once for each gap between digits: 57 - 2 * 1.6 = 53.8. Level 99 has a gap
  // too, but loses nothing there.
  EXPECT_DOUBLE_EQ(digits(b100)->rowWidth, 15 + 21 + 21 - 2 * 1.6);  // "1", "0", "0"
  EXPECT_DOUBLE_EQ(digits(b99)->rowWidth, 20 + 20);
}

TEST_F(LevelButtonTest, AwardButtonsShowTheSpecialIconThenTheToken) {
  auto current = make(20, 20, true);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(current->levelBg)->file, "res/ui2/levels/spec_cup.png");
  EXPECT_DOUBLE_EQ(current->levelBg->rotation, -10);
  EXPECT_FALSE(current->number);
  EXPECT_TRUE(current->glow);
  EXPECT_DOUBLE_EQ(current->xScale, 0.83);
  rt->advance(525);
  EXPECT_NEAR(current->xScale, 0.83 + 0.01 + 0.03, 1e-9);  // it pulses like any current level

  EXPECT_DOUBLE_EQ(make(20, 3, true)->xScale, 0.78);

  auto solved = make(20, 30, true);
  // Once solved, levelBg is a group rather than an image. Its children count from 1, the picture
  // first and the frame over it.
  auto token = std::static_pointer_cast<platform::Group>(solved->levelBg);
  ASSERT_EQ(token->numChildren(), 2);
  auto pic = std::static_pointer_cast<platform::Image>(token->child(1));
  EXPECT_EQ(pic->file, "res/items/morocco.png");
  EXPECT_DOUBLE_EQ(pic->width(), 112.2);
  EXPECT_DOUBLE_EQ(pic->height(), 100.65);
  EXPECT_DOUBLE_EQ(pic->rotation, 29);
  EXPECT_DOUBLE_EQ(pic->y, -5);
  ASSERT_TRUE(pic->mask && pic->mask->image);
  // The mask turns back by the picture's own 29 degrees, so the two rotations cancel.
  EXPECT_DOUBLE_EQ(pic->mask->rotation, -29);
  EXPECT_DOUBLE_EQ(pic->mask->x, 3);
  EXPECT_DOUBLE_EQ(pic->mask->scaleY, 1.01);
  EXPECT_EQ(std::static_pointer_cast<platform::Image>(token->child(2))->file, "res/ui2/levels/spec_frame.png");
  EXPECT_FALSE(solved->specialSolved);
  EXPECT_DOUBLE_EQ(solved->xScale, 0.83);
  rt->advance(650);  // a quarter of the rock, half of the scale's swing
  EXPECT_NEAR(solved->rotation, 6, 1e-9);
  EXPECT_NEAR(solved->xScale, 0.83, 1e-9);
}

TEST_F(LevelButtonTest, TheAwardJustSolvedHidesItsTokenUnderASecondIcon) {
  // This has to be set before the button is made, since the state is checked straight after
  // construction. It matches the button's level n, not the current level c, as the check with c at
  // 25 shows.
  app_settings::set(app_settings::showSpProg, 20);
  auto b = make(20, 21, true);
  EXPECT_TRUE(b->specialSolved);
  ASSERT_TRUE(b->levelBg2);
  EXPECT_EQ(b->levelBg2->file, "res/ui2/levels/spec_cup.png");
  EXPECT_DOUBLE_EQ(b->levelBg2->rotation, -10);
  EXPECT_DOUBLE_EQ(b->levelBg->alpha, 0);
  EXPECT_EQ(std::static_pointer_cast<platform::Group>(b->levelBg)->name, "token");
  EXPECT_TRUE(make(20, 25, true)->levelBg2);  // the award button of that level, solved or not
  EXPECT_FALSE(make(20, 25, false)->specialSolved);
}

TEST_F(LevelButtonTest, ASpecialIconFromConfigurationIsAPlainNameOnly) {
  const struct {
    std::string remote, file;
  } cases[] = {{"star", "res/ui2/levels/spec_star.png"},
               {"../../../documents/settings1", "res/ui2/levels/spec_cup.png"},
               {"a/b", "res/ui2/levels/spec_cup.png"}};
  for (const auto& c : cases) {
    // useRemote clears the run's configuration cache first, so each row replaces the value before
    // it.
    useRemote({{"specialIcon", c.remote}});
    EXPECT_EQ(LevelButton::specialIconFile(), c.file) << c.remote;
  }
}

TEST_F(LevelButtonTest, Level1000GrowsAndBeatsUnlessCurrent) {
  auto b = make(1000, 1001);
  // The built scale is 0.88 * 1.22 = 1.0736. The beat then runs between 1.1 and 1 as absolute
  // scales, not as multiples of it.
  EXPECT_DOUBLE_EQ(b->xScale, 0.88 * 1.22);
  rt->advance(1000 + 1000);
  EXPECT_NEAR(b->xScale, 1.1, 1e-9);
  rt->advance(1010);
  EXPECT_NEAR(b->xScale, 1, 1e-9);
  EXPECT_DOUBLE_EQ(make(1000, 1000)->xScale, 0.95);
}

TEST_F(LevelButtonTest, AnOnlineLevelPastTheCatalogueIsAKindOneButton) {
  auto b = make(5000, 4000, false, true);
  EXPECT_TRUE(b->dynamic);
  // Level 5000 lies above the current 4000, so this is the locked face of kind 1: 9 + 2 + 1 = 12.
  EXPECT_EQ(frameOf(b->levelBg), 12);
  EXPECT_EQ(b->number->numChildren(), 4);
}

TEST_F(LevelButtonTest, ShakeBobsUpAndDownAfterItsDelay) {
  auto b = make(2, 5);
  // The resting place is set before shake, because the bob is measured from it: 3 units up to 97
  // in 1000 ms, back in the next 1000, then up again.
  b->y = 100;
  b->shake(300);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(b->y, 100);
  rt->advance(1000);
  EXPECT_NEAR(b->y, 97, 1e-9);
  rt->advance(1000);
  EXPECT_NEAR(b->y, 100, 1e-9);
  rt->advance(1000);
  EXPECT_NEAR(b->y, 97, 1e-9);
}

}  // namespace
