// The wheel overlay: the first-spin flow, spending daily spins first, the button that turns
// into a buy button while the wheel turns, prizes paid at once but shown when their picture
// lands, the video spin's cool-down, and the back key.
#include <gtest/gtest.h>

#include <algorithm>

#include "economy/offers/offers_fixture.hpp"
#include "economy/scene_wheel.hpp"
#include "economy/wheel_button.hpp"
#include "platform/services/random.hpp"
#include "services/analytics.hpp"

namespace {

using platform::Json;

// Plays the wheel overlay through taps and a simulated clock, then checks the counters, the
// button, the sounds, the analytics reports and the coin events that result. open() raises the
// overlay and lets it settle; a test taps the button, calls turnEnds() to run the turn out and
// collect() to press the prize dialog's button and wait for the picture's flight. The order
// matters, because the spin button ignores taps during a turn. onlyPrize() makes the outcome
// known, and `events` gathers the coin change events sent after SetUp.
class WheelOverlayTest : public OffersTest {
 protected:
  void SetUp() override {
    OffersTest::SetUp();
    scene_wheel::registerScene(rt->scenes());
    comm::firebase_analytics::init();
    platform::random().seed(7);
    // Read before the listener is added, so that nothing the starting counters may raise lands in
    // `events`.
    coinsManager::coins();  // the new player's starting counters
    rt->bus().addListener(coinsManager::kChangedEvent, [this](const Json& e) { events.push_back(e); });
  }
  scene_wheel* open() {
    EXPECT_TRUE(scene_wheel::open());
    rt->advance(700);
    return wheel();
  }
  // Null when no overlay or a different one is showing. label() allows for that, while
  // coinsShown() needs the wheel open.
  scene_wheel* wheel() const { return dynamic_cast<scene_wheel*>(rt->scenes().overlay()); }
  bool isOpen() const { return rt->scenes().overlayName() == scene_wheel::kName; }
  // Every prize of the wheel is this one.
  void onlyPrize(const char* entry) { setRemote({{"wheelPrizes", std::string("[") + entry + "]"}}); }
  // Clearing the flag turns off both first-spin effects: the fixed prize and the notification
  // dialog after it.
  void notFirst() { app_settings::set(app_settings::firstSpin, false); }
  // `spins` counts every turn the player has, daily ones included, so `daily` is a part of it and
  // not an addition.
  void setCounters(int spins, int daily) {
    coinsManager::setValues(Json{{"spins", spins}, {"dailySpins", daily}});
  }
  std::string label() const { return wheel() && wheel()->buttonLabel ? wheel()->buttonLabel->text() : ""; }
  std::string coinsShown() const { return wheel()->coinsText->text(); }
  int playedCount(const std::string& file) const {
    auto p = played();
    return int(std::count_if(p.begin(), p.end(), [&](auto& f) { return f.find(file) != std::string::npos; }));
  }
  // Counts only logged events whose category is "notiWheel", so that the overlay's other reports
  // don't disturb the number.
  int reports(const std::string& action) const {
    int n = 0;
    for (const auto& c : analytics->calls.calls())
      if (c.op == "logEvent" && c.args["params"].value("category", "") == "notiWheel" &&
          c.args["params"].value("action", "") == action)
        ++n;
    return n;
  }
  // The turn runs out and the prize dialog has popped in.
  void turnEnds() { rt->advance(FortuneWheel::kTurnMs + 400); }
  // The prize dialog's button, then the picture's flight.
  void collect(const char* button = "رائـع") {
    // The default is the label for a won prize; the empty prize has another button, which its test
    // taps by itself.
    tap(button);
    rt->advance(1000);
  }
  // Sets the clock forward directly, not through rt->advance(): 0.5 hours adds 1,800,000 ms.
  void hoursPass(double h) { rt->clock().setUptimeMs(rt->clock().uptimeMs() + platform::Ms(h * 3600 * 1000)); }

  std::vector<Json> events;
};

TEST_F(WheelOverlayTest, FirstSpinWinsTheFifthPrizeThenAsksForNotificationsOnce) {
  const int coins0 = coinsManager::coins();
  ASSERT_EQ(coinsManager::spins(), 1) << "a new player's free spin";
  auto* w = open();
  ASSERT_TRUE(w);
  EXPECT_TRUE(named("wheelTitle"));
  EXPECT_EQ(w->buttonType, "spins");
  EXPECT_TRUE(shows("(1)"));

  tap("spin");
  EXPECT_EQ(coinsManager::spins(), 0);
  EXPECT_EQ(coinsManager::coins(), coins0 + 20) << "paid when the turn starts";
  EXPECT_EQ(app_settings::get(app_settings::wheelSpinned), true);
  EXPECT_EQ(w->buttonType, "buy") << "the last spin spent: a buy button at once";
  EXPECT_TRUE(w->offersVideo) << "offered while turning, though no video is ready";
  tap("buySpin");  // ignored while the wheel turns
  EXPECT_EQ(ads->log.count("show"), 0);
  // A video started for the wheel changes this to "spins", so the old value shows that the tap did
  // nothing.
  EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "hint");

  turnEnds();
  EXPECT_TRUE(shows("20 قطعة ذهبيّة"));
  EXPECT_EQ(w->buttonType, "buy");
  EXPECT_FALSE(w->offersVideo) << "rebuilt when the wheel stopped: no video, no clock";
  EXPECT_EQ(coinsShown(), std::to_string(coins0)) << "shown only when the picture lands";
  EXPECT_EQ(playedCount("pickItem"), 1);

  // Taken after the turn has ended, so the one event expected below can only come from collecting
  // the prize.
  const auto before = events.size();
  collect();
  EXPECT_EQ(coinsShown(), std::to_string(coins0 + 20));
  ASSERT_EQ(events.size(), before + 1);
  EXPECT_EQ(events.back()["src"], "wheel");
  // The coins were added when the turn started; this event only tells listeners to show them,
  // hence a change of zero.
  EXPECT_EQ(events.back()["change"]["coins"], 0);
  EXPECT_EQ(playedCount("correct_coin"), 1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 20) << "never paid twice";

  rt->advance(400);
  EXPECT_TRUE(shows("مساعدات يوميّة 👍"));
  EXPECT_EQ(reports("shown"), 1);
  EXPECT_EQ(app_settings::get(app_settings::firstSpin), false);
  // True means that the key was handled, not that the overlay closed; the wait below shows that it
  // stays open.
  EXPECT_TRUE(rt->scenes().overlayOnBack());  // a dialog shows: nothing closes
  rt->advance(600);
  EXPECT_TRUE(isOpen());
  tap("لا 👎");
  rt->advance(600);
  EXPECT_EQ(reports("negative"), 1);
  EXPECT_FALSE(w->prizeDialog);
  EXPECT_TRUE(isOpen());
  EXPECT_DOUBLE_EQ(w->wheel->alpha, 1);

  EXPECT_TRUE(rt->scenes().overlayOnBack());
  rt->advance(800);
  EXPECT_FALSE(isOpen());

  // A second opening: no title, and no notification dialog after the prize.
  setCounters(1, 0);
  // The firstSpin flag is already false here, so the draw goes by the configured list again.
  onlyPrize(R"({"prob": 100, "coins": 20})");
  open();
  EXPECT_FALSE(named("wheelTitle"));
  tap("spin");
  turnEnds();
  collect();
  rt->advance(800);
  EXPECT_FALSE(shows("مساعدات يوميّة 👍"));
  EXPECT_EQ(reports("shown"), 1);
}

TEST_F(WheelOverlayTest, AllowAsksForNotificationsAndCloses) {
  // notFirst() is left out on purpose: the notification dialog comes only after a first spin.
  onlyPrize(R"({"prob": 100, "coins": 20})");
  open();
  tap("spin");
  turnEnds();
  collect();
  rt->advance(400);
  tap("سماح👍");
  rt->advance(900);
  EXPECT_EQ(reports("positive"), 1);
  EXPECT_FALSE(isOpen());
  EXPECT_GE(app_settings::get(app_settings::notiAsked).get<int>(), 1);
}

TEST_F(WheelOverlayTest, DailySpinIsSpentBeforeABoughtOne) {
  notFirst();
  onlyPrize(R"({"prob": 100, "coins": 10, "min": true})");
  // Two turns in all, one of them daily. The first tap takes one from both counters (1 and 0
  // left), the second takes the bought one.
  setCounters(2, 1);
  auto* w = open();
  EXPECT_TRUE(shows("(2)"));
  tap("spin");
  EXPECT_EQ(coinsManager::dailySpins(), 0);
  EXPECT_EQ(coinsManager::spins(), 1);
  EXPECT_TRUE(shows("(1)"));
  EXPECT_EQ(w->buttonType, "spins");
  tap("spin");  // ignored while turning
  EXPECT_EQ(coinsManager::spins(), 1);
  turnEnds();
  collect();
  tap("spin");
  EXPECT_EQ(coinsManager::dailySpins(), 0);
  EXPECT_EQ(coinsManager::spins(), 0);
}

TEST_F(WheelOverlayTest, ASpinPrizeOnTheLastSpinShowsOnlyWhenItLands) {
  notFirst();
  onlyPrize(R"({"prob": 100, "spins": 2})");
  auto* w = open();
  tap("spin");
  // The new player's single spin is spent and two are won: 1 - 1 + 2 = 2.
  EXPECT_EQ(coinsManager::spins(), 2) << "paid at once";
  EXPECT_EQ(w->buttonType, "buy");
  turnEnds();
  EXPECT_EQ(w->buttonType, "buy") << "until the picture lands";
  EXPECT_TRUE(shows("دولابين"));
  collect();
  // The button follows what has been shown to the player, not the stored counter, so it changes
  // only after the flight.
  EXPECT_EQ(w->buttonType, "spins");
  EXPECT_TRUE(shows("(2)"));
}

TEST_F(WheelOverlayTest, TheEmptyPrizeSoundsBadAndNothingFlies) {
  notFirst();
  onlyPrize(R"({"prob": 100, "coins": 0})");
  const int coins0 = coinsManager::coins();
  open();
  tap("spin");
  turnEnds();
  EXPECT_TRUE(shows("لم تفز هذه المرة\n:-( "));
  EXPECT_TRUE(shows("حاول مرة أخرى"));
  EXPECT_EQ(playedCount("Failure 4"), 1);
  const auto before = events.size();
  tap("لا بـأس");
  EXPECT_FALSE(named("prizePicture"));
  rt->advance(1000);
  // With nothing won there is nothing to announce, so closing the dialog sends no coin event.
  EXPECT_EQ(events.size(), before);
  EXPECT_EQ(playedCount("correct_coin"), 0);
  EXPECT_EQ(coinsManager::coins(), coins0);
}

TEST_F(WheelOverlayTest, TheVideoSpinWaitsForItsCoolDown) {
  notFirst();
  setCounters(0, 0);
  video(true);
  // Before the clock knows the time there is no cool-down: a ready video is offered.
  AddCoins::recordWheelVideo();
  auto* w = open();
  EXPECT_TRUE(w->offersVideo);
  EXPECT_EQ(label(), "تدوير");
  rt->scenes().overlayOnBack();
  rt->advance(800);

  sync();
  // Recorded again because the first record was made while the time was unknown. Half an hour
  // later 1:30:00 is left, so the whole wait is two hours.
  AddCoins::recordWheelVideo();
  hoursPass(0.5);
  w = open();
  EXPECT_EQ(label(), "1:30:00");
  EXPECT_FALSE(w->offersVideo);
  rt->advance(1000);
  EXPECT_EQ(label(), "1:29:59");
  tap("buySpin");  // waiting: no video, but a spin can be bought
  EXPECT_EQ(ads->log.count("show"), 0);
  auto dialog = std::dynamic_pointer_cast<AddCoins::BuyDialog>(named("buyDialog"));
  ASSERT_TRUE(dialog);
  dialog->close();

  // Any coin change works the wait out afresh.
  auto* old = w->spinButton.get();
  coinsManager::update(Json{{"coins", 5}});
  // Only the addresses are compared; the old button may be gone by now, so `old` must not be
  // dereferenced.
  EXPECT_NE(w->spinButton.get(), old);
  EXPECT_EQ(label(), "1:29:59");

  rt->scenes().overlayOnBack();
  rt->advance(800);

  // A short cool-down runs out while the overlay shows.
  setRemote({{"wheelVideoSpan", "0.05"}});
  AddCoins::recordWheelVideo();
  // The span of 0.05 hours is 180 seconds; 0.025 hours use up 90 of them and leave 0:01:30.
  hoursPass(0.025);
  w = open();
  EXPECT_EQ(label(), "0:01:30");
  // The rest passes through rt->advance(), so the countdown runs to zero in the open overlay and
  // the button changes without a reopening.
  rt->advance(90 * 1000);
  EXPECT_EQ(label(), "تدوير");
  EXPECT_TRUE(w->offersVideo);
  tap("buySpin");
  EXPECT_EQ(app_settings::get(app_settings::VidwatchedFor), "spins");
  EXPECT_EQ(ads->log.count("show"), 1);
  EXPECT_EQ(label(), "0:03:00") << "the cool-down runs from the video's start";

  // Start-up's reward for a watched video gives the spin.
  coinsManager::update(Json{{"spins", 1}}, "video");
  EXPECT_EQ(w->buttonType, "spins");
  EXPECT_TRUE(shows("(1)"));
}

TEST_F(WheelOverlayTest, WithoutAVideoTheButtonBuysASpin) {
  notFirst();
  setCounters(0, 0);
  sync();
  auto* w = open();
  EXPECT_EQ(label(), "شراء تدويرة");
  EXPECT_FALSE(w->offersVideo);
  tap("buySpin");
  EXPECT_TRUE(named("buyDialog"));
  EXPECT_TRUE(rt->scenes().overlayOnBack());  // the back key takes the purchase dialog first
  rt->advance(600);
  EXPECT_FALSE(named("buyDialog"));
  EXPECT_TRUE(isOpen());
}

TEST_F(WheelOverlayTest, BackKeyClosesOnlyWhileIdle) {
  notFirst();
  onlyPrize(R"({"prob": 100, "coins": 20})");
  setCounters(2, 0);
  open();
  tap("spin");
  // The handler is itself empty when no overlay needs the key, so it is checked before the call
  // and again after closing.
  ASSERT_TRUE(rt->scenes().overlayOnBack);
  EXPECT_TRUE(rt->scenes().overlayOnBack()) << "handled while turning";
  EXPECT_FALSE(named("close")) << "the wheel's close icon hides while turning";
  rt->advance(1000);
  EXPECT_TRUE(isOpen());
  turnEnds();
  EXPECT_TRUE(rt->scenes().overlayOnBack()) << "handled while the prize shows";
  rt->advance(1000);
  EXPECT_TRUE(isOpen());
  collect();
  EXPECT_TRUE(rt->scenes().overlayOnBack());
  rt->advance(800);
  EXPECT_FALSE(isOpen());
  EXPECT_FALSE(rt->scenes().overlayOnBack);
}

TEST_F(WheelOverlayTest, NarrowScreensScaleTheWheelAndItsDialog) {
  restartAt(640, 1138);
  // SetUp registered the scene with the runtime of that time; the restarted one needs its own
  // registration.
  scene_wheel::registerScene(rt->scenes());
  notFirst();
  auto* w = open();
  ASSERT_TRUE(w);
  EXPECT_DOUBLE_EQ(w->scale, 0.85);
  EXPECT_DOUBLE_EQ(w->wheel->xScale, 0.85);
  // The button's centre lies half its height less 10 below the wheel's bottom edge, so the two
  // overlap by 10 units.
  EXPECT_NEAR(w->spinButton->y, w->wheel->bottom + w->spinButton->height() / 2 - 10, 1e-9);
}

TEST_F(WheelOverlayTest, TheWheelButtonOpensTheOverlayFromTheOpeningLevel) {
  WheelButton::create(rt->scenes().currentScene()->view(), 400, 1200);
  app_settings::set(app_settings::maxSolvedLevelKey, 2);  // level 3
  tap("wheel");
  rt->advance(600);
  EXPECT_FALSE(isOpen());
  EXPECT_TRUE(shows("سيتم فتح الدولاب عند وصول المرحلة: 4"));
  tap("حسنـــاً");
  rt->advance(1200);

  // Three solved levels put the player on level 4, the first at which the wheel opens.
  app_settings::set(app_settings::maxSolvedLevelKey, 3);
  tap("wheel");
  rt->advance(600);
  EXPECT_TRUE(isOpen());
  EXPECT_TRUE(wheel()->wheel);
}

}  // namespace
