// The answer field of the word-syllables screen on the real text metrics: the row's layout
// from right to left with its dots, the partial merge and its end, removals, the width limit,
// the clear sign and the feedback animations' ends.
#include <gtest/gtest.h>

#include <string>

#include "board/board_scene_fixture.hpp"
#include "platform/input/input.hpp"
#include "screens/syllable_field.hpp"

namespace {

using platform::Json;

class SyllableFieldTest : public boardtest::BoardTest {
 protected:
  platform::Ref<InputField> field() {
    InputField::Options o;
    auto f = InputField::create(o);
    f->x = 400;
    f->y = 700;
    f->clear();
    return f;
  }
  // The right and left edges of the row's i-th text (from the right) in the field's space.
  static double rightOf(const TextList& l, std::size_t i) {
    const auto& t = *l.texts[i];
    return l.textGroup->x + t.x;
  }
  static double leftOf(const TextList& l, std::size_t i) { return rightOf(l, i) - l.texts[i]->width(); }
};

TEST_F(SyllableFieldTest, TheRowRunsRightToLeftWithADotAfterEachSyllableAndIsCentred) {
  auto f = field();
  auto& l = *f->textList;
  for (const char* s : {"كر", "وا", "سون"}) ASSERT_TRUE(f->append(s));
  EXPECT_EQ(f->getText(), "كرواسون");
  ASSERT_EQ(l.texts.size(), 3u);
  ASSERT_EQ(l.dots.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const double dot = l.textGroup->x + l.dots[i]->x;
    // The dot stands 5 + 3.5 left of its text, and the next text 5 past the dot.
    EXPECT_NEAR(dot, leftOf(l, i) - TextList::dotGap - TextList::dotWidth / 2, 1e-9) << i;
    if (i + 1 < 3) { EXPECT_NEAR(rightOf(l, i + 1), dot - TextList::dotWidth / 2 - TextList::dotGap, 1e-9) << i; }
    EXPECT_GT(l.texts[i]->width(), 10) << "measured by the real font";
  }
  // Centred: the first text's right edge and the last dot's far side are equally far out.
  const double leftEnd = l.textGroup->x + l.dots[2]->x - TextList::dotWidth / 2 - TextList::dotGap;
  EXPECT_NEAR(rightOf(l, 0), -leftEnd, 1e-9);
  EXPECT_NEAR(l.rowWidth(), rightOf(l, 0) - leftEnd, 1e-9);
}

TEST_F(SyllableFieldTest, APartialAnswerMergesUntilOneOfItsSyllablesLeaves) {
  auto f = field();
  auto& l = *f->textList;
  f->append("بيت ");
  f->append("كب");
  f->highlight(FieldVerdict::Part);
  rt->advance(120);
  EXPECT_EQ(l.unified, 2);
  f->append("ير");
  ASSERT_EQ(l.texts.size(), 2u);
  EXPECT_EQ(l.texts[0]->text(), "بيت كب");
  EXPECT_EQ(l.texts[1]->text(), "ير");
  EXPECT_EQ(l.dots.size(), 2u);
  // Taking out the third keeps the merge, taking out one of the first two ends it.
  f->removeText("ير");
  EXPECT_EQ(l.unified, 2);
  f->removeText("كب");
  EXPECT_FALSE(l.unified);
  // After a clear, new syllables draw separately.
  f->append("كب");
  f->highlight(FieldVerdict::Part);
  rt->advance(120);
  f->clear();
  f->append("ا");
  f->append("ب");
  EXPECT_EQ(l.texts.size(), 2u);
}

TEST_F(SyllableFieldTest, RemovalsTheWidthLimitAndTheClearSign) {
  auto f = field();
  // Two equal syllables: a removal takes the first.
  f->append("با");
  f->append("ب");
  f->append("با");
  EXPECT_EQ(f->removeText("با"), 2);
  EXPECT_EQ(f->getText(), "ببا");
  EXPECT_EQ(f->removeText("لا"), 2);  // none equal: nothing changes
  // The clear sign: 0.4 after an addition; a tap on the field clears it and keeps the sign.
  rt->advance(600);
  EXPECT_NEAR(f->fieldX->alpha, InputField::clearAlpha, 1e-9);
  bool cleared = false;
  f->setOnCleared([&] { cleared = true; });
  const auto p = f->textArea->localToContent(60, 0);
  rt->input().tapAt(p.x, p.y);
  rt->advance(600);
  EXPECT_TRUE(cleared);
  EXPECT_EQ(f->getText(), "");
  EXPECT_NEAR(f->fieldX->alpha, InputField::clearAlpha, 1e-9);
  EXPECT_NEAR(f->x, 400, 1e-9);  // back in place after the shake
  // A removal that empties the row fades it out.
  f->append("ب");
  f->removeText("ب");
  rt->advance(400);
  EXPECT_NEAR(f->fieldX->alpha, 0, 1e-9);
  // The row takes syllables up to 0.9 of the field's width.
  int taken = 0;
  while (f->append("ميكروفون") && taken < 20) ++taken;
  EXPECT_GE(taken, 1);
  EXPECT_LT(taken, 20);
  EXPECT_LE(f->textList->rowWidth(), InputField::rowWidthShare * f->fieldWidth());
  EXPECT_EQ(f->count(), taken);
}

TEST_F(SyllableFieldTest, TheClearSignStaysHiddenWithSylHideX) {
  remote({{"sylHideX", "true"}});
  auto f = field();
  f->append("ب");
  rt->advance(600);
  EXPECT_EQ(f->fieldX->alpha, 0);
  f->shakeAndClear();
  EXPECT_EQ(f->getText(), "");
}

TEST_F(SyllableFieldTest, TheFeedbacksCallBackWhenTheyEnd) {
  struct Case {
    FieldVerdict verdict;
    platform::Ms before, after;  // not done yet / done
  };
  for (const Case& c : {Case{FieldVerdict::Correct, 700, 800}, Case{FieldVerdict::Wrong, 780, 820},
                        Case{FieldVerdict::Part, 90, 110}}) {
    auto f = field();
    f->append("ق");
    f->append("طة");
    bool done = false;
    f->highlight(c.verdict, [&] { done = true; });
    rt->advance(c.before);
    EXPECT_FALSE(done) << int(c.verdict);
    rt->advance(c.after - c.before);
    EXPECT_TRUE(done) << int(c.verdict);
    if (c.verdict == FieldVerdict::Correct) {
      ASSERT_EQ(f->textList->texts.size(), 1u);
      EXPECT_EQ(f->textList->texts[0]->text(), "قطة");
      EXPECT_TRUE(f->textList->dots.empty());
    }
    f->removeSelf();
  }
  // A tap that clears the field during an animation rebuilds the row; the end still comes.
  for (FieldVerdict v : {FieldVerdict::Correct, FieldVerdict::Wrong}) {
    auto f = field();
    f->append("ق");
    f->append("طة");
    bool done = false;
    f->highlight(v, [&] { done = true; });
    rt->advance(200);
    f->shakeAndClear();
    f->append("ب");
    rt->advance(700);
    EXPECT_TRUE(done) << int(v);
    f->removeSelf();
  }
}

}  // namespace
