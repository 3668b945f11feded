// The profile popup while renaming and the avatar chooser, drawn from the generated art on a
// tall phone (657 wide) and an iPad (1066 wide) for a look ($PV_SHOT_DIR, else
// "profile_shots" in the test framework's temporary folder): every picture is found, the name
// field stays inside the frame and the chooser's grid inside the screen.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/player.hpp"
#include "friends/popup_player_profile.hpp"
#include "friends/popup_select_avatar.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/scene/scene.hpp"
#include "support/shot_fixture.hpp"
#include "support/stage_query.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// A plain backdrop for the pictures. The rectangle is placed by its centre, so 533 and 711 make it
// cover 0 to 1066 and 0 to 1422, enough for both screen widths.
struct Sea : platform::Scene {
  void create(const Json&) override {
    auto sea = platform::display::newRect(view(), 533, 711, 1066, 1422);
    auto c = colors::toRGB(colors::oceanColor);
    sea->setFillColor(c->r, c->g, c->b);
  }
};

// Starts the game at the screen width given as the parameter, signs a player in with renaming
// allowed and leaves the sea scene on the stage. The test then opens the popups over it, saves
// pictures and checks that the parts stay on the screen.
class ProfileShots : public ShotTest, public ::testing::WithParamInterface<int> {
 protected:
  ProfileShots() : ShotTest("profile_shots") {}
  void SetUp() override {
    ShotTest::SetUp();
    startRuntime(GetParam(), 1422);
    platform::test_resets::runAll();
    popup_scene::registerScene(rt_->scenes());
    rt_->scenes().registerScene("sea", [] { return std::make_unique<Sea>(); });
    rt_->scenes().go("sea");
    rt_->advance(20);
    native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    auto& remote = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    remote.stage("enableNameEdit", "always");
    remote.fetch(0, {});
    remote.completeFetches(true);
    rt_->advance(1);
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
    CurrentUserData::onLogin("u-shot", {"", "ليلى", ""});
    app_settings::set(app_settings::maxSolvedLevelKey, 41);
    rt_->advance(500);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    // The scripted services are taken out before the base fixture shuts down, so they do not reach
    // the next test.
    native::resetAll();
    ShotTest::TearDown();
  }
  void tap(const std::string& name) { ASSERT_TRUE(testing_support::tapNamed(*rt_, name, 600)) << name; }
  // The width goes into the file name, so the second run does not write over the pictures of the
  // first.
  std::string suffix() const { return GetParam() == 657 ? "_phone.png" : "_ipad.png"; }
};

TEST_P(ProfileShots, RenamingAndTheChooser) {
  popup_PlayerProfile::show();
  rt_->advance(1200);
  tap("editName");
  // The field is not emptied first, so this is added to the present name and makes a longer one to
  // fit into the frame.
  ASSERT_TRUE(rt_->input().typeText(" الجميلة"));
  rt_->advance(300);
  shoot("profile_rename" + suffix());
  auto field = testing_support::findNamed(rt_->stage().root(), "nameField");
  ASSERT_TRUE(field);
  const auto b = field->contentBounds();
  EXPECT_GE(b.xMin, 0);
  EXPECT_LE(b.xMax, GetParam());

  rt_->input().editKey(platform::EditKey::Enter);
  rt_->advance(1200);
  shoot("profile_rename_question" + suffix());
  tap("الغاء");
  rt_->advance(800);

  // Gives the chooser a picture that is already chosen when it opens; the other tab then shows the
  // grid with none.
  CurrentUserData::setImage("b7.png");
  rt_->advance(300);
  tap("avatar");
  rt_->advance(1200);
  shoot("avatar_chooser" + suffix());
  auto cell = testing_support::findNamed(rt_->stage().root(), "avatar:8");
  ASSERT_TRUE(cell);
  EXPECT_GE(cell->contentBounds().xMin, 0);
  EXPECT_LE(cell->contentBounds().xMax, GetParam());
  // The grid stands in the middle of the screen, on either tab, whichever cell is chosen.
  auto rowMiddle = [&] {
    auto first = testing_support::findNamed(rt_->stage().root(), "avatar:1");
    auto fourth = testing_support::findNamed(rt_->stage().root(), "avatar:4");
    // A missing cell gives -1, which fails the comparison instead of reading through a null
    // pointer.
    if (!first || !fourth) return -1.0;
    const auto a = first->contentBounds(), b = fourth->contentBounds();
    // The mean of the four edges is the middle of the row: cells from 100 to 200 and from 500 to
    // 600 give 1400 / 4 = 350.
    return (a.xMin + a.xMax + b.xMin + b.xMax) / 4;
  };
  EXPECT_NEAR(rowMiddle(), GetParam() / 2.0, 1);
  tap("tab:ذكر");
  EXPECT_NEAR(rowMiddle(), GetParam() / 2.0, 1) << "nothing chosen on this tab";
  tap("avatar:3");
  rt_->advance(600);
  // A choice must not push the row aside, so the middle is measured once more.
  EXPECT_NEAR(rowMiddle(), GetParam() / 2.0, 1);
  shoot("avatar_chooser_male" + suffix());
}

// Runs the whole test once for each width; the row's middle is then expected at 328.5 and at 533.
INSTANTIATE_TEST_SUITE_P(Screens, ProfileShots, ::testing::Values(657, 1066));

}  // namespace
