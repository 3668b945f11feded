// The two-state image and the two-tab switch.
#include <vector>

#include "platform/core/runtime.hpp"
#include "ui/widgets/tabs_toggle_switch.hpp"
#include "ui/widgets/toggle_button.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Ref;

class Toggles : public WidgetsTest {};

TEST_F(Toggles, ToggleButtonSwapsFileKeepsSizeAndTint) {
  auto b = ToggleButton::create(layer, "res/ui/hint_number_tag.png", "res2/popup/popup_simple_center.png", true,
                                "#00ff00");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->parent(), layer.get());
  EXPECT_EQ(b->file, "res/ui/hint_number_tag.png");
  const double w = b->width(), h = b->height();
  // The button starts in the on state, so the expected state after each turn is false, true,
  // false. The size and the tint are checked again every time because swapping the picture must
  // not reset either of them.
  for (int i = 0; i < 3; ++i) {
    b->toggle();
    EXPECT_EQ(b->state, i % 2 == 1);
    EXPECT_EQ(b->file, b->state ? b->onImg : b->offImg);
    EXPECT_DOUBLE_EQ(b->width(), w);
    EXPECT_DOUBLE_EQ(b->height(), h);
    EXPECT_DOUBLE_EQ(b->fill.r, 0);
    EXPECT_DOUBLE_EQ(b->fill.g, 1);
  }
  // A picture that can't be loaded makes create() return a null Ref instead of a button without an
  // image.
  EXPECT_FALSE(ToggleButton::create(layer, "res/ui/none.png", "res/ui/none.png", true));
}

TEST_F(Toggles, TabPositionsAndLabels) {
  TabsToggleSwitchOptions o;
  o.width = 280;
  auto s = TabsToggleSwitch::create(o);
  EXPECT_DOUBLE_EQ(s->front->x, 80);
  ASSERT_TRUE(s->fg->mask);
  // The mask of fg has to sit at the same x as the front tab. For a width of 280 that is 280 / 4 +
  // 10 = 80, positive for the first tab and negative for the second.
  EXPECT_DOUBLE_EQ(s->fg->mask->x, 80);
  EXPECT_DOUBLE_EQ(s->fg->mask->scaleX, 0.75);
  EXPECT_DOUBLE_EQ(s->fg->mask->scaleY, 80);
  // The labels stand at width / 3.15 from the middle, and 280 / 3.15 is about 88.9.
  EXPECT_NEAR(s->maleTextDark->x, 88.9, 0.05);
  EXPECT_NEAR(s->femaleTextDark->x, -88.9, 0.05);
  EXPECT_EQ(s->maleTextDark->text(), "ذكر");
  EXPECT_EQ(s->femaleTextLight->text(), "أنثى");
  EXPECT_DOUBLE_EQ(s->maleTextLight->y, 1);
  // The labels fit their half of the switch, all at one size, at most 56.
  for (const auto& t : {s->maleTextDark, s->femaleTextDark, s->maleTextLight, s->femaleTextLight}) {
    EXPECT_LE(t->fontSize(), 56);
    EXPECT_DOUBLE_EQ(t->fontSize(), s->maleTextDark->fontSize());
    EXPECT_LE(t->measuredWidth(), 280 / 2 - 20);
    EXPECT_LE(t->measuredHeight(), 80);
  }
  // The front tab is half the switch wide.
  EXPECT_DOUBLE_EQ(s->front->stripWidth, 140);
  // Drawing order.
  std::vector<Ref<platform::DisplayObject>> order{s->bg, s->front, s->maleGroup, s->femaleGroup, s->fg};
  // child() counts from 1 while the vector counts from 0.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s->child(i + 1), order[size_t(i)]);

  o.initialState = 2;
  auto second = TabsToggleSwitch::create(o);
  EXPECT_FALSE(second->firstSelected);
  EXPECT_DOUBLE_EQ(second->front->x, -80);
  EXPECT_DOUBLE_EQ(second->fg->mask->x, -80);
}

// A switch too small for its labels at 56 shrinks them until they fit.
TEST_F(Toggles, LabelsShrinkToFitASmallSwitch) {
  auto s = TabsToggleSwitch::create({.width = 200, .height = 50});
  EXPECT_LT(s->maleTextDark->fontSize(), 56);
  EXPECT_LE(s->maleTextDark->measuredHeight(), 50);
  EXPECT_LE(s->femaleTextDark->measuredWidth(), 200 / 2 - 20);
  EXPECT_DOUBLE_EQ(s->femaleTextLight->fontSize(), s->maleTextDark->fontSize());
}

TEST_F(Toggles, EveryEndedTouchTogglesAndSlides) {
  std::vector<bool> calls;
  TabsToggleSwitchOptions o;
  o.width = 280;
  o.onToggle = [&](bool first) { calls.push_back(first); };
  auto s = TabsToggleSwitch::create(o);
  s->x = 400;
  s->y = 300;
  auto touch = [&](platform::TouchPhase phase) {
    platform::TouchEvent e;
    e.phase = phase;
    // With the switch at x = 400 this point lies 80 to the right of its middle, on the tab that is
    // already in front. The touch still toggles, so the side that is touched does not matter.
    e.x = e.xStart = 480;  // the right half, twice
    e.y = e.yStart = 300;
    return s->deliverTouch(e);
  };
  EXPECT_TRUE(touch(platform::TouchPhase::Began));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(touch(platform::TouchPhase::Ended));
  ASSERT_EQ(calls, std::vector<bool>{false});
  // The slide is sampled halfway and again after 220 ms in total, when both the tab and the mask
  // must have arrived exactly.
  rt->advance(100);
  EXPECT_GT(s->front->x, -80);
  EXPECT_LT(s->front->x, 80);
  rt->advance(120);
  EXPECT_DOUBLE_EQ(s->front->x, -80);
  EXPECT_DOUBLE_EQ(s->fg->mask->x, -80);

  touch(platform::TouchPhase::Began);
  touch(platform::TouchPhase::Ended);
  EXPECT_EQ(calls, (std::vector<bool>{false, true}));
  // A toggle in the middle of a slide turns it around.
  rt->advance(100);
  // The second touch sent the tab towards 80. This call turns it back after 100 ms, and 250 ms
  // later no rest of the earlier slide may have moved it from -80.
  s->toggle();
  rt->advance(250);
  EXPECT_DOUBLE_EQ(s->front->x, -80);
  EXPECT_DOUBLE_EQ(s->fg->mask->x, -80);
}

}  // namespace
