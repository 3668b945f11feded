// The get-coins offers: which rows open for each kind of player, their order and look, what
// each row's tap does, and the overlay that lists them.
#include <gtest/gtest.h>

#include "economy/hint_utils.hpp"
#include "economy/popup_get_hints.hpp"
#include "offers_fixture.hpp"
#include "platform/display/stage.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "services/analytics.hpp"

namespace {

using platform::Json;

// Checks which offers HintUtils opens for a player, how their rows are laid out, what a tap pays,
// and when the popup_GetHints overlay closes. Player state comes from app_settings, the remote
// settings, the synced clock and whether a video is ready; openOffers() turns it into an ordered
// list, which this helper flattens to a string such as "rate,buy" for comparison. HintRowsTest
// works on the rows directly, while GetHintsTest opens the overlay and taps it.
std::string keysOf(const std::vector<HintUtils::Offer>& offers) {
  std::string out;
  for (const auto& o : offers) out += (out.empty() ? "" : ",") + o.key;
  return out;
}

class HintRowsTest : public OffersTest {
 protected:
  // A new player as the offers see one: level 1, signed out, the follow app installed.
  void newPlayer() {
    app_settings::set(app_settings::maxSolvedLevelKey, 0);
    app_settings::set(app_settings::fbRestored, 0);
    app_settings::set(app_settings::signInAwarded, false);
    CurrentUserData::setUser(std::nullopt);
  }
};

TEST_F(HintRowsTest, OpenOffersFollowThePlayersState) {
  sync();
  video(true);
  struct Case {
    const char* what;
    std::function<void()> setUp;
    const char* remote;  // FbShareCoins, offerwalls as JSON texts
    const char* keys;
  };
  // Share needs its remote setting and a player who is signed in or was already paid for signing
  // in. Rate and follow disappear from level 151, that is 150 solved levels, and for a player with
  // 50 restored levels. Download comes last and only while fewer than five rows are open, so it is
  // missing for the new player and returns once follow has been used.
  const Case cases[] = {
      {"new player", [] {}, "", "rate,signin,follow,watch,buy"},
      {"sign-in paid, share off", [] { app_settings::set(app_settings::signInAwarded, true); }, "",
       "rate,follow,watch,buy"},
      {"sign-in paid, share on", [] { app_settings::set(app_settings::signInAwarded, true); }, "share",
       "rate,share,follow,watch,buy"},
      {"signed in, share on", [] { CurrentUserData::setUser("u1"); }, "share", "rate,share,follow,watch,buy"},
      {"level 151", [] { app_settings::set(app_settings::maxSolvedLevelKey, 150); }, "", "signin,watch,buy"},
      {"level 150 is still early", [] { app_settings::set(app_settings::maxSolvedLevelKey, 149); }, "",
       "rate,signin,follow,watch,buy"},
      {"restored 50 levels", [] { app_settings::set(app_settings::fbRestored, 50); }, "", "signin,watch,buy"},
      {"rated already", [] { app_settings::set(app_settings::rateTimes, 1); }, "", "signin,follow,watch,buy"},
      {"asked three times", [] { app_settings::set(app_settings::rateSuggested, 3); }, "",
       "signin,follow,watch,buy"},
      {"followed already", [] { app_settings::set(app_settings::followUsCount, 1); }, "",
       "rate,signin,watch,buy"},
      {"offer wall after five rows", [] {}, "wall", "rate,signin,follow,watch,buy"},
      {"offer wall after four rows", [] { app_settings::set(app_settings::followUsCount, 1); }, "wall",
       "rate,signin,watch,buy,download"},
      {"offer wall at level 151", [] { app_settings::set(app_settings::maxSolvedLevelKey, 150); }, "wall",
       "signin,watch,buy,download"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    newPlayer();
    // newPlayer() leaves these three alone, so without the reset a row such as "rated already"
    // would also hide offers in the rows after it.
    for (const char* k : {app_settings::rateTimes, app_settings::rateSuggested, app_settings::followUsCount})
      app_settings::set(k, 0);
    const std::string remote = c.remote;
    setRemote({{"FbShareCoins", remote == "share" ? "true" : "false"},
               {"offerwalls", remote == "wall" ? R"(["fyber"])" : "[]"}});
    comm_offerwalls::resetForTests();  // the walls are fixed for a run
    c.setUp();
    EXPECT_EQ(keysOf(HintUtils::openOffers()), c.keys);
    EXPECT_EQ(HintUtils::countHintButtons(), int(HintUtils::openOffers().size()));
  }
}

TEST_F(HintRowsTest, BeforeTheClockSyncsOnlySignInWatchBuyAndDownloadShow) {
  setRemote({{"FbShareCoins", "true"}, {"offerwalls", R"(["fyber"])"}});
  newPlayer();
  EXPECT_EQ(keysOf(HintUtils::openOffers()), "signin,buy,download");
  video(true);
  EXPECT_EQ(keysOf(HintUtils::openOffers()), "signin,watch,buy,download");
  app_settings::set(app_settings::signInAwarded, true);  // share waits for the clock too
  EXPECT_EQ(keysOf(HintUtils::openOffers()), "watch,buy,download");
  // Removed before sync() on purpose: the app is looked for only once the clock is synced, so the
  // follow row must not appear. That leaves four rows and therefore room for download.
  share->installed.clear();  // the follow link was never looked for before the clock synced
  sync();
  EXPECT_EQ(keysOf(HintUtils::openOffers()), "rate,share,watch,buy,download") << "no follow app: no follow row";
}

TEST_F(HintRowsTest, RowsStandOneStepApartWithTheirAmounts) {
  sync();
  video(true);
  newPlayer();
  auto group = platform::display::newGroup(rt->stage().sceneLayer());
  group->x = 400;
  auto built = HintUtils::getAllHintButtons(group, {}, 195, 130);
  ASSERT_EQ(built.rows.size(), 5u);
  // The rows stand at 195, 325, 455, 585 and 715, and the height ends half a step below the last
  // one: 715 + 65 = 780.
  EXPECT_DOUBLE_EQ(built.height, 195 + 4.5 * 130);
  const char* amounts[] = {"+ 30", "+ 30", "+ 30", "+ 10", "+ +"};
  for (std::size_t i = 0; i < built.rows.size(); ++i) {
    EXPECT_DOUBLE_EQ(built.rows[i]->y, 195 + 130.0 * double(i));
    auto badge = std::dynamic_pointer_cast<platform::Text>(find(built.rows[i], "amount"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), amounts[i]);
  }
  // Every label stays inside its button.
  for (const char* key : {"rate", "signin", "follow", "watch", "buy"}) {
    SCOPED_TRACE(key);
    auto button = std::dynamic_pointer_cast<PopupButton>(named(key));
    ASSERT_TRUE(button);
    const auto b = button->contentBounds();
    // Labels may sit at any depth, so the check calls itself for nested groups. Children are
    // counted from 1, and a null child ends the loop.
    std::function<void(const platform::Ref<platform::DisplayObject>&)> inside = [&](const auto& o) {
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) {
        const auto tb = t->contentBounds();
        EXPECT_GE(tb.xMin, b.xMin + 20) << t->text();
        EXPECT_LE(tb.xMax, b.xMax - 20) << t->text();
      }
      if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (int i = 1; auto c = g->child(i); ++i) inside(c);
    };
    inside(button->iconGroup);
  }
}

TEST_F(HintRowsTest, FollowingPaysOnceTenSecondsLaterAndWatchingPaysForAHint) {
  sync();
  newPlayer();
  video(true);
  std::vector<std::string> clicks;
  HintUtils::OnClick onClick = [&](const std::string& key, std::optional<int>) { clicks.push_back(key); };
  const int coins0 = coinsManager::coins();
  HintUtils::tapped({HintUtils::kFollow, 30}, onClick);
  EXPECT_EQ(browser->log.last("openURL")->args["url"], "insta://pelorvansk");
  EXPECT_EQ(app_settings::get(app_settings::followUsCount), 1);
  // At 9900 ms nothing may be paid yet; the next 200 ms cross the ten-second mark.
  rt->advance(10000 - 100);
  EXPECT_EQ(coinsManager::coins(), coins0);
  rt->advance(200);
  EXPECT_EQ(coinsManager::coins(), coins0 + 30);
  // The link still opens and the click is still reported, which is why openURL counts 2 and
  // "follow" appears twice in clicks.
  HintUtils::tapped({HintUtils::kFollow, 30}, onClick);  // a second follow pays nothing
  rt->advance(10000 + 100);
  EXPECT_EQ(coinsManager::coins(), coins0 + 30);
  EXPECT_EQ(browser->log.count("openURL"), 2);

  // A different purpose is stored first, so that "hint" below can only come from the tap on watch.
  app_settings::set(app_settings::VidwatchedFor, "spins");
  HintUtils::tapped({HintUtils::kWatch, 10}, onClick);
  EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "hint");
  EXPECT_EQ(ads->log.count("show"), 1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"follow", "follow", "watch"}));
}

class GetHintsTest : public OffersTest {
 protected:
  void SetUp() override {
    OffersTest::SetUp();
    popup_GetHints::registerScene(rt->scenes());
    comm::firebase_analytics::init();
  }
  popup_GetHints* open() {
    EXPECT_TRUE(AddCoins::openGetHints());
    rt->advance(400);
    // The scenes own the overlay, so the pointer must not be used after it closes. It is null if
    // another kind of overlay is showing.
    return dynamic_cast<popup_GetHints*>(rt->scenes().overlay());
  }
  bool isOpen() const { return rt->scenes().overlayName() == popup_GetHints::kName; }
};

TEST_F(GetHintsTest, ACoinChangeClosesTheOverlayOnlyWhileNoVideoIsReady) {
  sync();
  video(true);
  auto* o = open();
  ASSERT_TRUE(o);
  EXPECT_EQ(o->method, "all");
  EXPECT_EQ(o->rows, 5);
  auto rowsBefore = shown("offer").size();
  // The video is watched: the reward comes while the next video is loaded already.
  HintUtils::tapped({HintUtils::kWatch, 10}, {});
  // Another video has to be ready before the reward arrives, because the overlay decides at the
  // moment of the coin change whether to stay.
  video(true);
  coinsManager::update(Json{{"coins", 10}}, "video");
  rt->advance(600);
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(shown("offer").size(), rowsBefore) << "the rows stay as built";

  // The next reward comes with no video ready: the overlay goes.
  video(false);
  coinsManager::update(Json{{"coins", 10}}, "video");
  rt->advance(600);
  EXPECT_FALSE(isOpen());
}

TEST_F(GetHintsTest, AFollowRewardTenSecondsLaterClosesTheOverlay) {
  sync();
  open();
  tap("follow");
  EXPECT_TRUE(isOpen()) << "follow acts by itself";
  // Ten seconds until the reward, then 600 ms for the overlay to go. No video was made ready, so
  // the coin change closes it.
  rt->advance(10000 + 600);
  EXPECT_FALSE(isOpen());
}

TEST_F(GetHintsTest, OfferWallCoinsAreCreditedWhenTheOverlayAppears) {
  // Set before open(), since opening is what configures the wall and asks it for earned coins.
  setRemote({{"offerwalls", R"(["fyber"])"}, {"fyber_app_id", "app"}, {"fyber_token", "secret"}});
  const int coins0 = coinsManager::coins();
  open();
  EXPECT_EQ(wall->log.count("configure"), 1);
  ASSERT_EQ(wall->log.count("earnedCoins"), 1);
  wallEarned(0);  // nothing earned: nothing happens
  EXPECT_TRUE(isOpen());
  EXPECT_EQ(coinsManager::coins(), coins0);

  open();
  wallEarned(40);
  rt->advance(600);
  EXPECT_EQ(coinsManager::coins(), coins0 + 40);
  EXPECT_FALSE(isOpen()) << "no video ready";
}

TEST_F(GetHintsTest, BackKeyCloseIconAndTheRowsThatLeave) {
  for (const char* how : {"back", "close", "signin", "buy"}) {
    SCOPED_TRACE(how);
    open();
    ASSERT_TRUE(isOpen());
    const std::string h = how;
    if (h == "back") {
      // ASSERT, because calling an empty std::function on the next line would throw.
      ASSERT_TRUE(rt->scenes().overlayOnBack);
      EXPECT_TRUE(rt->scenes().overlayOnBack());
    } else {
      tap(how);
    }
    rt->advance(600);
    EXPECT_FALSE(isOpen());
    // The back handler has to go with the overlay whichever way it was closed, or a later back key
    // would reach an overlay that is gone.
    EXPECT_FALSE(rt->scenes().overlayOnBack);
    if (h == "buy") {
      auto d = std::dynamic_pointer_cast<AddCoins::BuyDialog>(named("buyDialog"));
      ASSERT_TRUE(d) << "the purchase dialog opens over the scene below";
      d->close();
    }
  }
  // The overlay was opened four times above, yet its report counts 1.
  for (const char* action : {"report_once_Get-Coins-opened", "report_once_Get-Coins-buy"})
    EXPECT_EQ(comm_eventRecorder::timesOccured(action), 1) << action;
}

TEST_F(GetHintsTest, TheDialogShrinksOnNarrowScreens) {
  restartAt(640, 1138);
  // restartAt() builds a new runtime, which does not know the scene registered in SetUp().
  popup_GetHints::registerScene(rt->scenes());
  auto* o = open();
  ASSERT_TRUE(o);
  EXPECT_DOUBLE_EQ(o->scale, 0.85);
  ASSERT_TRUE(o->frame);
  // 535.5 is 630 * 0.85, which fits the 640 wide screen.
  EXPECT_DOUBLE_EQ(o->frame->frameWidth() * o->dialog->xScale, 535.5);
  // The frame's own height is not scaled: one step for each row plus one more, so five rows would
  // make 780.
  EXPECT_DOUBLE_EQ(o->frame->frameHeight(), 130.0 * (o->rows + 1));
}

}  // namespace
