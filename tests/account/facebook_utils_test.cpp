// The unavailable social network: answers one millisecond later, the photo address sizes, and
// the local or linked player object.
#include <gtest/gtest.h>

#include "account/facebook_utils.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;

class FacebookUtilsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
  }
};

// Nine calls with a callback are made before the clock moves, and they are answered in call order,
// so answers[i] belongs to the call numbered i from zero.
TEST_F(FacebookUtilsTest, EveryAnswerComesOneMillisecondLater) {
  std::vector<Json> answers;
  auto keep = [&](const Json& j) { answers.push_back(j); };
  facebookUtils::login(keep);
  facebookUtils::logout(keep);
  facebookUtils::getFriends(keep);
  facebookUtils::shareCard2("l", "t", keep);
  facebookUtils::downloadFacebookImage("7", keep);
  facebookUtils::fetchMyInfo(keep);
  facebookUtils::getScoresRequest(keep, true);
  facebookUtils::submitScoreRequest(12, keep, false);
  facebookUtils::inviteFriends(keep);
  // It adds no entry, which is why nine answers are expected from ten calls.
  facebookUtils::login(nullptr);  // an absent callback is skipped
  EXPECT_TRUE(answers.empty());
  rt->advance(1);
  ASSERT_EQ(answers.size(), 9u);
  // Login reports a skipped failure while logout reports success, so a caller can finish signing
  // out with no network present.
  EXPECT_EQ(answers[0], (Json{{"isError", true}, {"success", false}, {"skipped", true}}));
  EXPECT_EQ(answers[1], (Json{{"isError", false}, {"success", true}}));
  // Friends, like the scores in answers[6], come back as an empty list without an error flag, so a
  // caller can go through data as usual.
  EXPECT_EQ(answers[2], (Json{{"data", Json::array()}}));
  EXPECT_EQ(answers[3], (Json{{"isError", true}}));
  EXPECT_EQ(answers[4]["filename"], "res/ui2/map/user.png");
  EXPECT_EQ(answers[5], (Json{{"isError", true}, {"name", "Guest"}, {"id", "local"}}));
  EXPECT_EQ(answers[6], (Json{{"data", Json::array()}}));
  EXPECT_EQ(answers[7], (Json{{"isError", true}}));
  EXPECT_EQ(answers[8], (Json{{"isError", true}}));
  EXPECT_FALSE(facebookUtils::hasPublishPermission());
  // With the last argument true the callback runs inside the call: the count reaches ten with no
  // advance of the clock.
  facebookUtils::downloadFacebookImage("7", keep, true);
  EXPECT_EQ(answers.size(), 10u) << "immediate answers at once";
  EXPECT_FALSE(facebookUtils::isLoggedIn());
  EXPECT_EQ(facebookUtils::getCurrentAccessToken(), "");
}

TEST_F(FacebookUtilsTest, AnInstalledNetworkAnswersInsteadOneMillisecondLater) {
  auto n = std::make_unique<facebookUtils::ScriptedSocialNetwork>();
  // Ownership moves to installNetwork below; this plain pointer is for scripting and reading the
  // log, and is not used once the network has been removed.
  auto* net = n.get();
  facebookUtils::installNetwork(std::move(n));
  // Only fetchMyInfo is scripted. Login has no entry, so it gets the same answer as with no
  // network, yet it is still logged with its permissions.
  net->answers["fetchMyInfo"] = Json{{"id", "1001"}, {"name", "سامي"}};
  net->publishPermission = true;
  std::vector<Json> answers;
  auto keep = [&](const Json& j) { answers.push_back(j); };
  facebookUtils::fetchMyInfo(keep);
  facebookUtils::login(keep, {"email"});
  EXPECT_TRUE(answers.empty());
  EXPECT_TRUE(facebookUtils::hasPublishPermission());
  rt->advance(1);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0], (Json{{"id", "1001"}, {"name", "سامي"}}));
  EXPECT_EQ(answers[1], facebookUtils::unavailableAnswer("login"));
  EXPECT_EQ(net->log.ops(), (std::vector<std::string>{"fetchMyInfo", "login"}));
  EXPECT_EQ(net->log.last("login")->args["permissions"], Json::array({"email"}));
  // Null takes the network out again, and the permission it granted goes with it.
  facebookUtils::installNetwork(nullptr);
  EXPECT_FALSE(facebookUtils::hasPublishPermission());
}

TEST_F(FacebookUtilsTest, GraphAddressesGetTheirSizes) {
  using facebookUtils::getFacebookGraphURL;
  const std::string pic = "https://graph.example.invalid/7/picture";
  // The separator depends on the address: "?" when it has no query yet, "&" when it has one, as
  // with "?type=large" below. A size that is not given is left out, and an empty address stays
  // empty even with sizes.
  EXPECT_EQ(getFacebookGraphURL(pic, 256, 256), pic + "?width=256&height=256");
  EXPECT_EQ(getFacebookGraphURL(pic + "?type=large", 256, 256), pic + "?type=large&width=256&height=256");
  EXPECT_EQ(getFacebookGraphURL(pic, std::nullopt, 100), pic + "?height=100");
  EXPECT_EQ(getFacebookGraphURL(pic), pic);
  EXPECT_EQ(getFacebookGraphURL("", 256, 256), "");
}

TEST_F(FacebookUtilsTest, AGraphAddressIsOneOnTheConfiguredHost) {
  using facebookUtils::isFacebookGraphURL;
  EXPECT_FALSE(isFacebookGraphURL("https://graph.example.invalid/7/picture")) << "no host configured: nothing is one";
  EXPECT_FALSE(isFacebookGraphURL(""));
  // The host comes from the deployment values, and the whole host has to match:
  // cdn.example.invalid has the same parent domain but is refused.
  config_deployment::setForTests(Json{{"fbGraphHost", "graph.example.invalid"}});
  EXPECT_TRUE(isFacebookGraphURL("https://graph.example.invalid/7/picture?type=large"));
  EXPECT_FALSE(isFacebookGraphURL("https://cdn.example.invalid/7.png"));
  EXPECT_FALSE(isFacebookGraphURL(""));
  // Clears the host again, so that it does not carry over into a later test.
  config_deployment::setForTests(Json::object());
}

TEST_F(FacebookUtilsTest, TheLocalPlayerOrTheLinkedAccount) {
  // With no linked account, Me() falls back to the local player, whose name is empty. isMe(true)
  // asks about the linked account instead, so it is false for that same object.
  auto me = FacebookUser::Me();
  EXPECT_TRUE(me->isLocal());
  EXPECT_EQ(me->getName(), "");
  EXPECT_TRUE(me->isMe());
  EXPECT_FALSE(me->isMe(true)) << "no linked account is stored";
  EXPECT_EQ(FacebookUser::Me(), me) << "made once per run";

  // Me() looks at the settings on each call, so the link counts at once although the local object
  // was already made. Me(true) still returns that earlier object.
  app_settings::set(app_settings::associatedWith, Json{{"user", {{"id", "f9"}, {"name", "Sami"}}}});
  auto linked = FacebookUser::Me();
  EXPECT_EQ(linked->getId(), "f9");
  EXPECT_EQ(linked->getName(), "Sami");
  EXPECT_TRUE(linked->isMe(true));
  EXPECT_EQ(FacebookUser::Me(true), me);
  // The id f8 is not the linked f9, so this user is somebody else.
  EXPECT_FALSE(FacebookUser::create("f8", "Lina")->isMe());
}

// Unlike FacebookUser::Me(), this one returns null instead of the local player when no account is
// linked, so callers have to check it. Passing true asks for the local player, which both classes
// share as one object.
TEST_F(FacebookUtilsTest, TheNewerUserIsNobodyWithoutALinkedAccount) {
  EXPECT_EQ(social::User::Me(), nullptr);
  auto local = social::User::Me(true);
  ASSERT_TRUE(local);
  EXPECT_TRUE(local->isLocal());
  EXPECT_EQ(local, FacebookUser::Me(true)) << "the one local object of the run";

  // A linked account without a name is none.
  app_settings::set(app_settings::associatedWith, Json{{"user", {{"id", "f9"}}}});
  // The id alone is not enough; once the name is stored too, the same call returns the account.
  EXPECT_EQ(social::User::Me(), nullptr);
  app_settings::set(app_settings::associatedWith, Json{{"user", {{"id", "f9"}, {"name", "Sami"}}}});
  auto linked = social::User::Me();
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->getId(), "f9");
  EXPECT_EQ(linked->getName(), "Sami");
  // The name passed in is dropped for the local player, so the word "local" does not come back as
  // a name.
  EXPECT_EQ(social::User::create("local", "local")->getName(), "");
}

}  // namespace
