// The home screen's account popups drawn from the generated art as the player sees them: the
// profile signed out (the sign-in form) and signed in, the sign-out question, and the restore's
// choice and information popups. The pictures go to $PV_SHOT_DIR, else "home_popup_shots" in
// the test framework's temporary folder, for a look.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/progress_loader.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "friends/popup_player_profile.hpp"
#include "map/scene_main_menu.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "support/shot_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;

class HomePopupShots : public ShotTest {
 protected:
  HomePopupShots() : ShotTest("home_popup_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    platform::device::setProfile(*platform::device::profileNamed("android-phone"));
    comm_device::reload();
    startRuntime(800, 1422, 0.5);
    platform::native::resetAll();
    app_settings::set(app_settings::maxSolvedLevelKey, 29);
    app_settings::set(app_settings::userCountryCode, "DZ");
    popup_scene::registerScene(rt_->scenes());
    scene_main_menu::registerScene();
    rt_->scenes().go(scene_main_menu::kName);
    rt_->advance(4000);
  }
  void TearDown() override {
    NetworkClock::reset();
    platform::native::resetAll();
    platform::device::reset();
    comm_device::reload();
    ShotTest::TearDown();
  }
  void tap(const std::string& name) {
    std::function<platform::Ref<platform::DisplayObject>(const platform::Ref<platform::DisplayObject>&)> find =
        [&](const platform::Ref<platform::DisplayObject>& o) -> platform::Ref<platform::DisplayObject> {
      if (!o) return nullptr;
      if (o->name == name) return o;
      if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children())
          if (auto hit = find(c)) return hit;
      return nullptr;
    };
    rt_->advance(600);
    auto obj = find(rt_->stage().root());
    ASSERT_TRUE(obj) << name;
    const auto b = obj->contentBounds();
    rt_->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt_->advance(1000);
  }
};

TEST_F(HomePopupShots, ProfileSignedOutAndIn) {
  popup_PlayerProfile::show();
  rt_->advance(1000);
  shoot("profile_signed_out.png");
  auto& auth = platform::native::install<platform::native::Auth>(std::make_unique<platform::native::ScriptedAuth>());
  auth.user = platform::native::AuthUser{"Xk29fLm0Qa", "", "Lina", ""};
  CurrentUserData::onLogin("Xk29fLm0Qa", {"", "Lina", ""});
  rt_->advance(1000);
  shoot("profile_signed_in.png");
  tap("signout");
  shoot("profile_signout_question.png");
}

TEST_F(HomePopupShots, RestorePopups) {
  timetest::TimePeer peer;
  NetworkClock::reset();
  NetworkClock::setTimeSourceUrl(peer.url());
  NetworkClock::sync();
  rt_->runUntilIdle(20000);
  ProgressLoader::setSources({nullptr, [](std::function<void(Json)> done) { done(Json{{"score", 60}}); }});
  ProgressLoader::restoreProgress(ProgressLoader::RestoreSource::Panel);
  rt_->advance(1500);
  shoot("restore_choice.png");
  tap("الحالي (30)");
  ProgressLoader::setSources({nullptr, [](std::function<void(Json)> done) { done(Json{{"score", 0}}); }});
  ProgressLoader::restoreProgress(ProgressLoader::RestoreSource::Panel);
  rt_->advance(1500);
  shoot("restore_where_you_are.png");
}

}  // namespace
