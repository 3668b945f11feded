// The Ramadan moon of a day and the cannon that recoils and teases on its first tap.
#include <gtest/gtest.h>

#include "events/cannon.hpp"
#include "events/moon.hpp"
#include "platform/display/stage.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/toast.hpp"

namespace {

// Checks which moon picture a day gets and which way it faces, then runs a cannon on the test
// runtime's clock. The cannon recoils once by itself after 3000 ms, so the tests let that pass
// before they tap. The kick is measured as the distance from x = 300, which is why the cannons
// here are created at that position.
TEST(Moon, PhaseAndMirrorOfADay) {
  struct Case {
    double day;
    int phase, sign;
  };
  // The pictures climb to 8 on day 15 and run back down, 7 on day 17 and 1 on day 29. Day 15.5 is
  // mirrored already, and day 31 stays on picture 1 instead of going below it.
  for (const Case& c : {Case{1, 1, 1}, Case{2, 1, 1}, Case{6.4, 3, 1}, Case{14, 7, 1}, Case{15, 8, 1},
                        Case{15.5, 8, -1}, Case{16, 8, -1}, Case{17, 7, -1}, Case{29, 1, -1}, Case{30, 1, -1},
                        Case{31, 1, -1}}) {
    SCOPED_TRACE(c.day);
    const auto r = Moon::getMoonRes(c.day);
    EXPECT_EQ(r.image, "res/ui2/ramadan/moons/" + std::to_string(c.phase) + ".png");
    EXPECT_EQ(r.sign, c.sign);
  }
}

class CannonTest : public UiTest {
 protected:
  void TearDown() override {
    Toast::resetForTests();
    UiTest::TearDown();
  }
  int toasts() { return testing_support::stageHasText(*rt, "لم يحن موعد الأفطار بعد!  :-)") ? 1 : 0; }
  int booms() {
    // The count covers everything played in the test so far, so it grows from tap to tap.
    int n = 0;
    for (const auto& f : played()) n += f == "cannon.mp3";
    return n;
  }
  // Taps the cannon where a finger would and lets the recoil run; the largest kick seen.
  double tapAndWatch(const platform::Ref<Cannon>& c) {
    const auto b = c->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    double kick = 0;
    // The cannon ends where it began, so the kick shows only when sampled during the 30 x 16 = 480
    // ms.
    for (int i = 0; i < 30; ++i) {
      rt->advance(16);
      kick = std::max(kick, std::abs(c->x - 300));
    }
    return kick;
  }
};

TEST_F(CannonTest, TheMoonPictureIsMirroredAfterTheFifteenth) {
  auto m15 = Moon::getMoon(15), m16 = Moon::getMoon(16);
  EXPECT_EQ(m15->xScale, 1);
  EXPECT_EQ(m16->xScale, -1);
  ASSERT_EQ(m16->numChildren(), 1);
  EXPECT_FALSE(m16->parentRef()) << "the caller inserts it";
}

TEST_F(CannonTest, RecoilsSilentlyAtFirstThenBoomsOnEveryTapAndTeasesOnce) {
  auto c = Cannon::create({rt->stage().root(), 300, 400});
  ASSERT_EQ(c->numChildren(), 1);
  EXPECT_EQ(c->x, 300);
  rt->advance(2990);
  EXPECT_EQ(c->x, 300) << "still before 3000 ms";
  double kick = 0;
  for (int i = 0; i < 30; ++i) {
    rt->advance(16);
    kick = std::max(kick, std::abs(c->x - 300));
  }
  EXPECT_GT(kick, 10);
  // The small excess over 20 allows for floating-point rounding.
  EXPECT_LE(kick, 20.001);
  EXPECT_EQ(c->x, 300) << "back in place";
  EXPECT_EQ(booms(), 0) << "the first recoil is silent";

  EXPECT_GT(tapAndWatch(c), 10);
  EXPECT_EQ(booms(), 1);
  EXPECT_EQ(toasts(), 1);
  EXPECT_TRUE(c->alreadyTapped);
  rt->advance(2500);
  EXPECT_EQ(toasts(), 0) << "1500 ms and its fades";
  EXPECT_GT(tapAndWatch(c), 10);
  EXPECT_EQ(booms(), 2);
  EXPECT_EQ(toasts(), 0) << "one toast per cannon";

  // A cannon drawn again teases again.
  auto again = Cannon::create({rt->stage().root(), 300, 400});
  // Both cannons stand on the same spot, so the old one goes before the tap.
  c->removeSelf();
  rt->advance(3500);
  tapAndWatch(again);
  EXPECT_EQ(toasts(), 1);
}

TEST_F(CannonTest, WithTheSoundOffATapStillRecoilsAndTeases) {
  soundOn(false);
  auto c = Cannon::create({rt->stage().root(), 300, 400});
  // 3500 ms covers the cannon's own first recoil, so the kick measured next belongs to the tap.
  rt->advance(3500);
  EXPECT_GT(tapAndWatch(c), 10);
  EXPECT_EQ(booms(), 0);
  EXPECT_EQ(toasts(), 1);
}

}  // namespace
