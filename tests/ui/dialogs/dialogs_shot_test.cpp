// Dialogs drawn from the generated art as the player sees them, each against its golden image
// (golden/, see support/golden.hpp): dialogs with a text title and with a header, in the
// scene and modal, and stacked toasts. The pictures also go to $PV_SHOT_DIR, else
// "dialog_shots" in this run's shot folder, for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "foundation/config/colors.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/script.hpp"
#include "support/golden.hpp"
#include "support/shot_fixture.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/share/comm_utils_share.hpp"

namespace {

struct Sea : platform::Scene {
  void create(const platform::Json&) override {
    auto sea = platform::display::newRect(view(), 400, 711, 800, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
};

class DialogShots : public ShotTest {
 protected:
  DialogShots() : ShotTest("dialog_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    Toast::resetForTests();
    startRuntime(800, 1422);
    rt_->scenes().registerScene("sea", [] { return std::make_unique<Sea>(); });
    popup_scene::registerScene(rt_->scenes());
    rt_->scenes().go("sea");
    rt_->advance(20);
  }

  // The shot, written for a look and compared with its golden image.
  void golden(const std::string& name) {
    shoot(name + ".png");
    EXPECT_FALSE(platform::console::contains("is missing")) << name;
    testing_support::expectGolden(*renderer_->snapshot(), PV_TEST_DIR, name);
  }

  // The colour at a content point.
  platform::render::CairoImage::Rgba8 at(double x, double y) {
    auto shot = renderer_->snapshot();
    return shot->pixel(int(x), int(y));
  }
};

TEST_F(DialogShots, InSceneDialog) {
  PopupOptions o;
  o.newMethod = true;
  o.title = "مرحلة مقفلة";
  o.text = "أكمل المرحلة 12 أولاً لتفتح هذه المرحلة";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  auto d = popup::show(o);
  rt_->advance(800);
  golden("dialog_text_title_in_scene");
  auto g = d->content->positiveButton->localToContent(-80, 0);
  auto r = d->content->negativeButton->localToContent(-80, 0);
  EXPECT_GT(at(g.x, g.y).g, at(g.x, g.y).r + 40);
  EXPECT_GT(at(r.x, r.y).r, at(r.x, r.y).g + 40);
}

TEST_F(DialogShots, ModalDialog) {
  comm::utils::showNoInternet();
  rt_->advance(800);
  golden("dialog_text_title_modal");
  auto* s = dynamic_cast<popup_scene*>(rt_->scenes().overlay());
  ASSERT_TRUE(s);
  auto inside = s->popupView()->bg->localToContent(-280, 60);
  auto px = at(inside.x, inside.y);
  EXPECT_GT(px.r + px.g + px.b, 3 * 180);
  auto sea = at(20, 1400);
  EXPECT_LT(sea.b, 0xb8 * 0.6);
}

// The modal dialog with a red header: the title picture on the header's ribbon, the white
// close icon on the ribbon's right streamer.
TEST_F(DialogShots, ModalDialogWithHeader) {
  PopupOptions o;
  o.headerColor = "red";
  o.title = "res/ui2/popup/purchase/purchase_text_arabic.png";
  o.text = "أكملت المرحلة 12 وربحت 25 قطعة";
  o.positiveText = "التالي";
  o.buttonsInside = true;
  popup::show(o);
  rt_->advance(800);
  golden("dialog_header_modal");
  auto* s = dynamic_cast<popup_scene*>(rt_->scenes().overlay());
  ASSERT_TRUE(s && s->popupView()->titleView && s->popupView()->bg->head);
  // Just left of the title picture the ribbon runs red from above its top to below its
  // bottom.
  const auto& title = *s->popupView()->titleView;
  const auto left = title.parent()->localToContent(title.x - title.width() / 2 - 3, title.y);
  auto red = [&](double y) {
    auto px = at(left.x, y);
    return px.r > px.g + 60 && px.r > px.b + 60;
  };
  double top = left.y, bottom = left.y;
  while (red(top - 1)) --top;
  while (red(bottom + 1)) ++bottom;
  EXPECT_LE(top, left.y - title.height() / 2);
  EXPECT_GE(bottom, left.y + title.height() / 2);
}

// The in-scene dialog with a blue header puts its title picture on the ribbon too, clear of
// the body text.
TEST_F(DialogShots, InSceneDialogWithHeader) {
  PopupOptions o;
  o.newMethod = true;
  o.headerColor = "blue";
  o.title = "res/ui2/popup/level_completed/level_text_arabic.png";
  o.text = "اشترِ العملات لتفتح المساعدات";
  o.positiveText = "حسناً";
  auto d = popup::show(o);
  rt_->advance(800);
  golden("dialog_header_in_scene");
  ASSERT_TRUE(d->content->titleView && d->content->textView && d->content->bg->head);
  auto title = d->content->titleView->contentBounds();
  auto text = d->content->textView->contentBounds();
  EXPECT_LT(title.yMax, text.yMin);
  // Where the modal dialog puts it: on the header, above the frame's top edge.
  EXPECT_LT(title.yMax, d->content->bg->pieces->contentBounds().yMin);
}

// Two one-line toasts and a long one, stacked: the long one wrapped inside the screen, each
// pill 6 below the one above.
TEST_F(DialogShots, StackedAndLongToasts) {
  std::vector<platform::Ref<platform::Group>> toasts{
      Toast::show("تم تغيير الاسم"), Toast::show("💰💰💰"),
      Toast::show("لفتح المراحل الجديدة تأكد من إتصالك بالنت وحاول مرة أخرى!")};
  rt_->advance(400);
  golden("toasts");
  for (std::size_t i = 0; i < toasts.size(); ++i) {
    auto b = toasts[i]->contentBounds();
    EXPECT_GE(b.xMin, 20) << i;
    EXPECT_LE(b.xMax, 800 - 20) << i;
    if (i > 0) { EXPECT_NEAR(b.yMin - toasts[i - 1]->contentBounds().yMax, 6, 0.5) << i; }
  }
}

// A script finds a dialog's buttons by their label and its close icon by name, in both kinds
// of dialog, with the real text metrics.
TEST_F(DialogShots, ScriptsFindTheButtonsByLabelAndTheCloseIcon) {
  std::vector<std::string> log;
  auto ask = [&](bool inScene) {
    PopupOptions o;
    o.newMethod = inScene;
    o.title = "سؤال";
    o.text = "هل أنت متأكد؟";
    o.positiveText = "نعم";
    o.negativeText = "لا";
    o.onPositive = [&] { log.push_back("yes"); };
    o.onNegative = [&] { log.push_back("no"); };
    o.onCancel = [&] { log.push_back("cancel"); };
    o.onClosed = [&] { log.push_back("closed"); };
    popup::show(o);
  };
  auto play = [&](const std::string& script) {
    platform::window::ScriptRunner runner(*rt_, *renderer_, testing_support::shotFolder("dialog_shots"));
    EXPECT_TRUE(runner.load(script));
    EXPECT_TRUE(runner.run()) << runner.error();
  };
  const std::string gone = "wait 800\nexpect-no-text هل أنت متأكد؟\n";
  ask(false);
  play("wait 500\nexpect-text هل أنت متأكد؟\ntap-name نعم\n" + gone);
  ask(false);
  play("wait 500\ntap-name close\n" + gone);
  ask(true);
  play("wait 500\ntap-text لا\n" + gone);
  EXPECT_EQ(log, (std::vector<std::string>{"yes", "cancel", "no", "closed"}));
}

}  // namespace
