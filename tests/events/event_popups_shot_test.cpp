// The event popups and the stars bar drawn from the generated art as the player sees them, on
// a notched iPhone, the desktop and an iPad, over the sea: each popup of both islands (the
// World Cup and monthly introductions too) and the bar at 0, 31 and 62 stars. The pictures go
// to $PV_SHOT_DIR, else "event_popup_shots" in this run's shot folder, for a look; each
// popup's texts must stay inside its frame and above its button.
#include <gtest/gtest.h>

#include <functional>

#include "events/monthly_popup.hpp"
#include "events/ramadan_popup.hpp"
#include "events/stars_filler.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "support/shot_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

// The backdrop of the pictures: one rectangle centred on the content area and as large, filled
// with the ocean colour, so the popups and bars stand out against a plain ground.
struct Sea : platform::Scene {
  void create(const platform::Json&) override {
    const auto& ca = platform::Runtime::current().stage().content();
    auto sea = platform::display::newRect(view(), ca.centerX(), ca.centerY(), ca.width, ca.height);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
};

class EventPopupShots : public ShotTest, public testing::WithParamInterface<const char*> {
 protected:
  EventPopupShots() : ShotTest("event_popup_shots") {}
  // Runs once per device name. The order matters: the profile is set first, comm_device then
  // rereads it, and only then does its content area give the runtime its size. The scenes are
  // registered before the first one is entered.
  void SetUp() override {
    ShotTest::SetUp();
    platform::device::setProfile(*platform::device::profileNamed(GetParam()));
    comm_device::reload();
    const auto& area = comm_device::contentArea();
    startRuntime(area.width, area.height);
    // Unlike the popups' behaviour fixture, this provider is not told to draw placeholders for
    // missing pictures.
    rt_->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    rt_->scenes().registerScene("sea", [] { return std::make_unique<Sea>(); });
    popup_scene::registerScene(rt_->scenes());
    rt_->scenes().go("sea");
    rt_->advance(20);
  }
  // The profile is set outside the fixture object, so it is reset and reread here; otherwise the
  // next test would start on this one's device.
  void TearDown() override {
    platform::device::reset();
    comm_device::reload();
    ShotTest::TearDown();
  }

  // Every text of the popup lies inside its frame, and the frame on the screen.
  void expectInsideFrame(const std::string& name) {
    // A failed ASSERT leaves only this helper, so shootPopup still takes the picture and closes
    // the popup.
    auto* s = dynamic_cast<popup_scene*>(rt_->scenes().overlay());
    ASSERT_TRUE(s) << name;
    auto content = s->options().contentGroup;
    platform::Ref<platform::DisplayObject> frame;
    for (const auto& c : content->children())
      if (c->name == "frame") frame = c;
    ASSERT_TRUE(frame) << name;
    const auto f = frame->contentBounds();
    const auto button = s->popupView()->positiveButton;
    const auto& ca = rt_->stage().content();
    EXPECT_GE(f.xMin, 0) << name;
    EXPECT_LE(f.xMax, ca.width) << name;
    // A std::function rather than a plain lambda, because the walk calls itself for each nested
    // group.
    std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& o) {
      // Empty texts have nothing to measure. Texts whose name starts with "newsTitle" and the
      // pieces directly under "archedTitle" are left out of the check too.
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o); t && !t->text().empty() && t->name.rfind("newsTitle", 0) != 0 &&
                                                              t->parent()->name != "archedTitle") {
        const auto ink = t->inkBounds();
        // The ink box is in the text's own coordinates. Two opposite corners are mapped to content
        // coordinates, where the frame's bounds are, and min and max below put them in order
        // whichever way the mapping turns them.
        const auto a = t->localToContent(ink.xMin, ink.yMin), b = t->localToContent(ink.xMax, ink.yMax);
        EXPECT_GE(std::min(a.x, b.x), f.xMin) << name << ": " << t->text();
        EXPECT_LE(std::max(a.x, b.x), f.xMax) << name << ": " << t->text();
        EXPECT_GE(std::min(a.y, b.y), f.yMin) << name << ": " << t->text();
        EXPECT_LE(std::max(a.y, b.y), f.yMax) << name << ": " << t->text();
        // Popups opened without a button text, such as the reward ones, may have no button to
        // compare with.
        if (button) {
          const auto k = button->contentBounds();
          EXPECT_LT(std::max(a.y, b.y), k.yMin) << name << ": " << t->text() << " runs under the button";
        }
      }
      if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) walk(c);
    };
    walk(content);
  }

  // The name labels failures and, after the device name, the picture: "ipad" and "monthly_intro"
  // give "ipad_monthly_intro.png".
  void shootPopup(const std::string& name, const std::function<void()>& open) {
    open();
    rt_->advance(2500);  // the pop-in, the decorations' drop and the ball's fall done
    expectInsideFrame(name);
    shoot(std::string(GetParam()) + "_" + name + ".png");
    // The popup must be gone before the next call, since expectInsideFrame measures whatever
    // overlay is open.
    if (auto* s = dynamic_cast<popup_scene*>(rt_->scenes().overlay())) s->onBackKey();
    rt_->advance(400);
  }
};

TEST_P(EventPopupShots, Popups) {
  shootPopup("ramadan_reward_info", [] { RamadanPopup::showRewardInfo(60, 2, 50); });
  shootPopup("monthly_reward_info", [] { MonthlyPopup::showRewardInfo(87, 3, 90); });
  shootPopup("ramadan_reward_granted", [] { RamadanPopup::showRewardGranted(30, 1, 30, 60); });
  // With no next threshold the popup shows its all-prizes lines; the call above, with 60 after 30,
  // shows the stars still to collect.
  shootPopup("monthly_reward_granted_all", [] { MonthlyPopup::showRewardGranted(90, 3, 90, std::nullopt); });
  shootPopup("ramadan_intro", [] { RamadanPopup::showIntro({}); });
  shootPopup("ramadan_farewell", [] { RamadanPopup::showIntro({.afterRamadan = true, .remain = 3}); });
  shootPopup("monthly_intro", [] { MonthlyPopup::showIntro({}); });
  shootPopup("worldcup_intro", [] { MonthlyPopup::showIntro({.isWorldcup = true}); });
  shootPopup("ramadan_news", [] {
    RamadanPopup::showGeneric("جديد رمضان", "مراحل جديدة كل ليلة من ليالي الشهر الكريم، لا تفوتها!", true);
  });
  shootPopup("monthly_news", [] { MonthlyPopup::showGeneric("جزيرة الشهر", "جزيرة جديدة بانتظارك في بداية كل شهر", false); });
}

TEST_P(EventPopupShots, StarsBar) {
  const auto& ca = rt_->stage().content();
  auto layer = rt_->scenes().currentScene()->view();
  int row = 0;
  for (int stars : {0, 31, 62}) {
    StarsFillerOptions o;
    o.parent = layer;
    o.x = ca.centerX();
    // Bars stack upwards from the bottom, 220 apart: 120, 340 and 560 units above the lower edge
    // for 0, 31 and 62 stars.
    o.y = ca.height - 120 - 220 * row++;
    o.starsCount = stars;
    // Only the middle bar takes the non-Ramadan look, so one picture shows both.
    o.isRamadan = stars != 31;
    auto bar = StarsFiller::create(o);
    const auto b = bar->contentBounds();
    EXPECT_GE(b.xMin, 0) << stars;
    EXPECT_LE(b.xMax, ca.width) << stars;
  }
  rt_->advance(100);
  shoot(std::string(GetParam()) + "_stars_bar.png");
}

INSTANTIATE_TEST_SUITE_P(Devices, EventPopupShots, testing::Values("iphone-x", "desktop", "ipad"),
                         [](const auto& info) {
                           // Test names in googletest may hold only letters, digits and
                           // underscores, so "iphone-x" becomes "iphone_x" here; the picture files
                           // keep the dash.
                           std::string n = info.param;
                           for (auto& ch : n)
                             if (ch == '-') ch = '_';
                           return n;
                         });

}  // namespace
