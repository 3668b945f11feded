// The home logo: its two frame tables, the intro on the virtual clock and the anchors.
#include <gtest/gtest.h>

#include "home_fixture.hpp"
#include "map/home_logo.hpp"

namespace home_tests {
namespace {

TEST(HomeLogoSheets, FrameNamesAndTables) {
  struct Case {
    const char* name;
    int upper, lower;
  } cases[] = {{"logo_words_f1", 1, 0}, {"logo_words_f5", 5, 0}, {"logo_words_f6", 0, 0}, {"logo_words_f0", 0, 0},
               {"vansk_1", 0, 1},       {"vansk_4", 0, 4},       {"vansk_5", 0, 0},       {"vansk_12", 0, 0},
               {"", 0, 0},              {"logo_words_", 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(logo_words::getFrameIndex(c.name), c.upper) << c.name;
    EXPECT_EQ(vansk::getFrameIndex(c.name), c.lower) << c.name;
  }
  const auto& up = logo_words::getSheet();
  EXPECT_EQ(up["sheetContentWidth"], 720);
  EXPECT_EQ(up["frames"].size(), 5u);
  EXPECT_EQ(up["frames"][2]["sourceY"], 6);  // letter 3, placed 5th from the right
  EXPECT_EQ(up["frames"][0]["sourceWidth"], 624);
  const auto& low = vansk::getSheet();
  EXPECT_EQ(low["sheetContentHeight"], 424);
  EXPECT_EQ(low["frames"][3]["height"], 237);
  EXPECT_EQ(low["frames"][1]["sourceHeight"], 271);
  // Places from the right and their steps: the middle letter comes first.
  const int places[] = {1, 2, 5, 4, 3};
  const double steps[] = {4, 2, 5, 3, 1.5};
  for (int f = 1; f <= 5; ++f) {
    EXPECT_EQ(home_logo::upperPlace(f), places[f - 1]);
    EXPECT_EQ(home_logo::upperStep(home_logo::upperPlace(f)), steps[f - 1]);
  }
}

class HomeLogoTest : public HomeTest {
 protected:
  home_logo::Logo build(bool gameEntry, bool tall = false, bool ramadan = false) {
    home_logo::Options o;
    o.parent = layer();
    o.delay = 500;
    o.x = 400;
    o.y = 230;
    o.gameEntry = gameEntry;
    o.tall = tall;
    o.ramadan = ramadan;
    return home_logo::show(o);
  }
};

TEST_F(HomeLogoTest, StillLogoWithoutIntro) {
  auto logo = build(false);
  ASSERT_EQ(logo.upperLetters.size(), 5u);
  ASSERT_EQ(logo.lowerLetters.size(), 4u);
  EXPECT_EQ(logo.shadowTop->alpha, 1);
  EXPECT_EQ(logo.shadowDown->alpha, 1);
  EXPECT_EQ(logo.lower->y, 190);
  for (const auto& l : logo.upperLetters) EXPECT_TRUE(l->isVisible && l->alpha == 1 && l->xScale == 1);
  for (const auto& l : logo.lowerLetters) EXPECT_TRUE(l->isVisible && l->xScale == 1 && l->x == 0);
}

TEST_F(HomeLogoTest, IntroStartsEachLetterOnTime) {
  auto logo = build(true);
  // Before anything starts: upper letters small and clear, lower letters not drawn.
  for (const auto& l : logo.upperLetters) {
    EXPECT_TRUE(l->isVisible);
    EXPECT_DOUBLE_EQ(l->xScale, 0.1);
    EXPECT_EQ(l->alpha, 0);
  }
  for (const auto& l : logo.lowerLetters) EXPECT_FALSE(l->isVisible);
  EXPECT_EQ(logo.shadowTop->alpha, 0);
  EXPECT_EQ(logo.upperLetters[0]->x, 500);   // place 1 slides from the right
  EXPECT_EQ(logo.upperLetters[2]->x, -500);  // place 5 from the left
  EXPECT_EQ(logo.upperLetters[4]->x, 0);     // the middle letter does not slide

  // Upper starts (delay 500): place 3 at 605, 2 at 640, 4 at 710, 1 at 780, 5 at 850.
  struct Start {
    int frame;
    platform::Ms at;
  } upper[] = {{5, 605}, {2, 640}, {4, 710}, {1, 780}, {3, 850}};
  platform::Ms now = 1;  // the time already run by open-less builds is 0
  rt->advance(1);
  for (const auto& s : upper) {
    rt->advance(s.at - 2 - now);
    now = s.at - 2;
    EXPECT_DOUBLE_EQ(logo.upperLetters[std::size_t(s.frame - 1)]->xScale, 0.1) << "frame " << s.frame;
    rt->advance(20);
    now += 20;
    EXPECT_NE(logo.upperLetters[std::size_t(s.frame - 1)]->xScale, 0.1) << "frame " << s.frame;
  }
  // Lower letters show when their scaling starts: 1400, 1600, 1800, 1950.
  const platform::Ms lower[] = {1400, 1600, 1800, 1950};
  for (int n = 0; n < 4; ++n) {
    rt->advance(lower[n] - 2 - now);
    now = lower[n] - 2;
    EXPECT_FALSE(logo.lowerLetters[std::size_t(n)]->isVisible) << "letter " << n + 1;
    rt->advance(4);
    now += 4;
    EXPECT_TRUE(logo.lowerLetters[std::size_t(n)]->isVisible) << "letter " << n + 1;
  }
  // Letter 4 scales until 2450; the shadows reach 0.9 at 2750.
  rt->advance(2440 - now);
  EXPECT_EQ(logo.shadowTop->alpha, 0);
  rt->advance(2760 - 2440);
  EXPECT_DOUBLE_EQ(logo.shadowTop->alpha, 0.9);
  EXPECT_DOUBLE_EQ(logo.shadowDown->alpha, 0.9);
  for (const auto& l : logo.upperLetters) EXPECT_DOUBLE_EQ(l->xScale, 1);
  for (const auto& l : logo.lowerLetters) {
    EXPECT_DOUBLE_EQ(l->xScale, 1);
    EXPECT_DOUBLE_EQ(l->x, 0);
  }
}

TEST_F(HomeLogoTest, AnchorsAreTheSameWithAndWithoutIntroAndFollowTheScaling) {
  struct Case {
    bool tall, ramadan;
    double scale, dy;
  } cases[] = {{false, false, 1, 0}, {true, false, 0.85, 35}, {false, true, 0.9, 160}, {true, true, 0.765, 195}};
  for (const auto& c : cases) {
    auto still = build(false, c.tall, c.ramadan);
    auto intro = build(true, c.tall, c.ramadan);
    EXPECT_DOUBLE_EQ(still.LletterX, intro.LletterX);
    EXPECT_DOUBLE_EQ(still.LletterY, intro.LletterY);
    EXPECT_DOUBLE_EQ(still.AletterX, intro.AletterX);
    EXPECT_DOUBLE_EQ(still.AletterY, intro.AletterY);
    // Frame 2's box: x 362..512 of the 624 canvas, top at 0 of 169; frame 4: 122..258, bottom 163.
    const double lx = (362 + 75 - 312) + 0.38 * 150, ly = -84.5;
    const double ax = (122 + 68 - 312) - 1.5 * 136, ay = (-84.5 + 163) - 8;
    EXPECT_NEAR(still.LletterX, 400 + lx * c.scale, 1e-9);
    EXPECT_NEAR(still.LletterY, 230 + c.dy + ly * c.scale, 1e-9);
    EXPECT_NEAR(still.AletterX, 400 + ax * c.scale, 1e-9);
    EXPECT_NEAR(still.AletterY, 230 + c.dy + ay * c.scale, 1e-9);
    still.group->removeSelf();
    intro.group->removeSelf();
  }
}

}  // namespace
}  // namespace home_tests
