// Sign-in: the provider and account steps, the hand-off to the current user, the error
// alerts, re-authorisation, the silent attempt at start, sign-out and the reinstall hand-off.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "account/current_user.hpp"
#include "account/sign_in.hpp"
#include "account/sign_in_utils.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/input/input.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
using social::SignIn::Method;

// Sign-in runs here in two scripted steps: the provider answers first, then the authentication
// service accepts or refuses the account. Only after that do the listener, the SignEvent bus
// event, the current user and the hand-off hook hear of it, and the fixture records all of these
// for the tests to compare. Answers take effect once the loop advances, so the helpers answer and
// then advance by 1 ms. State kept by SignIn outlasts one attempt, and tests that repeat the
// start-up call resetForTests in between.
class SignInTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    alert = &native::install<native::Alert>(std::make_unique<native::ScriptedAlert>());
    // Keeps just the phase, in order of arrival; an event without one is recorded as an empty
    // string, so it still shows up in a comparison.
    rt->bus().addListener("SignEvent", [this](const Json& e) { events.push_back(e.value("phase", "")); });
    // The first hook notes the method name that was handed off, the second counts how often the
    // chooser was opened.
    social::SignIn::setHooks({[this](const std::string& m) { handedOff.push_back(m); }, [this] { ++choosers; }});
    // No backend here: the merge keeps the device's progress at once.
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
  }

  // Starts a sign-in and records what its listener hears.
  void start(Method m, bool silent = false) {
    // A silent start is answered under the operation silentSignIn and an interactive one under
    // signIn, so a test must pick the matching name.
    social::SignIn::Options o;
    o.silent = silent;
    o.listener = [this](bool ok, const social::SignIn::Result& r) {
      outcomes.push_back(ok);
      last = r;
    };
    social::SignIn::signIn(m, std::move(o));
  }
  // The scripted services answer on the loop thread, as the real ones do.
  bool answer(const std::string& op, const native::GoogleAnswer& a) {
    // The result tells whether a request of that name was waiting. Tests assert true to prove that
    // a step was reached and false to prove that it was not.
    const bool ok = google->answer(op, a);
    rt->advance(1);
    return ok;
  }
  bool accept(native::AuthUser user) {
    const bool ok = auth->accept(std::move(user));
    rt->advance(1);
    return ok;
  }
  // Gives an empty string when no alert was shown, which is how the tables below spell "no alert".
  std::string alertTitle() const {
    const auto* c = alert->log.last("show");
    return c ? c->args.value("title", "") : "";
  }

  native::ScriptedAuth* auth = nullptr;
  native::ScriptedGoogleSignIn* google = nullptr;
  native::ScriptedAlert* alert = nullptr;
  std::vector<std::string> events, handedOff;
  std::vector<bool> outcomes;
  social::SignIn::Result last;
  int choosers = 0;
};

TEST_F(SignInTest, GoogleSignInHandsTheAccountToTheCurrentUser) {
  start(Method::Google);
  ASSERT_TRUE(answer("signIn", native::ScriptedGoogleSignIn::signedIn("idt", "acc")));
  // The tokens of the provider's answer must reach the account step unchanged and under these
  // keys.
  EXPECT_EQ(auth->log.last("signInWithGoogle")->args, (Json{{"idToken", "idt"}, {"accessToken", "acc"}}));
  EXPECT_TRUE(events.empty()) << "nothing before the account step answers";
  // The account step completes the sign-in: the id now shows up in the current user and in the
  // stored settings, and one signedIn event goes out.
  ASSERT_TRUE(accept({"uid-7", "p@example.invalid", "Lina", ""}));
  EXPECT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_EQ(last.method, "google");
  EXPECT_EQ(CurrentUserData::getId(), "uid-7");
  EXPECT_EQ(CurrentUserData::getName(), "Lina");
  EXPECT_EQ(app_settings::get(app_settings::userId), "uid-7");
  EXPECT_EQ(events, std::vector<std::string>{"signedIn"});
  EXPECT_EQ(handedOff, std::vector<std::string>{"google"});
  EXPECT_TRUE(social::SignIn::isSignedIn());
  // The default "firstSignIn": the merge kept the local progress, so the chooser opens.
  EXPECT_EQ(choosers, 1);
  EXPECT_EQ(alert->log.count("show"), 0);
}

TEST_F(SignInTest, FailuresAlertUnlessSilentAndLeaveTheUserAlone) {
  struct Case {
    const char* status;
    bool silent;
    const char* title;  // "" for no alert
  } cases[] = {
      {"no_accounts", false, "تحديث خدمات Google Play"},
      {"play_services_missing", false, "تحديث خدمات Google Play"},
      {"legacy_error", false, "تعذّر تسجيل الدخول"},
      {"network", false, "تعذّر تسجيل الدخول"},
      {"network", true, ""},
  };
  for (const auto& c : cases) {
    // alertTitle reads the last alert logged, so without this the silent row would see the title
    // of the row before it.
    alert->log.clear();
    outcomes.clear();
    start(Method::Google, c.silent);
    // The network status appears twice in the table, once interactive and once silent, so the
    // alert can differ only because of the silent flag.
    answer(c.silent ? "silentSignIn" : "signIn", native::ScriptedGoogleSignIn::failed(c.status));
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << c.status;
    EXPECT_EQ(alertTitle(), c.title) << c.status;
  }
  EXPECT_EQ(social::SignIn::errorText("network"), "تأكد إتصالك بالإنترنت ثم حاول مجدداً");
  // A refused account step after a good provider answer: the same alert, nobody signed in.
  alert->log.clear();
  start(Method::Apple);
  // No Apple answer is scripted in this test; after this wait the request is already at the
  // authentication service, where it can be refused.
  rt->advance(100);
  ASSERT_TRUE(auth->refuse("canceled"));
  rt->advance(1);
  EXPECT_EQ(alertTitle(), "تعذّر تسجيل الدخول");
  EXPECT_FALSE(CurrentUserData::isValid());
  // Nothing in this test ever signs in, so these lists cover the failed rows above as well as the
  // refused account step.
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(handedOff.empty());
}

TEST_F(SignInTest, ReauthorisationOncePerAttemptWithinTheInstallLimit) {
  auto needs = native::ScriptedGoogleSignIn::signedIn();
  // The same answer is used for the reply to the re-authorisation, so it still asks for another
  // one. The attempt must go on to the account step all the same, or it would loop.
  needs.needsReauthorization = true;
  // Two interactive re-authorisations are allowed on an install; the third answer goes on.
  for (int i = 0; i < 3; ++i) {
    start(Method::Google);
    answer("signIn", needs);
    if (i < 2) {
      ASSERT_TRUE(answer("reauthorize", needs)) << i;
      EXPECT_FALSE(answer("reauthorize", needs)) << "only once per attempt";
    } else {
      // With the count already at 2, the third attempt skips the re-authorisation, so no request
      // is waiting and accept can follow directly.
      EXPECT_FALSE(answer("reauthorize", needs));
    }
    ASSERT_TRUE(accept({"u" + std::to_string(i), "", "", ""}));
  }
  // The limit is kept in the settings and not in the attempt, which is why it adds up over three
  // separate sign-ins.
  EXPECT_EQ(app_settings::get(app_settings::googleReauthCount), 2);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true}));
}

TEST_F(SignInTest, SilentAttemptAtStartRetriesOnlyWhenTheActivityWasNotReady) {
  // Off Apple platforms the SDK is asked for its current user first; one it holds needs no
  // silent attempt.
  social::SignIn::init();
  // The start-up work is not immediate; the request for the current user is expected within this
  // second.
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::signedIn()));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 0);

  // Lets init run its start-up again in the same test. The log is not cleared, which is harmless
  // because no silent attempt has been counted so far.
  social::SignIn::resetForTests();
  social::SignIn::init();
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user")));
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "Activity not ready")));
  // The retry is delayed too: the second request is answered after this wait, and the 5 seconds
  // that follow must bring no third.
  rt->advance(1000);
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "Activity not ready")));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 2) << "at most maxSilentAttempts";
  EXPECT_EQ(alert->log.count("show"), 0);

  social::SignIn::resetForTests();
  // The round before left two silent attempts in the log, which would spoil the count of one
  // expected below.
  google->log.clear();
  social::SignIn::init();
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user")));
  // The status is the same "x" as before and only the message differs, so it is the message that
  // decides whether to try again.
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "no account")));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 1);
}

TEST_F(SignInTest, SignOutEndsTheUserOnceEverySignOutAnswered) {
  start(Method::Google);
  answer("signIn", native::ScriptedGoogleSignIn::signedIn());
  accept({"u1", "", "", ""});
  int done = 0;
  // The callback must wait for Google's answer. Until then the user stays valid, so a caller
  // cannot treat the player as gone when signout returns.
  social::SignIn::signout([&] { ++done; }, true);
  rt->advance(10);
  EXPECT_EQ(done, 0) << "Google has not answered";
  EXPECT_TRUE(CurrentUserData::isValid());
  ASSERT_TRUE(google->answerSignOut());
  rt->advance(1);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(CurrentUserData::isValid());
  EXPECT_EQ(events.back(), "signedOut");
  EXPECT_FALSE(social::SignIn::isSignedIn());
}

// A sign-out counts only if both services agree. When either refuses, the error callback runs
// instead of the completion callback, and the user, the id and the event stream stay as they were.
TEST_F(SignInTest, ARefusedSignOutKeepsThePlayerAndIsReported) {
  struct Case {
    const char* why;
    std::optional<std::string> authError;
    native::GoogleAnswer google;
  };
  native::GoogleAnswer googleFails;
  googleFails.isError = true;
  googleFails.status = "network_error";
  // The second row leaves Google's answer at its default, which is no error, so the refusal there
  // comes from the authentication service alone.
  const Case cases[] = {{"Google refused", std::nullopt, googleFails}, {"the service refused", "internal", {}}};
  for (const auto& c : cases) {
    // Clears any refusal set by an earlier row, so the rows do not depend on their order.
    auth->signOutError.reset();
    start(Method::Google);
    answer("signIn", native::ScriptedGoogleSignIn::signedIn());
    accept({"u1", "", "", ""});
    // Drops the signedIn event of the set-up, leaving just what the sign-out sends.
    events.clear();
    auth->signOutError = c.authError;
    int done = 0;
    std::vector<std::string> errors;
    social::SignIn::signout([&] { ++done; }, true, [&](const std::string& e) { errors.push_back(e); });
    ASSERT_TRUE(google->answerSignOut(c.google)) << c.why;
    rt->advance(1);
    EXPECT_EQ(done, 0) << c.why;
    // The expected text is the service's error if the row has one, otherwise Google's status:
    // "internal" for the second row, "network_error" for the first.
    EXPECT_EQ(errors, std::vector<std::string>{c.authError.value_or("network_error")}) << c.why;
    EXPECT_TRUE(CurrentUserData::isValid()) << c.why;
    EXPECT_EQ(CurrentUserData::getId(), "u1") << c.why;
    EXPECT_TRUE(std::find(events.begin(), events.end(), "signedOut") == events.end()) << c.why;
  }
  EXPECT_TRUE(platform::console::contains("sign-out failed"));
}

TEST_F(SignInTest, TheSilentAttemptLeavesAnAccountOfAnotherKindAlone) {
  // Pairs a provider with the number of silent attempts expected. An empty provider is treated
  // like Google and gets its attempt.
  const std::pair<const char*, int> cases[] = {{"apple", 0}, {"anonymous", 0}, {"google", 1}, {"", 1}};
  for (const auto& [provider, attempts] : cases) {
    social::SignIn::resetForTests();
    google->log.clear();
    // Puts an account in the service directly, as if it were left from an earlier run; no sign-in
    // happens in this test.
    auth->user = native::AuthUser{"u1", "", "", ""};
    auth->provider = provider;
    social::SignIn::init();
    rt->advance(1000);
    // The result is not asserted, so the rows fix the number of silent attempts and not whether
    // the SDK was asked first.
    answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user"));
    rt->advance(1000);
    EXPECT_EQ(google->log.count("silentSignIn"), attempts) << provider;
  }
  // Nobody signed in: the attempt runs.
  social::SignIn::resetForTests();
  google->log.clear();
  auth->user.reset();
  social::SignIn::init();
  rt->advance(1000);
  answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user"));
  rt->advance(1000);
  EXPECT_EQ(google->log.count("silentSignIn"), 1);
}

// Counting from the first tap, the others fall at 10, 2920 and 3030 ms. The two inside 3000 ms are
// ignored and the last is taken. It comes just 110 ms after the third tap, so an ignored tap must
// not restart the cooldown.
TEST_F(SignInTest, ASecondTapWithinThreeSecondsStartsNoSecondSignIn) {
  auto button = SignInUtils::createGoogleButton(rt->stage().topLayer(), {});
  ASSERT_TRUE(button);
  rt->advance(600);
  const auto b = button->contentBounds();
  auto tap = [&] {
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt->advance(10);
  };
  tap();
  tap();
  rt->advance(2900);
  tap();
  EXPECT_EQ(google->log.count("signIn"), 1);
  rt->advance(100);
  tap();
  EXPECT_EQ(google->log.count("signIn"), 2) << "the cooldown ended 3 s after the tap it took";
}

TEST_F(SignInTest, AppleSignInAsksTheServiceWithTheConfiguredScope) {
  // Installed here because the fixture scripts just Google, the authentication service and the
  // alert.
  auto& apple = native::install<native::AppleSignIn>(std::make_unique<native::ScriptedAppleSignIn>());
  std::vector<std::string> users;
  AppleSignin::signIn([&](const native::AppleCredential& c) { users.push_back(c.user); });
  EXPECT_EQ(apple.log.last("signIn")->args["scope"], "name");
  native::AppleCredential c;
  c.user = "apple-7";
  ASSERT_TRUE(apple.answerSignIn(c));
  rt->advance(1);
  EXPECT_EQ(users, std::vector<std::string>{"apple-7"});

  const std::pair<native::AppleCredentialState, bool> states[] = {{native::AppleCredentialState::Authorized, true},
                                                                  {native::AppleCredentialState::Revoked, false},
                                                                  {native::AppleCredentialState::NotFound, false},
                                                                  {native::AppleCredentialState::Transferred, false}};
  for (const auto& [state, signedIn] : states) {
    // Starts empty in each round, so a callback that never came would not pass for a false answer.
    std::optional<bool> answer;
    AppleSignin::isSignedIn("apple-7", [&](bool b) { answer = b; });
    EXPECT_EQ(apple.log.last("credentialState")->args["user"], "apple-7");
    ASSERT_TRUE(apple.answerState(state));
    rt->advance(1);
    EXPECT_EQ(answer, signedIn);
  }
}

// The hand-off needs an account in the authentication service and a last played level of 0. With
// level 3 the same account is left alone, so a player with progress on the device is not switched.
TEST_F(SignInTest, ReinstallHandOffOnlyBeforeAnyLevelWasPlayed) {
  auth->user = native::AuthUser{"old-uid", "", "Sami", ""};
  app_settings::set(app_settings::lastPlayedLevel, 3);
  social::SignIn::signInFreshInstall();
  EXPECT_TRUE(handedOff.empty());
  EXPECT_FALSE(CurrentUserData::isValid());
  app_settings::set(app_settings::lastPlayedLevel, 0);
  social::SignIn::signInFreshInstall();
  EXPECT_EQ(handedOff, std::vector<std::string>{"reinstall"});
  EXPECT_EQ(CurrentUserData::getId(), "old-uid");
  // The authentication service's account alone does not make a signed-in player.
  CurrentUserData::setUser(std::string(CurrentUserData::kLocalId));
  EXPECT_FALSE(social::SignIn::isSignedIn());
}

}  // namespace
