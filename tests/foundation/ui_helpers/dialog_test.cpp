#include <memory>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/display/text_metrics.hpp"
#include "platform/input/input.hpp"
#include "platform/render/fonts.hpp"
#include "support/ui_fixture.hpp"

using namespace comm::utils;
using platform::Ref;

namespace {

class DialogTest : public UiTest {
 protected:
  Ref<platform::Group> layer() { return rt->stage().topLayer(); }
};

struct Placed {
  double x, y, rotation, w, h;
};
void expectPlaced(const Ref<platform::Image>& img, Placed p, const char* what) {
  ASSERT_TRUE(img) << what;
  EXPECT_DOUBLE_EQ(img->x, p.x) << what;
  EXPECT_DOUBLE_EQ(img->y, p.y) << what;
  EXPECT_DOUBLE_EQ(img->rotation, p.rotation) << what;
  EXPECT_DOUBLE_EQ(img->width(), p.w) << what;
  EXPECT_DOUBLE_EQ(img->height(), p.h) << what;
}

TEST_F(DialogTest, FrameGeometry) {
  auto parent = platform::display::newGroup(layer());
  auto f = buildDialogBg(parent, 550, 400);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->parent(), parent.get());
  expectPlaced(f->topLeft, {-243, -168, 0, 64, 64}, "top-left");
  expectPlaced(f->topRight, {243, -168, 90, 64, 64}, "top-right");
  expectPlaced(f->bottomRight, {243, 168, 180, 64, 64}, "bottom-right");
  expectPlaced(f->bottomLeft, {-243, 168, 270, 64, 64}, "bottom-left");
  expectPlaced(f->topSide, {0, -168, 90, 64, 422}, "top side");
  expectPlaced(f->bottomSide, {0, 168, -90, 64, 422}, "bottom side");
  expectPlaced(f->leftSide, {-243, 0, 0, 64, 272}, "left side");
  expectPlaced(f->rightSide, {243, 0, 180, 64, 272}, "right side");
  expectPlaced(f->center, {0, 0, 0, 422, 272}, "centre");
  EXPECT_EQ(f->topLeft->file, "res/ui2/popup/common/popup_common_corner.png");
  EXPECT_DOUBLE_EQ(f->topPadding, 0);
  EXPECT_NEAR(f->width(), 550, 1e-9);
  EXPECT_NEAR(f->height(), 400, 1e-9);
  // Bottom to top: pieces, content; no header, no close icon.
  EXPECT_EQ(f->child(1), f->pieces);
  EXPECT_EQ(f->child(2), f->content);
  EXPECT_EQ(f->numChildren(), 2);
  EXPECT_FALSE(f->head);
  EXPECT_FALSE(f->closeIcon);
}

TEST_F(DialogTest, LetterWidthsAndStyles) {
  const std::pair<const char*, double> letters[] = {{"a", 500}, {"b", 550}, {"c", 600}, {"d", 700}};
  for (auto [letter, w] : letters) EXPECT_DOUBLE_EQ(buildDialogBg(layer(), letter, 300)->frameWidth(), w) << letter;
  auto blue = buildDialogBg(layer(), "c", 300, false, {}, "yellow");
  EXPECT_EQ(blue->center->file, "res/ui2/popup/common/popup_yellow_center.png");
  EXPECT_DOUBLE_EQ(blue->center->width(), 600 - 128);

  // A style without pictures: every piece is left out, one line each, nothing breaks.
  auto none = buildDialogBg(layer(), 550, 300, true, {}, "nosuch");
  EXPECT_FALSE(none->center);
  EXPECT_TRUE(platform::console::contains("comm.utils: frame picture \"popup_nosuch_center.png\" is missing"));
  none->updateHeight(500);
  EXPECT_DOUBLE_EQ(none->frameHeight(), 500);
}

TEST_F(DialogTest, HeaderAndCloseIcon) {
  int closes = 0;
  Ref<DialogFrame> tappedWith;
  auto f = buildDialogBg(layer(), 550, 400, true,
                         [&](const Ref<DialogFrame>& frame) {
                           ++closes;
                           tappedWith = frame;
                           return true;
                         },
                         "common", "blue", 0.85);
  f->x = 400;
  f->y = 300;
  ASSERT_TRUE(f->head && f->closeIcon && f->closeIconTouchArea);
  EXPECT_EQ(f->head->file, "res/ui2/popup/common/popup_header_blue.png");
  EXPECT_DOUBLE_EQ(f->head->xScale, 0.85);
  EXPECT_DOUBLE_EQ(f->head->y, -200 + 9);
  // The icon on the header, by the header's size; its touch area 2.2 times the icon.
  const double headW = f->head->width(), headH = f->head->height();
  EXPECT_DOUBLE_EQ(f->closeIcon->x, 0.41 * headW * 0.85);
  EXPECT_DOUBLE_EQ(f->closeIcon->y, -191 + 0.28 * headH * 0.85);
  EXPECT_DOUBLE_EQ(f->closeIconTouchArea->width(), 2.2 * f->closeIcon->width());
  EXPECT_DOUBLE_EQ(f->closeIconTouchArea->height(), 2.2 * f->closeIcon->height());
  EXPECT_FALSE(f->closeIconTouchArea->isVisible);
  // Bottom to top: pieces, content, header, close icon, its touch area.
  EXPECT_EQ(f->child(3), f->head);
  EXPECT_EQ(f->child(4), f->closeIcon);
  EXPECT_EQ(f->child(5), f->closeIconTouchArea);

  // A tap just outside the icon, inside its enlarged area, closes.
  auto c = f->closeIcon->localToContent(40, 0);
  rt->input().tapAt(c.x, c.y);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(tappedWith, f);
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});

  // Without a header: top-right corner, tinted dark blue, never beyond the right edge.
  auto plain = buildDialogBg(layer(), 550, 400, true);
  plain->x = 400;
  plain->y = 900;
  EXPECT_DOUBLE_EQ(plain->closeIcon->x, 275 - 51.2);
  EXPECT_DOUBLE_EQ(plain->closeIcon->y, -200 + 38.4);
  EXPECT_NEAR(plain->closeIcon->fill.r, 0x42 / 255.0, 1e-9);
  EXPECT_NEAR(plain->closeIcon->fill.b, 0x83 / 255.0, 1e-9);
  auto narrow = buildDialogBg(layer(), 100, 300, true, {}, "common", "red");
  EXPECT_DOUBLE_EQ(narrow->closeIcon->x, 50);
  // No close action: the tap does nothing.
  auto p = plain->closeIcon->localToContent(0, 0);
  rt->input().tapAt(p.x, p.y);
  EXPECT_EQ(closes, 1);
}

TEST_F(DialogTest, UpdateHeightMovesTheChosenEdges) {
  struct Case {
    const char* side;
    double top, bottom, headMove;
  };
  // From 400 to 500: the top side at -168, the bottom side at +168.
  const Case cases[] = {{"bottom", -168, 268, 0}, {"top", -268, 168, -100}, {"both", -218, 218, -50}};
  for (auto& k : cases) {
    auto f = buildDialogBg(layer(), 550, 400, true, {}, "common", "blue");
    double headY = f->head->y, iconY = f->closeIcon->y, areaY = f->closeIconTouchArea->y;
    f->updateHeight(500, {.changeSide = k.side});
    EXPECT_DOUBLE_EQ(f->topSide->y, k.top) << k.side;
    EXPECT_DOUBLE_EQ(f->topLeft->y, k.top) << k.side;
    EXPECT_DOUBLE_EQ(f->topRight->y, k.top) << k.side;
    EXPECT_DOUBLE_EQ(f->bottomSide->y, k.bottom) << k.side;
    EXPECT_DOUBLE_EQ(f->bottomLeft->y, k.bottom) << k.side;
    EXPECT_DOUBLE_EQ(f->bottomRight->y, k.bottom) << k.side;
    for (auto& mid : {f->center, f->leftSide, f->rightSide}) {
      EXPECT_DOUBLE_EQ(mid->y, (k.top + k.bottom) / 2) << k.side;
      EXPECT_DOUBLE_EQ(mid->height(), 372) << k.side;
    }
    EXPECT_DOUBLE_EQ(f->head->y, headY + k.headMove) << k.side;
    EXPECT_DOUBLE_EQ(f->closeIcon->y, iconY + k.headMove) << k.side;
    EXPECT_DOUBLE_EQ(f->closeIconTouchArea->y, areaY + k.headMove) << k.side;
  }
}

TEST_F(DialogTest, AnimatedHeightChangesMeasureFromTheLastOne) {
  auto f = buildDialogBg(layer(), 550, 400);
  f->updateHeight(600, {.changeSide = "bottom", .anim = true});
  EXPECT_DOUBLE_EQ(f->bottomSide->y, 168);  // tweening
  rt->advance(250);
  EXPECT_DOUBLE_EQ(f->bottomSide->y, 368);
  EXPECT_DOUBLE_EQ(f->center->height(), 472);
  f->updateHeight(500, {.changeSide = "bottom", .anim = true, .animTime = 100});
  rt->advance(100);
  EXPECT_DOUBLE_EQ(f->bottomSide->y, 268);
  EXPECT_DOUBLE_EQ(f->center->height(), 372);
  EXPECT_DOUBLE_EQ(f->center->y, 50);
  EXPECT_DOUBLE_EQ(f->topSide->y, -168);
}

TEST_F(DialogTest, PressEffect) {
  auto o = platform::display::newRect(layer(), 200, 200, 100, 100);
  addTouchEffects(o);
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 200, 200);
  EXPECT_EQ(in.focus(), o);
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});
  rt->advance(50);
  EXPECT_DOUBLE_EQ(o->xScale, 0.95);
  in.touch(platform::TouchPhase::Moved, 600, 600);  // off the object: still its touch
  in.touch(platform::TouchPhase::Ended, 600, 600);
  EXPECT_FALSE(in.focus());
  rt->advance(65);
  EXPECT_DOUBLE_EQ(o->xScale, 1);

  // Cancelled by the platform: back and released, as on a normal end.
  in.touch(platform::TouchPhase::Began, 200, 200);
  rt->advance(50);
  in.touch(platform::TouchPhase::Cancelled, 200, 200);
  EXPECT_FALSE(in.focus());
  rt->advance(65);
  EXPECT_DOUBLE_EQ(o->xScale, 1);

  // Relative to the scale of the first touch, and silent with the object's noSound.
  auto big = platform::display::newRect(layer(), 600, 600, 50, 50);
  big->xScale = big->yScale = 2;
  big->userData["noSound"] = true;
  addTouchEffects(big, true);
  clearPlayed();
  in.touch(platform::TouchPhase::Began, 600, 600);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(big->xScale, 1.9);
  in.touch(platform::TouchPhase::Ended, 600, 600);
  rt->advance(65);
  EXPECT_DOUBLE_EQ(big->xScale, 2);
  EXPECT_TRUE(played().empty());
}

TEST_F(DialogTest, TouchAreaRequiresANewTouch) {
  auto o = platform::display::newRect(layer(), 200, 200, 40, 40);
  int taps = 0;
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 220, 200);  // begins before the area exists
  auto area = addTouchArea({.object = o, .widthMult = 3, .heightMult = 2, .onTap = [&](const platform::TapEvent&) {
                              ++taps;
                              return true;
                            },
                            .requireNewTouch = true});
  ASSERT_TRUE(area);
  EXPECT_DOUBLE_EQ(area->width(), 120);
  EXPECT_DOUBLE_EQ(area->height(), 80);
  EXPECT_EQ(area->parent(), o->parent());
  in.touch(platform::TouchPhase::Ended, 220, 200);
  EXPECT_EQ(taps, 0);
  in.tapAt(250, 200);  // a full touch on the area, outside the object itself
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(played(), std::vector<std::string>{"tap6.mp3"});

  // A cancelled touch takes its mark away: a tap whose touch began just outside the area
  // (and so left no mark of its own) then counts for nothing.
  in.touch(platform::TouchPhase::Began, 250, 200);
  in.touch(platform::TouchPhase::Cancelled, 250, 200);
  in.touch(platform::TouchPhase::Began, 265, 200);
  in.touch(platform::TouchPhase::Ended, 257, 200);
  EXPECT_EQ(taps, 1);
}

TEST_F(DialogTest, TouchAreaWithPressEffectSoundsTwiceOnTheObject) {
  auto below = platform::display::newRect(layer(), 200, 200, 400, 400);
  int belowTouches = 0;
  below->addTouchListener([&](const platform::TouchEvent&) { return ++belowTouches, true; });
  auto o = platform::display::newRect(layer(), 200, 200, 40, 40);
  addTouchArea({.object = o, .widthMult = 3, .heightMult = 3, .touchEffect = true});
  auto& in = rt->input();
  in.touch(platform::TouchPhase::Began, 200, 200);
  EXPECT_EQ(played().size(), 2u);  // the area's sound, then the press effect's
  rt->advance(50);
  EXPECT_DOUBLE_EQ(o->xScale, 0.95);
  in.touch(platform::TouchPhase::Ended, 200, 200);
  EXPECT_EQ(belowTouches, 0);  // the object consumed it

  clearPlayed();
  in.tapAt(250, 250);  // the area only: its sound, and the touch goes on below
  EXPECT_EQ(played().size(), 1u);
  EXPECT_GE(belowTouches, 1);
}

TEST_F(DialogTest, ChangeObjGroupKeepsThePlaceOnScreen) {
  auto a = platform::display::newGroup(layer());
  a->x = 100;
  a->y = 100;
  a->xScale = 2;
  a->yScale = 3;
  auto b = platform::display::newGroup(layer());
  b->x = 300;
  b->y = 250;
  b->xScale = b->yScale = 0.5;
  auto o = platform::display::newRect(a, 10, 20, 30, 40);
  auto before = o->contentBounds();
  changeObjGroup(o, b);
  EXPECT_EQ(o->parent(), b.get());
  auto after = o->contentBounds();
  EXPECT_NEAR(after.xMin, before.xMin, 1e-9);
  EXPECT_NEAR(after.yMin, before.yMin, 1e-9);
  EXPECT_NEAR(after.width(), before.width(), 1e-9);
  EXPECT_NEAR(after.height(), before.height(), 1e-9);

  // Keeping the scale: same place, the new group's size.
  changeObjGroup(o, a, true);
  EXPECT_DOUBLE_EQ(o->xScale, 4);  // 2 / 0.5, kept
  EXPECT_DOUBLE_EQ(o->yScale, 6);  // 3 / 0.5, kept
  auto c = o->localToContent(0, 0);
  EXPECT_NEAR(c.x, (before.xMin + before.xMax) / 2, 1e-9);
  EXPECT_NEAR(c.y, (before.yMin + before.yMax) / 2, 1e-9);
}

// Records the font sizes a text is measured at.
class RecordingMetrics : public platform::FixedTextMetrics {
 public:
  platform::TextSize measure(std::string_view text, const std::string& font, double size, double wrap) override {
    if (sizes.empty() || sizes.back() != size) sizes.push_back(size);
    return FixedTextMetrics::measure(text, font, size, wrap);
  }
  std::vector<double> sizes;
};

TEST_F(DialogTest, FixTextSizeBisects) {
  auto metrics = std::make_shared<RecordingMetrics>();
  rt->stage().setTextMetrics(metrics);
  platform::display::TextOptions o;
  o.text = "كلمة";  // four letters: 2 x size wide, 1.2 x size high on the fixed model
  o.fontSize = 30;
  auto t = platform::display::newText(o);

  metrics->sizes.clear();
  fixTextSize(t, 55, 1000, 1000);
  EXPECT_EQ(metrics->sizes, (std::vector<double>{37.5, 46.25, 50.625, 52.8125, 53.90625, 54.453125}));
  EXPECT_DOUBLE_EQ(t->fontSize(), 54.453125);

  fixTextSize(t, 55, 10, 10);  // too big even at 20: ends at the last midpoint, a little above
  EXPECT_DOUBLE_EQ(t->fontSize(), 20.546875);

  // Fits up to 50; the last size tried is 50.625, just over (the bounds are then 50 and
  // 50.625), and the text keeps it.
  fixTextSize(t, 60, 100, 1000);
  EXPECT_DOUBLE_EQ(t->fontSize(), 50.625);

  t->setFontSize(30);
  fixTextSize(t, 21, 10, 10);
  EXPECT_DOUBLE_EQ(t->fontSize(), 30);
}

TEST_F(DialogTest, FixTextSizeOnShapedArabic) {
  rt->stage().setTextMetrics(std::make_shared<platform::render::PangoTextMetrics>());
  platform::display::TextOptions o;
  o.text = "تحقق من اتصالك بالانترنت";
  o.font = app_consts::bold;
  o.fontSize = 80;
  auto t = platform::display::newText(o);
  const double boxW = 360, boxH = 120;
  ASSERT_GT(t->measuredWidth(), boxW);
  fixTextSize(t, 80, boxW, boxH);
  double size = t->fontSize();
  EXPECT_GT(size, 20);
  EXPECT_LT(size, 80);
  // Within one bisection step of the largest size that fits.
  t->setFontSize(size - 1);
  EXPECT_LE(t->measuredWidth(), boxW);
  EXPECT_LE(t->measuredHeight(), boxH);
  t->setFontSize(size + 1);
  EXPECT_TRUE(t->measuredWidth() > boxW || t->measuredHeight() > boxH);
}

}  // namespace
