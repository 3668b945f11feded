// Dialogs drawn from the generated art as the player sees them: an in-scene dialog, the modal
// dialog scene and a toast. The pictures go to $PV_SHOT_DIR, else "dialog_shots" in the test
// framework's temporary folder, for a look.
#include <gtest/gtest.h>

#include "foundation/config/colors.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/window/script.hpp"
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
  shoot("dialog_in_scene.png");
  auto g = d->content->positiveButton->localToContent(-80, 0);
  auto r = d->content->negativeButton->localToContent(-80, 0);
  EXPECT_GT(at(g.x, g.y).g, at(g.x, g.y).r + 40);
  EXPECT_GT(at(r.x, r.y).r, at(r.x, r.y).g + 40);
}

TEST_F(DialogShots, ModalDialog) {
  comm::utils::showNoInternet();
  rt_->advance(800);
  shoot("dialog_modal.png");
  auto* s = dynamic_cast<popup_scene*>(rt_->scenes().overlay());
  ASSERT_TRUE(s);
  auto inside = s->popupView()->bg->localToContent(-280, 60);
  auto px = at(inside.x, inside.y);
  EXPECT_GT(px.r + px.g + px.b, 3 * 180);
  auto sea = at(20, 1400);
  EXPECT_LT(sea.b, 0xb8 * 0.6);
}

TEST_F(DialogShots, Toasts) {
  Toast::show("تم تغيير الاسم");
  Toast::show("💰💰💰");
  rt_->advance(400);
  shoot("toast.png");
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
    platform::window::ScriptRunner runner(*rt_, *renderer_, ::testing::TempDir());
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
