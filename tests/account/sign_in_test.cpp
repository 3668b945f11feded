// Sign-in: the provider and account steps, the hand-off to the current user, the error
// alerts, re-authorisation, the silent attempt at start, sign-out and the reinstall hand-off.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/sign_in.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/core/test_resets.hpp"
#include "support/ui_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
using social::SignIn::Method;

class SignInTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    alert = &native::install<native::Alert>(std::make_unique<native::ScriptedAlert>());
    rt->bus().addListener("SignEvent", [this](const Json& e) { events.push_back(e.value("phase", "")); });
    social::SignIn::setHooks({[this](const std::string& m) { handedOff.push_back(m); }, [this] { ++choosers; }});
    // No backend here: the merge keeps the device's progress at once.
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
  }

  // Starts a sign-in and records what its listener hears.
  void start(Method m, bool silent = false) {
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
    const bool ok = google->answer(op, a);
    rt->advance(1);
    return ok;
  }
  bool accept(native::AuthUser user) {
    const bool ok = auth->accept(std::move(user));
    rt->advance(1);
    return ok;
  }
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
  EXPECT_EQ(auth->log.last("signInWithGoogle")->args, (Json{{"idToken", "idt"}, {"accessToken", "acc"}}));
  EXPECT_TRUE(events.empty()) << "nothing before the account step answers";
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
    alert->log.clear();
    outcomes.clear();
    start(Method::Google, c.silent);
    answer(c.silent ? "silentSignIn" : "signIn", native::ScriptedGoogleSignIn::failed(c.status));
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << c.status;
    EXPECT_EQ(alertTitle(), c.title) << c.status;
  }
  EXPECT_EQ(social::SignIn::errorText("network"), "تأكد إتصالك بالإنترنت ثم حاول مجدداً");
  // A refused account step after a good provider answer: the same alert, nobody signed in.
  alert->log.clear();
  start(Method::Apple);
  rt->advance(100);
  ASSERT_TRUE(auth->refuse("canceled"));
  rt->advance(1);
  EXPECT_EQ(alertTitle(), "تعذّر تسجيل الدخول");
  EXPECT_FALSE(CurrentUserData::isValid());
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(handedOff.empty());
}

TEST_F(SignInTest, ReauthorisationOncePerAttemptWithinTheInstallLimit) {
  auto needs = native::ScriptedGoogleSignIn::signedIn();
  needs.needsReauthorization = true;
  // Two interactive re-authorisations are allowed on an install; the third answer goes on.
  for (int i = 0; i < 3; ++i) {
    start(Method::Google);
    answer("signIn", needs);
    if (i < 2) {
      ASSERT_TRUE(answer("reauthorize", needs)) << i;
      EXPECT_FALSE(answer("reauthorize", needs)) << "only once per attempt";
    } else {
      EXPECT_FALSE(answer("reauthorize", needs));
    }
    ASSERT_TRUE(accept({"u" + std::to_string(i), "", "", ""}));
  }
  EXPECT_EQ(app_settings::get(app_settings::googleReauthCount), 2);
  EXPECT_EQ(outcomes, (std::vector<bool>{true, true, true}));
}

TEST_F(SignInTest, SilentAttemptAtStartRetriesOnlyWhenTheActivityWasNotReady) {
  // Off Apple platforms the SDK is asked for its current user first; one it holds needs no
  // silent attempt.
  social::SignIn::init();
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::signedIn()));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 0);

  social::SignIn::resetForTests();
  social::SignIn::init();
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user")));
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "Activity not ready")));
  rt->advance(1000);
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "Activity not ready")));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 2) << "at most maxSilentAttempts";
  EXPECT_EQ(alert->log.count("show"), 0);

  social::SignIn::resetForTests();
  google->log.clear();
  social::SignIn::init();
  rt->advance(1000);
  ASSERT_TRUE(answer("currentUser", native::ScriptedGoogleSignIn::failed("no_user")));
  ASSERT_TRUE(answer("silentSignIn", native::ScriptedGoogleSignIn::failed("x", "no account")));
  rt->advance(5000);
  EXPECT_EQ(google->log.count("silentSignIn"), 1);
}

TEST_F(SignInTest, SignOutEndsTheUserOnceEverySignOutAnswered) {
  start(Method::Google);
  answer("signIn", native::ScriptedGoogleSignIn::signedIn());
  accept({"u1", "", "", ""});
  int done = 0;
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
