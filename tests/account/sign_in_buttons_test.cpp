// The sign-in buttons as drawn (their strips, labels and the account mark), the taps that start
// each sign-in, the social network's connect toggle and the account button's states.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/sign_in_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/sign_in.hpp"
#include "support/stage_query.hpp"
#include "support/ui_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/widgets/bg3parts.hpp"

namespace {

using platform::Json;
using platform::Ref;
namespace native = platform::native;
using Status = FacebookButton::Status;

// Scripted authentication and Google services replace the real ones here, so a test plays both the
// player and the provider. A test builds a widget on the top layer, lets time pass, taps it or
// dispatches a bus event, then reads the widget's fields, the scripted services' call logs or what
// a listener recorded. The resets come before the scripted services and the merge hook go in, so
// they cannot undo them. Time moves only through advance, so a check made without it sees just
// what happened synchronously.
class SignInButtonsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    platform::test_resets::runAll();
    popup_scene::registerScene(rt->scenes());
    // install takes ownership and returns a reference; the pointer kept here does not own the
    // service and is there to script answers and read its log.
    auth = &native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    // Answers the merge at once with true, so a sign-in can finish without a backend.
    CurrentUserData::setLoginMerge([](const std::string&, const CurrentUserData::Identity&,
                                      std::function<void(bool)> done) { done(true); });
  }
  Ref<platform::Group> root() { return rt->stage().topLayer(); }
  void tapOn(const Ref<platform::DisplayObject>& o) {
    // Aims at the middle of the bounds as they are now, so the object must have settled and
    // nothing may lie over it. The tests let 600 ms pass before they tap.
    const auto b = o->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt->advance(10);
  }
  static std::vector<std::string> pieces(const SignInUtils::SignInButton& b) {
    // A strip of another type gives an empty list, which then fails the comparison with the
    // expected files.
    auto strip = std::dynamic_pointer_cast<Bg3Parts>(b.strip);
    if (!strip) return {};
    std::vector<std::string> files;
    // A null part still takes its place in the list, so there are three entries and a mismatch
    // shows which part is wrong.
    for (const auto& p : {strip->left, strip->center, strip->right}) files.push_back(p ? p->file : "(missing)");
    return files;
  }

  native::ScriptedAuth* auth = nullptr;
  native::ScriptedGoogleSignIn* google = nullptr;
};

TEST_F(SignInButtonsTest, EachButtonIsItsStripWithItsLabel) {
  using Make = Ref<SignInUtils::SignInButton> (*)(const Ref<platform::Group>&, SignInUtils::ButtonOptions);
  const std::string h = "res/ui2/home/";
  // Two rows name one file for both ends: dark Google repeats its left art and guest its right
  // art. Light and dark Google also share a name, so the messages use the first field to tell them
  // apart.
  const struct {
    const char* what;
    Make make;
    bool dark;
    const char* name;
    const char* label;
    std::vector<std::string> files;
    double r, g, b;  // the label's colour
  } cases[] = {
      {"light Google", SignInUtils::createGoogleButton, false, "google", "تسجيل الدخول",
       {h + "bttn_gray_sideL.png", h + "bttn_gray_C.png", h + "bttn_gray_sideR.png"}, 0x1F / 255.0, 0x1F / 255.0,
       0x1F / 255.0},
      {"dark Google", SignInUtils::createGoogleButton, true, "google", "تسجيل الدخول",
       {h + "google_dark2_left.png", h + "google_dark2_mid.png", h + "google_dark2_left.png"}, 1, 1, 1},
      {"Apple", SignInUtils::createAppleButton, false, "apple", "تسجيل الدخول Apple",
       {h + "bttn_home_apple_signin_L.png", h + "bttn_home_apple_signin_M.png", h + "bttn_home_apple_signin_R.png"}, 1,
       1, 1},
      {"guest", SignInUtils::createGuestButton, false, "guest", "ضيف",
       {h + "googleSignInR.png", h + "googleSignInM.png", h + "googleSignInR.png"}, 0x1F / 255.0, 0x1F / 255.0,
       0x1F / 255.0},
  };
  for (const auto& c : cases) {
    SignInUtils::ButtonOptions o;
    o.x = 300;
    o.y = 500;
    o.width = 325;
    // Scales the height alone: 110 * 0.75 = 82.5 for the strip, while the width stays at the 325
    // asked for.
    o.heightScale = 0.75;
    o.dark = c.dark;
    auto b = c.make(root(), o);
    ASSERT_TRUE(b) << c.what;
    EXPECT_EQ(b->name, c.name) << c.what;
    EXPECT_EQ(b->x, 300);
    EXPECT_EQ(b->y, 500);
    EXPECT_EQ(pieces(*b), c.files) << c.what;
    EXPECT_NEAR(b->stripWidth, 325, 1) << c.what;
    EXPECT_NEAR(b->stripHeight, 110 * 0.75, 1) << c.what << ": the art at the height scale";
    ASSERT_TRUE(b->label);
    EXPECT_EQ(b->label->text(), c.label) << c.what;
    EXPECT_NEAR(b->label->fill.r, c.r, 0.01) << c.what;
    EXPECT_NEAR(b->label->fill.b, c.b, 0.01) << c.what;
    const auto box = b->label->contentBounds(), strip = b->contentBounds();
    EXPECT_GE(box.xMin, strip.xMin) << c.what << ": the label inside its strip";
    EXPECT_LE(box.xMax, strip.xMax) << c.what;
    // Matches both the light and the dark button, the two that carry a mark. With a strip 82.5
    // high the mark comes out near 41.
    if (std::string(c.name) == "google") {
      ASSERT_TRUE(b->mark) << c.what;
      EXPECT_EQ(b->mark->file, h + "google_dark_50.png");
      EXPECT_NEAR(b->mark->contentBounds().height(), b->stripHeight / 2, 1) << "half the strip's height";
      EXPECT_LT(b->mark->contentBounds().xMax, box.xMin) << "on the label's left";
    } else {
      EXPECT_FALSE(b->mark) << c.what;
    }
    // All the buttons are built at the same spot on the same layer, so this one goes before the
    // next is made.
    b->removeSelf();
  }
}

TEST_F(SignInButtonsTest, ATapStartsThatSignInAndTheListenerHearsHowItEnded) {
  std::vector<std::pair<Ref<platform::Group>, bool>> heard;
  SignInUtils::ButtonOptions o;
  o.x = 400;
  o.y = 600;
  // The listener gets the button as well as the outcome, which lets one listener serve several
  // buttons, as it does below.
  o.signListener = [&](const Ref<platform::Group>& b, bool ok) { heard.push_back({b, ok}); };
  auto button = SignInUtils::createGoogleButton(root(), o);
  rt->advance(600);
  tapOn(button);
  ASSERT_EQ(google->log.count("signIn"), 1);
  // The assertion also proves that a request was waiting, since answer returns false when there is
  // none to answer.
  ASSERT_TRUE(google->answer("signIn", native::ScriptedGoogleSignIn::failed("12501")));  // cancelled
  rt->advance(100);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].first, button) << "the strip itself";
  EXPECT_FALSE(heard[0].second);

  // The guest button signs in anonymously.
  auto guest = SignInUtils::createGuestButton(root(), o);
  // The shared options put this button on top of the Google one at y 600. Moving it keeps the tap
  // from being ambiguous.
  guest->y = 800;
  rt->advance(600);
  tapOn(guest);
  // The anonymous request is looked for after a longer wait than the Google one, which was already
  // logged 10 ms after its tap.
  rt->advance(1100);
  EXPECT_EQ(auth->log.count("signInAnonymously"), 1);
}

// Two sources feed the toggle when it is created: the label comes from the stored setting and the
// colour from the isConnected option. The first and second toggles set them against each other in
// both directions; setConnected then moves label and colour together.
TEST_F(SignInButtonsTest, TheConnectToggleShowsTheSettingAndItsLook) {
  SignInUtils::ButtonOptions o;
  // This option decides the returned type: with it a FacebookToggle, without it the plain
  // SignInButton strip checked at the end.
  o.connect = true;
  o.isConnected = true;
  auto b = std::dynamic_pointer_cast<SignInUtils::FacebookToggle>(SignInUtils::createFacebookButton(root(), o));
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->connect);
  EXPECT_EQ(b->label->text(), "غير متصل") << "the label says the setting fbUserLoggedIn, which is off";
  // The reference is taken once and read again after each setConnected, so the test also requires
  // that the look changes on the same piece and not on a rebuilt one.
  auto piece = b->button->btn->children().front();
  EXPECT_FALSE(piece->effect) << "blue while connected";
  b->setConnected(false);
  EXPECT_FALSE(b->isConnected);
  EXPECT_EQ(b->label->text(), "غير متصل");
  ASSERT_TRUE(piece->effect);
  EXPECT_EQ(piece->effect->name, "filter.grayscale");
  b->setConnected(true);
  EXPECT_EQ(b->label->text(), "متصل");
  EXPECT_FALSE(piece->effect);

  // The reverse mix: the setting is on while the option says not connected, so the label reads
  // connected over gray art.
  app_settings::set(app_settings::fbUserLoggedIn, true);
  o.isConnected = false;
  auto again = std::dynamic_pointer_cast<SignInUtils::FacebookToggle>(SignInUtils::createFacebookButton(root(), o));
  EXPECT_EQ(again->label->text(), "متصل");
  EXPECT_TRUE(again->button->btn->children().front()->effect) << "gray: not connected by the option";

  // Without connect: the sign-in strip.
  auto strip = std::dynamic_pointer_cast<SignInUtils::SignInButton>(SignInUtils::createFacebookButton(root(), {}));
  ASSERT_TRUE(strip);
  EXPECT_EQ(strip->label->text(), "تسجيل الدخول");
  EXPECT_EQ(pieces(*strip).front(), "res/ui2/home/bttn_home_fb_signin_L.png");
}

// The state comes from two facts: whether a user is signed in and whether the network is
// connected. No user gives SIGN_IN whatever the network says; with a user, the network picks
// CONNECTED or DISCONNECTED. The inner button is replaced on each event tried here, so a reference
// to fbConnectButton goes stale after one.
TEST_F(SignInButtonsTest, TheAccountButtonFollowsTheNetworkAndTheSignIn) {
  std::vector<std::pair<std::optional<Status>, Status>> changes;
  FacebookButton::Options o;
  o.parent = root();
  // Creation itself reports a change, with an empty old state, so the listener has to be in the
  // options beforehand.
  o.onStatusChanged = [&](std::optional<Status> old, Status now) { changes.push_back({old, now}); };
  auto signedOut = FacebookButton::create(o);
  EXPECT_EQ(signedOut->fbButtonState, Status::SIGN_IN) << "nobody signed in";
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].first) << "the first change has no old state";
  auto strip = std::dynamic_pointer_cast<SignInUtils::SignInButton>(signedOut->fbConnectButton);
  ASSERT_TRUE(strip);
  EXPECT_EQ(pieces(*strip).front(), "res2/home/bttn_home_fb_signin_L.png");
  EXPECT_NEAR(strip->stripWidth, 481, 1) << "481 wide when no width is given";
  // With false the button is gone at once; the animated form at the end of the test is given 400
  // ms.
  signedOut->despose(false);
  EXPECT_TRUE(signedOut->isRemoved());

  // Both facts are set before create, because the first state is settled during creation.
  CurrentUserData::setUser(std::string("u-7"));
  app_settings::set(app_settings::fbUserLoggedIn, true);
  changes.clear();
  auto b = FacebookButton::create(o);
  EXPECT_EQ(b->fbButtonState, Status::CONNECTED);
  EXPECT_TRUE(b->isConnected());
  auto toggle = std::dynamic_pointer_cast<PopupButton>(b->fbConnectButton);
  ASSERT_TRUE(toggle);
  EXPECT_NEAR(toggle->getWidth(), 300, 2) << "300 wide when no width is given";

  struct Step {
    const char* event;
    Json data;
    Status now;
  } steps[] = {
      {"OnFbEvent", {{"action", "logout"}}, Status::DISCONNECTED},
      {"OnFbEvent", {{"action", "login"}}, Status::CONNECTED},
      {"SignEvent", {{"phase", "signedOut"}}, Status::SIGN_IN},
      {"SignEvent", {{"phase", "signedIn"}}, Status::CONNECTED},  // the network is still connected
      {"OnFbEvent", {{"action", "logout"}}, Status::DISCONNECTED},
      {"SignEvent", {{"phase", "signedIn"}}, Status::DISCONNECTED},  // the same state, told again
  };
  for (const auto& s : steps) {
    // Holding the old inner button keeps it alive, so its removal can be checked after the new one
    // has taken its place.
    const auto before = b->fbConnectButton;
    rt->bus().dispatch(s.event, s.data);
    EXPECT_EQ(b->fbButtonState, s.now) << s.data.dump();
    EXPECT_NE(b->fbConnectButton, before) << "every event rebuilds the inner button";
    rt->advance(400);
    EXPECT_TRUE(before->isRemoved()) << "the old one left";
  }
  // One report from creation and one for each of the six steps, seven in all. The last step goes
  // from DISCONNECTED to DISCONNECTED and still counts, so a listener must accept equal old and
  // new states.
  EXPECT_EQ(changes.size(), 1u + std::size(steps));
  EXPECT_EQ(changes.back().first, Status::DISCONNECTED);

  // A picture change rebuilds it in the same state, and tells no change.
  const auto before = b->fbConnectButton;
  rt->bus().dispatch("SignEvent", Json{{"phase", "imageChanged"}});
  EXPECT_EQ(b->fbButtonState, Status::DISCONNECTED);
  EXPECT_NE(b->fbConnectButton, before);
  EXPECT_EQ(changes.size(), 1u + std::size(steps));

  // Connected, a tap asks before it logs the network out.
  rt->bus().dispatch("OnFbEvent", Json{{"action", "login"}});
  // The login has just rebuilt the inner button, so the new one needs time to settle before its
  // bounds are used for the tap.
  rt->advance(600);
  tapOn(b->fbConnectButton);
  rt->advance(600);
  EXPECT_TRUE(testing_support::stageHasText(*rt, "هل تريد تسجيل الخروج من الفيسبوك"));
  EXPECT_TRUE(testing_support::findNamed(rt->stage().root(), "خروج"));

  // Gone: no event reaches it any more.
  const auto count = changes.size();
  // The count is taken first, so the logout sent afterwards would show up as one more change if
  // the bus still reached the button.
  b->despose(true);
  rt->advance(400);
  EXPECT_TRUE(b->isRemoved());
  EXPECT_FALSE(b->fbConnectButton);
  rt->bus().dispatch("OnFbEvent", Json{{"action", "logout"}});
  EXPECT_EQ(changes.size(), count);
}

}  // namespace
