// Typewriter text, morphing labels, arched rows and the shrink-and-grow text swap.
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "ui/widgets/incremental_text.hpp"
#include "ui/widgets/morphing_label.hpp"
#include "ui/widgets/rotated_text.hpp"
#include "ui/widgets/text_animations.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Ms;
using platform::Ref;

// Follows text widgets through their animations by advancing the runtime to chosen moments and
// reading text, scale and alpha there. Typewriter tests use record to catch the exact millisecond
// of each change; the others check just before, at and after a switch. Expected widths and
// positions rest on a fixed text model of half the font size per character, which is why they can
// be worked out by hand. Several tests keep their own reference to a removed object so that its
// last state can still be read.
class TextEffects : public WidgetsTest {
 protected:
  // The texts the character mode shows, with the time each first appears.
  std::vector<std::pair<Ms, std::string>> record(const Ref<IncrementalText>& g, Ms until) {
    std::vector<std::pair<Ms, std::string>> seen;
    std::string last = g->text->text();
    // Steps of one millisecond make the recorded times exact; a longer step would merge changes
    // that fall within it. Both until and the recorded times are on the runtime's clock, not
    // relative to the call.
    for (Ms t = rt->now(); t < until; ++t) {
      rt->advance(1);
      if (g->text->text() != last) {
        last = g->text->text();
        seen.emplace_back(rt->now(), last);
      }
    }
    return seen;
  }
};

TEST_F(TextEffects, CharacterModeStepsEveryCodePoint) {
  struct Case {
    std::string text;
    Ms delay;
    std::vector<std::pair<Ms, std::string>> steps;
  } cases[] = {
      {"ب", 400, {{400, "ب"}}},
      // A letter followed by a vowel mark takes two steps.
      {"بَت", 100, {{100, "ب"}, {168, "بَ"}, {236, "بَت"}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    IncrementalTextOptions o;
    o.parent = layer;
    o.text = c.text;
    o.delay = c.delay;
    const Ms start = rt->now();
    auto g = IncrementalText::create(o);
    EXPECT_EQ(g->text->text(), "");
    // The window runs well past the last expected step (236 ms), so a surplus step would also be
    // recorded and fail the comparison.
    auto seen = record(g, start + 1500);
    // The clock is not reset between cases, the second starting 1500 ms later, so times are made
    // relative to the widget's creation.
    for (auto& s : seen) s.first -= start;
    EXPECT_EQ(seen, c.steps);
  }
}

TEST_F(TextEffects, TenCharactersCompleteAt1012) {
  IncrementalTextOptions o;
  o.parent = layer;
  o.text = "كلمة سرية!";  // 10 code points
  o.fontSize = 20;
  auto g = IncrementalText::create(o);
  // Measured whole (fixed model: 10 x 10 units), centred on the group's origin.
  EXPECT_DOUBLE_EQ(g->text->width(), 100);
  EXPECT_DOUBLE_EQ(g->text->x, 0);
  // The first character comes at 400 ms and each further one 68 ms later: 400 + 9 * 68 = 1012 for
  // the tenth.
  rt->advance(1011);
  EXPECT_EQ(g->text->text(), "كلمة سرية");  // 9 of 10
  rt->advance(1);
  EXPECT_EQ(g->text->text(), o.text);
}

TEST_F(TextEffects, RemovedGroupGetsNoMoreSteps) {
  IncrementalTextOptions o;
  o.parent = layer;
  o.text = "مرحبا";
  auto g = IncrementalText::create(o);
  rt->advance(500);
  const std::string shown = g->text->text();
  // Steps fall at 400 and 468 ms, the third only at 536, so two letters stand at 500.
  EXPECT_EQ(shown, "مر");
  g->removeSelf();
  rt->advance(1000);
  // The reference in g keeps the removed group readable; a step still pending after removal would
  // have lengthened the text.
  EXPECT_EQ(g->text->text(), shown);
}

TEST_F(TextEffects, LineModeTrailingBreakMakesAnEmptyLine) {
  IncrementalTextOptions o;
  o.parent = layer;
  o.text = "سطر أول\nسطر ثان\n";
  o.animateBy = "line";
  o.fontSize = 30;
  o.delay = 100;
  o.lineDelay = 200;
  o.color = "#ff0000";
  auto g = IncrementalText::create(o);
  ASSERT_EQ(g->lineTexts.size(), 3u);
  EXPECT_EQ(g->lineTexts[2]->text(), "");
  // The whole text is measured, final break included, so its height covers three rows and a third
  // of it is one row.
  const double H = rt->stage().textMetrics().measure(o.text, "", 30, 0).height;
  const double h = H / 3;
  for (int i = 0; i < 3; ++i) {
    // Rows are spread evenly about the group's origin: with H = 90 and h = 30 they would stand at
    // -30, 0 and 30.
    EXPECT_NEAR(g->lineTexts[size_t(i)]->y, i * h - H / 2 + h / 2, 1e-9);
    EXPECT_DOUBLE_EQ(g->lineTexts[size_t(i)]->anchorY, 0);
    EXPECT_DOUBLE_EQ(g->lineTexts[size_t(i)]->fill.g, 0);
    // Hidden until its pop-in.
    EXPECT_DOUBLE_EQ(g->lineTexts[size_t(i)]->alpha, 0);
  }
  rt->advance(100 + 300);  // line 1 done, line 2 half way
  EXPECT_DOUBLE_EQ(g->lineTexts[0]->alpha, 1);
  EXPECT_DOUBLE_EQ(g->lineTexts[0]->xScale, 1);
  EXPECT_GT(g->lineTexts[1]->alpha, 0);
  EXPECT_DOUBLE_EQ(g->lineTexts[2]->alpha, 0);
  // Brings the time to 800 ms, by when the third line, still hidden at 400, must have finished
  // too.
  rt->advance(400);
  for (auto& l : g->lineTexts) EXPECT_DOUBLE_EQ(l->alpha, 1);
}

TEST_F(TextEffects, MorphToSameTextChangesNothing) {
  MorphingLabelOptions o;
  o.parent = layer;
  o.text = "(3)";
  auto l = MorphingLabel::newLabel(o);
  EXPECT_DOUBLE_EQ(l->fontSize(), 22);
  l->morphText("(3)");
  EXPECT_FALSE(l->_copyLabel);
  EXPECT_DOUBLE_EQ(l->alpha, 1);
  EXPECT_DOUBLE_EQ(l->xScale, 1);
  // Only the label itself is in the layer, so no cross-fade copy was added.
  EXPECT_EQ(layer->numChildren(), 1);
}

TEST_F(TextEffects, MorphStretchesAndCrossFades) {
  MorphingLabelOptions o;
  o.parent = layer;
  o.text = "ab";  // 22 wide in the fixed model
  o.x = 10;
  auto l = MorphingLabel::newLabel(o);
  l->setFillColor(1, 0, 0);
  EXPECT_EQ(l->textColor, (std::vector<double>{1, 0, 0}));
  // Only yScale is changed, which shows that the morph takes its base scale s from there: xScale
  // starts at 1 here but must end at 2.
  l->yScale = 2;
  l->morphText("abcd");  // 44 wide: r = 2
  ASSERT_TRUE(l->_copyLabel);
  // Keeps the copy alive for the checks at the end, since the label drops its own reference when
  // the morph finishes.
  auto copy = l->_copyLabel;
  EXPECT_EQ(copy->text(), "ab");
  EXPECT_DOUBLE_EQ(copy->x, 10);
  EXPECT_DOUBLE_EQ(copy->fill.r, 1);
  EXPECT_DOUBLE_EQ(copy->fill.g, 0);
  EXPECT_EQ(l->text(), "abcd");
  EXPECT_DOUBLE_EQ(l->alpha, 0);
  // The new text starts squeezed to the old one's width: 44 units at scale 1 against 22 at the
  // base scale of 2. Both are 44, so the swap does not jump.
  EXPECT_DOUBLE_EQ(l->xScale, 1);  // s / r = 2 / 2
  rt->advance(300);
  EXPECT_DOUBLE_EQ(copy->xScale, 2);
  EXPECT_TRUE(copy->isRemoved());
  EXPECT_FALSE(l->_copyLabel);
  EXPECT_DOUBLE_EQ(l->alpha, 1);
  EXPECT_DOUBLE_EQ(l->xScale, 2);
}

TEST_F(TextEffects, TwoQuickMorphsLeaveOneCopy) {
  MorphingLabelOptions o;
  o.parent = layer;
  o.text = "(1)";
  auto l = MorphingLabel::newLabel(o);
  l->morphText("(2)");
  auto first = l->_copyLabel;
  rt->advance(100);
  l->morphText("(3)");
  // At 100 ms the first morph is still running; the second must remove its copy instead of leaving
  // two fading texts behind.
  EXPECT_TRUE(first->isRemoved());
  ASSERT_TRUE(l->_copyLabel);
  // The new copy carries the text the label held when interrupted, not the one the first morph
  // began from.
  EXPECT_EQ(l->_copyLabel->text(), "(2)");
  EXPECT_EQ(layer->numChildren(), 2);
  rt->advance(300);
  EXPECT_EQ(layer->numChildren(), 1);
  // The interrupted fade must not leave the label partly transparent; it ends fully shown 300 ms
  // after the second call.
  EXPECT_DOUBLE_EQ(l->alpha, 1);
}

TEST_F(TextEffects, MorphFromEmptyTextDoesNotDivideByZero) {
  MorphingLabelOptions o;
  o.parent = layer;
  auto l = MorphingLabel::newLabel(o);
  l->morphText("(5)");
  // The old width is 0, so no stretch ratio can be formed and both texts stay at scale 1.
  EXPECT_DOUBLE_EQ(l->xScale, 1);
  EXPECT_DOUBLE_EQ(l->_copyLabel->xScale, 1);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(l->xScale, 1);
}

TEST_F(TextEffects, RotatedRowGapsAndArch) {
  struct Case {
    std::vector<std::string> texts;
    std::optional<double> delta;
    std::vector<double> xs;  // centres; fixed model: 10 units per character at size 20
  } cases[] = {
      {{"جزيرة", "الكنز"}, std::nullopt, {34, -34}},     // gap 18: 50 + 18 + 50
      {{"جزيرة", "الكنز"}, 0.0, {25, -25}},              // touching
      {{"جزيرة", "ال", "كبرى"}, std::nullopt, {40, -5, -45}},  // gap 10: 50 + 10 + 20 + 10 + 40
      {{"جزيرة"}, std::nullopt, {0}},
  };
  for (auto& c : cases) {
    RotatedTextOptions o;
    o.parent = layer;
    o.texts = c.texts;
    o.fontSize = 20;
    // An unset delta and 0.0 differ: unset picks a gap by the number of texts (18 for two, 10 for
    // three), while zero really means touching.
    o.delta = c.delta;
    o.factor = 2;
    auto g = RotatedText::create(o);
    ASSERT_EQ(g->texts.size(), c.xs.size());
    // Adds up the widths alone, without the gaps, as the rotation below is scaled by that sum.
    double total = 0;
    for (auto& t : g->texts) total += t->width();
    for (size_t i = 0; i < c.xs.size(); ++i) {
      SCOPED_TRACE(c.texts[i]);
      const double x = c.xs[i];
      // The first text stands furthest right, as Arabic reads. Three texts of 50, 20 and 40 with
      // gaps of 10 span 130, so the first centre is 65 - 25 = 40 and the last -65 + 20 = -45.
      EXPECT_DOUBLE_EQ(g->texts[i]->x, x);
      // For x = 34 and a total of 100 this gives 34 / 100 * 20 * 2 = 13.6 degrees; the mirrored
      // text at -34 turns as far the other way.
      EXPECT_DOUBLE_EQ(g->texts[i]->rotation, x / total * 20 * 2);
      // Squaring x drops both ends by the same amount, 34 * 34 / 2000 * 2 = 1.156, which bends the
      // row into an arch.
      EXPECT_DOUBLE_EQ(g->texts[i]->y, x * x / 2000 * 2);
    }
  }
}

TEST_F(TextEffects, RotatedRowPopsInOneAfterAnother) {
  RotatedTextOptions o;
  o.parent = layer;
  o.texts = {"أ", "ب"};
  o.animate = true;
  auto g = RotatedText::create(o);
  EXPECT_DOUBLE_EQ(g->texts[0]->alpha, 0);
  EXPECT_DOUBLE_EQ(g->texts[1]->xScale, 0.2);
  rt->advance(100);  // the first has begun, the second not yet
  EXPECT_NE(g->texts[0]->xScale, 0.2);
  EXPECT_DOUBLE_EQ(g->texts[1]->xScale, 0.2);
  rt->advance(300);
  // At 400 ms both are under way or done, and the first must still be ahead of the second.
  EXPECT_GT(g->texts[0]->alpha, g->texts[1]->alpha);
  EXPECT_GT(g->texts[1]->alpha, 0);
  rt->advance(1000);
  for (auto& t : g->texts) {
    EXPECT_DOUBLE_EQ(t->alpha, 1);
    EXPECT_DOUBLE_EQ(t->xScale, 1);
  }
}

TEST_F(TextEffects, TransitionTextScaleSwapsAndGrowsBack) {
  platform::display::TextOptions t;
  t.parent = layer;
  t.text = "التالي";
  auto view = platform::display::newText(t);
  // Starts away from 1 on purpose: the scale ends at 1 whatever it was before, while the alpha of
  // 0.8 is restored.
  view->xScale = view->yScale = 1.4;
  view->alpha = 0.8;
  int done = 0;
  comm::text_animations::TransitionTextScaleArgs a;
  a.textView = view;
  a.newText.text = "ابدأ";
  a.newText.fontSize = 30;
  a.onComplete = [&] { ++done; };
  comm::text_animations::transitionTextScale(a);
  rt->advance(299);
  // The old text stays until the shrink is over; the swap comes at 300 ms, when the alpha is 0 and
  // the change cannot be seen.
  EXPECT_EQ(view->text(), "التالي");
  EXPECT_LT(view->xScale, 0.52);
  rt->advance(1);
  EXPECT_EQ(view->text(), "ابدأ");
  EXPECT_DOUBLE_EQ(view->fontSize(), 30);
  EXPECT_DOUBLE_EQ(view->xScale, 0.5);
  EXPECT_DOUBLE_EQ(view->alpha, 0);
  rt->advance(300);
  EXPECT_DOUBLE_EQ(view->xScale, 1);
  EXPECT_DOUBLE_EQ(view->yScale, 1);
  EXPECT_DOUBLE_EQ(view->alpha, 0.8);  // its own alpha, as none was given
  EXPECT_EQ(done, 1);
}

TEST_F(TextEffects, TransitionTextScaleOnMissingOrRemovedViews) {
  int done = 0;
  comm::text_animations::TransitionTextScaleArgs a;
  a.onComplete = [&] { ++done; };
  comm::text_animations::transitionTextScale(a);
  EXPECT_TRUE(platform::console::contains("ERROR: Invalid textView passed to transitionTextScale"));

  platform::display::TextOptions t;
  t.parent = layer;
  t.text = "نص";
  a.textView = platform::display::newText(t);
  a.textView->removeSelf();
  // Without clearing, the message logged for the null view above would satisfy the next check.
  platform::console::clear();
  comm::text_animations::transitionTextScale(a);
  EXPECT_TRUE(platform::console::contains("ERROR: Invalid textView passed to transitionTextScale"));

  a.textView = platform::display::newText(t);
  a.newText.text = "جديد";
  comm::text_animations::transitionTextScale(a);
  rt->advance(100);
  // Removes the view during the shrink, before the swap at 300 ms, so the new text must never be
  // set.
  a.textView->removeSelf();
  rt->advance(1000);
  EXPECT_TRUE(platform::console::contains("ERROR: textView was removed during animation!"));
  EXPECT_EQ(a.textView->text(), "نص");
  // The same counter serves all three calls, so neither the two rejected ones nor the interrupted
  // one may report completion.
  EXPECT_EQ(done, 0);
}

}  // namespace
