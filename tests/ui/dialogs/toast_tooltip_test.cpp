// Toasts (timing, stacking, slot reuse, wrapping) and tooltips (timing, chance, text block).
#include <string>
#include <vector>

#include "dialogs_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/services/random.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/dialogs/tooltip.hpp"

namespace {

using platform::Ref;

class ToastTest : public DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    Toast::resetForTests();
  }
  double firstSlot() const { return rt->stage().content().height / 4; }
};

TEST_F(ToastTest, LifetimeWithAndWithoutOptions) {
  struct Case {
    std::optional<ToastOptions> options;
    platform::Ms shown;
  };
  for (const auto& c : std::vector<Case>{{std::nullopt, 500}, {ToastOptions{}, 1000}, {ToastOptions{.duration = 200}, 200}}) {
    auto t = Toast::show("تم تغيير الاسم", c.options);
    rt->advance(300 + c.shown);
    EXPECT_DOUBLE_EQ(t->alpha, 1) << c.shown;  // fully shown until the fade-out starts
    rt->advance(99);
    EXPECT_FALSE(t->isRemoved()) << c.shown;
    rt->advance(2);
    EXPECT_TRUE(t->isRemoved()) << c.shown;
  }
  EXPECT_TRUE(platform::console::contains("Toast: تم تغيير الاسم"));
}

// In the model a one-line pill is 54 + 60 high: one slot is that and a gap of 6 (more than
// the 100 of pills that fit in it).
constexpr double kOneLineStep = 1.2 * 45 + 60 + 6;

TEST_F(ToastTest, StackingAndSlotReuse) {
  auto a = Toast::show("أ", ToastOptions{.duration = 1000});
  auto b = Toast::show("ب", ToastOptions{.duration = 3000});
  EXPECT_DOUBLE_EQ(a->x, 400);
  EXPECT_DOUBLE_EQ(a->y, firstSlot());
  EXPECT_DOUBLE_EQ(b->y, firstSlot() + kOneLineStep);
  rt->advance(1500);  // a has left, b still shows
  ASSERT_TRUE(a->isRemoved());
  auto c = Toast::show("ج", ToastOptions{.duration = 3000});
  EXPECT_DOUBLE_EQ(c->y, firstSlot());
  auto d = Toast::show("د");
  EXPECT_DOUBLE_EQ(d->y, firstSlot() + kOneLineStep);  // on top of b, which still shows
  rt->advance(5000);
  auto e = Toast::show("هـ", ToastOptions{.yOffset = 50, .alpha = 0.5});
  EXPECT_DOUBLE_EQ(e->y, 50);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(e->alpha, 0.5);
}

TEST_F(ToastTest, ToastRemovedWithItsParentGivesItsSlotBack) {
  auto parent = platform::display::newGroup(nullptr);
  auto a = Toast::show("أ", ToastOptions{.duration = 5000, .parent = parent});
  EXPECT_EQ(Toast::stackCount(), 1);
  parent->removeSelf();
  EXPECT_EQ(Toast::stackCount(), 0);
  auto b = Toast::show("ب");
  EXPECT_DOUBLE_EQ(b->y, firstSlot());
}

// A screen that cancels every tween as it hides takes its toasts with it, while fading in
// and while shown; their slots come back.
TEST_F(ToastTest, ACancelledFadeRemovesTheToastAndGivesItsSlotBack) {
  for (platform::Ms cancelAt : {100, 800}) {
    auto t = Toast::show("أ");
    rt->advance(cancelAt);
    rt->tweens().cancelAll();
    EXPECT_TRUE(t->isRemoved()) << cancelAt;
    EXPECT_EQ(Toast::stackCount(), 0) << cancelAt;
    EXPECT_DOUBLE_EQ(Toast::show("ب")->y, firstSlot()) << cancelAt;
    rt->advance(2000);
  }
}

TEST_F(ToastTest, LongMessageWrapsAtTheSameSize) {
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "تأكد من إتصالك ";
  auto t = Toast::show(longText);
  Ref<platform::Text> text, shortText;
  for (auto& c : t->children())
    if (auto tx = std::dynamic_pointer_cast<platform::Text>(c)) text = tx;
  ASSERT_TRUE(text);
  EXPECT_DOUBLE_EQ(text->fontSize(), 45);
  // Wrapped so that the pill (the text plus 140) stays 20 inside each side of the screen.
  EXPECT_DOUBLE_EQ(text->wrapWidth(), 800 - 2 * 20 - 140);
  EXPECT_GT(text->height(), 2 * 45);
  // The box is the text plus 140 by 60, with round ends.
  auto box = std::dynamic_pointer_cast<platform::Shape>(t->child(1));
  ASSERT_TRUE(box);
  EXPECT_LE(box->width(), 800 - 2 * 20);
  EXPECT_DOUBLE_EQ(box->height(), text->height() + 60);
  EXPECT_GE(box->cornerRadius, box->height() / 2);  // drawn as half circles
}

// Below a taller pill the next slot moves down so that 6 stay between them, and a slot whose
// toast has left is counted as one like the new toast.
TEST_F(ToastTest, SlotsGrowForTallerPills) {
  std::string twoLines;
  for (int i = 0; i < 3; ++i) twoLines += "تأكد من إتصالك ";  // two lines in the model
  auto a = Toast::show("أ", ToastOptions{.duration = 3000});
  auto b = Toast::show(twoLines, ToastOptions{.duration = 1000});
  auto c = Toast::show("ج", ToastOptions{.duration = 3000});
  const double one = 1.2 * 45 + 60, two = 2 * 1.2 * 45 + 60;
  EXPECT_DOUBLE_EQ(b->y, a->y + (one + two) / 2 + 6);
  EXPECT_DOUBLE_EQ(c->y, b->y + (one + two) / 2 + 6);
  rt->advance(1500);  // b has left, a and c still show
  ASSERT_TRUE(b->isRemoved());
  auto d = Toast::show("د");
  EXPECT_DOUBLE_EQ(d->y, a->y + kOneLineStep);  // b's slot, below a
}

class TooltipTest : public DialogsTest {};

TEST_F(TooltipTest, ComesOutFromBehindAndGoesBack) {
  auto button = platform::display::newGroup(nullptr);
  platform::display::newRect(button, 0, 0, 100, 50);
  auto tip = Tooltip::show({.parent = button, .text = "اضغط هنا", .width = 300, .dy = -120, .delay = 1000,
                            .hideAfter = 4000});
  ASSERT_TRUE(tip);
  EXPECT_EQ(button->child(1), tip);
  EXPECT_DOUBLE_EQ(tip->xScale, 0.1);
  EXPECT_DOUBLE_EQ(tip->alpha, 0);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(tip->alpha, 0.6);
  rt->advance(600);
  EXPECT_DOUBLE_EQ(tip->y, -120);
  EXPECT_DOUBLE_EQ(tip->xScale, 1);
  EXPECT_DOUBLE_EQ(tip->alpha, 1);
  rt->advance(2400 + 599);
  EXPECT_FALSE(tip->isRemoved());
  rt->advance(2);
  EXPECT_TRUE(tip->isRemoved());
}

TEST_F(TooltipTest, ChanceDecidesAndAMissLeavesAnEmptyGroup) {
  platform::random().seed(7);
  auto button = platform::display::newGroup(nullptr);
  int shown = 0;
  for (int i = 0; i < 1000; ++i) {
    auto tip = Tooltip::show({.parent = button, .text = "تلميح", .prob = 50});
    if (tip->numChildren() > 0) {
      ++shown;
    } else {
      EXPECT_EQ(tip->parent(), button.get());
      EXPECT_DOUBLE_EQ(tip->alpha, 1);
    }
  }
  EXPECT_GT(shown, 430);
  EXPECT_LT(shown, 570);
  auto hits = [&](int prob) {
    int n = 0;
    for (int i = 0; i < 200; ++i) n += Tooltip::show({.parent = button, .text = "ت", .prob = prob})->numChildren() > 0;
    return n;
  };
  EXPECT_EQ(hits(100), 200);
  EXPECT_LT(hits(1), 10);
}

TEST_F(TooltipTest, TextBlockIsWhiteOverAFaintShadow) {
  auto parent = platform::display::newGroup(nullptr);
  auto block = Tooltip::buildText({.parent = parent, .text = "نص التلميح", .width = 250});
  ASSERT_EQ(block->numChildren(), 2);
  auto shadow = std::dynamic_pointer_cast<platform::Text>(block->child(1));
  auto text = std::dynamic_pointer_cast<platform::Text>(block->child(2));
  ASSERT_TRUE(shadow && text);
  EXPECT_DOUBLE_EQ(shadow->x, 2);
  EXPECT_DOUBLE_EQ(shadow->y, 2);
  EXPECT_DOUBLE_EQ(shadow->fill.r, 0.2);
  EXPECT_DOUBLE_EQ(shadow->fill.a, 0.2);
  EXPECT_DOUBLE_EQ(text->fill.r, 1);
  for (auto& t : {shadow, text}) {
    EXPECT_DOUBLE_EQ(t->fontSize(), 38);
    EXPECT_DOUBLE_EQ(t->wrapWidth(), 250);
    EXPECT_EQ(t->align, platform::TextAlign::Center);
  }
  EXPECT_EQ(Tooltip::show({}), nullptr);
}

}  // namespace
