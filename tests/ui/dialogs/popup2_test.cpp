// The in-scene dialog: layout numbers, answering once, refused closes, the back key.
#include <string>
#include <vector>

#include "dialogs_fixture.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"

namespace {

using platform::Ref;

// Contents 720 wide or wider keep a ratio of 1. Below that it is 0.25 + 0.75 * width / 800, so 640
// gives 0.25 + 0.6 = 0.85. The rule steps at the limit instead of running smoothly: 719 already
// drops to about 0.924, which is why 720 and 719 are both checked.
TEST(PopupLayout, ScaleRatioAndButtonColumns) {
  struct Ratio {
    double width, ratio;
  };
  for (auto [w, r] : std::vector<Ratio>{{800, 1}, {720, 1}, {719, 0.25 + 0.75 * 719 / 800}, {640, 0.85}, {400, 0.625}})
    EXPECT_NEAR(popup::scaleRatioFor(w), r, 1e-9) << w;

  // b is the button width, i the button's place counted from 1, n the number of buttons and W the
  // dialog width. The result x is measured from the dialog's centre, so a lone button and the
  // middle one of three both give 0, and a pair gives mirrored values.
  struct Column {
    double b;
    int i, n;
    double W, x;
  };
  for (auto c : std::vector<Column>{{220, 1, 1, 550, 0},
                                    {220, 1, 2, 550, -121.333333},
                                    {220, 2, 2, 550, 121.333333},
                                    {200, 1, 1, 700, 0},
                                    {100, 2, 3, 550, 0}})
    EXPECT_NEAR(popup::columnX(c.b, c.i, c.n, c.W), c.x, 1e-5) << c.b << " " << c.i << "/" << c.n << " " << c.W;
}

class Popup2Test : public DialogsTest {};

TEST_F(Popup2Test, HeightFollowsTheTextAndWhereTheButtonsSit) {
  // A text of 100 at scale 1 is 120 high: 120 + 190 + 150 inside, + 50 below.
  for (auto [inside, expected] : std::vector<std::pair<bool, double>>{{true, 460}, {false, 360}}) {
    PopupOptions o;
    o.newMethod = true;
    o.text = "نص";
    o.textFontSize = 100;
    o.buttonsInside = inside;
    o.positiveText = "نعم";
    auto d = popup::show(o);
    ASSERT_TRUE(d);
    ASSERT_TRUE(d->content->bg);
    EXPECT_DOUBLE_EQ(d->content->bg->frameHeight(), expected) << inside;
    // The button hangs from the frame's lower edge (the frame group reaches higher, up to
    // the close icon's touch area), raised into it when inside.
    auto& b = *d->content->positiveButton;
    // The height as drawn: the button's own height times the scale it is shown at. The layout
    // works with this value, not with the bare height.
    const double bh = b.height() * b.actScaleBy;
    // With y = 0 at the frame's centre, the lower edge is at half the frame height, and half a
    // button more puts the button's top exactly on that edge. Raising it by 1.12 button heights
    // leaves its bottom 0.12 of a button height above the edge.
    const double hang = 0.5 * expected + 0.5 * bh;
    EXPECT_GT(d->content->bg->height(), expected);
    EXPECT_NEAR(b.y, inside ? hang - 1.12 * bh : hang, 1e-9);
    d->close();
    // The fade-out takes about 450 ms, so the old dialog is gone before the next pass shows its
    // own.
    rt->advance(1000);
  }
}

// A text title sits 6 under the top of the dialog's group as it stands: the close icon's
// touch area reaches above the frame, so a closeable dialog's title stands higher by half of
// that.
TEST_F(Popup2Test, TextTitleCountsTheCloseIconsTouchArea) {
  // Indexed by the closeable flag: slot 0 holds the dialog without a close icon, slot 1 the one
  // with it.
  double titleY[2], groupH[2], frameH[2];
  for (bool closeable : {false, true}) {
    PopupOptions o;
    o.newMethod = true;
    o.title = "عنوان";
    o.text = "نص";
    o.closeable = closeable;
    auto d = popup::show(o);
    titleY[closeable] = d->content->titleText->y;
    groupH[closeable] = d->content->bg->height();
    frameH[closeable] = d->content->bg->frameHeight();
    const double th = d->content->titleText->height();
    EXPECT_NEAR(titleY[closeable], -0.5 * groupH[closeable] + 0.5 * th + 6, 1e-9) << closeable;
    d->close();
    rt->advance(1000);
  }
  // Without a close icon nothing reaches past the frame, so the group is exactly as high as the
  // frame.
  EXPECT_DOUBLE_EQ(groupH[false], frameH[false]);
  EXPECT_GT(groupH[true], frameH[true]);  // the touch area reaches above the frame
  // Both titles have the same height and the same 6 of margin, so these cancel out and only half
  // the difference of the group heights remains.
  EXPECT_NEAR(titleY[true] - titleY[false], -0.5 * (groupH[true] - groupH[false]), 1e-9);
}

TEST_F(Popup2Test, NarrowContentScalesWidthAndTextButNotTheRest) {
  // This has to come before show, since the ratio follows the content width of the running
  // runtime. At 640 it is 0.85.
  restart(640);
  PopupOptions o;
  o.newMethod = true;
  o.title = "عنوان";
  o.text = "نص";
  o.positiveText = "نعم";
  auto d = popup::show(o);
  ASSERT_TRUE(d);
  // 550 * 0.85 = 467.5 for the width, and 50 * 0.85 = 42.5 for the body text. The title's 60, the
  // button width of 220 and the button text's 60 stay unscaled.
  EXPECT_DOUBLE_EQ(*d->options().width, 467.5);
  EXPECT_DOUBLE_EQ(d->content->bg->frameWidth(), 467.5);
  EXPECT_DOUBLE_EQ(d->content->textView->fontSize(), 42.5);
  EXPECT_DOUBLE_EQ(d->content->titleText->fontSize(), 60);
  EXPECT_DOUBLE_EQ(*d->options().buttonWidth, 220);
  EXPECT_DOUBLE_EQ(*d->options().buttonTxtSize, 60);
}

TEST_F(Popup2Test, ReusedOptionsAreNotScaledTwice) {
  PopupOptions o;
  o.newMethod = true;
  o.scaleRatio = 0.85;
  o.text = "نص";
  auto first = popup::show(o);
  first->close();
  rt->advance(1000);
  auto second = popup::show(o);
  // The computed sizes live in the dialog's own options and the caller's stay unset. If they were
  // written back, the second show would scale 467.5 again and come out at 397.375.
  EXPECT_FALSE(o.width.has_value());
  EXPECT_FALSE(o.textFontSize.has_value());
  EXPECT_DOUBLE_EQ(first->content->bg->frameWidth(), 467.5);
  EXPECT_DOUBLE_EQ(second->content->bg->frameWidth(), 467.5);
  EXPECT_DOUBLE_EQ(second->content->textView->fontSize(), 42.5);
}

TEST_F(Popup2Test, ButtonsNegativeLeftPositiveRightAndTheirDelays) {
  PopupOptions o;
  o.newMethod = true;
  o.text = "هل أنت متأكد؟";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  auto d = popup::show(o);
  auto& neg = d->content->negativeButton;
  auto& pos = d->content->positiveButton;
  ASSERT_TRUE(neg && pos);
  EXPECT_NEAR(neg->x, -121.333333, 1e-5);
  EXPECT_NEAR(pos->x, 121.333333, 1e-5);
  // The positive button starts its show-up at 100 ms, the negative one at 200 ms.
  rt->advance(150);
  // At 150 ms only the positive button's delay has run out. The next 100 ms pass the negative
  // one's 200 ms as well.
  EXPECT_NE(pos->alpha, 0);
  EXPECT_EQ(neg->alpha, 0);
  rt->advance(100);
  EXPECT_NE(neg->alpha, 0);

  PopupOptions one;
  one.newMethod = true;
  one.negativeText = "لا";
  // A negative button on its own takes the single centred column, not the left one it has in a
  // pair, and no positive button is created.
  auto single = popup::show(one);
  EXPECT_DOUBLE_EQ(single->content->negativeButton->x, 0);
  EXPECT_FALSE(single->content->positiveButton);
}

TEST_F(Popup2Test, AnswersOnceAfterTheFadeOutThenOnClosed) {
  std::vector<std::string> log;
  PopupOptions o;
  o.newMethod = true;
  o.text = "هل تريد المتابعة؟";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back("complete " + id); };
  o.onClosed = [&] { log.push_back("closed"); };
  auto d = popup::show(o);
  // Taps go through the input layer's hit test, so the delayed show-up of the buttons gets time to
  // run first.
  rt->advance(700);
  tap(d->content->positiveButton);
  // Both flags are set within the tap itself, while the callbacks wait for the fade-out. That is
  // what makes the two further taps below count for nothing.
  EXPECT_TRUE(d->answered);
  EXPECT_TRUE(d->closed);
  tap(d->content->negativeButton);
  tap(d->content->positiveButton);
  // 449 ms and then 2 more straddle the end of the 450 ms fade-out: nothing is reported before it,
  // and both callbacks have run in order just after it.
  rt->advance(449);
  EXPECT_TRUE(log.empty());
  rt->advance(2);
  EXPECT_EQ(log, (std::vector<std::string>{"complete positive", "closed"}));
  EXPECT_TRUE(d->content->isRemoved());
  rt->advance(2000);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Popup2Test, PositiveAndNegativeCallbacksOnlyWithoutOnComplete) {
  struct Case {
    bool withComplete;
    std::string button;
    std::vector<std::string> expected;
  };
  // In the last case onPositive is set too, yet it stays silent, because onComplete takes the
  // answer in its place.
  for (const auto& c : std::vector<Case>{{false, "positive", {"onPositive"}},
                                         {false, "negative", {"onNegative"}},
                                         {true, "positive", {"onComplete positive"}}}) {
    std::vector<std::string> log;
    PopupOptions o;
    o.newMethod = true;
    o.positiveText = "نعم";
    o.negativeText = "لا";
    o.onPositive = [&] { log.push_back("onPositive"); };
    o.onNegative = [&] { log.push_back("onNegative"); };
    if (c.withComplete)
      o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back("onComplete " + id); };
    auto d = popup::show(o);
    rt->advance(700);
    tap(c.button == "positive" ? d->content->positiveButton : d->content->negativeButton);
    rt->advance(1000);
    EXPECT_EQ(log, c.expected) << c.button << " " << c.withComplete;
  }
}

TEST_F(Popup2Test, RefusedCloseLeavesTheDialogAnswering) {
  int allowed = 0;
  std::vector<std::string> log;
  PopupOptions o;
  o.newMethod = true;
  o.positiveText = "نعم";
  o.negativeText = "لا";
  // Captured by reference, so raising allowed later lets the same dialog close.
  o.beforeClose = [&] { return allowed > 0; };
  o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back(id); };
  auto d = popup::show(o);
  rt->advance(700);
  tap(d->content->positiveButton);
  // A refused close must leave the answered flag unset, or the dialog would stay on screen with
  // buttons that no longer react.
  EXPECT_FALSE(d->answered);
  EXPECT_FALSE(d->closed);
  rt->advance(1000);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(d->content->isRemoved());
  // The button is back at full size after the refused tap and is not left at a pressed scale.
  EXPECT_DOUBLE_EQ(d->content->positiveButton->xScale, 1);

  allowed = 1;
  tap(d->content->negativeButton);
  EXPECT_TRUE(d->answered);
  // The negative answer has been accepted by now, so this tap must add nothing to the log.
  tap(d->content->positiveButton);
  rt->advance(1000);
  EXPECT_EQ(log, (std::vector<std::string>{"negative"}));
  EXPECT_TRUE(d->content->isRemoved());
}

TEST_F(Popup2Test, ContentHookCanRefuseAnAnswer) {
  auto body = std::make_shared<PopupContentGroup>();
  int asked = 0;
  // Returning true holds the answer back and keeps the dialog open. The first positive tap makes
  // asked 1 and is held. The second makes it 2, the hook returns false and the answer goes
  // through.
  body->onAnswered = [&](const std::string& id, const platform::TapEvent&) { return ++asked == 1 && id == "positive"; };
  std::vector<std::string> log;
  PopupOptions o;
  o.newMethod = true;
  o.contentGroup = body;
  o.positiveText = "حفظ";
  o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back(id); };
  auto d = popup::show(o);
  rt->advance(700);
  tap(d->content->positiveButton);
  EXPECT_FALSE(d->answered);
  tap(d->content->positiveButton);
  rt->advance(1000);
  // The hook is asked once for each tap, the held one included, while onComplete hears only of the
  // tap that went through.
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(log, (std::vector<std::string>{"positive"}));
}

TEST_F(Popup2Test, BackKeyAndCloseIcon) {
  // A closeable dialog closes with the back key, without any button callback.
  {
    int answers = 0, closedCalls = 0;
    PopupOptions o;
    o.newMethod = true;
    o.positiveText = "نعم";
    o.onComplete = [&](const std::string&, const platform::TapEvent&) { ++answers; };
    o.onClosed = [&] { ++closedCalls; };
    auto d = popup::show(o);
    ASSERT_TRUE(d->content->bg->closeIcon);
    rt->advance(700);
    EXPECT_TRUE(back());
    EXPECT_TRUE(d->closed);
    // A button tapped while it fades out answers nothing.
    tap(d->content->positiveButton);
    rt->advance(1000);
    EXPECT_EQ(answers, 0);
    // onClosed reports the closing itself, so it runs once even though no button was answered.
    EXPECT_EQ(closedCalls, 1);
    EXPECT_TRUE(d->content->isRemoved());
    // The dialog must take its handler off the chain, or the next back key would still go to a
    // dialog that is gone.
    EXPECT_TRUE(rt->scenes().popupBack.empty());
  }
  // Not closeable: the key is consumed, the dialog stays, and there is no close icon.
  {
    PopupOptions o;
    o.newMethod = true;
    o.closeable = false;
    o.positiveText = "نعم";
    auto d = popup::show(o);
    EXPECT_FALSE(d->content->bg->closeIcon);
    rt->advance(700);
    EXPECT_TRUE(back());
    rt->advance(1000);
    EXPECT_FALSE(d->closed);
    EXPECT_FALSE(d->content->isRemoved());
    // closeable limits only the player's ways out, the back key and the icon. A close from code
    // still works.
    d->close();
    rt->advance(1000);
    EXPECT_TRUE(d->content->isRemoved());
  }
  // The close icon closes without an answer.
  {
    int answers = 0;
    PopupOptions o;
    o.newMethod = true;
    o.positiveText = "نعم";
    o.onComplete = [&](const std::string&, const platform::TapEvent&) { ++answers; };
    auto d = popup::show(o);
    rt->advance(700);
    tap(d->content->bg->closeIcon);
    EXPECT_TRUE(d->closed);
    rt->advance(1000);
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(d->content->isRemoved());
  }
}

TEST_F(Popup2Test, SoundRule) {
  struct Case {
    std::optional<std::string> sound;
    bool plays;
  };
  // The expected file comes from the sound table, so the test holds when the table names another
  // file.
  const auto* files = Sounds::files(Sounds::dialogAppear);
  ASSERT_TRUE(files && !files->empty());
  for (const auto& c : std::vector<Case>{{std::nullopt, true}, {std::string(), false}}) {
    // The record runs on across dialogs, so it is emptied to count only what this show plays.
    platform::audio::Sounds::get().clearRecord();
    PopupOptions o;
    o.newMethod = true;
    o.sound = c.sound;
    auto d = popup::show(o);
    // Read before any time passes: the sound is played by show itself, not later in the animation.
    auto p = played();
    EXPECT_EQ(p.size(), c.plays ? 1u : 0u);
    if (c.plays && !p.empty()) {
      // The recorded name may carry a path around the table's entry, so it is searched for and not
      // compared whole.
      EXPECT_NE(p[0].find(files->front()), std::string::npos) << p[0];
    }
    d->close();
    rt->advance(1000);
  }
}

TEST_F(Popup2Test, TitleAndHeightChanges) {
  PopupOptions o;
  o.newMethod = true;
  o.title = "عنوان";
  o.text = "نص";
  auto d = popup::show(o);
  d->updateTitle("عنوان جديد");
  EXPECT_EQ(d->content->titleText->text(), "عنوان جديد");

  struct Case {
    std::string side;
    double titleMove;  // per unit of height added
  };
  // y grows downwards. Adding 100 at the top lifts the top edge and the title by 100, adding it at
  // the bottom leaves them in place, and splitting it between both sides lifts them by 50.
  for (const auto& c : std::vector<Case>{{"top", -1}, {"bottom", 0}, {"both", -0.5}}) {
    // The height adds up from one case to the next, so each case measures from where the last one
    // left the title and the icon.
    const double titleY = d->content->titleText->y;
    const double iconY = d->content->bg->closeIcon->y;
    d->updateHeight(d->content->bg->frameHeight() + 100, {.anim = false, .changeSide = c.side});
    EXPECT_NEAR(d->content->titleText->y - titleY, c.titleMove * 100, 1e-9) << c.side;
    // The close icon moves once, with the frame's top edge.
    const double iconMove = d->content->bg->closeIcon->y - iconY;
    EXPECT_NEAR(iconMove, c.side == "top" ? -100 : c.side == "bottom" ? 0 : -50, 1e-9) << c.side;
  }

  // Animated: the close icon and its touch area get there in 200 ms, the title in 250 ms,
  // both in-out quadratic (half way at half time).
  const double titleY = d->content->titleText->y;
  const double iconY = d->content->bg->closeIcon->y, areaY = d->content->bg->closeIconTouchArea->y;
  d->updateHeight(d->content->bg->frameHeight() + 100, {.anim = true, .changeSide = "top"});
  rt->advance(100);
  // Half of 200 ms is half way on the curve, so 50 of the 100.
  EXPECT_NEAR(d->content->bg->closeIcon->y, iconY - 50, 1);
  // In the first half the curve is 2 * t * t. With t = 100 / 250 = 0.4 that is 0.32, so the title
  // has risen 32.
  EXPECT_NEAR(d->content->titleText->y, titleY - 2 * 0.4 * 0.4 * 100, 1);  // 100 of 250 ms
  rt->advance(100);
  EXPECT_DOUBLE_EQ(d->content->bg->closeIcon->y, iconY - 100);
  EXPECT_DOUBLE_EQ(d->content->bg->closeIconTouchArea->y, areaY - 100);
  // At 200 of 250 ms the title has done 1 - 2 * 0.2 * 0.2 = 0.92 of its way, so it is still about
  // 8 short while the icon has arrived.
  EXPECT_GT(d->content->titleText->y, titleY - 100);
  rt->advance(50);
  EXPECT_DOUBLE_EQ(d->content->titleText->y, titleY - 100);

  PopupOptions bare;
  bare.newMethod = true;
  // Without a background there is no frame, and this dialog has no title either, so both updates
  // must cope with the absent parts.
  bare.skipBg = true;
  auto plain = popup::show(bare);
  plain->updateTitle("x");    // no title: nothing
  plain->updateHeight(300);  // no frame: nothing
  EXPECT_FALSE(plain->content->bg);
}

}  // namespace
