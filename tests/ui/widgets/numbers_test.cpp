// Counting numbers, numbers drawn with digit images, and the number badge.
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/runtime.hpp"
#include "ui/widgets/badge.hpp"
#include "ui/widgets/counter_animation.hpp"
#include "ui/widgets/number_image.hpp"
#include "widgets_fixture.hpp"

namespace {

using namespace comm::counter_animation;
using platform::Ref;
using platform::Text;

// Checks how numbers become text, how a count runs over time, how digit pictures are laid out and
// how a badge appears and hides. The tests move the runtime's clock by hand and read the text,
// alpha or scale at chosen moments, so the results do not depend on real time. The formatting
// table needs no runtime and uses no fixture.
class Numbers : public WidgetsTest {
 protected:
  Ref<Text> text(const std::string& s = "") {
    platform::display::TextOptions t;
    t.parent = layer;
    t.text = s;
    return platform::display::newText(t);
  }
};

// Rounding comes before grouping: 999.996 becomes 1000.00 and then gains its separator. The minus
// sign is no digit, so -123 gets no separator, and -0.2 rounds to "0" without a sign. 2.25 is
// exact in binary, and the tie goes to the even digit, 2.2.
TEST(NumberFormat, Table) {
  struct Case {
    double value;
    int decimals;
    const char* sep;
    const char* want;
  } cases[] = {
      {1234567, 0, ",", "1,234,567"}, {12345, 0, ",", "12,345"},      {123, 0, ",", "123"},
      {1234, 0, ",", "1,234"},        {123456, 0, ",", "123,456"},    {-1234.5, 1, ",", "-1,234.5"},
      {-123, 0, ",", "-123"},         {1234567.891, 2, " ", "1 234 567.89"}, {999.996, 2, ",", "1,000.00"},
      {1234567, 0, "", "1234567"},    {2.25, 1, "", "2.2"},           {-0.2, 0, ",", "0"},
      {0.5, 3, ",", "0.500"},
  };
  for (auto& c : cases) EXPECT_EQ(formatNumber(c.value, c.decimals, c.sep), c.want) << c.value;

  struct Dec {
    double v;
    // 0.1 + 0.2 is slightly more than 0.3 in binary, yet it must count as one decimal. 1e20 does
    // not fit a 64-bit integer and still gives 0.
    int want;
  } decs[] = {{3, 0}, {2.5, 1}, {0.1 + 0.2, 1}, {-1234.25, 2}, {1e20, 0}};
  for (auto& d : decs) EXPECT_EQ(decimalsOf(d.v), d.want) << d.v;
}

TEST_F(Numbers, CountEndsOnTheTargetWithItsDecimals) {
  auto whole = text("قبل");
  auto half = text();
  ShowNumberArgs a;
  a.target = whole;
  a.endValue = 3;
  a.delay = 100;
  showNumber(a);
  // The same argument object is used again. The first count must keep its own target, end value
  // and empty prefix, as its final "3" shows, while the delay of 100 holds for both.
  a.target = half;
  a.endValue = 2.5;
  a.prefix = "(";
  a.suffix = ")";
  showNumber(a);
  rt->advance(50);
  EXPECT_EQ(whole->text(), "قبل");  // untouched before the first change
  // 70 steps of 17 ms are 1190 ms, enough for both counts to end. Each step checks that values on
  // the way have the decimals of the end value, so the text does not change its length.
  for (int i = 0; i < 70; ++i) {
    rt->advance(17);
    EXPECT_EQ(whole->text().find('.'), std::string::npos) << whole->text();
    if (!half->text().empty()) {
      EXPECT_EQ(half->text().size(), 5u) << half->text();  // "(d.d)"
    }
  }
  EXPECT_EQ(whole->text(), "3");
  EXPECT_EQ(half->text(), "(2.5)");
}

TEST_F(Numbers, CountWithSeparatorAndRemovedTarget) {
  auto big = text();
  auto gone = text();
  int done = 0;
  ShowNumberArgs a;
  a.target = big;
  a.endValue = 1234567;
  a.separator = ",";
  a.duration = 500;
  showNumber(a);
  a.target = gone;
  // Set after the first call, so the one completion counted below comes from the removed text. Its
  // count still ends and reports, but no longer writes to it.
  a.onComplete = [&] { ++done; };
  showNumber(a);
  rt->advance(200);
  const std::string last = gone->text();
  gone->removeSelf();
  rt->advance(400);
  EXPECT_EQ(big->text(), "1,234,567");
  EXPECT_EQ(gone->text(), last);
  EXPECT_EQ(done, 1);
}

TEST_F(Numbers, CountCanBeCancelled) {
  auto t = text();
  bool done = false;
  ShowNumberArgs a;
  a.target = t;
  a.endValue = 100;
  a.onComplete = [&] { done = true; };
  auto h = showNumber(a);
  rt->advance(300);
  // Cancelling a running count returns true, leaves the text at the value reached and does not
  // call onComplete.
  EXPECT_TRUE(h.cancel());
  const std::string at = t->text();
  rt->advance(1000);
  EXPECT_EQ(t->text(), at);
  EXPECT_FALSE(done);
}

TEST_F(Numbers, NumberImageLayoutAndScale) {
  NumberImageOptions o;
  o.parent = layer;
  o.digitImage = levelSheetDigit;
  o.number = 11;
  auto n = NumberImage::create(o);
  ASSERT_EQ(n->numChildren(), 2);
  EXPECT_DOUBLE_EQ(n->rowWidth, 30);
  // The digit 1 is 15 wide. The row of 30 is centred on 0, so the digit centres lie at -15 + 7.5
  // and 15 - 7.5.
  EXPECT_DOUBLE_EQ(n->child(1)->x, -7.5);
  EXPECT_DOUBLE_EQ(n->child(2)->x, 7.5);

  o.number = 307;  // 19 + 21 + 20 and two gaps of -1.6
  o.space = -1.6;
  auto m = NumberImage::create(o);
  // 19 + 21 + 20 - 3.2 = 56.8, so the row starts at -28.4. A negative space pulls the digits
  // together, and the second centre lands at -0.5.
  EXPECT_NEAR(m->rowWidth, 56.8, 1e-9);
  EXPECT_NEAR(m->child(1)->x, -28.4 + 9.5, 1e-9);
  EXPECT_NEAR(m->child(2)->x, -28.4 + 19 - 1.6 + 10.5, 1e-9);
  EXPECT_NEAR(m->child(3)->x, 28.4 - 10, 1e-9);

  struct Case {
    long long number;
    // A single digit is enlarged both ways. From 101 on the row is squeezed in width only, while
    // 100 keeps its size.
    double sx, sy;
  } cases[] = {{0, 1.06, 1.06}, {7, 1.06, 1.06}, {10, 1, 1}, {100, 1, 1}, {101, 0.9, 1}};
  for (auto c : cases) {
    o.number = c.number;
    auto g = NumberImage::create(o);
    EXPECT_DOUBLE_EQ(g->xScale, c.sx) << c.number;
    EXPECT_DOUBLE_EQ(g->yScale, c.sy) << c.number;
  }
}

TEST_F(Numbers, NumberImageColourReachesEveryDigit) {
  NumberImageOptions o;
  o.parent = layer;
  o.digitImage = levelSheetDigit;
  o.number = 52;
  auto n = NumberImage::create(o);
  // Through a plain handle too (a colour tween, a caller that only knows a display object).
  platform::Ref<platform::DisplayObject> plain = n;
  // The handle's type is the base class, so the colour gets to the digits through virtual
  // dispatch.
  plain->setFillColor(0.5, 0.25, 1, 0.75);
  for (auto& d : n->children()) {
    EXPECT_DOUBLE_EQ(d->fill.r, 0.5);
    EXPECT_DOUBLE_EQ(d->fill.a, 0.75);
  }
}

TEST_F(Numbers, BadgePopsInHidesAndChangesInPlace) {
  auto b = badge::create(layer, 30, 40, 24, 0, 200);
  EXPECT_DOUBLE_EQ(b->x, 30);
  EXPECT_DOUBLE_EQ(b->alpha, 0);
  EXPECT_EQ(b->text->text(), "0");
  EXPECT_DOUBLE_EQ(b->text->y, -2);
  ASSERT_TRUE(b->tag);
  EXPECT_DOUBLE_EQ(b->tag->width(), 48);
  // Kept to show below that a change from "0" to "5" leaves the font size alone.
  const double fitted = b->text->fontSize();
  EXPECT_LE(fitted, 24);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(b->alpha, 0);  // made with 0: stays hidden

  b->setNumber(3);
  EXPECT_EQ(b->text->text(), "3");
  rt->advance(199);
  EXPECT_DOUBLE_EQ(b->alpha, 0);  // waits for the delay
  // One ms ends the delay of 200, and the rest is the whole pop-in.
  rt->advance(platform::kDefaultTweenTime + 1);
  EXPECT_DOUBLE_EQ(b->alpha, 1);
  EXPECT_DOUBLE_EQ(b->xScale, 1);

  b->setNumber(5);  // visible: only the text changes
  EXPECT_EQ(b->text->text(), "5");
  EXPECT_DOUBLE_EQ(b->alpha, 1);
  EXPECT_DOUBLE_EQ(b->text->fontSize(), fitted);

  b->setNumber(0);
  EXPECT_DOUBLE_EQ(b->alpha, 0);
  EXPECT_EQ(b->text->text(), "0");

  // Zero during a pending pop-in cancels it and the badge keeps its own scale.
  b->setNumber(2);
  // Still inside the delay of 200. Without the cancel, the pop-in would show a badge with number 0
  // during the next 1000 ms.
  rt->advance(100);
  b->setNumber(0);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(b->alpha, 0);
  // A scale left at the small starting value would become the end size of the next pop-in.
  EXPECT_DOUBLE_EQ(b->xScale, 1);
  b->setNumber(4);
  rt->advance(1000);
  EXPECT_DOUBLE_EQ(b->alpha, 1);
}

TEST_F(Numbers, BadgeMadeWithANumberPopsIn) {
  auto b = badge::create(layer, 0, 0, 20, 7, 0);
  EXPECT_EQ(b->text->text(), "7");
  // With no delay the pop-in starts at creation, without a setNumber call, and takes exactly the
  // default tween time.
  rt->advance(platform::kDefaultTweenTime);
  EXPECT_DOUBLE_EQ(b->alpha, 1);
}

}  // namespace
