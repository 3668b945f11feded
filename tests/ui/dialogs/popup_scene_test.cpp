// The modal dialog scene: layout, the answer and its timing, cancel paths, the back key.
#include <string>
#include <vector>

#include "dialogs_fixture.hpp"
#include "platform/core/console.hpp"
#include "platform/native/alert.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"

namespace {

class PopupSceneTest : public DialogsTest {
 protected:
  popup_scene& open(const PopupOptions& o) {
    EXPECT_EQ(popup::show(o), nullptr);
    auto* s = modal();
    EXPECT_TRUE(s);
    return *s;
  }
};

TEST_F(PopupSceneTest, HeightFromTheTextMeasuredAtFiveHundred) {
  // A text of 100/1.2 is one line 100 high: 100 + 190, + 114 with buttons inside.
  for (auto [inside, expected] : std::vector<std::pair<bool, double>>{{false, 290}, {true, 404}}) {
    PopupOptions o;
    o.text = "نص";
    o.textFontSize = 100 / 1.2;
    o.buttonsInside = inside;
    auto& s = open(o);
    EXPECT_DOUBLE_EQ(s.dialogHeight(), expected);
    EXPECT_DOUBLE_EQ(s.popupView()->bg->frameHeight(), expected);
    rt->advance(200);
    EXPECT_TRUE(back());
    rt->advance(500);
  }
}

// The body is measured 500 wide but drawn at nine tenths of the dialog's width: on a 657-wide
// phone a long text takes more lines than measured, and the dialog grows by them so that the
// last line stays clear of the button.
TEST_F(PopupSceneTest, ABodyWrappedNarrowerThanMeasuredGrowsTheDialog) {
  restart(657);
  PopupOptions o;
  o.text = "يومياً بإنتظارك لغز جديد ومشترك بين اللاعبين, قم بحله وأحصل على مساعدات\nوكن في قائمة المتصدرين";
  o.positiveText = "رائع";
  auto probe = platform::display::newGroup(nullptr);
  const double measured = popup::boldText(probe, o.text, 50 * popup::scaleRatioFor(657), 500, "#000000")->height();
  auto& s = open(o);
  auto& v = *s.popupView();
  ASSERT_GT(v.textView->height(), measured) << "the text takes no more lines than measured";
  EXPECT_DOUBLE_EQ(s.dialogHeight(), v.textView->height() + 190);
  EXPECT_DOUBLE_EQ(v.bg->frameHeight(), s.dialogHeight());
  EXPECT_DOUBLE_EQ(v.textView->y, -20);
  const double bh = v.positiveButton->height();
  EXPECT_NEAR(v.positiveButton->y, 0.5 * s.dialogHeight() - 0.5 * bh - 10, 1e-9);
}

TEST_F(PopupSceneTest, ButtonPlaces) {
  PopupOptions o;
  o.text = "هل أنت متأكد؟";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  {
    auto& s = open(o);
    auto& v = *s.popupView();
    EXPECT_LT(v.negativeButton->x, 0);
    EXPECT_GT(v.positiveButton->x, 0);
    EXPECT_NEAR(v.negativeButton->x, -v.positiveButton->x, 1e-9);
    EXPECT_DOUBLE_EQ(v.positiveButton->x, s.centerOfColumn(220, 2, 2));
    const double bh = v.positiveButton->height() * v.positiveButton->actScaleBy;
    EXPECT_NEAR(v.positiveButton->y, 0.5 * s.dialogHeight() - 0.5 * bh - 10, 1e-9);
    EXPECT_DOUBLE_EQ(v.textView->y, -20);
    rt->advance(200);
    EXPECT_TRUE(back());
    rt->advance(500);
  }
  o.verButtons = true;
  auto& s = open(o);
  auto& v = *s.popupView();
  EXPECT_DOUBLE_EQ(v.negativeButton->x, 0);
  EXPECT_DOUBLE_EQ(v.positiveButton->x, 0);
  EXPECT_LT(v.positiveButton->y, v.negativeButton->y);
  const double bh = v.positiveButton->height() * v.positiveButton->actScaleBy;
  EXPECT_NEAR(v.textView->y, -20 - 0.5 * bh, 1e-9);
}

TEST_F(PopupSceneTest, TapAnswersOnce455msLater) {
  std::vector<std::string> log;
  PopupOptions o;
  o.text = "هل تريد المتابعة؟";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back(id); };
  o.onCancel = [&] { log.push_back("cancel"); };
  auto& s = open(o);
  rt->advance(700);
  auto neg = s.popupView()->negativeButton;
  auto pos = s.popupView()->positiveButton;
  tap(neg);
  EXPECT_TRUE(s.answered());
  tap(pos);
  EXPECT_TRUE(back());  // swallowed: the answer is already on its way
  rt->advance(454);
  EXPECT_TRUE(log.empty());
  rt->advance(1);
  EXPECT_EQ(log, (std::vector<std::string>{"negative"}));
  rt->advance(1000);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(rt->scenes().overlayName(), "");
  EXPECT_FALSE(rt->scenes().overlayOnBack);
}

// Where the device has no alert of its own, the desktop's alert shows the UI kit's dialog with
// the alert's title, message and buttons, and answers the button pressed (from 1), or 0 when
// the dialog is closed without one.
TEST_F(PopupSceneTest, TheDesktopAlertShowsAsTheKitsDialog) {
  platform::native::setAlertStandIn(popup::showAlert);
  platform::native::DesktopAlert alert;
  struct Case {
    std::vector<std::string> buttons;
    const char* press;  // "positive", "negative", or "close"
    int answer;
  } cases[] = {{{"حسناً"}, "positive", 1}, {{"تحديث الآن", "إلغاء"}, "negative", 2}, {{"لاحقا", "نعم"}, "close", 0}};
  for (const auto& c : cases) {
    std::vector<int> got;
    alert.show({"تعذّر تسجيل الدخول", "\nحاول مرة أخرى", c.buttons},
               [&](const platform::native::AlertAnswer& a) { got.push_back(a.index); });
    auto* s = modal();
    ASSERT_TRUE(s) << c.press;
    rt->advance(700);
    auto& v = *s->popupView();
    ASSERT_TRUE(v.titleText && v.textView);
    EXPECT_EQ(v.titleText->text(), "تعذّر تسجيل الدخول");
    EXPECT_EQ(v.textView->text(), "حاول مرة أخرى");
    EXPECT_EQ(bool(v.negativeButton), c.buttons.size() > 1);
    if (std::string(c.press) == "close") {
      EXPECT_TRUE(back());
    } else {
      tap(std::string(c.press) == "positive" ? v.positiveButton : v.negativeButton);
    }
    rt->advance(1000);
    EXPECT_EQ(got, std::vector<int>{c.answer}) << c.press;
  }
  platform::native::setAlertStandIn(nullptr);
}

TEST_F(PopupSceneTest, PositiveAndNegativeWithoutOnComplete) {
  for (std::string which : {"positive", "negative"}) {
    std::vector<std::string> log;
    PopupOptions o;
    o.positiveText = "نعم";
    o.negativeText = "لا";
    o.onPositive = [&] { log.push_back("positive"); };
    o.onNegative = [&] { log.push_back("negative"); };
    auto& s = open(o);
    rt->advance(700);
    tap(which == "positive" ? s.popupView()->positiveButton : s.popupView()->negativeButton);
    rt->advance(1000);
    EXPECT_EQ(log, std::vector<std::string>{which});
  }
}

TEST_F(PopupSceneTest, BackKeyCloseIconAndNotCloseable) {
  // The back key: the overlay goes at once, onCancel at once, no answer.
  {
    std::vector<std::string> log;
    PopupOptions o;
    o.positiveText = "نعم";
    o.onComplete = [&](const std::string& id, const platform::TapEvent&) { log.push_back(id); };
    o.onCancel = [&] { log.push_back("cancel"); };
    open(o);
    rt->advance(200);
    ASSERT_TRUE(rt->scenes().overlayOnBack);
    EXPECT_TRUE(back());
    EXPECT_TRUE(platform::console::contains("close overlay"));
    EXPECT_EQ(log, (std::vector<std::string>{"cancel"}));
    back();  // a second press cancels nothing more
    rt->advance(1000);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel"}));
    EXPECT_EQ(rt->scenes().overlayName(), "");
  }
  // The close icon: the pop-out first, then onCancel; a second tap does nothing.
  {
    std::vector<std::string> log;
    PopupOptions o;
    o.positiveText = "نعم";
    o.onCancel = [&] { log.push_back("cancel"); };
    auto& s = open(o);
    rt->advance(700);
    auto icon = s.popupView()->bg->closeIcon;
    ASSERT_TRUE(icon);
    tap(icon);
    tap(icon);
    EXPECT_TRUE(log.empty());
    rt->advance(455);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel"}));
    rt->advance(1000);
    EXPECT_EQ(log.size(), 1u);
  }
  // Not closeable: no close icon, the back key is swallowed and the dialog stays.
  {
    int cancels = 0;
    PopupOptions o;
    o.closeable = false;
    o.positiveText = "نعم";
    o.onCancel = [&] { ++cancels; };
    auto& s = open(o);
    rt->advance(200);
    EXPECT_FALSE(s.popupView()->bg->closeIcon);
    EXPECT_TRUE(back());
    rt->advance(1000);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(rt->scenes().overlayName(), popup_scene::kName);
  }
}

TEST_F(PopupSceneTest, DismissFromOutside) {
  for (bool withCallback : {false, true}) {
    int answers = 0, cancels = 0, called = 0;
    PopupOptions o;
    o.positiveText = "نعم";
    o.onComplete = [&](const std::string&, const platform::TapEvent&) { ++answers; };
    o.onCancel = [&] { ++cancels; };
    auto& s = open(o);
    rt->advance(200);
    if (withCallback)
      s.dismissPopup([&] { ++called; });
    else
      s.dismissPopup();
    rt->advance(250);
    EXPECT_EQ(called, 0);
    rt->advance(1);
    EXPECT_EQ(called, withCallback ? 1 : 0);
    rt->advance(1000);
    EXPECT_EQ(rt->scenes().overlayName(), "");
    EXPECT_EQ(answers + cancels, 0);
  }
}

TEST_F(PopupSceneTest, ShowsWithTheSoundAndTakesTheBackKeyOnceShown) {
  PopupOptions o;
  o.text = "نص";
  open(o);
  EXPECT_TRUE(platform::console::contains("popup will show"));
  EXPECT_EQ(played().size(), 1u);
  rt->advance(200);
  EXPECT_TRUE(rt->scenes().overlayOnBack);

  platform::audio::Sounds::get().clearRecord();
  PopupOptions silent;
  silent.sound = "";
  open(silent);  // replaces the first one
  EXPECT_TRUE(played().empty());
}

}  // namespace

namespace {

// A close object of the caller's, inside one of its elements, closes either dialog without an
// answer (the modal one with onCancel).
class CloseButtonTest : public DialogsTest {};

TEST_F(CloseButtonTest, CloseObjectInsideAnElement) {
  for (bool inScene : {true, false}) {
    auto element = platform::display::newGroup(nullptr);
    element->x = -220;
    element->y = -40;
    auto cross = platform::display::newRect(element, 0, 0, 40, 40);
    int answers = 0, cancels = 0, closed = 0;
    PopupOptions o;
    o.newMethod = inScene;
    o.text = "نص";
    o.positiveText = "نعم";
    o.elements = {element};
    o.closeButton = cross;
    o.onComplete = [&](const std::string&, const platform::TapEvent&) { ++answers; };
    o.onCancel = [&] { ++cancels; };
    o.onClosed = [&] { ++closed; };
    auto handle = popup::show(o);
    rt->advance(700);
    // 2.2 times its size: a tap 40 units off its centre still hits.
    auto at = cross->localToContent(40, 0);
    rt->input().tapAt(at.x, at.y);
    rt->advance(1000);
    EXPECT_EQ(answers, 0) << inScene;
    if (inScene) {
      EXPECT_TRUE(handle->closed);
      EXPECT_EQ(closed, 1);
    } else {
      EXPECT_EQ(cancels, 1);
      EXPECT_EQ(rt->scenes().overlayName(), "");
    }
  }
}

}  // namespace
