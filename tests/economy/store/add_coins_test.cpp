// The pack purchase dialog, the choice of go, and the rating, share and sign-in rewards with
// their once-rules, their texts and their payment after a wait that survives a restart.
#include <gtest/gtest.h>

#include <functional>

#include "account/current_user.hpp"
#include "economy/aches.hpp"
#include "economy/add_coins.hpp"
#include "platform/input/input.hpp"
#include "platform/native/ads.hpp"
#include "services/ads.hpp"
#include "platform/native/review.hpp"
#include "platform/native/share.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "services/share_dialog.hpp"
#include "store_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "support/ads_ready.hpp"

namespace {

using platform::DisplayObject;
using platform::Ref;

// Plays the coin dialogs as a player would: it finds objects on the stage by name, taps them
// through the input layer, moves the clock by hand and then looks at the texts shown, the coins,
// the settings and the calls logged by scripted phone services. SetUp puts an empty home scene in
// place first, since the dialogs are shown in the view of the current scene. The user and the
// state inside AddCoins outlive a test, so both are reset. Waits are checked just before and just
// after they end, which makes the exact milliseconds matter.
class AddCoinsTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    AddCoins::resetForTests();
    share = &platform::native::install<platform::native::Share>(std::make_unique<platform::native::ScriptedShare>());
    // Networks outside this list, such as "other" in the sharing test, go to the system share
    // sheet instead of an app.
    share->installed = {"facebook", "whatsapp", "instagram", "twitter"};
    review = &platform::native::install<platform::native::InAppReview>(
        std::make_unique<platform::native::ScriptedReview>());
    rt->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("home");
    rt->advance(20);
  }
  void TearDown() override {
    CurrentUserData::setUser(std::nullopt);
    AddCoins::resetForTests();
    StoreTest::TearDown();
  }

  // Every shown object of the stage, depth first.
  static void walk(const Ref<DisplayObject>& o, const std::function<void(const Ref<DisplayObject>&)>& fn) {
    // A hidden group ends the walk here, so its children don't count as shown even when their own
    // flag says visible.
    if (!o || !o->isVisible) return;
    fn(o);
    // Children are numbered from 1, and the null after the last one ends the loop.
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; auto c = g->child(i); ++i) walk(c, fn);
  }
  // Takes the first match in drawing-tree order, either the exact name or the name followed by a
  // colon. So "pack:coins:100" does not find "pack:coins:1000", because the next character there
  // is a 0.
  Ref<DisplayObject> named(const std::string& name) const {
    Ref<DisplayObject> found;
    walk(rt->stage().root(), [&](const Ref<DisplayObject>& o) {
      if (!found && (o->name == name || o->name.rfind(name + ":", 0) == 0)) found = o;
    });
    return found;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    walk(rt->stage().root(), [&](const Ref<DisplayObject>& o) {
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) out.push_back(t->text());
    });
    return out;
  }
  // Compares whole texts; part of a longer text is not a match.
  bool shows(const std::string& text) const {
    for (const auto& t : texts())
      if (t == text) return true;
    return false;
  }
  // Taps the object's own origin, converted to screen content coordinates, so the touch passes
  // through the input layer. ASSERT_TRUE leaves only this helper: a missing object fails the test,
  // but the test body carries on.
  void tap(const std::string& name) {
    auto o = named(name);
    ASSERT_TRUE(o) << name;
    auto p = o->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
    rt->advance(20);
  }
  Ref<platform::Group> view() const { return rt->scenes().currentScene()->view(); }
  int setting(const char* key) const { return app_settings::get(key).get<int>(); }

  // Both point into objects owned by the platform's service registry, so the fixture must not
  // delete them.
  platform::native::ScriptedShare* share = nullptr;
  platform::native::ScriptedReview* review = nullptr;
};

TEST_F(AddCoinsTest, BuyDialogSellsThePacksAtListPricesUntilTheStoreGivesItsOwn) {
  store->active = false;  // no product list yet
  start();
  auto dialog = AddCoins::showBuyDialog(view());
  rt->advance(300);
  for (const char* price : {"$ 1.99", "$ 0.99", "$ 3.99"}) EXPECT_TRUE(shows(price)) << price;
  for (const char* name : {"pack:spins:10", "pack:coins:100", "pack:coins:250", "pack:coins:1000", "close"})
    EXPECT_TRUE(named(name)) << name;
  EXPECT_TRUE(shows("أفضل عرض"));
  EXPECT_TRUE(shows("+ 1000"));
  tap("pack:coins:100");  // without a store the tap answers on the screen
  EXPECT_TRUE(shows("غير متاح على هذا الجهاز"));
  EXPECT_EQ(store->log.count("purchase"), 0);
  dialog->close();

  store->active = true;
  // Prices are loaded once, so the store layer is reset to make start() ask again now that the
  // store answers.
  iap::resetForTests();
  start();
  AddCoins::showBuyDialog(view());
  rt->advance(300);
  // This is the store's own price for the 1000-coin pack, and it takes the place of the $ 3.99
  // list price.
  EXPECT_TRUE(shows("SAR IAP_HINTS5"));
  EXPECT_FALSE(shows("$ 3.99"));
}

TEST_F(AddCoinsTest, APriceButtonBuysItsPackAndTheDialogStaysOpenUntilBackOrClose) {
  start();
  const int coins0 = coinsManager::coins();
  int screenBacks = 0;  // the screen's own handler, held by the dialog while it shows
  // Returns false after counting, unlike the dialog's handler, which returns true. The result
  // therefore shows which of the two answered the back key.
  rt->scenes().onBack = [&] { return ++screenBacks, false; };
  rt->scenes().onBackId = "board";
  auto dialog = AddCoins::showBuyDialog(view());
  rt->advance(300);
  clearPlayed();
  tap("pack:coins:250");
  EXPECT_EQ(store->log.last("purchase")->args["id"], id(2));
  tap("pack:coins:1000");  // while the first is under way
  EXPECT_EQ(store->log.count("purchase"), 1);
  store->complete("purchased");
  rt->advance(20);
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  // Kept in a variable because count_if needs both iterators from the same list.
  const auto sounds = played();
  EXPECT_EQ(std::count_if(sounds.begin(), sounds.end(), [](auto& f) { return f.find("rock10") != f.npos; }), 1);
  EXPECT_TRUE(named("buyDialog"));

  // The key belongs to the dialog at this point: it closes the dialog, and the screen's counter
  // stays at 0.
  ASSERT_TRUE(rt->scenes().onBack);
  EXPECT_TRUE(rt->scenes().onBack());
  EXPECT_FALSE(named("buyDialog"));
  EXPECT_EQ(screenBacks, 0);
  ASSERT_TRUE(rt->scenes().onBack) << "the screen has the key again";
  EXPECT_FALSE(rt->scenes().onBack());
  EXPECT_EQ(screenBacks, 1);
  EXPECT_EQ(rt->scenes().onBackId, "board");

  AddCoins::showBuyDialog(view());
  rt->advance(300);
  tap("close");
  EXPECT_FALSE(named("buyDialog"));
  // The close button must hand the key back just as the back key did, so the counter goes from 1
  // to 2.
  ASSERT_TRUE(rt->scenes().onBack);
  rt->scenes().onBack();
  EXPECT_EQ(screenBacks, 2);
}

TEST_F(AddCoinsTest, GoOpensTheOffersOnlyWhenTheyBeatBuying) {
  // The cases fit one rule: leave the video out, and two other offers are needed. 3 - 1 = 2 and 2
  // - 0 = 2 open the offers; 2 - 1 = 1 and 1 - 0 = 1 do not.
  struct Case {
    int offers;
    bool video;
    bool overlay;
  };
  for (const Case& c : {Case{3, true, true}, Case{2, false, true}, Case{2, true, false}, Case{1, false, false}})
    EXPECT_EQ(AddCoins::offersBeatBuying(c.offers, c.video), c.overlay) << c.offers << " offers, video " << c.video;

  // With the sign-in paid and the clock not synced, buying and a loaded video are all there
  // is: go opens the purchase dialog.
  app_settings::set(app_settings::signInAwarded, true);
  // An empty scene under the overlay's name is enough, as only the name is checked. It lets a
  // wrong choice open and be seen.
  rt->scenes().registerScene(AddCoins::kGetHintsOverlay, [] { return std::make_unique<platform::Scene>(); });
  for (bool video : {false, true}) {
    // Each pass starts with new ad state. Only the second answers the load request, so the first
    // runs without a loaded video.
    comm_videoNetworks::resetForTests();
    auto& ads = platform::native::install<platform::native::Ads>(std::make_unique<platform::native::ScriptedAds>());
    testing_support::adsReady(ads);
    comm_videoNetworks::init([] {});
    comm_videoNetworks::load();
    if (video) {
      const auto* load = ads.log.last("load");
      ASSERT_TRUE(load);
      // The answer names the unit from the logged request, so that it belongs to the ad that was
      // asked for.
      ads.send(platform::native::AdPhase::Loaded, platform::native::AdKind::RewardedVideo, load->args.value("unit", ""));
    }
    rt->advance(1);
    AddCoins::go(view());
    rt->advance(20);
    EXPECT_NE(rt->scenes().overlayName(), AddCoins::kGetHintsOverlay);
    auto d = std::dynamic_pointer_cast<AddCoins::BuyDialog>(named("buyDialog"));
    ASSERT_TRUE(d) << video;
    // Closed so that the next pass cannot find this dialog and take it for its own.
    d->close();
  }
}

TEST_F(AddCoinsTest, RatingPaysTheConfiguredRewardOnceTenSecondsAfterYes) {
  setRemote({{"begLevel", "3"}});
  const int coins0 = coinsManager::coins();
  AddCoins::showRate(45);
  rt->advance(1000);
  EXPECT_TRUE(shows("مساعدة مجانية"));
  EXPECT_TRUE(shows("هل تريد الحصول على 45 قطعة ذهبية مقابل تقييم اللعبة ب 5 نجوم\n"));
  EXPECT_TRUE(named("pray"));
  tap("بالطبع💕");
  rt->advance(1000);  // the answer counts once the dialog has gone
  EXPECT_EQ(setting(app_settings::rateTimes), 1);
  EXPECT_EQ(setting(app_settings::rateSuggested), 1);
  // tap() took 20 ms and the step above 1000, so this reaches 9520 ms after the tap, still inside
  // the ten seconds. The next step reaches 10520, which leaves the dialog at most 520 ms to go
  // before the wait must have begun.
  rt->advance(10000 - 1500);
  EXPECT_EQ(coinsManager::coins(), coins0);
  rt->advance(1000);
  EXPECT_EQ(coinsManager::coins(), coins0 + 45);

  AddCoins::showRate(45);  // a second yes pays nothing
  rt->advance(1000);
  tap("بالطبع💕");
  rt->advance(10000 + 100);
  EXPECT_EQ(coinsManager::coins(), coins0 + 45);
  AddCoins::showRate(45);
  rt->advance(1000);
  tap("لاحقا 💔");
  rt->advance(1000);
  // Every answered dialog counts as suggested, 3 in all, but only the two answered with yes count
  // as ratings.
  EXPECT_EQ(setting(app_settings::rateSuggested), 3);
  EXPECT_EQ(setting(app_settings::rateTimes), 2);
}

TEST_F(AddCoinsTest, BegLevelDecidesTheRewardAndThePicture) {
  // Level 0 only asks for a rating, 1 adds the reward and 2 adds the picture as well.
  struct Case {
    const char* begLevel;
    bool reward, picture;
  };
  for (const Case& c : {Case{"0", false, false}, Case{"1", true, false}, Case{"2", true, true}}) {
    SCOPED_TRACE(c.begLevel);
    setRemote({{"begLevel", c.begLevel}});
    AddCoins::showRate(30);
    rt->advance(1000);
    EXPECT_EQ(shows("مساعدة مجانية"), c.reward);
    // The two titles exclude each other: without a reward the plain rating title is shown.
    EXPECT_EQ(shows("تقييم اللعبة"), !c.reward);
    EXPECT_EQ(named("pray") != nullptr, c.picture);
    // Dismissed in each pass, or the next one would still find the texts of this dialog.
    tap("لاحقا 💔");
    rt->advance(500);
  }
}

TEST_F(AddCoinsTest, ARewardEarnedBeforeAKillIsPaidAtTheNextStart) {
  const int coins0 = coinsManager::coins();
  AddCoins::showRate(30);
  rt->advance(1000);
  tap("بالطبع💕");
  rt->advance(5000);  // killed inside the wait
  reopen();
  // Only about 5 of the 10 seconds have passed, yet the reward is paid at once: a new start does
  // not wait out the rest.
  AddCoins::creditDueRewards();
  EXPECT_EQ(coinsManager::coins(), coins0 + 30);
  rt->advance(10000);  // the old timer finds it paid
  EXPECT_EQ(coinsManager::coins(), coins0 + 30);
  // One more start shows that the payment itself was remembered, not just the reward that was due.
  reopen();
  AddCoins::creditDueRewards();
  EXPECT_EQ(coinsManager::coins(), coins0 + 30);
}

TEST_F(AddCoinsTest, TheShareRewardIsPaidOnceAndOnlyForCoins) {
  setRemote({{"socialHintAward", "40"}});
  const int coins0 = coinsManager::coins();
  auto plain = AddCoins::showShareDialog(view(), false);
  rt->advance(1000);
  EXPECT_TRUE(shows("وتحدى أصحابك !"));
  EXPECT_TRUE(named("facebook"));
  tap("whatsapp");
  rt->advance(9000 + 200);
  EXPECT_EQ(coinsManager::coins(), coins0);
  // A share made without the promise of coins must leave the single reward open for the dialog
  // below.
  EXPECT_EQ(setting(app_settings::shareTimes), 0) << "not used up";
  plain->close();
  rt->advance(3000);

  auto forCoins = AddCoins::showShareDialog(view(), true);
  rt->advance(1000);
  EXPECT_TRUE(shows("وأحصل على قطع ذهبية"));
  EXPECT_FALSE(named("facebook")) << "fbNoInc";
  tap("whatsapp");
  // 20 ms of the tap plus 8900 make 8920, just short of the 9 seconds; 200 more make 9120 and the
  // coins are there.
  rt->advance(9000 - 100);
  EXPECT_EQ(coinsManager::coins(), coins0);
  rt->advance(200);
  EXPECT_EQ(coinsManager::coins(), coins0 + 40);
  EXPECT_TRUE(named("shareDialog")) << "the dialog stays open";
  rt->advance(3000);
  // Another network earns nothing more, as the reward is paid once and not once per network.
  tap("twitter");
  rt->advance(9000 + 200);
  EXPECT_EQ(coinsManager::coins(), coins0 + 40);
}

// Picking a network is the feat share_game, reported 20 s later by the share dialog (queued
// while signed out), also when the dialog was closed at once.
TEST_F(AddCoinsTest, PickingANetworkUnlocksShareGameLater) {
  useProfile("iphone-x");
  shareDialog::setFeatReporter([](const std::string& id) { Aches::unlock(id); });  // as start-up does
  auto dialog = AddCoins::showShareDialog(view(), false);
  rt->advance(1000);
  tap("whatsapp");
  dialog->close();
  // Opens the stored data on every call, so each check sees the queue as it is at that moment.
  auto queued = [] { return comm_datasaver::create("aches")->get("achIdToInc", Json::object()); };
  // 19920 ms after the tap with its 20 ms, so the queue is still empty; the next step reaches
  // 20120. The dialog is long closed by then, so the report cannot depend on it staying open.
  rt->advance(20000 - 100);
  EXPECT_EQ(queued(), Json::object());
  rt->advance(200);
  EXPECT_EQ(queued(), (Json{{"pva_share_game", true}}));
}

TEST_F(AddCoinsTest, WhatIsSharedToEachNetwork) {
  // This replaces the whole deployment configuration, so the store key has to be given again
  // beside the link.
  config_deployment::setForTests(Json{{"fbApplink", "https://links.example/app"}, {"storePublicKey", storeKey().publicKeyBase64}});
  const std::string link = "https://links.example/app";
  const std::string base = "إنضم الى #لعبة #بيلور_فانسك من #كوينفيك " + link;
  struct Case {
    const char* network;
    // "xxx" shares the invitation text with a picture, "default" shares the app link alone, and
    // anything else is itself the link to share. The last two cases show that it leaves the other
    // networks alone.
    const char* twitterShareLink;
    std::string op, text;
    bool image;
  };
  const Case cases[] = {
      {"instagram", "xxx", "shareToApp", "", true},
      {"twitter", "xxx", "shareToApp", base, true},
      {"twitter", "default", "shareToApp", link, false},
      {"twitter", "https://t.example/x", "shareToApp", "https://t.example/x", false},
      {"other", "xxx", "shareSheet", link, false},
      {"whatsapp", "xxx", "shareToApp", link, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.network) + " " + c.twitterShareLink);
    setRemote({{"twitterShareLink", c.twitterShareLink}});
    // Emptied so that last() cannot find the call of an earlier case.
    share->log.clear();
    auto d = AddCoins::showShareDialog(view(), true);  // no facebook, so twitter has a place in the row
    rt->advance(1000);
    tap(c.network);
    rt->advance(200);
    const auto* call = share->log.last(c.op);
    ASSERT_TRUE(call);
    EXPECT_EQ(call->args.value("text", ""), c.text);
    // The key is looked for first, because reading a missing key from a const Json is not allowed.
    // A null image counts as no picture.
    EXPECT_EQ(call->args.contains("image") && !call->args["image"].is_null(), c.image);
    d->close();
    rt->advance(3500);
  }
  EXPECT_TRUE(platform::files::exists("share_icon.png", platform::files::Dir::Documents));
}

TEST_F(AddCoinsTest, SignInRewardsANewAccountOnceAndWelcomesEveryoneElseBack) {
  // Stands in for the profile popup: the callback is kept here, so the test decides when the popup
  // closes. The second function supplies the name used in the greeting.
  std::function<void()> closeProfile;
  AddCoins::setProfilePopup({[&](std::function<void()> onClosed) { closeProfile = std::move(onClosed); },
                             [] { return std::string("سارة"); }});
  const int coins0 = coinsManager::coins();
  auto signInAndClose = [&](bool signedIn) {
    AddCoins::signIn(25);
    ASSERT_TRUE(closeProfile);
    // The user changes while the popup is still open, because the outcome is decided when it
    // closes.
    CurrentUserData::setUser(signedIn ? std::optional<std::string>("u1") : std::nullopt);
    closeProfile();
    rt->advance(1000);
  };

  signInAndClose(false);
  EXPECT_FALSE(rt->scenes().overlay()) << "nobody signed in: nothing more";

  // Marks the account as new, which is what separates the reward from the plain welcome back.
  app_settings::set(app_settings::newSignedUser, true);
  signInAndClose(true);
  EXPECT_TRUE(shows("مبروك!"));
  EXPECT_TRUE(shows("حصلت على 25 قطعة ذهبية\nلا تنسى أن تدعو أصدقاءك للعبة!"));
  EXPECT_EQ(coinsManager::coins(), coins0 + 25);
  tap("شكراً");
  rt->advance(500);

  signInAndClose(true);
  EXPECT_TRUE(shows("تم تسجيل الدخول!"));
  EXPECT_TRUE(shows("أهلاً بعودتك \nسارة"));
  EXPECT_EQ(coinsManager::coins(), coins0 + 25) << "once per installation";
}

TEST_F(AddCoinsTest, RewardTextsWordTheAmount) {
  // One and two are worded without a digit, 5 takes the plural noun, and 30 and 100 go back to the
  // singular form, as Arabic counting requires.
  struct Case {
    int amount;
    const char* text;
  };
  for (const Case& c : {Case{1, "قطعة ذهبية"}, Case{2, "قطعتين ذهبيتين"}, Case{5, "5 قطع ذهبية"},
                        Case{30, "30 قطعة ذهبية"}, Case{100, "100 قطعة ذهبية"}})
    EXPECT_EQ(AddCoins::coinsText(c.amount), c.text) << c.amount;
}

}  // namespace
