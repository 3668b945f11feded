// The home screen's account popups drawn from the generated art as the player sees them: the
// profile signed out (the sign-in form) and signed in, the sign-out question, the restore's
// choice and information popups, and the sign-in's questions after a failed fetch. The
// pictures go to $PV_SHOT_DIR, else "home_popup_shots" in this run's shot
// folder, for a look.
#include <gtest/gtest.h>

#include <map>

#include "account/current_user.hpp"
#include "account/progress_loader.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/time_peer.hpp"
#include "friends/popup_player_profile.hpp"
#include "map/scene_main_menu.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/service.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "services/logo_promotion.hpp"
#include "support/shot_fixture.hpp"
#include "support/stage_query.hpp"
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
    rt_->scenes().registerScene("scene_reference_shot", [] { return std::make_unique<platform::Scene>(); });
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
  void tap(const std::string& name) { ASSERT_TRUE(testing_support::tapNamed(*rt_, name)) << name; }
};

TEST_F(HomePopupShots, ProfileSignedOutAndIn) {
  popup_PlayerProfile::show();
  rt_->advance(1000);
  shoot("profile_signed_out.png");
  auto& auth = platform::native::install<platform::native::Auth>(std::make_unique<platform::native::ScriptedAuth>());
  auth.user = platform::native::AuthUser{"Xk29fLm0Qa", "", "Lina", ""};
  // No backend here: the merge keeps the device's progress at once.
  CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                    std::function<void(bool)> done) { done(true); });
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

// The sign-in's questions when the backend cannot be reached (none is configured here).
TEST_F(HomePopupShots, SignInWithoutTheBackend) {
  CurrentUserData::onLogin("Xk29fLm0Qa", {"", "Lina", ""});
  rt_->advance(1500);
  shoot("sign_in_no_earlier_data.png");
  tap("محاولة أخرى");
  rt_->advance(500);
  shoot("sign_in_connection_error.png");
}

TEST_F(HomePopupShots, NewsTagWithItsStrip) {
  auto& remote = platform::native::install<platform::native::RemoteConfig>(
      std::make_unique<platform::native::ScriptedRemoteConfig>());
  for (const auto& [k, v] : std::map<std::string, std::string>{
           {"promoUpdates", "2"}, {"promoType", "\"text\""}, {"promoContent", "\"مراحل جديدة كل أسبوع!\""}})
    remote.stage(k, v);
  remote.fetch(0, {});
  remote.completeFetches(true);
  app_configuration::resetRunCacheForTests();
  app_settings::set(app_settings::maxSolvedLevelKey, 149);
  rt_->scenes().go("scene_reference_shot");
  rt_->advance(1000);  // the tag without news slides away as the home screen goes
  platform::SceneOptions o;
  rt_->scenes().go(scene_main_menu::kName, o);
  rt_->advance(5500);
  EXPECT_TRUE(logoPromotion::isPending());
  EXPECT_TRUE(logoPromotion::isVisible());
  EXPECT_TRUE(logoPromotion::header());
  shoot("news_tag_and_strip.png");
}

}  // namespace
