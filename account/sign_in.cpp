/*
 * Signs the player in and out and links the authentication account to the backend session and the
 * local user data. An attempt starts in signIn, takes a provider's answer in onProviderAnswer,
 * exchanges it for an account in accountStep and, on success, ends in handOff. Apple and guest
 * attempts enter the same path through a timed answer. init schedules silent Google attempts that
 * reuse this path, and a generation number in the shared state stops timers left over from before
 * a reset. signout closes the session and local data only after every requested sign-out has
 * succeeded.
 */
#include "account/sign_in.hpp"

#include <memory>
#include <string>

#include "account/current_user.hpp"
#include "account/facebook_utils.hpp"
#include "account/parse_mod_base.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/services/device.hpp"
#include "services/analytics.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/widgets/sprite_anims.hpp"

namespace social::SignIn {

using platform::Json;
namespace native = platform::native;

namespace {

constexpr platform::Ms kAppleAnswerMs = 100;
constexpr platform::Ms kGuestAnswerMs = 1000;
constexpr const char* kPlayServicesPage = "market://details?id=com.google.android.gms";

// Lives as long as the process. attempts counts silent tries, and generation is compared by
// delayed callbacks to find out whether they still belong to the current state.
struct State {
  bool initialised = false;
  bool silentOk = false;
  int attempts = 0;
  unsigned generation = 0;
  Hooks hooks;
};
State& state() {
  static State s;
  return s;
}

void log(const std::string& line) { platform::console::print("social.SignIn: " + line); }

// A value that is missing or not a string becomes an empty string.
std::string deploymentText(const char* name) {
  const Json v = config_deployment::value(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

double member(std::string_view name) { return app_configuration::number(name); }

// Null when no runtime exists, so each user tests it before setting a timer or reading the stage.
platform::Runtime* runtime() { return platform::Runtime::currentOrNull(); }

// One attempt: its spinner, its re-authorised mark and its options.
struct Attempt {
  Method method = Method::Google;
  Options options;
  // Limits an attempt to one re-authorisation, and also ends the recursion in onProviderAnswer.
  bool reauthorised = false;
  // Set before the listener is called, so the listener hears of an attempt at most once even if a
  // late or nested answer follows.
  bool ended = false;
  platform::Ref<platform::Sprite> spinner;

  // May be called repeatedly: the reference is cleared after the first removal.
  void removeSpinner() {
    if (spinner) spinner->removeSelf();
    spinner = nullptr;
  }
  void fail(const Result& result) {
    // The spinner goes even when the attempt has already ended; only the listener call is guarded.
    removeSpinner();
    if (ended) return;
    ended = true;
    if (options.listener) options.listener(false, result);
  }
};

Result resultOf(const native::GoogleAnswer& a) { return {a.isError, a.status, a.error, ""}; }

// Four Play services and account statuses get an alert that offers the store page; all others,
// including "play_services_error", get a plain alert with one button.
void showError(const std::string& status) {
  const std::string text = errorText(status);
  native::AlertRequest alert;
  const bool services = status == "no_accounts" || status == "play_services_outdated" ||
                        status == "play_services_missing" || status == "play_services_disabled";
  if (services) {
    alert.title = "تحديث خدمات Google Play";
    alert.message = "\n" + text;
    alert.buttons = {"تحديث الآن", "إلغاء"};
    native::get<native::Alert>().show(alert, [](const native::AlertAnswer& a) {
      if (a.index == 1) Browser::openURL(kPlayServicesPage);
    });
    return;
  }
  alert.title = "تعذّر تسجيل الدخول";
  alert.message = text;
  alert.buttons = {"حسناً"};
  native::get<native::Alert>().show(alert, [](const native::AlertAnswer&) {});
}

// Declared early because accountStep calls it while its body needs helpers defined further down.
void handOff(const std::string& method);

void accountStep(const std::shared_ptr<Attempt>& at, const native::GoogleAnswer& answer) {
  auto& auth = native::get<native::Auth>();
  // The callback holds the shared pointer, which keeps the attempt alive until the authentication
  // service answers.
  auto done = [at](const native::AuthAnswer& a) {
    at->removeSpinner();
    if (a.isError) {
      // Silent attempts run without the player asking, so their failures reach the listener but
      // show no alert.
      if (!at->options.silent) showError(a.status);
      at->fail({true, a.status, "", ""});
      return;
    }
    // Stored before the ended test, so the Apple user id is kept even if the listener has already
    // been told a result.
    if (at->method == Method::Apple && !a.user.empty()) app_settings::set(app_settings::appleSignUserId, a.user);
    if (at->ended) return;
    at->ended = true;
    const std::string method = methodName(at->method);
    // Once true it stays true: a later interactive sign-in does not clear it.
    if (at->method == Method::Google) state().silentOk = state().silentOk || at->options.silent;
    // The listener runs before handOff, so it must not expect this sign-in's backend session or
    // user data to be in place yet.
    if (at->options.listener) at->options.listener(true, {false, a.status, "", method});
    handOff(method);
  };
  // Google passes on both provider tokens and Facebook the access token; Apple and guest ignore
  // the provider answer, which for them is only the timer's.
  switch (at->method) {
    case Method::Google:
      auth.signInWithGoogle(answer.idToken, answer.accessToken, done);
      break;
    case Method::Apple:
      auth.signInWithApple(done);
      break;
    case Method::Facebook:
      auth.signInWithToken("facebook", answer.accessToken, done);
      break;
    case Method::Guest:
      auth.signInAnonymously(done);
      break;
    case Method::GPGS:
      at->fail({true, "unsupported", "", ""});
      break;
  }
}

void onProviderAnswer(const std::shared_ptr<Attempt>& at, const native::GoogleAnswer& a) {
  if (a.isError) {
    if (!at->options.silent) showError(a.status);
    at->fail(resultOf(a));
    return;
  }
  // Only an explicit false switches re-authorisation off; a missing setting leaves it on.
  if (app_configuration::get(app_configuration::enableReauthorization) != false && a.needsReauthorization &&
      !at->reauthorised && at->method == Method::Google) {
    // Marked before the next step, because both branches below come back to this function and
    // would otherwise enter this block again.
    at->reauthorised = true;
    const bool silent = at->options.silent;
    const char* key = silent ? app_settings::googleSilentReauthCount : app_settings::googleReauthCount;
    const double limit = member(silent ? app_configuration::maxSilentReauthAttempts : app_configuration::maxReauthAttempts);
    const Json stored = app_settings::get(key);
    const double count = stored.is_number() ? stored.get<double>() : 0;
    // The counts are kept in the app settings, so they add up across runs, with separate ones for
    // silent and interactive attempts. With a limit of 3, a stored 2 becomes 3 and
    // re-authorisation runs; a stored 3 skips it.
    if (count < limit) {
      app_settings::set(key, count + 1);
      native::get<native::GoogleSignIn>().reauthorize([at](const native::GoogleAnswer& r) { onProviderAnswer(at, r); });
    } else {
      // The same answer is taken through again, now with the mark set, so it is judged by its
      // status and sign-in can continue without re-authorisation.
      onProviderAnswer(at, a);
    }
    return;
  }
  if (a.status == "signed in" || a.status == "account data found" || a.name == "appleSignIn") {
    accountStep(at, a);
    return;
  }
  // An answer that is no error but also has no accepted status ends the attempt without an alert.
  at->fail(resultOf(a));
}

// Apple and the guest have no provider of their own: a timed "signed in".
void timedAnswer(const std::shared_ptr<Attempt>& at, platform::Ms ms) {
  auto* rt = runtime();
  if (!rt) return;
  rt->after(ms, [at] {
    native::GoogleAnswer a;
    a.status = "signed in";
    onProviderAnswer(at, a);
  });
}

// The backend session of the account: its identity token exchanged for a session. At a
// hand-off the backend requests of the meantime wait for it (hold).
void openBackendSession(bool hold = true) {
  if (hold) ParseModBase::holdForSession();
  native::get<native::Auth>().idToken([](const native::TokenAnswer& t) {
    // A missing token is only logged; openSession is still called, with an empty string.
    if (!t.token) log("no identity token for the backend: " + t.error);
    ParseModBase::openSession(t.token.value_or(""), [](bool ok) { if (ok) log("backend session opened"); });
  });
}

void handOff(const std::string& method) {
  auto& auth = native::get<native::Auth>();
  const auto user = auth.currentUser();
  if (!user) {
    log("the authentication service holds no account to hand on");
    return;
  }
  // Comes before onLogin so that backend requests started during the login already wait for the
  // new session.
  openBackendSession();
  const bool hadPhoto = !user->photoUrl.empty();
  CurrentUserData::onLogin(user->uid, {user->email, user->displayName, user->photoUrl}, [hadPhoto](bool first) {
    const Json mode = app_configuration::get(app_configuration::selectAvatarOnLogin);
    const std::string m = mode.is_string() ? mode.get<std::string>() : std::string();
    const Json img = CurrentUserData::getData().value("img", Json());
    const bool hasAvatar = img.is_string() && !img.get<std::string>().empty();
    // Besides the two named modes, the chooser opens for a player with neither an account photo
    // nor an avatar unless the mode is "never". So "firstSignIn" on a later login still opens it
    // when both are missing, and an unset mode follows this last rule alone.
    const bool open = m == "always" || (m == "firstSignIn" && first) || (m != "never" && !hadPhoto && !hasAvatar);
    if (open && state().hooks.avatarChooser) state().hooks.avatarChooser();
  });
  // The hook and the analytics event do not wait for the onLogin callback, so the hook cannot
  // count on the avatar decision having been made.
  if (state().hooks.afterHandOff) state().hooks.afterHandOff(method);
  comm::firebase_analytics::reportEvent("login", Json{{"method", method.empty() ? "empty" : method}});
}

void trySilent(unsigned generation) {
  State& s = state();
  // A timer set before a reset carries the old number and stops here without counting an attempt.
  if (generation != s.generation) return;
  ++s.attempts;
  Options o;
  o.silent = true;
  o.listener = [generation](bool ok, const Result& r) {
    State& st = state();
    if (ok || generation != st.generation) return;
    // Only a provider that was not ready is tried again. Failures of the account step carry an
    // empty error text and therefore end the series. With a maximum of 3, the third failure finds
    // attempts at 3 and stops.
    if (r.error != "Activity not ready" || st.attempts >= static_cast<int>(member(app_configuration::maxSilentAttempts))) {
      log("no silent sign-in");
      return;
    }
    if (auto* rt = runtime()) {
      rt->after(static_cast<platform::Ms>(member(app_configuration::googleSilentSignDelayMs)),
                [generation] { trySilent(generation); });
    }
  };
  signIn(Method::Google, std::move(o));
}

}  // namespace

// These names go to the listener, the hand-off hook and analytics.
std::string methodName(Method method) {
  switch (method) {
    case Method::Google: return "google";
    case Method::Apple: return "apple";
    case Method::Facebook: return "facebook";
    case Method::Guest: return "guest";
    case Method::GPGS: return "";
  }
  return "";
}

std::string errorText(const std::string& status) {
  if (status == "no_accounts")
    return "لم يتم العثور على حساب في Google Play\n. رجاءً التأكد من\n 1.إضافة حساب في جوجل بلاي\n 2.تحديث 'خدمات Google "
           "Play' من المتجر.";
  if (status == "play_services_outdated") return "يرجى تحديث خدمات Google Play من متجر Play ثم حاول مجدداً.";
  if (status == "play_services_missing") return "يرجى تثبيت خدمات Google Play من متجر Play.";
  if (status == "play_services_disabled") return "يرجى تفعيل خدمات Google Play في إعدادات الجهاز.";
  if (status == "play_services_error") return "حدث خطأ في خدمات Google Play.";
  if (status == "legacy_error") return "حدث خطأ أثناء تسجيل الدخول. يرجى المحاولة مرة أخرى.";
  // Every status not listed above, an empty one included, gets this advice to check the internet
  // connection.
  return "تأكد إتصالك بالإنترنت ثم حاول مجدداً";
}

void init() {
  State& s = state();
  // Repeated calls do nothing, so the provider is not set up twice and only one silent series is
  // started.
  if (s.initialised) return;
  s.initialised = true;
  native::get<native::GoogleSignIn>().init(
      {deploymentText("googleIosClientId"), deploymentText("googleAndroidClientId")},
      [](const native::GoogleAnswer& e) { log("Google " + e.name); });
  native::get<native::Auth>().init();
  // An account still signed in from an earlier run gets its session at once, whatever its
  // method (a silent Google sign-in, when it comes, hands off and opens a fresh one).
  if (native::get<native::Auth>().isSignedIn()) openBackendSession(false);
  auto* rt = runtime();
  if (!rt) return;
  const unsigned generation = s.generation;
  // The provider is read when the timer fires and not when it is set, so an account signed in
  // during the delay is respected.
  rt->after(static_cast<platform::Ms>(member(app_configuration::googleSilentSignDelayMs)), [generation] {
    // A silent Google sign-in never replaces an account of another kind (Apple, guest).
    const std::string provider = native::get<native::Auth>().currentProvider();
    if (!provider.empty() && provider != "google") {
      log("no silent sign-in: a " + provider + " account is signed in");
      return;
    }
    if (!comm_device::isAndroid()) return trySilent(generation);
    // On Android a player the SDK already holds needs no silent attempt.
    native::get<native::GoogleSignIn>().currentUser([generation](const native::GoogleAnswer& a) {
      if (a.isError) trySilent(generation);
    });
  });
}

bool isInitialised() { return state().initialised; }
bool silentSignInSucceeded() { return state().silentOk; }

// Starts one attempt and returns; the result arrives through options.listener. The attempt is
// shared by the callbacks, since it outlives this call.
void signIn(Method method, Options options) {
  // The country is only logged here and the sign-in does not wait for it.
  UserCountry::getCountryCode([](std::optional<std::string> code) { log("country " + code.value_or("unknown")); });
  auto at = std::make_shared<Attempt>();
  at->method = method;
  at->options = std::move(options);
  at->spinner = loading::showSprite(at->options.button);
  // Without a button to sit on, the spinner is placed at the centre of the stage's content area.
  if (at->spinner && !at->options.button) {
    if (auto* rt = runtime()) {
      at->spinner->x = rt->stage().content().centerX();
      at->spinner->y = rt->stage().content().centerY();
    }
  }
  switch (method) {
    case Method::Google: {
      auto& google = native::get<native::GoogleSignIn>();
      auto reply = [at](const native::GoogleAnswer& a) { onProviderAnswer(at, a); };
      if (at->options.silent) {
        google.silentSignIn(reply);
      } else {
        google.signIn(reply);
      }
      break;
    }
    case Method::Apple:
      timedAnswer(at, kAppleAnswerMs);
      break;
    case Method::Guest:
      timedAnswer(at, kGuestAnswerMs);
      break;
    case Method::Facebook: {
      // The social network is not available in this game: its login answers an error.
      facebookUtils::login([at](const Json&) {
        native::GoogleAnswer a;
        a.isError = true;
        a.status = "not_available";
        onProviderAnswer(at, a);
      });
      break;
    }
    case Method::GPGS:
      at->fail({true, "unsupported", "", ""});
      break;
  }
}

void signout(std::function<void()> done, bool alsoGoogle, std::function<void(const std::string& error)> failed) {
  struct Pending {
    int left = 1;
    std::string error;
  };
  auto pending = std::make_shared<Pending>();
  // Set before either sign-out starts, so an answer that arrives at once cannot complete the whole
  // while the other is still to be asked. With Google included the count goes 2, 1, 0 and only the
  // last answer decides.
  pending->left = alsoGoogle ? 2 : 1;
  auto one = [pending, done = std::move(done), failed = std::move(failed)](bool isError, const std::string& status) {
    // The first error is kept, and an error without a status still gets a text, because an empty
    // string here means success.
    if (isError && pending->error.empty()) pending->error = status.empty() ? "unknown error" : status;
    if (--pending->left > 0) return;
    if (!pending->error.empty()) {
      // The device still holds the account: the local data and the session stay as they are.
      log("sign-out failed (" + pending->error + "), the player stays signed in");
      if (failed) failed(pending->error);
      return;
    }
    // Reached only when no sign-out failed; done therefore runs after the session is closed and
    // the local data is logged out.
    ParseModBase::closeSession();
    CurrentUserData::logout();
    if (done) done();
  };
  native::get<native::Auth>().signOut([one](const native::AuthAnswer& a) { one(a.isError, a.status); });
  if (alsoGoogle) {
    native::get<native::GoogleSignIn>().signOut(
        [one](const native::GoogleAnswer& a) { one(a.isError, a.status.empty() ? a.error : a.status); });
  }
}

// Both are needed: an account held by the authentication service without valid local user data
// does not count as signed in.
bool isSignedIn() { return native::get<native::Auth>().isSignedIn() && CurrentUserData::isValid(); }

void signInFreshInstall() {
  const Json played = app_settings::get(app_settings::lastPlayedLevel);
  // A stored level other than 0 means the game has been played on this install, so nothing is
  // shown or handed off. A missing value, a non-number or 0 goes on.
  if (played.is_number() && played.get<double>() != 0) return;
  Toast::show("تم تسجيل الدخول بنجاح");
  // "reinstall" is no sign-in method; it takes the method's place for the hook and the analytics
  // event.
  handOff("reinstall");
}

// Replaces the whole set, so a hook left empty in the new one is switched off.
void setHooks(Hooks hooks) { state().hooks = std::move(hooks); }

void resetForTests() {
  // Read before the state is replaced, as that would set the number back to 0. If it was 4 it
  // becomes 5, and callbacks holding 4 no longer match.
  const unsigned g = state().generation + 1;
  state() = State{};
  state().generation = g;
}
PV_TEST_RESET(resetForTests)

}  // namespace social::SignIn

namespace AppleSignin {
bool isEnabled() {
  if (!comm_device::isiOS()) return false;
  // Only an explicit false disables the button; an absent setting does not.
  if (app_configuration::get(app_configuration::appleSignin) == false) return false;
  // The simulator is accepted before the version is looked at.
  if (comm_device::isSimulator()) return true;
  const std::string v = platform::device::current().platformVersion;
  try {
    // stoi reads the leading digits, so "13.4.1" gives 13 and passes while "12.5" gives 12 and
    // does not. Text without a leading number throws and counts as not enabled.
    return !v.empty() && std::stoi(v) >= 13;
  } catch (...) {
    return false;
  }
}

namespace native = platform::native;

void signIn(std::function<void(const native::AppleCredential&)> listener) {
  const platform::Json scope = app_configuration::get(app_configuration::appleSigninType);
  // A scope setting that is not a string is passed as an empty one.
  native::get<native::AppleSignIn>().signIn(scope.is_string() ? scope.get<std::string>() : std::string(),
                                            [listener = std::move(listener)](const native::AppleCredential& c) {
                                              if (listener) listener(c);
                                            });
}

void isSignedIn(const std::string& userId, std::function<void(bool)> callback) {
  native::get<native::AppleSignIn>().credentialState(userId, [callback = std::move(callback)](native::AppleCredentialState s) {
    // Every state other than Authorized is reported as false.
    if (callback) callback(s == native::AppleCredentialState::Authorized);
  });
}
}  // namespace AppleSignin
