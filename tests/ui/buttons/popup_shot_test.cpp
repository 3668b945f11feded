// A dialog drawn from the generated art, as the player sees it: a popup over the dimmed
// screen with a frame, an Arabic title and text, and two buttons. The picture is written to
// $PV_SHOT_DIR (or the test's temporary folder) as popup_dialog.png for a look.
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "support/ui_fixture.hpp"
#include "ui/buttons/popup_button.hpp"

using namespace comm::utils;
using platform::Ref;

namespace {

struct Backdrop : platform::Scene {
  void create(const platform::Json&) override {
    auto sea = platform::display::newRect(view(), 400, 500, 800, 1000);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
};

Ref<platform::Text> label(const Ref<platform::Group>& parent, const std::string& text, double size, double width,
                          std::string_view color) {
  platform::display::TextOptions o;
  o.text = text;
  o.parent = parent;
  o.font = app_consts::bold;
  o.fontSize = size;
  o.width = width;
  o.align = platform::TextAlign::Center;
  auto t = platform::display::newText(o);
  auto c = colors::toRGB(color);
  t->setFillColor(c->r, c->g, c->b);
  return t;
}

Ref<PopupButton> button(const Ref<platform::Group>& parent, const std::string& text, const std::string& color,
                        double x, double y) {
  auto content = platform::display::newGroup(nullptr);
  label(content, text, 60, 0, colors::white)->y = -2;
  auto b = PopupButton::create({.parent = parent, .width = 220, .color = color, .iconGroup = content});
  b->x = x;
  b->y = y;
  return b;
}

TEST(PopupShot, DialogWithFrameAndTwoButtons) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::console::setEcho(false);
  std::string root = testing_support::useFreshDataRoot("pv-shot");
  platform::files::setResourceRoot(PV_ASSETS_DIR);
  comm_datasaver::forgetAll();
  {
    auto rt = platform::Runtime::create({.contentWidth = 800, .contentHeight = 1000});
    auto renderer = platform::render::install(*rt, {1, {0, 0, 0, 1}});
    rt->scenes().registerScene("home", [] { return std::make_unique<Backdrop>(); });
    rt->scenes().go("home");
    rt->advance(20);

    auto content = std::make_shared<PopupContent>();
    content->closeable = true;
    const double W = 550, H = 460;
    auto frame = buildDialogBg(content, W, H, true, [](const Ref<DialogFrame>& f) {
      auto c = std::static_pointer_cast<PopupContent>(f->parentRef());
      if (auto p = c ? c->getPopup() : nullptr) p->close();
      return true;
    });
    auto title = label(content, "مرحلة مقفلة", 60, 0, colors::textBlue);
    title->y = -H / 2 + 70;
    auto text = label(content, "أكمل المرحلة 12 أولاً لتفتح هذه المرحلة", 42, 0.84 * W, colors::textBlue);
    text->y = -20;
    // Two button columns at fractional places (as the dialogs' column rule gives them): the
    // stretched pieces must still meet without seams.
    const double buttonY = H / 2 + 61 - 1.12 * 122;
    const double column = 364.0 / 3;
    auto no = button(content, "لا", "red", -column, buttonY);
    auto yes = button(content, "نعم", "green", column, buttonY);

    auto popup = showPopup(content, {.y = 420});
    rt->advance(600);
    renderer->render();
    std::string out = (std::filesystem::path(testing_support::shotFolder("popup_shots")) / "popup_dialog.png").string();
    EXPECT_TRUE(renderer->writePng(out)) << out;
    std::cout << "[ shot ] " << out << std::endl;

    auto shot = renderer->snapshot();
    ASSERT_TRUE(shot);
    auto at = [&](const Ref<platform::DisplayObject>& o, double dx, double dy) {
      auto p = o->localToContent(dx, dy);
      return shot->pixel(int(p.x), int(p.y));
    };
    // Everything drew from real pictures: no placeholder was reported.
    EXPECT_FALSE(platform::console::contains("render: picture"));
    // The buttons show their colours beside their labels, the dim overlay darkens the sea.
    auto g = at(yes, -80, 0);
    EXPECT_GT(g.g, g.r + 40);
    auto r = at(no, -80, 0);
    EXPECT_GT(r.r, r.g + 40);
    auto sea = shot->pixel(20, 980);
    EXPECT_LT(sea.b, 0xb8 * 0.6);
    auto inside = at(frame, 0, 60);
    EXPECT_GT(inside.r + inside.g + inside.b, 3 * 180);
    (void)popup;
  }
  comm_datasaver::forgetAll();
  testing_support::removeDataRoot(root);
  platform::console::setEcho(true);
}

}  // namespace
