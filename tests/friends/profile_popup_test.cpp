// The profile popup: its layout per sign-in state (and again when the state changes while it
// is open), one profile at a time, the close announcement, the data-deletion request, the
// version text, and the sign-out's reset and return home.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "account/parse_mod_base.hpp"
#include "account/sync_manager.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/event_limiter.hpp"
#include "friends/popup_player_profile.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/mail.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/scene/scene.hpp"
#include "platform/core/test_resets.hpp"
#include "support/stage_query.hpp"
#include "support/test_backend.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/widgets/text_field.hpp"
#include "friends/player.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
namespace tb = testing_support::test_backend;

// A scene that remembers the parameters it was shown with.
class Recorder : public platform::Scene {
 public:
  // The log is borrowed: the fixture owns the vector, and it has to live as long as a scene can
  // still be shown.
  explicit Recorder(std::vector<std::pair<std::string, Json>>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void show(platform::ScenePhase phase, const Json& params) override {
    // Other phases are passed over, so one entry into a scene leaves one record.
    if (phase == platform::ScenePhase::Will) log_->push_back({name_, params});
  }

 private:
  std::vector<std::pair<std::string, Json>>* log_;
  std::string name_;
};

// Runs the real popup over scripted native services, with no backend and nobody signed in. Tests
// drive it as a player would, by tapping named objects and moving the clock, and read the results
// from the stage, from the SignEvent messages in events and from the scenes in entered. signInAs
// can be called before the popup opens or while it is open.
class ProfileTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    // No backend unless a test names one (an earlier test's stays out of this one).
    config_deployment::setForTests(Json::object());
    ParseModBase::setSessionToken("");
    popup_scene::registerScene(rt->scenes());
    // The popup needs a scene to open over, and the sign-out goes on to the other two. Recorders
    // stand in for them, so that their order and parameters can be read afterwards.
    for (const char* n : {"blank", "scene_reference", "scene_main_menu"})
      rt->scenes().registerScene(n, [this, n] { return std::make_unique<Recorder>(&entered, n); });
    rt->scenes().go("blank");
    rt->advance(1);
    // The native registry takes over the object; the fixture keeps a bare pointer through which
    // tests script the answers.
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    // Keeps each SignEvent in order, so a test can read the last one after the popup has closed.
    rt->bus().addListener("SignEvent", [this](const Json& e) { events.push_back(e); });
    // No backend here: the merge keeps the device's progress at once.
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
  }
  platform::Ref<platform::DisplayObject> onScreen(const std::string& name) {
    return testing_support::findNamed(rt->stage().root(), name);
  }
  bool hasText(const std::string& t) { return testing_support::stageHasText(*rt, t); }
  // The clock moves on after the tap, by default far enough for popups to open or close. A failed
  // ASSERT leaves only this helper, and the calling test goes on.
  void tap(const std::string& name, platform::Ms after = 1000) {
    ASSERT_TRUE(testing_support::tapNamed(*rt, name, after)) << name;
  }
  // Looks before it waits and stops at the first sight, so a message that soon fades is not
  // missed. With 3000 it looks 61 times, at 0, 50 and so on up to 3000.
  bool waitText(const std::string& t, platform::Ms ms = 3000) {
    for (platform::Ms waited = 0; waited <= ms; waited += 50) {
      if (hasText(t)) return true;
      rt->advance(50);
    }
    return false;
  }
  // The native user and the account record are set to the same player, because a rename is later
  // checked in both. The wait lets an open popup lay itself out again.
  void signInAs(const std::string& uid) {
    auth->user = native::AuthUser{uid, "", "Lina", ""};
    CurrentUserData::onLogin(uid, {"", "Lina", ""});
    rt->advance(500);
  }

  native::ScriptedAuth* auth = nullptr;
  native::ScriptedGoogleSignIn* google = nullptr;
  std::vector<Json> events;
  std::vector<std::pair<std::string, Json>> entered;
};

TEST_F(ProfileTest, SignedOutItIsTheSignInFormAndASignInLaysItOutAsTheProfile) {
  int closed = 0;
  auto popup = popup_PlayerProfile::show([&] { ++closed; });
  rt->advance(600);
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup_PlayerProfile::isShown());
  // The second call hands back the popup that is already open and does not build another.
  EXPECT_EQ(popup_PlayerProfile::show(), popup) << "one profile at a time";
  EXPECT_TRUE(hasText("قم بتسجيل الدخول"));
  EXPECT_TRUE(onScreen("google"));
  EXPECT_FALSE(onScreen("apple")) << "Apple sign-in is for iOS";
  EXPECT_FALSE(onScreen("facebook")) << "fbSignin is never by default";
  EXPECT_FALSE(onScreen("signout"));
  EXPECT_FALSE(onScreen("userId"));
  EXPECT_TRUE(onScreen("privacy") && onScreen("deleteData") && onScreen("version"));
  EXPECT_TRUE(hasText("الإصدار :"));

  // The popup is still open here, so the same one has to change from the form to the profile.
  signInAs("u-42");
  EXPECT_TRUE(hasText("الملف الشخصي"));
  EXPECT_TRUE(hasText("ID: u-42"));
  EXPECT_TRUE(onScreen("signout"));
  EXPECT_FALSE(onScreen("google"));

  EXPECT_TRUE(popup_PlayerProfile::close());
  // The callback and the announcement are looked for only after the closing has had time to
  // finish.
  rt->advance(1500);
  EXPECT_FALSE(popup_PlayerProfile::isShown());
  EXPECT_EQ(closed, 1);
  ASSERT_FALSE(events.empty());
  // Only the last event is looked at, since the sign-in before it may have sent some of its own.
  EXPECT_EQ(events.back().value("phase", ""), "popupClosed");
  EXPECT_EQ(events.back()["data"], Json::object()) << "no rename, no new picture";
  EXPECT_FALSE(popup_PlayerProfile::close()) << "nothing left to close";
}

TEST_F(ProfileTest, SignOnlyHasNoPrivacyRowAndATitleOfItsOwn) {
  // The line break makes the title two lines high, and the layout has to leave room for both.
  auto popup = popup_PlayerProfile::show({}, false, {"العب مع أصدقائك\nسجل دخولك", true});
  rt->advance(600);
  // Both lines of the title stand above the head.
  ASSERT_TRUE(popup && popup->content && popup->content->titleText);
  auto head = onScreen("head");
  ASSERT_TRUE(head);
  // y grows downward, so the title's lower edge must have the smaller value.
  EXPECT_LT(popup->content->titleText->contentBounds().yMax, head->contentBounds().yMin);
  EXPECT_TRUE(hasText("العب مع أصدقائك"));
  EXPECT_TRUE(onScreen("google"));
  EXPECT_FALSE(onScreen("privacy"));
  EXPECT_FALSE(onScreen("version"));
}

TEST_F(ProfileTest, DataDeletionNeedsASignedInPlayerAndCarriesTheBackendsCode) {
  auto& mail = native::install<native::Mail>(std::make_unique<native::ScriptedMail>());
  popup_PlayerProfile::show();
  rt->advance(600);
  tap("deleteData", 200);
  EXPECT_TRUE(hasText("لست مسجلاً، يرجى تسجيل الدخول أولاً"));
  // The request of a signed-out player ends at the message; no mail window opens.
  EXPECT_EQ(mail.log.count("show"), 0);

  // The backend makes the code for the session's player; the game holds no key of it.
  const bool backend = tb::available();
  // The clock's count makes the id a new one on each run, so a player left on the backend by an
  // earlier run is not met again.
  const std::string uid = "u-42-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  if (backend) {
    platform::Json d{{"graphicsPoint", tb::env("PV_TEST_PARSE_URL")}, {"renderToken", tb::env("PV_TEST_PARSE_APP_ID")}};
    config_deployment::setForTests(d);
    // The address and the session have to be in place before the sign-in and the request, which
    // use them.
    ParseModBase::setSessionToken(tb::sessionFor(uid));
  }
  signInAs(uid);
  tap("deleteData");
  EXPECT_TRUE(hasText("تأكيد الحذف"));
  tap("حذف");
  // Without a backend the test ends inside this branch; the checks of the mail and its code below
  // need a real answer.
  if (!backend) {
    // No code to carry: no mail that the maker's side would have to refuse, but a retry.
    EXPECT_TRUE(waitText("تعذّر إرسال الطلب!"));
    EXPECT_TRUE(hasText("تأكد إتصالك بالإنترنت ثم حاول مجدداً"));
    EXPECT_EQ(mail.log.count("show"), 0);
    return;
  }
  // The answer comes over a real network, so real time has to pass as well as the test clock. The
  // loop ends as soon as the mail is there and gives up after 2000 rounds, at least 4 real
  // seconds.
  for (int i = 0; i < 2000 && mail.log.count("show") == 0; ++i) {
    rt->advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(mail.log.count("show"), 1);
  const Json m = mail.log.last("show")->args;
  // A find from the end that is limited to position 0 succeeds only if the subject begins with
  // these words.
  EXPECT_EQ(m["subject"].get<std::string>().rfind("Data Deletion Request - ", 0), 0u);
  const std::string body = m["body"];
  const std::string start = "My user ID is: " + uid + "\nVer-code: ";
  const auto at = body.find(start);
  ASSERT_NE(at, std::string::npos) << body;
  // The code is what stands between the opening text and the next full stop, so it cannot hold a
  // full stop itself.
  const std::string code = body.substr(at + start.size(), body.find('.', at + start.size()) - at - start.size());
  // Looks for the code together with what follows it, which ties the full stop found above to the
  // end of the sentence and checks the signature.
  EXPECT_NE(body.find(code + ".\n\nThanks,\nLina"), std::string::npos) << body;
  EXPECT_TRUE(popup_PlayerProfile::isVerificationCode(code)) << code;
  // The maker's side checks it with its key: good for this player, for no other.
  auto check = [&](const std::string& who) {
    auto o = tb::masterOptions();
    o.body = Json{{"userId", who}, {"code", code}}.dump();
    const auto e = platform::http::requestBlocking(tb::env("PV_TEST_PARSE_URL") + "/functions/PV_checkDeletionCode", "POST", o);
    return Json::parse(e.response, nullptr, false).value("result", Json()).value("valid", Json());
  };
  // The same code is tried with two ids. One added letter in the id must be enough to refuse it,
  // or the code would let one player delete another's data.
  EXPECT_EQ(check(uid), true);
  EXPECT_EQ(check(uid + "x"), false);
}

// With the first flag set, the string does not matter and the answer is 1.0. With only the second
// set, the string is taken whole, or 1.0 if it is empty. With neither, the first two numbers are
// cut out, so "v3.14.159" gives 3.14, while "37" has no second number and falls back to 1.0.
TEST(ProfileVersion, FromThePlatformAndTheVersionString) {
  using popup_PlayerProfile::versionOf;
  EXPECT_EQ(versionOf(true, true, "3.2.1"), "1.0");
  EXPECT_EQ(versionOf(false, true, "3.2.1"), "3.2.1");
  EXPECT_EQ(versionOf(false, true, ""), "1.0");
  EXPECT_EQ(versionOf(false, false, "v3.14.159"), "3.14");
  EXPECT_EQ(versionOf(false, false, "37"), "1.0");
  EXPECT_EQ(versionOf(false, false, ""), "1.0");
}

TEST_F(ProfileTest, SignOutUploadsFirstThenResetsTheDeviceAndReturnsHome) {
  int resets = 0;
  // Counts the runs of the game's own resets, which must wait until the sign-out has really
  // happened.
  popup_PlayerProfile::setSignOutResets([&] { ++resets; });
  // Without a backend there is nothing to pull first: the sign-out keeps to the upload.
  auto& remote = native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
  // A staged value is not live until a fetch has been completed, and a value already read in this
  // run would stay cached; hence the fetch and the reset of the cache that follow.
  remote.stage("syncPullBeforePush", "false");
  remote.fetch(0, {});
  remote.completeFetches(true);
  app_configuration::resetRunCacheForTests();
  // Coins and level are moved away from their starting values, or the reset at the end would have
  // nothing to show.
  coinsManager::update(Json{{"coins", 300}}, "", true);
  app_settings::set(app_settings::maxSolvedLevelKey, 40);
  signInAs("u-42");
  popup_PlayerProfile::show();
  rt->advance(600);

  // Without a backend to upload to, the player stays signed in.
  tap("signout");
  // The sign-out asks first; this is the button that agrees to it.
  tap("قم بحذف جميع البيانات");
  EXPECT_TRUE(hasText("تعذّر تسجيل الخروج!"));
  EXPECT_TRUE(CurrentUserData::isValid());
  // A failed upload stops everything behind it. Resetting here would lose progress that is held
  // nowhere else.
  EXPECT_EQ(resets, 0);
  tap("حسنـــاً");

  // The backend already holds this progress: the upload before the sign-out has nothing to send.
  comm_datasaver::create(CurrentUserData::detail::storeNameOf("u-42"))->set("uploadedUserData", CurrentUserData::getProgress());
  tap("signout");
  tap("قم بحذف جميع البيانات");
  // The Google sign-out is answered by hand. The assertion fails if none was under way, and the
  // rest of the sign-out follows the answer.
  ASSERT_TRUE(google->answerSignOut());
  rt->advance(1);
  rt->advance(100);
  EXPECT_FALSE(CurrentUserData::isValid());
  EXPECT_EQ(resets, 1);
  EXPECT_TRUE(comm_datasaver::create("ud_stateu-42")->document().empty()) << "the previous account's record goes";
  // Compared with the 300 from above and not with a fixed amount, so the test holds whatever the
  // starting coins are.
  EXPECT_LT(coinsManager::coins(), 300) << "back to the starting coins";
  EXPECT_EQ(app_settings::get(app_settings::maxSolvedLevelKey), app_settings::defaultOf(app_settings::maxSolvedLevelKey));
  EXPECT_FALSE(popup_PlayerProfile::isShown());
  rt->advance(1000);
  // The blank scene from SetUp counts as one entry, and the index below needs at least two.
  ASSERT_GE(entered.size(), 3u);
  EXPECT_EQ(entered[entered.size() - 2].first, "scene_reference");
  EXPECT_EQ(entered.back().first, "scene_main_menu");
  // The main menu is told to open the profile again, where the player can sign in anew.
  EXPECT_EQ(entered.back().second.value("showProfilePopup", false), true);
}

TEST(ProfileName, TypingAndCleaningRules) {
  using popup_PlayerProfile::cleanName;
  using popup_PlayerProfile::typingRule;
  // A leading blank is dropped, so a name cannot begin with one.
  EXPECT_EQ(typingRule(" "), "");
  EXPECT_EQ(typingRule("a b c d "), "a b c d") << "the blank that would start a fifth word";
  // After three words the blank may stay, because a fourth word is still allowed.
  EXPECT_EQ(typingRule("a b c "), "a b c ");
  // The limit counts letters and not bytes: these Arabic letters take two bytes each in UTF-8, so
  // 20 of them are 40 bytes.
  EXPECT_EQ(typingRule("أبجدهوزحطيكلمنسعفصقرش"), "أبجدهوزحطيكلمنسعفصقر") << "21 letters cut to 20";
  // Blanks at the ends go, and a run of them inside, tabs included, becomes a single one.
  EXPECT_EQ(cleanName("  نور \t  علي  "), "نور علي");
  EXPECT_EQ(cleanName("   "), "");
}

// Starts with the profile open for a signed-in player called Lina, with renaming allowed and the
// moderation share at 0. A test that needs other settings calls configure and then opens the popup
// again.
class RenameTest : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    configure({{"enableNameEdit", "always"}, {"moderateProb", "0"}});
    signInAs("u-7");
    popup_PlayerProfile::show();
    rt->advance(600);
  }
  // Stages the values, completes a fetch and then drops the run's cache. Without that last step a
  // key that had already been read would keep its old value.
  void configure(const std::map<std::string, std::string>& values) {
    for (const auto& [k, v] : values) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
    app_configuration::resetRunCacheForTests();
  }
  void typeName(const std::string& name) {
    tap("editName", 100);
    auto field = std::dynamic_pointer_cast<TextField>(onScreen("nameField"));
    ASSERT_TRUE(field);
    // The field opens with the present name in it; left there, the typed letters would be added to
    // that name.
    field->setText("");
    ASSERT_TRUE(rt->input().typeText(name));
  }
  void back() {
    auto& s = rt->scenes();
    ASSERT_FALSE(s.popupBack.empty());
    // A copy, since the handler may take itself off the list while it runs and would otherwise be
    // destroyed in the middle of its own call.
    auto h = s.popupBack.back();
    ASSERT_TRUE(h && h());
    rt->advance(600);
  }
  void submit() {
    rt->input().editKey(platform::EditKey::Enter);
    rt->advance(600);
  }
  bool iconShown() {
    auto icon = onScreen("editNameIcon");
    // The icon can be on the stage with an alpha of 0, which counts as hidden.
    return icon && icon->alpha > 0;
  }
  native::ScriptedRemoteConfig* remote = nullptr;
};

TEST_F(RenameTest, ANamedPlayerIsAskedThenTheLimiterStopsTheFourthRename) {
  typeName("نو");
  submit();
  EXPECT_TRUE(hasText("الاسم يجب أن يكون أكثر من 3 أحرف"));
  EXPECT_TRUE(onScreen("nameField")) << "the field stays";
  auto field = std::dynamic_pointer_cast<TextField>(onScreen("nameField"));
  ASSERT_TRUE(field);
  field->setText("");
  // Typed text goes to the field that has the focus, so it is given back before the second try.
  field->setFocus(true);
  rt->input().typeText("نور");  // three letters are enough
  submit();
  ASSERT_TRUE(hasText("تغيير الاسم"));
  // The short wait leaves the message to waitText, which would miss it if it had come and gone
  // during a longer one.
  tap("حفظ", 50);
  EXPECT_TRUE(waitText("تم تغيير الاسم"));
  EXPECT_EQ(CurrentUserData::getName(), "نور");
  // The new name has to reach the native user too, not just the game's own record.
  EXPECT_EQ(auth->user->displayName, "نور");
  rt->advance(600);
  // With the first rename above, these two make three, the most the limiter lets through in its
  // window.
  for (const char* n : {"سلمى", "ريم"}) {
    rt->advance(4000);
    EXPECT_TRUE(iconShown());
    typeName(n);
    submit();
    tap("حفظ");
    rt->advance(600);
    EXPECT_EQ(CurrentUserData::getName(), n);
  }
  EXPECT_FALSE(iconShown()) << "three renames within the window";
  rt->advance(4000);
  tap("editName", 100);
  EXPECT_FALSE(onScreen("nameField"));
  // A little of the day's wait has already passed, so the full hours left are 23.
  EXPECT_TRUE(hasText("يمكنك تغيير الاسم بعد 23 ساعة"));
  rt->advance(4000);
  tap("editName", 100);
  EXPECT_FALSE(hasText("يمكنك تغيير الاسم بعد 23 ساعة")) << "told once";

  popup_PlayerProfile::close();
  rt->advance(1000);
  ASSERT_FALSE(events.empty());
  // Only what was changed is announced: a new name and no photo entry.
  EXPECT_EQ(events.back().value("data", Json()), (Json{{"nameChanged", true}}));
}

TEST_F(RenameTest, ClosingWithAnUnsavedNameAsksAndModerationRefuses) {
  // No backend is set up here, so the refusal of this name has to come from the device.
  typeName("fuck you");
  back();
  ASSERT_TRUE(hasText("هل تريد حفظ تغيير الاسم الى \n* fuck you *\n\n( لا يمكنك تغيير الاسم مرة أخرى لمدة يوم )"));
  tap("حفظ", 50);
  EXPECT_TRUE(waitText("الاسم يحتوي على كلمات غير لائقة"));
  EXPECT_EQ(CurrentUserData::getName(), "Lina");
  rt->advance(1000);
  // The back key had already asked for the close, and the question only held it up. It goes
  // through even though the name was refused.
  EXPECT_FALSE(popup_PlayerProfile::isShown()) << "the rename finished, the profile closes";

  popup_PlayerProfile::show();
  rt->advance(600);
  typeName("Nour");
  back();
  ASSERT_TRUE(hasText("هل تريد حفظ تغيير الاسم"));
  // The question goes without an answer (its back key): the field comes back.
  ASSERT_TRUE(rt->scenes().overlayOnBack && rt->scenes().overlayOnBack());
  rt->advance(1000);
  auto field = onScreen("nameField");
  ASSERT_TRUE(field);
  // Being on the stage is not enough; the field must also be visible again, ready for more typing.
  EXPECT_TRUE(field->isVisible);
  back();
  ASSERT_TRUE(hasText("هل تريد حفظ تغيير الاسم"));
  // Cancel differs from the back key: it drops the typed name and lets the close go on.
  tap("الغاء");
  rt->advance(1000);
  EXPECT_FALSE(popup_PlayerProfile::isShown());
  EXPECT_EQ(CurrentUserData::getName(), "Lina");

  // A tap outside the field hides it first, so the close asks nothing.
  popup_PlayerProfile::show();
  rt->advance(600);
  typeName("Nour");
  tap("close");
  EXPECT_FALSE(popup_PlayerProfile::isShown());
  EXPECT_EQ(CurrentUserData::getName(), "Lina");
}

TEST_F(RenameTest, WithSocialSignInASignedInProfileShowsTheNetworksButtonAndItsCaption) {
  EXPECT_FALSE(onScreen("facebookAccount")) << "fbSignin is never by default";
  // The popup has to be closed first, since show would hand back the open one, laid out under the
  // old setting.
  popup_PlayerProfile::close(true);
  rt->advance(1000);
  configure({{"fbSignin", "connect"}});
  popup_PlayerProfile::show();
  rt->advance(600);
  EXPECT_TRUE(onScreen("facebookAccount"));
  EXPECT_TRUE(onScreen("facebookToggle")) << "signed in: the connect toggle";
  EXPECT_TRUE(hasText("غير متصل"));
  EXPECT_TRUE(hasText("إنضم والعب مع أصدقائك")) << "not connected: the caption shows";
  // Above the sign-out button.
  EXPECT_LT(onScreen("facebookAccount")->contentBounds().yMax, onScreen("signout")->contentBounds().yMin);
}

TEST_F(RenameTest, TheGuestRenamesWithoutAQuestionAndNoAnswerKeepsTheName) {
  // With a share of 100 the name goes to the backend for a check, and without an answer it must
  // not be taken.
  configure({{"enableNameEdit", "always"}, {"moderateProb", "100"}});
  typeName("Nour");
  submit();  // Lina is asked; no backend here: no answer
  tap("حفظ", 50);
  EXPECT_TRUE(waitText("لا يوجد اتصال بالإنترنت, يرجى المحاولة مرة أخرى"));
  EXPECT_EQ(CurrentUserData::getName(), "Lina");
  popup_PlayerProfile::close();
  rt->advance(1000);

  configure({{"enableNameEdit", "guest"}, {"moderateProb", "0"}});
  // The name is held in two places, the account record and the Player object, and both have to say
  // guest.
  CurrentUserData::setName("ضيف");
  social::Player::getCurrentPlayer()->name = "ضيف";
  popup_PlayerProfile::show();
  rt->advance(600);
  typeName("Nour");
  submit();
  EXPECT_FALSE(hasText("هل تريد تغيير الاسم")) << "no question for the guest";
  EXPECT_EQ(CurrentUserData::getName(), "Nour");
  // The rename takes away the name that marked the guest, so the fact is stored by itself.
  EXPECT_EQ(app_settings::get(app_settings::wasGuest), true);
}

TEST_F(RenameTest, TheHeadOpensTheChooserAndAfterASignInTheNameIsOfferedNext) {
  ASSERT_TRUE(onScreen("editAvatar"));
  tap("avatar");
  ASSERT_TRUE(onScreen("avatarChooser"));
  // The number of a cell is not the number of its file: this one stands for a3.png.
  tap("avatar:2", 300);
  tap("save");
  rt->advance(1000);
  EXPECT_FALSE(onScreen("avatarChooser"));
  EXPECT_EQ(CurrentUserData::getImage(), "a3.png");
  EXPECT_FALSE(onScreen("nameField")) << "only the chooser asked for by a sign-in goes on to the name";

  popup_PlayerProfile::showAvatarSelector();
  rt->advance(700);
  auto chooser = onScreen("avatarChooser");
  ASSERT_TRUE(chooser);
  // Searched inside the chooser only, because the profile behind it has a close icon of the same
  // name.
  EXPECT_FALSE(testing_support::findNamed(chooser, "close")) << "no close icon after a sign-in";
  tap("avatar:5", 300);
  tap("save");
  rt->advance(1500);
  auto field = std::dynamic_pointer_cast<TextField>(onScreen("nameField"));
  ASSERT_TRUE(field);
  // The name field opens ready for typing, without a tap of its own.
  EXPECT_TRUE(field->hasFocus());

  popup_PlayerProfile::close();
  rt->advance(1000);
  // The name field was opened, but no name was saved, so only the photo is announced.
  EXPECT_EQ(events.back().value("data", Json()), (Json{{"photoChanged", true}}));
}

}  // namespace
