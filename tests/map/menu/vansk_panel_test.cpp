// The side menu: the rows a screen gets (defaults, least-clicked lists, weighted draws, broken
// entries), the panel's height, the slide with the dark layer and the back key, and the rows'
// actions (sound, share, friends, the game service's screens, home).
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "account/current_user.hpp"
#include "economy/achievements/achievements_fixture.hpp"
#include "economy/add_coins.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/friends_ui.hpp"
#include "map/map_button.hpp"
#include "friends/player_head.hpp"
#include "map/vansk_panel.hpp"
#include "platform/input/input.hpp"
#include "platform/native/share.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/random.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/widgets/toggle_button.hpp"

namespace {

using platform::DisplayObject;
using platform::Ref;
using Rows = std::vector<std::string>;

class VanskPanelTest : public GameServiceTest {
 protected:
  void SetUp() override {
    GameServiceTest::SetUp();
    AddCoins::resetForTests();
    share = &platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
    share->installed = {"facebook", "whatsapp", "instagram", "twitter"};
    for (const char* name : {"home", "scene_main_menu"}) {
      rt->scenes().registerScene(name, [] { return std::make_unique<platform::Scene>(); });
    }
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("home");
    rt->advance(20);
  }
  void TearDown() override {
    VanskPanel::destroy();
    CurrentUserData::setUser(std::nullopt);
    AddCoins::resetForTests();
    GameServiceTest::TearDown();
  }

  void setPanelItems(const Json& items) { setRemote({{"panelItems", items.dump()}}); }
  static void setClicks(const Json& clicks) { app_settings::set(app_settings::panelItemClicks, clicks); }

  // The scene's settings button and its menu, as the home or map scene makes them.
  std::shared_ptr<VanskPanel::Menu> build(bool homeScreen) {
    button = VanskPanel::addSettingsButton(*rt->scenes().currentScene(), homeScreen);
    rt->advance(20);
    return VanskPanel::current();
  }

  static void walk(const Ref<DisplayObject>& o, const std::function<void(const Ref<DisplayObject>&)>& fn) {
    if (!o || !o->isVisible) return;
    fn(o);
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; auto c = g->child(i); ++i) walk(c, fn);
  }
  Ref<DisplayObject> named(const std::string& name) const {
    Ref<DisplayObject> found;
    walk(rt->stage().root(), [&](const Ref<DisplayObject>& o) {
      if (!found && o->name == name) found = o;
    });
    return found;
  }
  void tapOn(const Ref<DisplayObject>& o) {
    ASSERT_TRUE(o);
    auto p = o->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
  }
  void tap(const std::string& name) {
    auto o = named(name);
    ASSERT_TRUE(o) << name;
    tapOn(o);
  }
  int sounds(const std::string& file) const {
    int n = 0;
    for (const auto& f : played()) n += f.find(file) != std::string::npos;
    return n;
  }

  platform::native::ScriptedShare* share = nullptr;
  Ref<MapButton> button;
};

// Which row a list form gives, by the clicks recorded and the ratings given.
TEST_F(VanskPanelTest, HomeRowsPickTheLeastClickedCandidate) {
  struct Case {
    const char* name;
    Json clicks;  // null: none recorded
    int rateTimes;
    const char* fourth;
  };
  const Case cases[] = {
      {"nothing clicked, never rated", nullptr, 0, "rate"},
      {"rated twice", nullptr, 2, "follow"},
      {"rate 1, follow 3", {{"rate", 1}, {"follow", 3}}, 0, "rate"},
      {"a zero count wins at once", {{"rate", 1}, {"follow", 0}}, 0, "follow"},
      {"rate clicked twice is left out", {{"rate", 2}, {"follow", 9}}, 0, "follow"},
      {"a recorded rate count stands for the ratings", {{"rate", 1}}, 5, "follow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    app_settings::set(app_settings::panelItemClicks, c.clicks);
    app_settings::set(app_settings::rateTimes, c.rateTimes);
    EXPECT_EQ(VanskPanel::chooseRows(true),
              (Rows{"profile", "sound", "share", c.fourth, "leaderboard", "achievements", "invite", "restore"}));
  }
}

// A recorded rate count of 1 beats an unclicked follow only when follow is absent from the
// record: absent counts 0, and 0 wins at once.
TEST_F(VanskPanelTest, AbsentCountsAreZero) {
  setClicks({{"rate", 1}});
  EXPECT_EQ(VanskPanel::resolve("rate,follow"), "follow");
  setClicks({{"rate", 1}, {"follow", 1}});
  EXPECT_EQ(VanskPanel::resolve(" rate , follow "), "rate");  // the earlier one on a tie
  setClicks({{"rate", 3}});
  EXPECT_EQ(VanskPanel::resolve("rate"), "rate");  // a plain id is not a list
  EXPECT_EQ(VanskPanel::resolve("rate,rate"), std::nullopt);
}

// The map's weighted place is drawn anew at each build, by its weights; its last row is home.
TEST_F(VanskPanelTest, MapRowsDrawTheWeightedPlace) {
  platform::random().seed(11);
  std::map<std::string, int> drawn;
  for (int i = 0; i < 2000; ++i) {
    const Rows rows = VanskPanel::chooseRows(false);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.back(), "home");
    ++drawn[rows[3]];
  }
  EXPECT_EQ(drawn.size(), 3u);
  EXPECT_NEAR(drawn["invite"], 1200, 100);
  EXPECT_NEAR(drawn["rate"], 600, 80);
  EXPECT_NEAR(drawn["follow"], 200, 60);
}

TEST_F(VanskPanelTest, EntriesThatResolveToNothingGiveNoRow) {
  platform::random().seed(3);
  struct Case {
    Json entry;
    std::optional<std::string> id;
  };
  const Case cases[] = {
      {"invite:0,rate:0", std::nullopt},                         // weights all 0
      {"invite:x,rate:5", "rate"},                               // a weight that is no number counts 0
      {"invite 2:50, rate : 5 ,follow", "rate"},                 // malformed pieces dropped
      {"a:1:2", std::nullopt},
      {{{"type", "weighted"}, {"items", {"follow", "rate"}}, {"weights", {0, 3}}}, "rate"},
      {{{"type", "list"}, {"list", {"share", "follow"}}}, "share"},
      {{{"type", "other"}}, std::nullopt},
      {42, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    EXPECT_EQ(VanskPanel::resolve(c.entry), c.id);
  }
  // Unknown ids and empty draws leave the other rows; a screen without its key uses default.
  setPanelItems({{"home", {"profile", "nothing", "invite:0", "home"}}, {"default", {"sound", "rate"}}});
  EXPECT_EQ(VanskPanel::chooseRows(true), (Rows{"profile", "home"}));
  EXPECT_EQ(VanskPanel::chooseRows(false), (Rows{"sound", "rate"}));
}

// The panel's size and layout: one 125-unit place per button row below the top inset, the
// head's place its height less 30 with 35 below it, and the privacy links on the home screen
// only, clear of the last row. A head taller than its share of the room lengthens the panel.
TEST_F(VanskPanelTest, PanelHeightAndRows) {
  for (const char* profile : {"android-phone", "iphone-x"}) {
    SCOPED_TRACE(profile);
    useProfile(profile);
    const double inset = comm_device::safeAreaTop();
    auto menu = build(true);
    ASSERT_TRUE(menu && menu->panel);
    const double H = menu->panel->height();
    EXPECT_GE(H, 8 * 125 + inset + 170);
    EXPECT_DOUBLE_EQ(menu->panel->width(), 410);
    ASSERT_EQ(menu->rowObjects.size(), 8u);
    const auto head = menu->rowObjects[0]->localBounds();
    EXPECT_NEAR(menu->rowObjects[0]->y + head.yMin, inset, 0.01);
    EXPECT_NEAR(menu->rowObjects[1]->y, inset + head.height() - 30 + 35 + 125.0 / 2, 0.01);
    for (std::size_t i = 1; i < menu->rows.size(); ++i) {
      ASSERT_TRUE(menu->rowObjects[i]);
      EXPECT_EQ(menu->rowObjects[i]->name, menu->rows[i]);
      if (i >= 2) {
        EXPECT_DOUBLE_EQ(menu->rowObjects[i]->y - menu->rowObjects[i - 1]->y, 125);
      }
    }
    ASSERT_TRUE(menu->privacyFooter);
    EXPECT_GT(menu->privacyFooter->contentBounds().yMin, menu->rowObjects.back()->contentBounds().yMax);
    EXPECT_LT(menu->privacyFooter->contentBounds().yMax, menu->panel->contentBounds().yMax);
    VanskPanel::destroy();
  }
  const double inset = comm_device::safeAreaTop();
  setPanelItems({{"home", {"sound", "share", "rate"}}, {"map", {"sound", "home"}}});
  EXPECT_DOUBLE_EQ(build(true)->panel->height(), 3 * 125 + inset + 170);
  VanskPanel::destroy();
  auto map = build(false);
  EXPECT_DOUBLE_EQ(map->panel->height(), 2 * 125 + inset + 140);
  EXPECT_FALSE(map->privacyFooter);
}

// The avatar row's head carries the saved country's flag badge beside its level.
TEST_F(VanskPanelTest, TheAvatarRowShowsTheSavedCountry) {
  app_settings::set(app_settings::userCountryCode, "dz");
  auto menu = build(true);
  ASSERT_TRUE(menu && menu->head && menu->head->countryGroup);
  EXPECT_EQ(menu->head->countryGroup->numChildren(), 2) << "the badge and the flag";
  VanskPanel::destroy();
  app_settings::set(app_settings::userCountryCode, nullptr);
  menu = build(true);
  ASSERT_TRUE(menu && menu->head && menu->head->countryGroup);
  EXPECT_EQ(menu->head->countryGroup->numChildren(), 0);
  VanskPanel::destroy();
}

// The settings button slides the menu in and out over a dark layer; the dark layer, the back
// key and the button close it.
TEST_F(VanskPanelTest, ShowAndHide) {
  auto menu = build(true);
  const double hiddenX = menu->panel->x;
  EXPECT_FALSE(menu->shown.has_value());
  clearPlayed();
  tapOn(button);
  rt->advance(400);
  EXPECT_EQ(menu->shown, true);
  EXPECT_DOUBLE_EQ(menu->panel->x, hiddenX + 410);
  EXPECT_DOUBLE_EQ(menu->sceneDark->alpha, 0.6);
  EXPECT_DOUBLE_EQ(button->xScale, 0.7);
  EXPECT_DOUBLE_EQ(button->icon->rotation, 180);
  EXPECT_EQ(sounds("whoosh"), 1);
  ASSERT_TRUE(rt->scenes().onBack);

  EXPECT_TRUE(rt->scenes().onBack());  // the back key
  rt->advance(400);
  EXPECT_EQ(menu->shown, false);
  EXPECT_DOUBLE_EQ(menu->panel->x, hiddenX);
  EXPECT_DOUBLE_EQ(menu->sceneDark->alpha, 0);
  EXPECT_DOUBLE_EQ(button->xScale, 1);
  EXPECT_DOUBLE_EQ(button->icon->rotation, -90);
  EXPECT_FALSE(rt->scenes().onBack);

  tapOn(button);
  rt->advance(400);
  rt->input().tapAt(700, 700);  // the dark layer, beside the panel
  rt->advance(400);
  EXPECT_EQ(menu->shown, false);
  tapOn(button);
  rt->advance(400);
  tapOn(button);
  rt->advance(400);
  EXPECT_EQ(menu->shown, false);
  EXPECT_EQ(sounds("whoosh"), 6);
}

// Sound off plays nothing; sound on plays the tap. The setting follows the switch.
TEST_F(VanskPanelTest, SoundRowFlipsTheSetting) {
  auto menu = build(true);
  tapOn(button);
  rt->advance(400);
  clearPlayed();
  tap("sound");
  rt->advance(100);
  EXPECT_EQ(app_settings::get(app_settings::soundOn), false);
  EXPECT_FALSE(menu->soundToggle->state);
  EXPECT_TRUE(played().empty());
  tap("sound");
  rt->advance(100);
  EXPECT_EQ(app_settings::get(app_settings::soundOn), true);
  EXPECT_EQ(sounds("tap6"), 1);
  EXPECT_EQ(app_settings::get(app_settings::panelItemClicks), (Json{{"sound", 2}}));
}

// Share closes the menu fast and opens the dialog 100 ms after the tap; friends while signed
// out opens the profile popup, counts as a click of "invite" and keeps the menu open; the head
// opens the popup too, uncounted, once at a time.
TEST_F(VanskPanelTest, ShareClosesFirstAndFriendsCounts) {
  auto menu = build(true);
  tapOn(button);
  rt->advance(400);
  tap("share");
  rt->advance(99);
  EXPECT_FALSE(named("shareDialog"));
  rt->advance(2);
  EXPECT_EQ(menu->panel->completeState, "hidden");
  rt->advance(100);
  EXPECT_EQ(menu->shown, false);  // slid out in 200 ms
  rt->advance(1000);
  EXPECT_TRUE(named("shareDialog"));
  VanskPanel::destroy();

  menu = build(true);
  tapOn(button);
  rt->advance(400);
  int opened = 0;
  std::function<void()> closePopup;
  AddCoins::setProfilePopup({[&](std::function<void()> onClosed) {
                               ++opened;
                               closePopup = std::move(onClosed);
                             },
                             {}});
  tap("invite");
  rt->advance(400);
  EXPECT_EQ(opened, 1);  // signed out: the profile popup in place of the friends
  EXPECT_EQ(menu->shown, true);
  EXPECT_EQ(app_settings::get(app_settings::panelItemClicks), (Json{{"share", 1}, {"invite", 1}}));
  tapOn(menu->rowObjects[0]);  // the head: the popup is open already
  rt->advance(100);
  EXPECT_EQ(opened, 1);
  closePopup();
  tapOn(menu->rowObjects[0]);
  rt->advance(100);
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(app_settings::get(app_settings::panelItemClicks), (Json{{"share", 1}, {"invite", 1}}));  // not counted

  CurrentUserData::setUser(std::string("u1"));
  tap("invite");
  rt->advance(600);
  EXPECT_TRUE(FriendsUI::current()) << "signed in: the friends popup";
  EXPECT_EQ(opened, 2);
}

// The game service's rows sign in first on Android, and open the screen on success only.
TEST_F(VanskPanelTest, GameServiceRowsSignInFirst) {
  build(true);
  tapOn(button);
  rt->advance(400);
  tap("achievements");
  ASSERT_TRUE(games->answerLogin(event(Phase::LoggedIn)));
  rt->advance(1);
  EXPECT_EQ(games->log.count("showAchievements"), 1);
  tap("leaderboard");
  rt->advance(1);
  EXPECT_EQ(games->log.count("showLeaderboards"), 1);
  EXPECT_EQ(games->log.last("showLeaderboards")->args["leaderboard"], "");
}

// The map's home row goes to the home scene; a new menu replaces the current one.
TEST_F(VanskPanelTest, HomeRowAndReplacement) {
  auto first = build(false);
  auto second = build(false);
  EXPECT_NE(first, second);
  EXPECT_EQ(VanskPanel::current(), second);
  tapOn(button);
  rt->advance(400);
  tapOn(second->rowObjects.back());
  rt->advance(1000);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_main_menu");
}

}  // namespace
