// The World Cup map's prompts around its social-network steps: the sharing permission asked
// when the scores are not fetched without it, the friends-notification offer that waits for
// the passed-friend check, and the invitation by each invite method.
#include <gtest/gtest.h>

#include "account/facebook_utils.hpp"
#include "events/worldcup_scene_fixture.hpp"
#include "foundation/config/config_deployment.hpp"
#include "friends/leaderboard.hpp"
#include "platform/native/share.hpp"

namespace {

using platform::Json;
using facebookUtils::ScriptedSocialNetwork;

class WorldcupPrompts : public events_tests::WorldcupScene {
 protected:
  void SetUp() override {
    WorldcupScene::SetUp();
    auto n = std::make_unique<ScriptedSocialNetwork>();
    net = n.get();
    facebookUtils::installNetwork(std::move(n));
    net->answers["login"] = Json{{"isError", false}, {"success", true}};
    net->answers["fetchMyInfo"] = Json{{"id", "1001"}, {"name", "سامي"}};
    app_settings::set(app_settings::fbUserLoggedIn, true);
    app_settings::set(app_settings::fbInviteDialogShown, 2);  // no invite suggestion unless asked
  }
  void TearDown() override {
    facebookUtils::installNetwork(nullptr);
    config_deployment::setForTests(Json::object());
    WorldcupScene::TearDown();
  }
  ScriptedSocialNetwork* net = nullptr;
};

TEST_F(WorldcupPrompts, WithoutPPTheScoreIsSentOrThePermissionAsked) {
  // With the sharing permission: the solved count goes out, then the scores come back.
  onDay(9.5, {{"PP_Enable", "false"}});
  solve(8);
  net->publishPermission = true;
  open();
  rt->advance(100);
  ASSERT_EQ(net->log.count("submitScoreRequest"), 1);
  EXPECT_EQ(net->log.last("submitScoreRequest")->args, (Json{{"score", 8}, {"flag", false}}));
  EXPECT_EQ(net->log.count("getScoresRequest"), 1);
  EXPECT_EQ(net->log.last("getScoresRequest")->args["flag"], false);

  // Without it (fbMissPerAskProb 101 asks every time): the permission ask; "لا اريد" fetches
  // the scores all the same, "حسنا" connects again.
  net->log.clear();
  net->publishPermission = false;
  open();
  rt->advance(100);
  EXPECT_EQ(net->log.count("submitScoreRequest"), 0);
  EXPECT_EQ(dialogTitle(), scene_worldcup_map::kPermissionTitle);
  answer("negative");
  EXPECT_EQ(net->log.count("getScoresRequest"), 1);
  open();
  rt->advance(100);
  answer("positive");
  EXPECT_EQ(net->log.count("login"), 3);  // at this visit's show and after the answer
}

TEST_F(WorldcupPrompts, TheNotificationOfferWaitsForThePassedFriendCheck) {
  onDay(9.5);
  solve(7);  // current level 8: the listed 5 is newly reached
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  app_settings::set(app_settings::rateTimes, 1);
  auto* s = open();
  rt->advance(100);
  // The steps had answered (no friend passed) when the scene had shown: the offer came at once.
  EXPECT_TRUE(s->defetChecked);
  EXPECT_EQ(s->showingDialog, "notif");
  EXPECT_EQ(dialogTitle(), "زد التحدّي!");
  EXPECT_EQ(app_settings::getInt(app_settings::fbLoginDialogShownR), 8);
  // Before the check has run the offer waits, and the check makes it.
  closeOverlay();
  s->showingDialog.clear();
  s->defetChecked = false;
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  s->suggestionCheck(2);
  EXPECT_TRUE(s->askForNoti);
  EXPECT_EQ(dialogTitle(), "");
  EXPECT_EQ(app_settings::getInt(app_settings::fbLoginDialogShownR), 0);
  s->passedFriendCheck();
  rt->advance(300);
  EXPECT_EQ(s->showingDialog, "notif");
  EXPECT_EQ(dialogTitle(), "زد التحدّي!");
  EXPECT_EQ(app_settings::getInt(app_settings::fbLoginDialogShownR), 8);
  // Once the permission was asked, the offer is not made.
  closeOverlay();
  s->showingDialog.clear();
  app_settings::set(app_settings::fbLoginDialogShownR, 0);
  app_settings::set(app_settings::notiAsked, 1);
  s->suggestionCheck(2);
  EXPECT_TRUE(s->showingDialog.empty());
}

TEST_F(WorldcupPrompts, EachInviteMethodInvitesItsWay) {
  auto& share = platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
  share.installed = {"whatsapp"};
  config_deployment::setForTests(Json{{"fbApplink", "https://invite.test.invalid/wc"}});
  struct Case {
    const char* method;
    int toApp, sheet, network;
  } cases[] = {{"none", 0, 0, 0}, {"Firebase", 0, 0, 0}, {"whatsapp", 1, 0, 0}, {"telegram", 0, 1, 0}, {"Facebook", 0, 0, 1}};
  for (const auto& c : cases) {
    onDay(9.5, {{"inviteMethod", Json(c.method).dump()}});
    share.log.clear();
    net->log.clear();
    auto* s = open();
    rt->advance(100);
    s->inviteStep(false);
    rt->advance(50);
    EXPECT_EQ(share.log.count("shareToApp"), c.toApp) << c.method;
    EXPECT_EQ(share.log.count("shareSheet"), c.sheet) << c.method;
    EXPECT_EQ(net->log.count("inviteFriends"), c.network) << c.method;
    if (c.sheet) {
      EXPECT_EQ(share.log.last("shareSheet")->args["text"], "https://invite.test.invalid/wc");
    }
  }
}

}  // namespace
