// A panel of the widgets drawn by the real renderer, against its golden image (golden/, see
// support/golden.hpp). The picture is also written beside the build's assets as
// ui_widgets_panel.png for a look; the checks below catch gaps between the pieces of the
// stretched frames and faint lines along their edges. The frames stand where their piece edges fall on whole
// pixels: the renderer smooths every image's edges, so two pieces meeting inside a pixel
// let a faint line of the backdrop through.
#include <filesystem>
#include <string>

#include "foundation/config/app_consts.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"
#include "support/golden.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/widgets/badge.hpp"
#include "ui/widgets/bezier_curve.hpp"
#include "ui/widgets/bg3parts.hpp"
#include "ui/widgets/bg9parts.hpp"
#include "ui/widgets/dark_frame.hpp"
#include "ui/widgets/incremental_text.hpp"
#include "ui/widgets/morphing_label.hpp"
#include "ui/widgets/number_image.hpp"
#include "ui/widgets/rotated_text.hpp"
#include "ui/widgets/sprite_anims.hpp"
#include "ui/widgets/tabs_toggle_switch.hpp"
#include "ui/widgets/toggle_button.hpp"
#include "widgets_fixture.hpp"

namespace {

using platform::Ref;
using platform::render::CairoImage;

class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::console::clear();
    platform::console::setEcho(false);
    platform::RuntimeOptions o;
    o.contentWidth = 800;
    o.contentHeight = 1000;
    rt = platform::Runtime::create(o);
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    // A backdrop none of the art uses (the popup's own border is the ocean colour).
    renderer = platform::render::install(*rt, {1, {0.25, 0.1, 0.3, 1}});
    layer = platform::display::newGroup(rt->stage().sceneLayer());
  }
  void TearDown() override {
    renderer.reset();
    rt.reset();
    platform::console::setEcho(true);
  }
  std::unique_ptr<platform::Runtime> rt;
  std::shared_ptr<platform::render::Renderer> renderer;
  Ref<platform::Group> layer;
};

Ref<platform::Text> caption(const Ref<platform::Group>& parent, const std::string& s, double x, double y,
                            double size = 26) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = s;
  t.x = x;
  t.y = y;
  t.fontSize = size;
  t.font = app_consts::get(app_consts::bold).get<std::string>();
  return platform::display::newText(t);
}

// True when the pixel shows the backdrop colour (nothing drawn there).
bool isBackdrop(const CairoImage& img, int x, int y) {
  auto p = img.pixel(x, y);
  return std::abs(p.r - 64) <= 3 && std::abs(p.g - 26) <= 3 && std::abs(p.b - 77) <= 3;
}

TEST_F(Panel, WidgetsDrawnWithoutSeams) {
  // Stretched frames at odd sizes.
  auto popup = Bg9Parts::newSimplePopup(layer, 341, 173, true);
  popup->x = 230.5;
  popup->y = 150.5;
  caption(popup, "نافذة بسيطة", 0, 0, 34)->setFillColor(0.2, 0.3, 0.45);

  const int usages[] = {DarkFrame::fillBg, DarkFrame::CrossPanle, DarkFrame::HintBg};
  Ref<DarkFrame> frames[3];
  for (int i = 0; i < 3; ++i) {
    frames[i] = DarkFrame::create(layer, 217, 133 + 10 * i, usages[i]);
    frames[i]->x = 560.5;
    frames[i]->y = 95.5 + 165 * i;
  }
  caption(frames[0], "لوحة الكلمات", 0, 0)->setFillColor(1, 1, 1);
  caption(frames[2], "تلميح", 0, 0)->setFillColor(1, 0.85, 0.3);

  Bg3PartsOptions bar;
  bar.parent = layer;
  bar.left = bar.right = "res2/popup/daily_tab_bg_side.png";
  bar.center = "res2/popup/daily_tab_bg_center.png";
  bar.mirrorRight = true;
  bar.width = 333;
  bar.x = 230.5;
  bar.y = 330.5;
  bar.color = "#ffde46";
  Bg3Parts::create(bar);

  TabsToggleSwitchOptions tabs;
  tabs.width = 320;
  auto sw = TabsToggleSwitch::create(tabs);
  layer->insert(sw);
  sw->x = 230;
  sw->y = 440;

  auto sound = ToggleButton::create(layer, "res/ui/hint_number_tag.png", "res2/popup/popup_simple_center.png", true,
                                    "#43b320");
  sound->x = 440;
  sound->y = 440;

  IncrementalTextOptions it;
  it.parent = layer;
  it.text = "أحسنت! مرحلة مكتملة";
  it.fontSize = 40;
  it.delay = 0;
  it.color = "#ffde46";
  auto typed = IncrementalText::create(it);
  typed->x = 230;
  typed->y = 540;

  MorphingLabelOptions ml;
  ml.parent = layer;
  ml.text = "(3)";
  ml.x = 560;
  ml.y = 540;
  ml.fontSize = 40;
  auto label = MorphingLabel::newLabel(ml);
  label->morphText("(12)");

  RotatedTextOptions rot;
  rot.parent = layer;
  rot.texts = {"جزيرة", "الكنز", "الكبرى"};
  rot.fontSize = 60;
  rot.color = "#ffffff";
  auto arch = RotatedText::create(rot);
  arch->x = 400;
  arch->y = 640;

  NumberImageOptions ni;
  ni.parent = layer;
  ni.digitImage = levelSheetDigit;
  ni.number = 1234;
  ni.space = -1.6;
  auto num = NumberImage::create(ni);
  num->x = 120;
  num->y = 760;
  num->scale(2, 2);
  auto b = badge::create(layer, 250, 760, 22, 7, 0);

  auto ball = ballAnim::showSprite(layer, 360, 780);
  auto coin = coins_flip::showSprite(layer, 460, 780);
  auto shine = glow::showSprite(layer, 600, 790);
  shine->blendMode = platform::BlendMode::Add;
  shine->alpha = 0.6;
  auto hand = hand_tap::showSprite(layer, 720, 860);
  hand->scale(0.6, 0.6);
  auto anchor = platform::display::newRect(layer, 120, 900, 1, 1);
  auto spin = loading::showSprite(anchor);

  auto shadow = BezierCurve::create({150, 930}, {250, 870}, {450, 930}, {350, 990}, "#000000", 16, 0.18);
  layer->insert(shadow->gfx);
  shadow->gfx->translate(-6, 8);
  auto path = BezierCurve::create({150, 930}, {250, 870}, {450, 930}, {350, 990}, "#ffd800", 16);
  layer->insert(path->gfx);

  rt->advance(1500);  // text written, morph and badge done
  renderer->render();
  auto img = renderer->snapshot();
  ASSERT_TRUE(img);
  const auto out = std::filesystem::path(PV_ASSETS_DIR).parent_path() / "ui_widgets_panel.png";
  renderer->writePng(out.string());

  // Across every stretched frame, along its middle row and column, nothing of the backdrop
  // shows through between the pieces (inside the art's own soft outer margin).
  auto crossings = [&](double cx, double cy, double w, double h, int margin = 3) {
    int bad = 0;
    for (int x = int(cx - w / 2) + margin; x < int(cx + w / 2) - margin; ++x) bad += isBackdrop(*img, x, int(cy));
    for (int y = int(cy - h / 2) + margin; y < int(cy + h / 2) - margin; ++y) bad += isBackdrop(*img, int(cx), y);
    return bad;
  };
  EXPECT_EQ(crossings(popup->x, popup->y, 441, 273, 8), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(crossings(frames[i]->x, frames[i]->y, 217, 133 + 10 * i), 0) << i;
  EXPECT_EQ(crossings(bar.x, bar.y, 333, 80), 0);
  // Nothing of a tinted strip shows outside it (its edges fall inside pixels here), and its
  // light base takes the colour true: yellow, not olive.
  for (int y : {int(bar.y - 40) - 1, int(bar.y - 40), int(bar.y + 40), int(bar.y + 40) + 1})
    for (int x = int(bar.x - 160); x < int(bar.x + 160); x += 7) EXPECT_TRUE(isBackdrop(*img, x, y)) << x << "," << y;
  auto yellow = img->pixel(int(bar.x), int(bar.y));
  EXPECT_GT(yellow.r, 220);
  EXPECT_GT(yellow.g, 200);
  // The switch's labels stay inside the switch.
  for (const auto& t : {sw->maleTextDark, sw->femaleTextDark}) EXPECT_LE(t->contentBounds().yMax, sw->y + 40);
  testing_support::expectGolden(*img, PV_TEST_DIR, "widgets_panel");
  EXPECT_EQ(label->text(), "(12)");
  EXPECT_EQ(typed->text->text(), it.text);
}

}  // namespace
