// The page curl: its movement on the virtual clock, its life apart from whoever made it, its
// touch switch, and how it draws (flat, curled, wholly turned).
#include <cmath>
#include <cstdlib>

#include "platform/display/page_curl.hpp"
#include "platform/input/input.hpp"
#include "render_fixture.hpp"

namespace {

using namespace platform;
using render_test::picture;
using render_test::RenderTest;

// A 200 x 240 frame: the page (160 x 200) stands at (20, 20).
class PageCurlTest : public RenderTest {
 protected:
  void SetUp() override { make(200, 240); }
};

// A page: a cream sheet ruled in blue with a red band down its right side and a green square
// at its lower right, so that the curled part, its back and what lies beneath tell apart.
std::shared_ptr<render::CairoImage> pagePicture(int w, int h) {
  return picture(w, h, [=](double x, double y) -> std::uint32_t {
    if (x > w - 22) return 0xFFCC3333;
    if (x > w - 70 && y > h - 60) return 0xFF2E9E4A;
    if (std::fmod(y, 20) < 2) return 0xFF4D73D9;
    return 0xFFF7F0DC;
  });
}

// What lies beneath: dark grey and white stripes.
void beneath(const Ref<Group>& layer) {
  for (int i = 0; i < 10; ++i) {
    auto r = display::newRect(layer, 20 + i * 16 + 8, 120, 16, 240);
    if (i % 2)
      r->setFillColor(0.3, 0.3, 0.3);
    else
      r->setFillColor(1, 1, 1);
  }
}

TEST_F(PageCurlTest, TurnLandsOnItsEndValuesAtExactlyTheEndThenRemovesItself) {
  auto curl = PageCurl::create(layer(), pagePicture(160, 200), 20, 0, 160, 200);
  ASSERT_TRUE(curl);
  double edgeAtEnd = 0, angleAtEnd = 0;
  int done = 0;
  curl->turn({.toEdge = -2,
              .toAngle = 50,
              .time = 1200,
              .onDone = [&] {
                ++done;
                edgeAtEnd = curl->edge();
                angleAtEnd = curl->angle();
              }});
  rt->advance(600);
  // Half way: in-quad has covered a quarter of the edge's way, out-quad three quarters of the angle's.
  EXPECT_NEAR(curl->edge(), 1 - 3 * 0.25, 1e-9);
  EXPECT_NEAR(curl->angle(), 50 * 0.75, 1e-9);
  rt->advance(599);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(curl->isRemoved());
  EXPECT_GT(curl->edge(), -2);
  rt->advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_DOUBLE_EQ(edgeAtEnd, -2);
  EXPECT_DOUBLE_EQ(angleAtEnd, 50);
  EXPECT_TRUE(curl->isRemoved());
}

TEST_F(PageCurlTest, ARemovedCurlCallsNothingAndTheMakersEndDoesNotStopIt) {
  // A maker (a calendar) with its page; the curls live in the layer beside it.
  auto maker = display::newGroup(layer());
  auto page = display::newRect(maker, 100, 100, 160, 200);
  page->setFillColor(0.9, 0.8, 0.2);
  auto kept = PageCurl::capture(layer(), *page);
  auto cut = PageCurl::capture(layer(), *page);
  ASSERT_TRUE(kept && cut);
  EXPECT_DOUBLE_EQ(kept->x, 20);
  EXPECT_DOUBLE_EQ(kept->y, 0);
  EXPECT_DOUBLE_EQ(kept->width(), 160);
  EXPECT_DOUBLE_EQ(kept->height(), 200);
  bool keptDone = false, cutDone = false;
  // The way back: from turned away to flat, after a delay.
  kept->setEdge(-1);
  kept->setAngle(30);
  kept->turn({.toEdge = 1, .toAngle = 0, .time = 600, .delay = 140, .onDone = [&] { keptDone = true; }});
  cut->turn({.onDone = [&] { cutDone = true; }});
  rt->advance(300);
  maker->removeSelf();
  cut->removeSelf();
  rt->advance(440);
  EXPECT_TRUE(keptDone);
  EXPECT_TRUE(kept->isRemoved());
  EXPECT_DOUBLE_EQ(kept->edge(), 1);
  rt->advance(2000);
  EXPECT_FALSE(cutDone);
}

TEST_F(PageCurlTest, TouchesPassThroughWhenSwitchedOff) {
  auto under = display::newRect(layer(), 100, 100, 160, 200);
  int underTaps = 0, curlTaps = 0;
  under->addTapListener([&](const TapEvent&) { return ++underTaps, true; });
  auto curl = PageCurl::create(layer(), pagePicture(16, 20), 20, 0, 160, 200);
  curl->addTapListener([&](const TapEvent&) { return ++curlTaps, true; });
  rt->input().tapAt(100, 100);
  curl->touchEnabled = false;
  rt->input().tapAt(100, 100);
  EXPECT_EQ(curlTaps, 1);
  EXPECT_EQ(underTaps, 1);
}

TEST_F(PageCurlTest, FlatItIsThePageAndWhollyTurnedItLeavesWhatIsBeneath) {
  beneath(layer());
  auto pixels = pagePicture(160, 200);
  auto plain = display::newImage(layer(), pixels, 160, 200);
  plain->x = 100;
  plain->y = 120;
  auto expected = draw();
  plain->removeSelf();
  auto bare = draw();

  auto curl = PageCurl::create(layer(), pixels, 20, 20, 160, 200);
  curl->setAngle(30);  // flat whatever the angle
  auto flat = draw();
  curl->setEdge(-2);
  auto turned = draw();
  int flatOff = 0, turnedOff = 0;
  for (int y = 0; y < 240; ++y)
    for (int x = 0; x < 200; ++x) {
      auto e = expected->pixel(x, y), f = flat->pixel(x, y), b = bare->pixel(x, y), t = turned->pixel(x, y);
      if (std::abs(e.r - f.r) + std::abs(e.g - f.g) + std::abs(e.b - f.b) > 6) ++flatOff;
      if (std::abs(b.r - t.r) + std::abs(b.g - t.g) + std::abs(b.b - t.b) > 6) ++turnedOff;
    }
  EXPECT_EQ(flatOff, 0);
  EXPECT_EQ(turnedOff, 0);
}

class PageCurlGolden : public PageCurlTest, public ::testing::WithParamInterface<double> {};

TEST_P(PageCurlGolden, CurledAtThirtyDegrees) {
  // The page curled off the stripes: its front darkening round the roll, its back washed out
  // and mirrored (the red band comes over to the left), the stripes showing where it has gone.
  beneath(layer());
  auto curl = PageCurl::create(layer(), pagePicture(320, 400), 20, 20, 160, 200);  // 2 pixels a unit
  curl->setEdge(GetParam());
  curl->setAngle(30);
  char name[32];
  std::snprintf(name, sizeof name, "page_curl_%02d", int(std::lround(GetParam() * 10)));
  expectGolden(name);
}

INSTANTIATE_TEST_SUITE_P(Edges, PageCurlGolden, ::testing::Values(0.3, 0.7));

TEST_F(PageCurlTest, HalfTransparentCurlShowsWhatIsBeneathThrough) {
  beneath(layer());
  auto curl = PageCurl::create(layer(), pagePicture(160, 200), 20, 20, 160, 200);
  curl->setEdge(0.5);
  curl->setAngle(20);
  curl->alpha = 0.5;
  auto f = draw();
  // A point of the flat page over a dark stripe and one over a white stripe differ (the
  // stripes show through), and neither is the page's cream itself.
  auto dark = f->pixel(20 + 16 + 8, 50), light = f->pixel(20 + 8, 50);
  EXPECT_LT(dark.r, light.r - 40);
  EXPECT_LT(dark.r, 0xF7 - 40);
}

}  // namespace
