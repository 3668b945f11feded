// The purchase dialog, the rating request and the share-the-game dialog drawn from the
// generated art as the player sees them, on a tall phone and on a narrow one. The pictures go
// to $PV_SHOT_DIR, else "store_shots" in this run's shot folder, for a look.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "economy/add_coins.hpp"
#include "economy/iap.hpp"
#include "foundation/config/colors.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/share.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/scene/scene.hpp"
#include "support/shot_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

// Puts each dialog over a plain sea-coloured backdrop and saves it as a picture; the tests hold no
// expectations of their own. open() starts a new runtime of the given size, clears the store and
// native state, and returns the home scene's view, which the dialogs take as parent. A test then
// shows its dialog, advances the clock so that it can settle, and calls shoot(). Since open()
// resets the native services, a scripted one has to be installed after it.
class StoreShots : public ShotTest {
 protected:
  StoreShots() : ShotTest("store_shots") {}
  platform::Ref<platform::Group> open(double width, double height) {
    startRuntime(width, height, 0.5);
    iap::resetForTests();
    platform::native::resetAll();
    auto sea = platform::display::newRect(rt_->stage().behindLayer(), width / 2, height / 2, width, height);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
    rt_->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt_->scenes());
    // Both scenes are registered by now, and the 20 ms give the change to "home" time before its
    // view is asked for.
    rt_->scenes().go("home");
    rt_->advance(20);
    return rt_->scenes().currentScene()->view();
  }
  void TearDown() override {
    iap::resetForTests();
    platform::native::resetAll();
    ShotTest::TearDown();
  }
};

TEST_F(StoreShots, PurchaseDialog) {
  AddCoins::showBuyDialog(open(800, 1422));
  rt_->advance(1000);
  shoot("buy_tall.png");
  AddCoins::showBuyDialog(open(640, 1136));  // a narrow phone: the dialog scales down
  rt_->advance(1000);
  shoot("buy_narrow.png");
}

TEST_F(StoreShots, RatingRequestAndShareDialog) {
  open(800, 1422);
  AddCoins::showRate(30);
  rt_->advance(1500);
  shoot("rate_reward.png");
  rt_->scenes().hideOverlay();
  auto view = open(800, 1422);
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  share.installed = {"facebook", "whatsapp", "instagram", "twitter"};
  AddCoins::showShareDialog(view, true);
  rt_->advance(1500);
  shoot("share_for_coins.png");
}

TEST_F(StoreShots, RatingWithoutRewardAndSignInPopups) {
  open(800, 1422);
  AddCoins::showRate();
  rt_->advance(1500);
  shoot("rate_plain.png");
  rt_->scenes().hideOverlay();

  std::function<void()> closeProfile;
  // The first function keeps the popup's closing callback instead of showing anything, so the test
  // decides when the profile closes by calling closeProfile().
  AddCoins::setProfilePopup({[&](std::function<void()> onClosed) { closeProfile = std::move(onClosed); },
                             [] { return std::string("سارة"); }});
  CurrentUserData::setUser(std::string("u1"));
  // Both passes make the same calls, so a difference between the two pictures comes from state the
  // first pass left.
  for (const char* name : {"sign_in_reward.png", "sign_in_welcome.png"}) {
    open(800, 1422);
    app_settings::set(app_settings::newSignedUser, true);
    AddCoins::signIn(50);
    closeProfile();
    rt_->advance(1500);
    shoot(name);
    rt_->scenes().hideOverlay();
  }
  CurrentUserData::setUser(std::nullopt);
  // The popup functions hold a reference to the local closeProfile, so they must go before the
  // test returns.
  AddCoins::setProfilePopup({});
}

}  // namespace
