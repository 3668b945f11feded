// The home scene: the backdrop island, the element times of both entries, the button stack per
// sign-in state, the identity check, the restore check and the daily-wheel button.
#include <gtest/gtest.h>

#include "account/current_user.hpp"
#include "account/user_country.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "home_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/sign_in.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"
#include "support/ads_ready.hpp"

namespace home_tests {
namespace {

using platform::Json;

// Drives the home scene on the test clock and checks what it shows and which outside actions it
// asks for. HomeSceneTest swaps the scene's hooks for lambdas that append a short string to a
// shared list, so a test can compare the actions and their order at once. A test sets the player's
// level with startAt, opens the scene with openAt, then advances the clock to just before and just
// after an expected time. Loops over cases go to the map scene between rounds, so the next round
// opens the home scene anew. HomeWiringTest at the end keeps the default hooks.
class HomeSceneTest : public HomeTest {
 protected:
  void SetUp() override {
    HomeTest::SetUp();
    // The lambdas capture this fixture, so they may run only while it lives. They replace the real
    // actions, and nothing is restored, synced or opened beyond the recorded string.
    auto& h = scene_main_menu::hooks();
    h.restoreProgress = [this](const std::string& source) { calls.push_back("restore:" + source); };
    // The hook has to answer with a bool. It says false throughout, so these tests cover just that
    // answer.
    h.showIDFA = [this](const std::string& placement) {
      calls.push_back("idfa:" + placement);
      return false;
    };
    h.signInFreshInstall = [this] { calls.push_back("freshInstall"); };
    h.syncWithServer = [this](bool force) { calls.push_back(force ? "sync:force" : "sync"); };
    // The time since openAt is part of the entry: "profile@3100" means the popup was asked for
    // 3100 ms after the scene was opened. A shift of one millisecond fails the comparison.
    h.openProfilePopup = [this] { calls.push_back("profile@" + std::to_string(rt->clock().now() - opened)); };
    h.closeProfilePopup = [this] { calls.push_back("closeProfile"); };
  }
  // The start time is taken before open, so any time that passes inside open counts towards the
  // delay the profile hook records.
  scene_main_menu* openAt(bool gameEntry, Json params = Json::object()) {
    opened = rt->clock().now();
    return open(gameEntry, std::move(params));
  }
  bool called(const std::string& what) const { return std::find(calls.begin(), calls.end(), what) != calls.end(); }
  // Taps the centre of the object's bounds through the real input path, so an object lying in
  // front would get the tap instead. The assertion leaves only this helper on a null object; the
  // calling test goes on.
  void tapOn(const platform::Ref<platform::DisplayObject>& obj) {
    ASSERT_TRUE(obj);
    const auto b = obj->contentBounds();
    rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    rt->advance(20);
  }

  // Kept in call order and compared whole, so an unexpected extra action fails a test as well as a
  // lacking one. Tests that loop must clear it for each case.
  std::vector<std::string> calls;
  platform::Ms opened = 0;
};

TEST_F(HomeSceneTest, BackdropIslandChoice) {
  game_map::count();
  // The islands of the player's own part are worked out from the map data, for the table below to
  // use as expected values. Level 5 must lie in the morocco part, or the fallback cases would
  // prove nothing.
  const std::string own5 = scene_main_menu::islandOfPart(game_map::getCurrentPart(5));
  const std::string own30 = scene_main_menu::islandOfPart(game_map::getCurrentPart(30));
  ASSERT_EQ(own5, "morocco");
  ASSERT_FALSE(own30.empty());
  // Takes the place of the random draw and returns the lower bound, which makes the "prev" rows
  // predictable.
  auto first = [](int lo, int) { return lo; };
  using Opt = std::optional<std::string>;
  // An empty optional and an empty string differ here. With level 5 and mode "curr", no saved
  // value gives no island yet, while a saved "" counts as a country without an island and gives
  // morocco.
  struct Case {
    int level;
    const char* mode;
    // The level from which "curr" uses the player's own part. With 10, level 30 ignores the saved
    // egypt, while level 5 takes it.
    int userIsland;
    Opt saved;
    Opt expected;
  } cases[] = {
      {30, "curr", 10, "egypt", own30},            // the current part's island
      {30, "current", 10, std::nullopt, own30},
      {5, "curr", 10, "egypt", "egypt"},           // below homeUserIsland: the country's island
      {5, "curr", 10, "sweden", "morocco"},        // a country without an island: the own part's
      {5, "curr", 10, "", "morocco"},
      {5, "curr", 10, std::nullopt, std::nullopt}, // no country yet: no island until the lookup
      {30, "user", 10, "france", "france"},
      {30, "", 10, std::nullopt, std::nullopt},
      {30, "atlantis", 10, std::nullopt, "atlantis"},  // taken as it is, unchecked
      {30, "prev", 10, std::nullopt, "morocco"},       // part 2 drawn: the first island
      {1, "prev", 0, std::nullopt, "morocco"},          // part 1 counts as part 2
  };
  for (const auto& c : cases) {
    // The message prints "(none)" for an absent country, so a failure can be told from one with an
    // empty string.
    EXPECT_EQ(scene_main_menu::chooseIsland(c.level, c.mode, c.userIsland, c.saved, first), c.expected)
        << c.level << " " << c.mode << " " << c.saved.value_or("(none)");
  }
  // As a mode "atlantis" passes unchecked, but as a country it is looked up and falls back to
  // morocco.
  EXPECT_EQ(scene_main_menu::countryIsland("atlantis", 1), "morocco");
  EXPECT_EQ(scene_main_menu::countryIsland("usa", 1), "usa");
}

TEST_F(HomeSceneTest, ChosenIslandShowsAtOnceAndAnUnknownKeyLeavesTheSeaAlone) {
  // A flock of two lines (three birds) crosses every backdrop, under its overlay.
  auto flockUnderTheOverlay = [](const game_map::Backdrop& bg) {
    // Children are numbered from 1, and a lower index is painted earlier. The flock must therefore
    // have a smaller index than the overlay to lie under it.
    for (int i = 1; i <= bg.numChildren(); ++i) {
      auto g = std::dynamic_pointer_cast<platform::Group>(bg.child(i));
      if (!g || g->name != "birds") continue;
      int birds = 0;
      for (const auto& c : g->children()) birds += c->name == "bird";
      // The first group named "birds" decides the result. A missing overlay gives false, before
      // its index is asked for.
      return birds == 3 && bg.overlay && i < bg.indexOf(bg.overlay.get());
    }
    return false;
  };
  startAt(30);
  auto* s = openAt(true);
  ASSERT_TRUE(s && s->bg);
  EXPECT_TRUE(flockUnderTheOverlay(*s->bg));
  ASSERT_TRUE(s->bg->island);
  EXPECT_EQ(s->bg->island->effect->name, "filter.blurGaussian");
  EXPECT_EQ(s->bg->island->effect->params["horizontalBlurSize"], 7.6);
  EXPECT_TRUE(s->elementsShown);

  // Leaving for the map ends the first home scene, so the next openAt builds its backdrop with the
  // new setting.
  rt->scenes().go(scene_map::kName);
  rt->advance(100);
  // The setting is JSON text, so a string value carries its own quotes inside the C++ literal.
  useRemote({{"homeIslandMode", "\"atlantis\""}});
  s = openAt(true);
  ASSERT_TRUE(s && s->bg);
  EXPECT_FALSE(s->bg->island);
  EXPECT_TRUE(s->bg->overlay);
  EXPECT_TRUE(flockUnderTheOverlay(*s->bg)) << "sea, overlay and birds without an island";
  EXPECT_TRUE(s->elementsShown);
  EXPECT_TRUE(s->startButton);
}

TEST_F(HomeSceneTest, FirstStartWaitsForTheCountryLookup) {
  UserCountry::Answer answer;
  // The lookup is held open by keeping its callback, and the test decides when the answer comes.
  UserCountry::setLookup([&](UserCountry::Answer done) { answer = std::move(done); });
  startAt(1, "");
  auto* s = openAt(true);
  ASSERT_TRUE(s && s->bg && answer);
  // 4000 ms is longer than any element delay of a game entry (the last is 3500), so nothing
  // showing means the scene is waiting, not merely slow.
  rt->advance(4000);
  EXPECT_FALSE(s->bg->island);
  EXPECT_FALSE(s->elementsShown);
  EXPECT_FALSE(s->startButton);
  EXPECT_TRUE(calls.empty());  // the restore check waits too

  // The scene's times start from this answer and not from the opening. The code "fr" must be saved
  // and also lead to the france part.
  answer("fr");
  rt->advance(1);
  EXPECT_EQ(UserCountry::getCountrySavedCode(), "fr");
  ASSERT_TRUE(s->bg->island);
  EXPECT_EQ(s->bg->islandPart->partIndex, game_map::getPart("france")->partIndex);
  EXPECT_TRUE(s->elementsShown);
  EXPECT_DOUBLE_EQ(s->bg->overlay->alpha, 0.4);
  // By now the island has faded in, its blur has reached 12 and the overlay has darkened from 0.4
  // to 0.7.
  rt->advance(2100);
  EXPECT_DOUBLE_EQ(s->bg->island->alpha, 1);
  EXPECT_DOUBLE_EQ(s->bg->island->effect->params["horizontalBlurSize"], 12);
  EXPECT_DOUBLE_EQ(s->bg->overlay->alpha, 0.7);
  // 1 + 2100 + 600 gives 2701 ms after the answer, just past the restore check at 2600. Level 1 is
  // offered the restore popup.
  rt->advance(600);  // 2600 after the answer
  EXPECT_EQ(s->restoreOffered, true);
}

TEST_F(HomeSceneTest, FailedLookupGivesAlgeria) {
  startAt(1, "");
  auto* s = openAt(true);  // no lookup installed: it fails on the next tick
  rt->advance(10);
  ASSERT_TRUE(s->bg->island);
  EXPECT_EQ(s->bg->islandPart->partIndex, game_map::getPart("algeria")->partIndex);
  // The algeria island is shown, but algeria is not stored as the player's country.
  EXPECT_TRUE(UserCountry::getCountrySavedCode().empty());
}

TEST_F(HomeSceneTest, ElementTimesOfBothEntries) {
  // Times in milliseconds after opening. A return from the map runs the same sequence with shorter
  // delays than a game entry.
  struct Case {
    bool gameEntry;
    platform::Ms buttons, wheel, settings;
  } cases[] = {{true, 2600, 3500, 3500}, {false, 300, 1000, 1000}};
  // One spin is needed for the wheel to come up active, which the end of each round expects.
  coinsManager::update(Json{{"spins", 1}}, std::nullopt, true);
  for (const auto& c : cases) {
    startAt(30);
    auto* s = openAt(c.gameEntry);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->gameEntry, c.gameEntry);
    // The logo is still at once on a return, and flies in on a game entry.
    const auto& letters = s->logoGroup->children();
    ASSERT_FALSE(letters.empty());
    auto start = s->buttonManager->entry("start");
    ASSERT_TRUE(start);
    // Each advance lands just beside a due time. For the game entry the clock reads 2595 (start
    // still hidden), 3005 (fully shown), 3485 (no wheel yet) and 3505 (wheel and settings there).
    // For the return it reads 295, 705, 985 and 1005.
    rt->advance(c.buttons - 5);
    EXPECT_EQ(start->obj->alpha, 0) << c.gameEntry;
    rt->advance(410);
    EXPECT_EQ(start->obj->alpha, 1) << c.gameEntry;
    rt->advance(c.wheel - c.buttons - 410 - 10);
    EXPECT_FALSE(s->wheel);
    EXPECT_FALSE(s->settingsButton);
    rt->advance(20);
    EXPECT_TRUE(s->wheel && s->wheelActive);
    EXPECT_TRUE(s->settingsButton);
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(HomeSceneTest, StartSlidesToTheMapAndTheHomeSceneGoes) {
  startAt(30);
  openAt(false);
  rt->advance(1000);
  tapOn(onScreen("start"));
  rt->advance(600);
  EXPECT_EQ(rt->scenes().currentSceneName(), scene_map::kName);
  // The old scene must be gone, not just hidden, so that the way back builds a new one with
  // gameEntry false.
  EXPECT_EQ(rt->scenes().getScene(scene_main_menu::kName), nullptr);
  // Back home from the map: not a game entry.
  rt->scenes().go(scene_main_menu::kName);
  rt->advance(10);
  ASSERT_TRUE(home());
  EXPECT_FALSE(home()->gameEntry);
}

TEST(HomeButtons, SocialNetworkButtonVisibility) {
  // "never" hides the button in every row that has it. Unconnected, "always" shows it and
  // "connect" needs a signed-in player. Once connected, it shows just for "always" while signed
  // out.
  struct Case {
    bool connected;
    const char* mode;
    bool signedIn, visible;
  } cases[] = {
      {false, "never", false, false}, {false, "always", false, true}, {false, "always", true, true},
      {false, "connect", false, false}, {false, "connect", true, true}, {true, "always", false, true},
      {true, "always", true, false},   {true, "connect", true, false}, {true, "never", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(scene_main_menu::facebookVisible(c.connected, c.mode, c.signedIn), c.visible)
        << c.connected << " " << c.mode << " " << c.signedIn;
  }
}

TEST_F(HomeSceneTest, ButtonStackFollowsTheSignInState) {
  auto& a = auth();
  startAt(30);
  auto* s = openAt(false);
  auto& m = *s->buttonManager;
  EXPECT_TRUE(m.entry("google")->isVisible);
  EXPECT_FALSE(m.entry("facebook")->isVisible);  // fbSignin "never"
  EXPECT_EQ(m.entry("apple"), nullptr);           // no Apple sign-in on this build
  // The margin depends on how the state was reached: 15 on opening signed out, 100 after signing
  // in, and 40 after signing out again, though the google button shows in the first and last case
  // alike.
  EXPECT_EQ(m.entry("start")->margin, 15);

  // The event carries nothing but a phase, so the sign-in service and CurrentUserData must both
  // hold the new user before it is sent.
  a.user = platform::native::AuthUser{"u1"};
  CurrentUserData::setUser(std::string("u1"));
  rt->bus().dispatch("SignEvent", Json{{"phase", "signedIn"}});
  EXPECT_FALSE(m.entry("google")->isVisible);
  EXPECT_EQ(m.entry("start")->margin, 100);

  a.user.reset();
  // "local" is the user id that goes with being signed out.
  CurrentUserData::setUser(std::string("local"));
  rt->bus().dispatch("SignEvent", Json{{"phase", "signedOut"}});
  EXPECT_TRUE(m.entry("google")->isVisible);
  EXPECT_EQ(m.entry("start")->margin, 40);
}

TEST_F(HomeSceneTest, IdentityCheckModes) {
  struct Case {
    const char* mode;
    std::vector<std::string> expected;
    bool signedOut;
  } cases[] = {
      {"signout", {}, true},
      {"signin", {"freshInstall"}, false},
      {"notify", {"freshInstall", "sync:force", "profile@3100"}, false},
      {"other", {}, false},
  };
  for (const auto& c : cases) {
    auto& a = auth();
    // The service reports u2 while the stored id is u1. This mismatch is what sets off the
    // identity check.
    a.user = platform::native::AuthUser{"u2"};
    app_settings::set(app_settings::userId, "u1");
    useRemote({{"reinstallSignMode", std::string("\"") + c.mode + "\""}});
    calls.clear();
    startAt(30);
    openAt(true);
    // The new id is taken over as soon as the scene opens, whatever the mode, "signout" included.
    EXPECT_EQ(CurrentUserData::getId(), "u2") << c.mode;
    // Long enough to pass the restore check at 2600 and the profile popup at 3100. Level 30 would
    // otherwise record "restore:Seamless" and "idfa:enterance", so the exact lists show that a
    // mismatch suppresses both.
    rt->advance(5000);
    EXPECT_EQ(calls, c.expected) << c.mode;  // no restore check, no tracking request
    // The first case does sign out, so the later cases hold only if auth() gives a log without
    // earlier entries.
    EXPECT_EQ(a.log.count("signOut") > 0, c.signedOut) << c.mode;
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(HomeSceneTest, RestoreCheckBranches) {
  // Levels 1 and 2 get the question, levels 3 to 50 a silent restore, and from 51 on there is
  // none. Having kept the current progress twice also stops the silent restore; once does not.
  // Where the question is asked, no tracking request is recorded.
  struct Case {
    int level;
    int keptCurrent;
    std::vector<std::string> expected;
    bool popup;
  } cases[] = {
      {1, 0, {}, true},
      {2, 0, {}, true},
      {3, 0, {"restore:Seamless", "idfa:enterance"}, false},
      {50, 1, {"restore:Seamless", "idfa:enterance"}, false},
      {50, 2, {"idfa:enterance"}, false},
      {51, 0, {"idfa:enterance"}, false},
  };
  for (const auto& c : cases) {
    calls.clear();
    // The event count outlives a round, so it is reset before the wanted number of events is
    // recorded.
    comm_eventRecorder::resetTimesOccured("restoreKeepCurrent");
    for (int i = 0; i < c.keptCurrent; ++i) comm_eventRecorder::record("restoreKeepCurrent");
    startAt(c.level);
    auto* s = openAt(false);
    // The check is due at 2600 ms on a return too: at 2590 nothing has happened, at 2610 it has.
    rt->advance(2590);
    EXPECT_TRUE(calls.empty()) << c.level;
    rt->advance(20);
    EXPECT_EQ(calls, c.expected) << c.level;
    EXPECT_EQ(s->restoreOffered, c.popup) << c.level;
    rt->advance(1300);
    EXPECT_EQ(hasText("هل تريد أن تستعيد تقدمك؟"), c.popup) << c.level;
    // Closes the question, so it does not stay open over the map and into the next case.
    rt->scenes().hideOverlay();
    rt->scenes().go(scene_map::kName);
    rt->advance(100);
  }
}

TEST_F(HomeSceneTest, LeavingBeforeTheRestoreCheckStillAsksForTracking) {
  startAt(1);
  openAt(false);
  rt->advance(1000);
  rt->scenes().go(scene_map::kName);
  // 3000 ms after opening, the check has come due with the home scene gone. The tracking request
  // still goes out, but level 1's question must not appear over the map.
  rt->advance(2000);
  EXPECT_EQ(calls, std::vector<std::string>{"idfa:enterance"});
  rt->advance(2000);
  EXPECT_FALSE(hasText("هل تريد أن تستعيد تقدمك؟"));
}

TEST_F(HomeSceneTest, ProfilePopupEntryHasNoRestoreCheck) {
  startAt(1);
  openAt(true, Json{{"showProfilePopup", true}});
  rt->advance(6000);
  // Level 1 would normally get the restore question. The exact list shows that neither a restore
  // nor a tracking request was asked for.
  EXPECT_EQ(calls, std::vector<std::string>{"profile@3700"});
  // The flag is used up once the popup has been opened.
  EXPECT_FALSE(home()->showProfilePopup);
  // hideAnimation closes the popup before its caller goes on.
  bool done = false;
  // The callback notes whether the close was already recorded when it ran, so done is true only
  // for the right order. No time is advanced, so both must happen within the call.
  home()->hideAnimation([&] { done = called("closeProfile"); });
  EXPECT_TRUE(done);
}

TEST_F(HomeSceneTest, WheelIsRebuiltOnlyWhenItsStateChanges) {
  startAt(30);
  // update adds to the balance, so adding the negative of the current count brings the spins to
  // zero.
  coinsManager::update(Json{{"spins", -coinsManager::spins()}}, std::nullopt, true);
  auto* s = openAt(false);
  rt->advance(1010);
  ASSERT_TRUE(s->wheel);
  EXPECT_FALSE(s->wheelActive);  // no spins
  // Holding this reference keeps the first wheel alive, so a new wheel cannot get the same address
  // and the comparison stays meaningful.
  const auto first = s->wheel;
  rt->advance(1000);
  coinsManager::update(Json{{"spins", 1}});
  rt->advance(1);
  ASSERT_TRUE(s->wheel);
  EXPECT_NE(s->wheel, first);
  EXPECT_TRUE(s->wheelActive);
  EXPECT_EQ(s->wheel->x, 800);  // on the right edge at once: no entrance the second time
  EXPECT_NEAR(s->wheel->y, 850, 1e-9);
  const auto second = s->wheel;
  // The spins go from 1 to 2 and back to 1. The wheel is active at each step, so it must remain
  // the same object.
  coinsManager::update(Json{{"spins", 1}});
  coinsManager::update(Json{{"spins", -1}});
  rt->advance(1);
  EXPECT_EQ(s->wheel, second);
}

TEST_F(HomeSceneTest, LockedWheelGreysAndNamesItsLevel) {
  startAt(3);
  auto* s = openAt(false);
  rt->advance(1010);
  ASSERT_TRUE(s->wheel);
  // The disc has to stay the first child of the wheel for this test to find its effect.
  auto disc = std::dynamic_pointer_cast<platform::Image>(s->wheel->children().front());
  ASSERT_TRUE(disc && disc->effect);
  EXPECT_EQ(disc->effect->name, "filter.desaturate");
  EXPECT_EQ(disc->effect->params["intensity"], 0);
  rt->advance(3600);
  EXPECT_DOUBLE_EQ(disc->effect->params["intensity"], 1);
  // An overlay in front would take the tap meant for the wheel.
  rt->scenes().hideOverlay();
  tapOn(s->wheel);
  rt->advance(300);
  EXPECT_TRUE(hasText("سيتم فتح الدولاب عند وصول المرحلة: 4"));
}

// The order the stage paints in: an object painted later covers one painted earlier.
int paintOrder(const platform::Ref<platform::DisplayObject>& root, const platform::DisplayObject* target) {
  // Numbers parents before their children and children in order: the root is 0, its first child 1,
  // that child's own child 2, and the root's next child 3. A target outside the tree gives -1.
  int n = 0, found = -1;
  std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& o) {
    if (o.get() == target) found = n;
    ++n;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (const auto& c : g->children()) walk(c);
  };
  walk(root);
  return found;
}

// A dialog opened on the home screen covers every element of it, those the screen adds after
// the dialog opened included; a modal overlay also covers the news tag and keeps its taps.
TEST_F(HomeSceneTest, DialogsStayAboveEveryHomeElement) {
  auto under = [&](const char* name, const platform::DisplayObject* dim) {
    // Presence is checked first: an object outside the tree would have order -1 and wrongly count
    // as lying under the dim.
    auto obj = onScreen(name);
    if (!obj) return ::testing::AssertionFailure() << name << " is not on the stage";
    if (paintOrder(rt->stage().root(), obj.get()) < paintOrder(rt->stage().root(), dim))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " is painted over the dialog's dim";
  };
  startAt(30);
  // With no spins now, the one added later changes the wheel's state and forces a new wheel while
  // the dialog is open.
  coinsManager::update(Json{{"spins", -coinsManager::spins()}}, std::nullopt, true);
  openAt(true);
  rt->advance(100);
  // An in-scene dialog (the profile, the restore's choices) before anything else shows.
  PopupOptions o;
  o.newMethod = true;
  o.text = "?";
  o.positiveText = "نعم";
  auto dialog = popup::show(o);
  ASSERT_TRUE(dialog);
  // Goes past 3500 ms, when the wheel and settings of a game entry are added, so these elements
  // are younger than the dialog.
  rt->advance(6000);
  coinsManager::update(Json{{"spins", 1}});  // the wheel is made anew
  rt->advance(10);
  ASSERT_TRUE(dialog->content && dialog->content->getPopup());
  // A raw pointer into the dialog's popup, so it is used only before the dialog is closed.
  const platform::DisplayObject* dim = dialog->content->getPopup()->overlay.get();
  ASSERT_TRUE(dim);
  for (const char* name : {"logo", "start", "google", "wheel", "settings", "sidePanel", "newsTag"})
    EXPECT_TRUE(under(name, dim)) << name;
  dialog->close();
  rt->scenes().go(scene_map::kName);
  rt->advance(1000);

  // The restore question of a new player is a modal overlay.
  startAt(1);
  openAt(true);
  rt->advance(4000);
  ASSERT_EQ(rt->scenes().overlayName(), "popup_scene");
  auto overlayDim = find(rt->stage().sceneLayer(), "bgOverlay");
  ASSERT_TRUE(overlayDim);
  for (const char* name : {"wheel", "settings", "newsTag"}) EXPECT_TRUE(under(name, overlayDim.get())) << name;
  const auto tag = onScreen("newsTag")->contentBounds();
  // The list starts with the frontmost object. From there the loop climbs the parents to one whose
  // name starts with "overlay:", and ends on null if the tag or another home element is in front.
  const auto hits = rt->stage().hitTest((tag.xMin + tag.xMax) / 2, (tag.yMin + tag.yMax) / 2, true);
  ASSERT_FALSE(hits.empty());
  const platform::DisplayObject* front = hits.front().get();
  while (front && front->name.rfind("overlay:", 0) != 0) front = front->parent();
  EXPECT_TRUE(front) << "the tag takes no tap under the question";
}

}  // namespace
}  // namespace home_tests

namespace home_tests {
namespace {

// The scene with the modules it reaches by default, not the recording hooks.
class HomeWiringTest : public HomeTest {};

TEST_F(HomeWiringTest, BannerPreloadAndTheRealSignInAndRestore) {
  auto& ads = platform::native::install<platform::native::Ads>(std::make_unique<platform::native::ScriptedAds>());
  testing_support::adsReady(ads);
  auto& google = platform::native::install<platform::native::GoogleSignIn>(
      std::make_unique<platform::native::ScriptedGoogleSignIn>());
  startAt(30);
  open(false);
  rt->advance(400);
  // The banner load falls between 400 and 600 ms after opening, and it must happen just once.
  EXPECT_EQ(ads.log.count("load"), 0);
  rt->advance(200);
  ASSERT_EQ(ads.log.count("load"), 1);
  EXPECT_EQ(ads.log.last("load")->args.value("kind", ""), "banner");

  rt->advance(1500);
  auto button = onScreen("google");
  ASSERT_TRUE(button);
  // tapOn belongs to HomeSceneTest, so the centre is worked out here.
  const auto b = button->contentBounds();
  rt->input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  rt->advance(20);
  EXPECT_EQ(google.log.count("signIn"), 1);

  // The restore popup of a new player starts the restore itself (offline here).
  rt->scenes().returnTo.clear();
  // Set on the open scene itself, because checkRestoreProgress offers the question at levels 1 and
  // 2 and the player started at 30.
  home()->level = 1;
  EXPECT_TRUE(home()->checkRestoreProgress());
  rt->advance(2000);
  auto yes = onScreen("نعم");
  ASSERT_TRUE(yes);
  const auto y = yes->contentBounds();
  rt->input().tapAt((y.xMin + y.xMax) / 2, (y.yMin + y.yMax) / 2);
  rt->advance(1000);
  EXPECT_TRUE(hasText("إستعادة تقدمك")) << "offline: the retry popup";
}

}  // namespace
}  // namespace home_tests
