/*
 * Checks how hex texts become colours and how a shape's fill is tweened between two of them. The
 * conversion tests read the returned value or the console. The tween tests start a transition on a
 * small rectangle, advance the runtime's time and read the fill, so each expectation depends on
 * how far advance() has moved since the tween began.
 */
#include <gtest/gtest.h>

#include "foundation/config/colors.hpp"
#include "foundation/config/transition_color.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "support/runtime_fixture.hpp"

class ColorTweenTest : public testing_support::RuntimeTest {
 protected:
  platform::Ref<platform::Shape> rect() {
    auto r = platform::display::newRect(rt->stage().root(), 0, 0, 10, 10);
    // An opacity of 0.25 differs from the 1 that toRGB() gives by default, so a tween that
    // overwrote the opacity would show.
    r->setFillColor(0, 0, 0, 0.25);
    return r;
  }
};

TEST_F(ColorTweenTest, ToRgb) {
  auto ocean = colors::toRGB(colors::oceanColor);
  ASSERT_TRUE(ocean);
  EXPECT_NEAR(ocean->r, 0x31 / 255.0, 1e-12);
  // 159 / 255 is 0.6235 and 184 / 255 is 0.7216; the expected values are rounded, hence the wider
  // tolerance.
  EXPECT_NEAR(ocean->g, 0.624, 1e-3);
  EXPECT_NEAR(ocean->b, 0.722, 1e-3);
  EXPECT_EQ(ocean->a, 1);
  auto half = colors::toRGB("#FFffFF", 0.5);
  ASSERT_TRUE(half);
  EXPECT_EQ(half->r, 1);
  EXPECT_EQ(half->g, 1);
  EXPECT_EQ(half->b, 1);
  EXPECT_EQ(half->a, 0.5);
  auto h = colors::headerTextColor();
  EXPECT_EQ(h.r + h.g + h.b + h.a, 4);
  EXPECT_EQ(colors::hintTextColor, colors::lightGreen);
}

TEST_F(ColorTweenTest, RefusesAnythingButHashAndSixHexDigits) {
  // The last three have the right length of seven, so a length check alone would let them through.
  for (const char* bad : {"ffffff", "#fffff", "#fffffff", "", "#gg0000", "x319fb8", "#31 fb8"}) {
    platform::console::clear();
    EXPECT_FALSE(colors::toRGB(bad)) << bad;
    EXPECT_TRUE(platform::console::contains("The hex value must be passed in the form of #XXXXXX")) << bad;
  }
}


TEST_F(ColorTweenTest, RunsFromColourToColourKeepingOpacity) {
  auto r = rect();
  bool done = false;
  auto h = transition_color::fromtocolor(r, colors::black, colors::white, 1000, 0, platform::easing::linear,
                                         [&] { done = true; });
  ASSERT_TRUE(h);
  rt->advance(500);
  EXPECT_NEAR(r->fill.r, 0.5, 0.05);
  EXPECT_NEAR(r->fill.g, 0.5, 0.05);
  EXPECT_FALSE(done);
  rt->advance(500);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(r->fill.r, 1);
  EXPECT_DOUBLE_EQ(r->fill.b, 1);
  EXPECT_DOUBLE_EQ(r->fill.a, 0.25);
}

TEST_F(ColorTweenTest, SameColourStillCompletesAndCancelKeepsTheLastStep) {
  auto r = rect();
  bool done = false;
  // The rectangle starts black, so a red of 1 shows that the end colour is written even when both
  // ends are equal.
  transition_color::fromtocolor(r, colors::white, colors::white, 300, 0, {}, [&] { done = true; });
  rt->advance(300);
  EXPECT_TRUE(done);
  EXPECT_DOUBLE_EQ(r->fill.r, 1);

  bool second = false;
  auto h = transition_color::fromtocolor(r, colors::white, colors::black, 1000, 0, {}, [&] { second = true; });
  rt->advance(500);
  const double mid = r->fill.r;
  EXPECT_LT(mid, 0.7);
  h->cancel();
  // This goes well past the tween's end at 1000 ms, so a cancel that only paused it would be
  // noticed.
  rt->advance(1000);
  EXPECT_FALSE(second);
  EXPECT_DOUBLE_EQ(r->fill.r, mid);
}

TEST_F(ColorTweenTest, OverlappingTweensEndAtTheLaterOne) {
  auto r = rect();
  // The first tween runs from 0 to 250 ms, the second from 500 to 750 ms. At 300 ms the fill must
  // rest on red between them.
  transition_color::fromtocolor(r, colors::white, colors::red, 250);
  transition_color::fromtocolor(r, colors::red, colors::white, 250, 500);
  rt->advance(300);
  auto red = *colors::toRGB(colors::red);
  EXPECT_NEAR(r->fill.r, red.r, 1e-9);
  EXPECT_NEAR(r->fill.g, red.g, 1e-9);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(r->fill.g, 1);
  EXPECT_DOUBLE_EQ(r->fill.b, 1);
}

TEST_F(ColorTweenTest, NoObjectOrBadColourDoesNothing) {
  EXPECT_FALSE(transition_color::fromtocolor(nullptr, colors::white, colors::red));
  auto r = rect();
  EXPECT_FALSE(transition_color::fromtocolor(r, "white", colors::red));
  rt->advance(2000);
  EXPECT_DOUBLE_EQ(r->fill.r, 0);
}
