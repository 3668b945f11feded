// The flip card: timings of its opening double flip, refused requests, automatic sequences,
// taps and the end of a card.
#include "ui/widgets/flip_card.hpp"

#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Ref;

class FlipCardTest : public WidgetsTest {
 protected:
  Ref<FlipCard> make() {
    auto a = platform::display::newRect(nullptr, 0, 0, 40, 40);
    auto b = platform::display::newRect(nullptr, 0, 0, 40, 40);
    auto card = FlipCard::create(layer, a, b);
    card->x = 200;
    card->y = 200;
    return card;
  }
  // A card past its opening double flip.
  Ref<FlipCard> idle() {
    auto card = make();
    rt->advance(3400);
    EXPECT_FALSE(card->isFlipping);
    return card;
  }
  // The face a card shows on screen.
  static int shown(const FlipCard& c) { return c.face1->isVisible ? 1 : 2; }
};

TEST_F(FlipCardTest, OpeningDoubleFlipRefusesEveryOtherFlipUntil3400) {
  auto card = make();
  EXPECT_EQ(card->face2->xScale, 0.01);
  EXPECT_FALSE(card->face2->isVisible);
  EXPECT_FALSE(card->flipToFace(2));  // asked at once: refused (the delay counts as flipping)
  rt->advance(1450);                  // the first flip's middle
  EXPECT_EQ(card->getCurrentFace(), 1);  // still the old face while it runs
  rt->advance(250);                   // 1700: first flip done
  EXPECT_EQ(card->getCurrentFace(), 2);
  EXPECT_EQ(shown(*card), 2);
  EXPECT_TRUE(card->isFlipping);      // the flip back was accepted in the same moment
  EXPECT_FALSE(card->flip());
  rt->advance(1699);
  EXPECT_EQ(card->getCurrentFace(), 2);
  rt->advance(1);                     // 3400
  EXPECT_EQ(card->getCurrentFace(), 1);
  EXPECT_EQ(shown(*card), 1);
  EXPECT_FALSE(card->isFlipping);
  EXPECT_DOUBLE_EQ(card->face1->xScale, 1);
}

TEST_F(FlipCardTest, FlipToFaceRefusesOtherFacesAndTheShownOne) {
  auto card = idle();
  EXPECT_FALSE(card->flipToFace(3));
  EXPECT_FALSE(card->flipToFace(0));
  EXPECT_FALSE(card->flipToFace(1));
  EXPECT_FALSE(card->isFlipping);
  int completed = 0;
  FlipCard::FlipOptions o;
  o.timeToFlip = 0;
  o.delay = 300;
  o.onComplete = [&](FlipCard&) { ++completed; };
  EXPECT_TRUE(card->flipToFace(2, o));
  rt->advance(299);
  EXPECT_EQ(card->getCurrentFace(), 1);
  rt->advance(1);  // no duration: the faces switch at once after the delay
  EXPECT_EQ(card->getCurrentFace(), 2);
  EXPECT_EQ(shown(*card), 2);
  EXPECT_EQ(completed, 1);
}

TEST_F(FlipCardTest, AutoFlipTakesEachDirectionsDelayAndEndsAfterItsFlips) {
  {
    auto fresh = make();  // right after creation: the opening flip runs, the sequence ends at once
    EXPECT_TRUE(fresh->startAutoFlip());
    EXPECT_FALSE(fresh->isAutoFlipping);
    rt->advance(3400);
    EXPECT_EQ(fresh->getCurrentFace(), 1);
  }
  auto card = idle();
  const platform::Ms t0 = rt->now();
  std::vector<std::pair<platform::Ms, int>> flips;
  platform::Ms allDone = -1;
  FlipCard::AutoFlipOptions o;
  o.times = 2;
  o.delay1to2 = 2000;
  o.delay2to1 = 800;
  o.timeToFlip = 300;
  o.onComplete = [&](FlipCard& c) { flips.emplace_back(rt->now() - t0, c.getCurrentFace()); };
  o.onAllFlipsComplete = [&](FlipCard&) { allDone = rt->now() - t0; };
  card->startAutoFlip(o);
  rt->advance(5000);
  EXPECT_EQ(flips, (std::vector<std::pair<platform::Ms, int>>{{2300, 2}, {3400, 1}}));
  EXPECT_EQ(allDone, 3400);
  EXPECT_FALSE(card->isAutoFlipping);
}

TEST_F(FlipCardTest, StoppedAutoFlipFinishesTheRunningFlipOnly) {
  auto card = idle();
  int flips = 0;
  FlipCard::AutoFlipOptions o;  // endless, 2000 ms apart, 500 ms each
  o.onComplete = [&](FlipCard&) { ++flips; };
  card->startAutoFlip(o);
  rt->advance(2200);  // inside the first flip
  card->stopAutoFlip();
  rt->advance(10000);
  EXPECT_EQ(flips, 1);
  EXPECT_EQ(card->getCurrentFace(), 2);
}

TEST_F(FlipCardTest, TapFlipsAndIsConsumedUntilDisabled) {
  auto card = idle();
  bool below = false;
  auto under = platform::display::newRect(layer, 200, 200, 100, 100);
  under->toBack();
  under->addTapListener([&](const platform::TapEvent&) { return below = true; });
  card->enableTapToFlip();
  rt->input().tapAt(200, 200);
  rt->advance(500);
  EXPECT_EQ(card->getCurrentFace(), 2);
  EXPECT_FALSE(below);
  card->disableTapToFlip();
  rt->input().tapAt(200, 200);
  rt->advance(500);
  EXPECT_EQ(card->getCurrentFace(), 2);
  EXPECT_TRUE(below);
}

TEST_F(FlipCardTest, DestroyInTheMiddleOfAFlipLeavesBothFacesWide) {
  auto card = make();
  rt->advance(1300);  // the first face is narrowing
  auto a = card->face1, b = card->face2;
  EXPECT_LT(a->xScale, 1);
  card->destroy();
  EXPECT_FALSE(card->face1);
  EXPECT_FALSE(card->face2);
  rt->advance(5000);
  EXPECT_DOUBLE_EQ(a->xScale, 1);
  EXPECT_DOUBLE_EQ(b->xScale, 1);
}

}  // namespace
