#include "ui/panels/panel.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/stage.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using testing_support::RuntimeTest;

class PanelTest : public RuntimeTest {
 protected:
  platform::Bounds box(const platform::Ref<Panel>& p) { return p->contentBounds(); }
};

// Where each edge's panel waits and where it comes to, on a letterboxed screen whose visible
// rectangle starts left of and above the content area.
TEST_F(PanelTest, HiddenAndShownPlacesFollowTheScreenEdges) {
  auto& c = rt->stage().content();
  c.screenOriginX = -20;
  c.screenOriginY = -30;
  c.actualWidth = 840;
  c.actualHeight = 1482;
  struct Case {
    std::string location;
    double w, h;
    platform::Bounds hidden, shown;
  };
  const std::vector<Case> cases = {
      {"left", 500, 1422, {-520, 0, -20, 1422}, {-20, 0, 480, 1422}},
      {"right", 800.0 / 3, 1422, {840, 0, 840 + 800.0 / 3, 1422}, {840 - 800.0 / 3, 0, 840, 1422}},
      {"top", 800, 1422.0 / 3, {0, -30 - 1422.0 / 3, 800, -30}, {0, -30, 800, -30 + 1422.0 / 3}},
      {"bottom", 800, 1422.0 / 3, {0, 1482, 800, 1482 + 1422.0 / 3}, {0, 1482 - 1422.0 / 3, 800, 1482}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.location);
    Panel::Options o;
    o.location = k.location;
    if (k.location == "left") o.width = 500;  // the others take their default sizes
    auto p = Panel::newPanel(o);
    EXPECT_DOUBLE_EQ(p->width(), k.w);
    EXPECT_DOUBLE_EQ(p->height(), k.h);
    auto b = box(p);
    EXPECT_NEAR(b.xMin, k.hidden.xMin, 1e-9);
    EXPECT_NEAR(b.yMin, k.hidden.yMin, 1e-9);
    EXPECT_NEAR(b.xMax, k.hidden.xMax, 1e-9);
    EXPECT_NEAR(b.yMax, k.hidden.yMax, 1e-9);
    p->show();
    rt->runUntilIdle();
    b = box(p);
    EXPECT_NEAR(b.xMin, k.shown.xMin, 1e-9);
    EXPECT_NEAR(b.yMin, k.shown.yMin, 1e-9);
    EXPECT_NEAR(b.xMax, k.shown.xMax, 1e-9);
    EXPECT_NEAR(b.yMax, k.shown.yMax, 1e-9);
  }
}

TEST_F(PanelTest, SlidesInAtItsSpeedAndOutFastTellingEachEnd) {
  std::vector<std::pair<std::string, platform::Ms>> told;
  Panel::Options o;
  o.location = "left";
  o.width = 500;
  o.speed = 250;
  o.onComplete = [&](Panel& p) { told.emplace_back(p.completeState, rt->now()); };
  auto p = Panel::newPanel(o);
  EXPECT_DOUBLE_EQ(box(p).xMax, 0);  // fully outside the left edge

  p->show();
  EXPECT_EQ(p->completeState, "shown");  // named when the slide starts
  rt->advance(125);
  EXPECT_NEAR(box(p).xMax, 250, 1e-9);  // linear by default
  rt->advance(125);
  EXPECT_DOUBLE_EQ(box(p).xMin, 0);  // fully inside
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], std::make_pair(std::string("shown"), platform::Ms(250)));

  p->hide(true);
  EXPECT_EQ(p->completeState, "hidden");
  rt->advance(200);
  EXPECT_DOUBLE_EQ(box(p).xMax, 0);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1], std::make_pair(std::string("hidden"), platform::Ms(450)));
}

// A quick hide right after a show must leave the panel hidden, not let the longer show
// finish on top of it.
TEST_F(PanelTest, TheLastSlideWins) {
  int ends = 0;
  Panel::Options o;
  o.location = "bottom";
  o.onComplete = [&](Panel&) { ++ends; };
  auto p = Panel::newPanel(o);
  p->show();
  rt->advance(100);
  p->hide(true);
  rt->runUntilIdle();
  EXPECT_EQ(p->y, p->hiddenPlace().y);
  EXPECT_EQ(p->completeState, "hidden");
  EXPECT_EQ(ends, 1);
}

TEST_F(PanelTest, UnknownLocationIsReadAsTop) {
  Panel::Options o;
  o.location = "middle";
  auto p = Panel::newPanel(o);
  EXPECT_EQ(p->location(), "top");
  EXPECT_TRUE(platform::console::contains("Panel: unknown location \"middle\""));
}

}  // namespace
