// The lens on the virtual clock: what it is made of, when it captures the screen, what its
// view shows, how it follows a finger near the screen's edges, and that it stops with its
// removal.
#include <gtest/gtest.h>

#include <cairo.h>

#include "board/kit/magnifier.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Point;
using platform::Ref;

class MagnifierTest : public UiTest {
 protected:
  void frame() { rt->advance(17); }
  // The straight colour of the view's pixel at a fraction of its width and height.
  static std::array<int, 3> viewPixel(const magnifier& lens, double fx, double fy) {
    auto img = std::dynamic_pointer_cast<platform::render::CairoImage>(lens.zoomImage()->data);
    cairo_surface_t* s = img->surface();
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const auto* row = cairo_image_surface_get_data(s) + int(fy * (h - 1)) * cairo_image_surface_get_stride(s);
    const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[int(fx * (w - 1))];
    return {int(px >> 16 & 0xff), int(px >> 8 & 0xff), int(px & 0xff)};
  }
};

TEST_F(MagnifierTest, TheGamesLensIsARingedDiscAboveThePointItIsGiven) {
  auto lens = ImageMagnifier::show(Point{300, 600});
  EXPECT_EQ(lens->parent(), rt->stage().topLayer().get());
  EXPECT_DOUBLE_EQ(lens->x, 300);
  EXPECT_DOUBLE_EQ(lens->y, 520);
  ASSERT_TRUE(lens->maskedGroup && lens->maskedGroup->mask);
  EXPECT_DOUBLE_EQ(lens->maskedGroup->mask->scaleX, 2 * 220 / 500.0);
  EXPECT_DOUBLE_EQ(lens->maskedGroup->mask->scaleY, 2 * 220 / 500.0);
  auto ring = lens->maskedGroup->child(lens->maskedGroup->numChildren());
  EXPECT_DOUBLE_EQ(ring->width(), 220);
  EXPECT_DOUBLE_EQ(ring->strokeWidth, 10);
  EXPECT_DOUBLE_EQ(ring->fill.a, 0);

  // Without a position it waits at the top layer's origin; the generic lens has its own
  // defaults and no distortion.
  auto still = ImageMagnifier::show();
  EXPECT_DOUBLE_EQ(still->x, 0);
  EXPECT_DOUBLE_EQ(still->y, 0);
  auto plain = magnifier::create();
  EXPECT_DOUBLE_EQ(plain->diameter(), 240);
  EXPECT_DOUBLE_EQ(plain->zoom(), 1.2);
  frame();
  ASSERT_TRUE(plain->zoomImage());
  EXPECT_FALSE(plain->zoomImage()->effect);
}

TEST_F(MagnifierTest, CapturesOnlyOnFramesInWhichItMovedAndShowsWhatLiesUnderIt) {
  // Red left of x 400, blue right of it.
  auto red = platform::display::newRect(rt->stage().sceneLayer(), 200, 711, 400, 1422);
  red->setFillColor(1, 0, 0);
  auto blue = platform::display::newRect(rt->stage().sceneLayer(), 600, 711, 400, 1422);
  blue->setFillColor(0, 0, 1);

  auto lens = ImageMagnifier::show(Point{400, 700});
  EXPECT_EQ(lens->captures(), 0);  // the first view comes with the next frame
  frame();
  ASSERT_EQ(lens->captures(), 1);
  auto view = lens->zoomImage();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->parent(), lens->maskedGroup.get());
  EXPECT_EQ(lens->maskedGroup->indexOf(view.get()), 1);
  EXPECT_NEAR(view->width(), 220 / 1.8, 1e-9);  // about 122 units shown 220 wide
  EXPECT_DOUBLE_EQ(view->xScale, 1.8);
  EXPECT_DOUBLE_EQ(view->yScale, 1.8);
  ASSERT_TRUE(view->effect);
  EXPECT_EQ(view->effect->name, "filter.bulge");
  EXPECT_DOUBLE_EQ(view->effect->params["intensity"], 1.1);
  EXPECT_TRUE(lens->isVisible);
  EXPECT_EQ(viewPixel(*lens, 0.1, 0.5), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(viewPixel(*lens, 0.9, 0.5), (std::array<int, 3>{0, 0, 255}));

  // At rest: the same view, even when the screen under it changes.
  red->setFillColor(0, 1, 0);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(lens->captures(), 1);
  EXPECT_EQ(lens->zoomImage(), view);

  // Moved: one new view, the old one freed; now wholly over the green half.
  lens->x = 150;
  frame();
  frame();
  EXPECT_EQ(lens->captures(), 2);
  EXPECT_TRUE(view->isRemoved());
  EXPECT_EQ(lens->maskedGroup->numChildren(), 2);
  EXPECT_EQ(viewPixel(*lens, 0.9, 0.5), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(MagnifierTest, FollowsAFingerHeldInsideTheScreen) {
  struct Case {
    Point touch, held;
  };
  const Case cases[] = {
      {{400, 700}, {400, 700}},
      {{10, 50}, {55, 143}},       // top left: x at diameter / 4, y at 0.65 x diameter
      {{795, 1500}, {745, 1422}},  // bottom right
      {{-30, 143}, {55, 143}},
  };
  auto lens = ImageMagnifier::show();
  for (const auto& c : cases) {
    platform::TouchEvent t;
    t.phase = platform::TouchPhase::Moved;
    t.x = c.touch.x;
    t.y = c.touch.y;
    lens->move(t);
    SCOPED_TRACE(std::to_string(c.touch.x) + "," + std::to_string(c.touch.y));
    EXPECT_DOUBLE_EQ(t.x, c.held.x);
    EXPECT_DOUBLE_EQ(t.y, c.held.y);
    EXPECT_DOUBLE_EQ(lens->x, c.held.x);
    EXPECT_DOUBLE_EQ(lens->y, c.held.y - 80);
  }

  // Inside a moved group it follows in that group's coordinates.
  auto group = platform::display::newGroup(rt->stage().sceneLayer());
  group->x = 100;
  group->y = 200;
  group->insert(lens);
  Point p{400, 700};
  lens->move(p);
  EXPECT_DOUBLE_EQ(lens->x, 300);
  EXPECT_DOUBLE_EQ(lens->y, 420);
}

TEST_F(MagnifierTest, NearTheEdgesTheViewIsShiftedNotCentred) {
  struct Case {
    Point centre, view;
  };
  const Case cases[] = {
      {{400, 700}, {0, 0}},
      {{55, 63}, {110 - 55, 110 - 63}},
      {{745, 1400}, {800 - 110 - 745, 1422 - 110 - 1400}},
      {{110, 1312}, {0, 1422 - 110 - 1312}},  // exactly r from the edges counts
  };
  auto lens = ImageMagnifier::show();
  for (const auto& c : cases) {
    lens->x = c.centre.x;
    lens->y = c.centre.y;
    frame();
    SCOPED_TRACE(std::to_string(c.centre.x) + "," + std::to_string(c.centre.y));
    ASSERT_TRUE(lens->zoomImage());
    EXPECT_DOUBLE_EQ(lens->zoomImage()->x, c.view.x);
    EXPECT_DOUBLE_EQ(lens->zoomImage()->y, c.view.y);
  }
}

TEST_F(MagnifierTest, ALensWithoutAViewStaysHiddenAndARemovedLensNeverCapturesAgain) {
  magnifier::Options none;
  none.diameter = 0;
  auto empty = magnifier::create(none);
  frame();
  EXPECT_FALSE(empty->zoomImage());
  EXPECT_FALSE(empty->isVisible);

  auto group = platform::display::newGroup(rt->stage().sceneLayer());
  auto held = ImageMagnifier::show(Point{400, 700});
  group->insert(held);
  auto lens = ImageMagnifier::show(Point{400, 700});
  frame();
  EXPECT_EQ(held->captures(), 1);
  lens->destroy();
  group->removeSelf();  // the lens goes with the group that holds it
  held->x = lens->x = 200;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(held->captures(), 1);
  EXPECT_EQ(lens->captures(), 1);
}

}  // namespace
