// Wheel prizes and the wheel's control: labels and pictures, the draw over its 101 outcomes,
// the first-spin rule, the turn's angles and duration, the ticks, the close icon and cancel,
// the closing animation, and a game killed in the middle of a turn.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "economy/coins/coins_fixture.hpp"
#include "economy/fortune_wheel.hpp"
#include "economy/prize.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

namespace {

using platform::Json;
using Prizes = std::vector<std::shared_ptr<Prize>>;

// Checks prizes and the wheel control without the overlay around them: the draw and the rest angle
// as plain static functions, then whole turns on a real control driven by the simulated clock.
// makeWheel() builds a wheel that reports won prizes into a vector and closings into `closed`.
// spin() returns the prize at the start, and onSpinComplete hands over the same one when the turn
// ends. Paying belongs to the caller, through credit(), which is silent; announce() later sends
// the event with a change of zero. Seeds are fixed where a test relies on many draws or angles.
class WheelTest : public CoinsTest {
 protected:
  void SetUp() override {
    CoinsTest::SetUp();
    // The rule holds up to level 15, as FirstSpinRule shows. Without this line draws would give
    // the last prize for as long as firstSpin is set.
    app_settings::set(app_settings::maxSolvedLevelKey, 30);  // past the first-spin rule
  }
  static Prizes prizesOf(const Json& list) {
    Prizes out;
    for (const Json& e : list) out.push_back(Prize::create(e));
    return out;
  }
  // The prizes differ only in weight, so a test of the draw can tell them apart by position alone.
  static Prizes withWeights(std::vector<int> probs) {
    Json list = Json::array();
    for (int p : probs) list.push_back(Json{{"prob", p}, {"coins", 5}});
    return prizesOf(list);
  }
  // `won` may be null when a test doesn't care for the prizes. Otherwise the wheel keeps the
  // pointer, so the vector has to outlive the wheel's turn.
  platform::Ref<FortuneWheel> makeWheel(Prizes prizes, std::vector<std::shared_ptr<Prize>>* won = nullptr) {
    FortuneWheelOptions o;
    o.parent = rt->stage().sceneLayer();
    o.onSpinComplete = [won](const std::shared_ptr<Prize>& p) {
      if (won) won->push_back(p);
    };
    o.onClosed = [this](const platform::Ref<FortuneWheel>&) { ++closed; };
    auto w = FortuneWheel::create(std::move(prizes), std::move(o));
    w->x = 400;
    w->y = 1422 * 0.4;
    return w;
  }
  // Clockwise angle on the screen from the wheel's centre to a prize drawing's centre.
  static double screenAngle(const platform::Ref<FortuneWheel>& w, int prize) {
    auto g = w->wheel->child(prize + 1);  // the face comes first
    const auto c = w->localToContent(0, 0), p = g->localToContent(0, 0);
    // The screen's y grows downwards, so atan2 runs clockwise here: 0 is to the right and 90
    // straight below. Negative results move up by 360, for example -90 (above) becomes 270.
    double a = std::atan2(p.y - c.y, p.x - c.x) * 180 / M_PI;
    return a < 0 ? a + 360 : a;
  }
  int closed = 0;
};

TEST_F(WheelTest, PrizeLabelsAndPictures) {
  struct Case {
    Json entry;
    const char* text;
    std::vector<std::string> pictures;
  };
  // Two rows settle conflicts: a prize with both spins and coins is labelled and drawn as spins,
  // and one marked both min and max takes the max picture.
  const Case cases[] = {
      {{{"prob", 30}, {"coins", 10}, {"min", true}}, "10 قطع ذهبيّة", {"res/wheel/prize_coins1.png"}},
      {{{"prob", 14}, {"spins", 2}}, "دولابين", {"res/wheel/prize_spins.png"}},
      {{{"prob", 10}, {"coins", 0}}, "حظاً أوفر", {}},
      {{{"prob", 10}, {"coins", 50}, {"max", true}}, "50 قطعة ذهبيّة", {"res/wheel/prize_coins3.png"}},
      {{{"prob", 36}, {"coins", 20}}, "20 قطعة ذهبيّة", {"res/wheel/prize_coins2.png"}},
      {{{"spins", 3}, {"coins", 20}}, "3 دولاب", {"res/wheel/prize_spins.png"}},
      {{{"coins", 40}, {"min", true}, {"max", true}}, "40 قطعة ذهبيّة", {"res/wheel/prize_coins3.png"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry.dump());
    auto p = Prize::create(c.entry);
    EXPECT_EQ(p->getText(), c.text);
    EXPECT_EQ(p->getResources(), c.pictures);
    auto g = p->draw(rt->stage().sceneLayer());
    // A prize without pictures still gives a group, only an empty one, so the wheel's child
    // numbers don't shift.
    EXPECT_EQ(g->numChildren(), int(c.pictures.size()));
    EXPECT_DOUBLE_EQ(g->userData["left"].get<double>(), -g->width() / 2);
  }
  // Crediting a prize with spins and coins adds both; the record travels whole.
  app_settings::set(app_settings::wheelSpinned, true);
  std::vector<Json> events;
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { events.push_back(e); });
  auto both = Prize::create(Json{{"prob", 5}, {"spins", 3}, {"coins", 20}, {"tag", "both"}});
  EXPECT_TRUE(both->credit());
  // 50 starting coins + 20 = 70, and 0 + 3 = 3 spins.
  EXPECT_EQ(now(), (Counters{70, 3, 0}));  // no free spin once the wheel has turned
  EXPECT_TRUE(events.empty());  // silent
  both->announce();
  ASSERT_EQ(events.size(), 1u);
  // The change names each counter the prize holds, each with zero because credit() has already
  // added the amounts.
  EXPECT_EQ(events[0]["change"], (Json{{"coins", 0}, {"spins", 0}}));
  EXPECT_EQ(events[0]["src"], "wheel");
  EXPECT_EQ(events[0]["coins"], 70);
  // A key that the prize itself has no use for is kept in its record.
  EXPECT_EQ(both->record()["tag"], "both");
}

TEST_F(WheelTest, PrizesComeFromTheConfiguration) {
  EXPECT_EQ(Prize::fromConfiguration().size(), 5u);
  setRemote({{"wheelPrizes", R"([{"prob": 50, "coins": 5}, 7, {"prob": 50, "spins": 1}])"}});
  auto three = Prize::fromConfiguration();
  // The entry 7 is dropped with a message on the console and the two records around it are kept,
  // in their order.
  ASSERT_EQ(three.size(), 2u);
  EXPECT_EQ(three[1]->spins, 1);
  EXPECT_TRUE(platform::console::contains("Prize: a wheelPrizes entry is not a record"));
  // An empty list would leave nothing to draw from, so the five default prizes take its place.
  setRemote({{"wheelPrizes", "[]"}});
  auto fallback = Prize::fromConfiguration();
  ASSERT_EQ(fallback.size(), 5u);
  EXPECT_EQ(fallback[4]->coins, 20);
}

TEST_F(WheelTest, DrawOverItsOutcomes) {
  // Every outcome of the draw: a draw of 0 goes to prize 1, so the default weights of 30, 14,
  // 10, 10 and 36 give 31, 14, 10, 10 and 36 chances in 101.
  const auto defaults = Prize::fromConfiguration();
  std::map<int, int> outcomes;
  // Both ends count, 0 and 100, which makes 101 outcomes and not 100.
  for (int r = 0; r <= 100; ++r) ++outcomes[FortuneWheel::winnerOf(defaults, r)];
  EXPECT_EQ(outcomes, (std::map<int, int>{{1, 31}, {2, 14}, {3, 10}, {4, 10}, {5, 36}}));
  // Weights below 100 leave the rest to the last prize.
  outcomes.clear();
  // Draws 0 to 20 go to prize 1 (21), 21 to 40 to prize 2 (20), and 41 to 100 to prize 3 (60),
  // although its own weight is only 20.
  for (int r = 0; r <= 100; ++r) ++outcomes[FortuneWheel::winnerOf(withWeights({20, 20, 20}), r)];
  EXPECT_EQ(outcomes, (std::map<int, int>{{1, 21}, {2, 20}, {3, 60}}));

  // The draw itself, over many seeded turns, uses all 101 outcomes.
  platform::random().seed(20260305);
  // 2000 draws for each of the 101 outcomes, so prize 1 should win about 62,000 times.
  const int n = 202000;
  std::map<int, int> won;
  for (int i = 0; i < n; ++i) ++won[FortuneWheel::choose(defaults)];
  const double expected[] = {31, 14, 10, 10, 36};
  for (int i = 1; i <= 5; ++i) {
    SCOPED_TRACE(i);
    // The tolerance is narrow enough to tell 101 outcomes from 100: prize 1 has 31/101 = 0.307,
    // against 0.300 if its weight were a plain percentage.
    EXPECT_NEAR(won[i] / double(n), expected[i - 1] / 101, 0.003);
  }
}

TEST_F(WheelTest, FirstSpinRule) {
  const auto defaults = Prize::fromConfiguration();
  struct Case {
    int maxSolved;
    bool firstSpin;
    std::size_t prizes;
    bool alwaysLast;  // always the fifth (or the last of fewer)
  };
  // 15 and 16 stand on either side of the level limit. Level 3 with the flag cleared shows that a
  // low level alone isn't enough, and three prizes show that the last one is taken when there is
  // no fifth.
  for (const Case& c : {Case{15, true, 5, true}, Case{0, true, 5, true}, Case{16, true, 5, false},
                        Case{3, false, 5, false}, Case{3, true, 3, true}}) {
    SCOPED_TRACE(std::to_string(c.maxSolved) + (c.firstSpin ? " first" : "") + " " + std::to_string(c.prizes));
    app_settings::set(app_settings::maxSolvedLevelKey, c.maxSolved);
    app_settings::set(app_settings::firstSpin, c.firstSpin);
    const Prizes prizes(defaults.begin(), defaults.begin() + long(c.prizes));
    std::map<int, int> won;
    for (int i = 0; i < 200; ++i) ++won[FortuneWheel::choose(prizes)];
    if (c.alwaysLast) {
      EXPECT_EQ(won, (std::map<int, int>{{int(c.prizes), 200}}));
    } else {
      // With the rule off, more than two different prizes must turn up in 200 draws.
      EXPECT_GT(won.size(), 2u);
    }
  }
}

TEST_F(WheelTest, RestAnglesLieInsideTheWinnersSlice) {
  platform::random().seed(7);
  struct Range {
    int lo, hi;
  };
  // Five prizes have slices of 72 degrees, and prize n is centred on (n - 1) * 72. One degree is
  // kept free at each edge: prize 2 gets 72 - 35 = 37 to 72 + 35 = 107. Prize 1 lies across zero,
  // so it has two ranges, and 0 itself is left out.
  const std::map<int, std::vector<Range>> defaults{
      {1, {{325, 359}, {1, 35}}}, {2, {{37, 107}}}, {3, {{109, 179}}}, {4, {{181, 251}}}, {5, {{253, 323}}}};
  for (const auto& [winner, ranges] : defaults) {
    std::map<int, int> seen;
    // A range has at most 71 degrees, so 2000 draws leave practically no chance that one is missed
    // by luck.
    for (int i = 0; i < 2000; ++i) {
      const int theta = FortuneWheel::restAngle(winner, 5);
      bool inside = false;
      for (auto r : ranges) inside = inside || (theta >= r.lo && theta <= r.hi);
      ASSERT_TRUE(inside) << "prize " << winner << ": " << theta;
      ++seen[theta];
    }
    int width = 0;
    for (auto r : ranges) width += r.hi - r.lo + 1;
    EXPECT_EQ(int(seen.size()), width) << "every degree of the range comes up";
  }
  // Seven slices: fractional bounds are taken inwards.
  for (int i = 0; i < 500; ++i) {
    const int theta = FortuneWheel::restAngle(3, 7);
    ASSERT_GE(theta, 78);  // 1.5 * 360/7 + 1 = 78.14
    ASSERT_LE(theta, 127);  // 2.5 * 360/7 - 1 = 127.57
  }
}

TEST_F(WheelTest, TurnsForSixSecondsAndRestsWithTheWinnerUnderThePointer) {
  platform::random().seed(42);
  std::vector<std::shared_ptr<Prize>> won;
  auto w = makeWheel(Prize::fromConfiguration(), &won);
  // The same wheel turns twelve times, so that later turns start from wherever the one before came
  // to rest.
  for (int turn = 0; turn < 12; ++turn) {
    SCOPED_TRACE(turn);
    const double start = w->wheel->rotation;
    auto prize = w->spin();
    ASSERT_TRUE(prize);
    EXPECT_TRUE(w->isSpinning());
    EXPECT_EQ(w->closeIcon->alpha, 0);
    EXPECT_FALSE(w->spin()) << "no second turn while one runs";
    rt->advance(3000);
    const double half = w->wheel->rotation - start;  // the in-out easing is half way at half time
    // 3000 + 2999 ms is one short of the six seconds: the wheel must still be turning here and be
    // done after the next millisecond.
    rt->advance(2999);
    EXPECT_TRUE(w->isSpinning());
    EXPECT_EQ(won.size(), std::size_t(turn));
    rt->advance(1);
    ASSERT_EQ(won.size(), std::size_t(turn + 1));
    EXPECT_EQ(won.back(), prize);
    EXPECT_FALSE(w->isSpinning());
    EXPECT_EQ(w->closeIcon->alpha, 1);

    // The easing is symmetric, so the whole turn is twice the first half. It can't be read off the
    // rotation at the end, which is brought back below 360 by then. The limits are six full turns
    // plus 2 degrees and nine full turns less 1.
    const double D = 2 * half;
    EXPECT_GE(D, 2162);
    EXPECT_LE(D, 3239);
    EXPECT_NEAR(D, std::round(D), 1e-6);
    const double rest = w->wheel->rotation;
    EXPECT_GE(rest, 1);
    EXPECT_LE(rest, 359);
    // For example, a start at 40 and a turn of 2500 degrees come to 2540, which is seven full
    // turns and a rest of 20.
    EXPECT_NEAR(std::fmod(start + D, 360), rest, 1e-6);
    // The winner's picture stands below the centre, at least a degree inside its slice.
    int index = 0;
    // Compares pointers, not contents, and counts from 1 as screenAngle() expects.
    for (std::size_t i = 0; i < w->prizes.size(); ++i)
      if (w->prizes[i] == prize) index = int(i) + 1;
    // std::remainder gives the signed distance to the nearest full circle, so an angle just past
    // zero doesn't look almost 360 away. Half a slice is 36 degrees, less the free degree at its
    // edge.
    const double off = std::remainder(screenAngle(w, index) - 90, 360);
    EXPECT_LE(std::abs(off), 35 + 1e-6);
  }
}

TEST_F(WheelTest, TicksFollowTheTurnAndTheirPhaseCarriesOver) {
  platform::random().seed(3);
  auto w = makeWheel(Prize::fromConfiguration());
  // The wheel rests on the middle of a slice, so half a slice, 36 of 72 degrees, already counts
  // towards the first tick.
  EXPECT_EQ(w->tickPhase(), 36);
  for (int turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    const double phase = w->tickPhase(), start = w->wheel->rotation;
    clearPlayed();
    std::vector<double> turned;  // degrees turned, frame by frame
    std::vector<std::size_t> ticks;  // the frames with a tick
    std::size_t heard = 0;
    // played() grows during the turn, so a frame had a tick when its count is above the one of the
    // frame before. The angle is stored first, which makes size() - 1 the index of the current
    // frame.
    const auto id = rt->onEnterFrame([&](const Json&) {
      std::size_t n = 0;
      for (const auto& f : played()) n += f.find("tick_wheel") != std::string::npos;
      const bool down = w->arrow->y == w->arrowRestY() + 3;
      turned.push_back(w->wheel->rotation - start);
      if (n > heard) {
        ticks.push_back(turned.size() - 1);
        EXPECT_TRUE(down) << "the pointer drops on a tick";
      } else {
        EXPECT_FALSE(down) << "and is back on the next update without one";
      }
      heard = n;
    });
    w->spin();
    rt->advance(FortuneWheel::kTurnMs / 2);
    const double D = 2 * (w->wheel->rotation - start);
    rt->advance(FortuneWheel::kTurnMs / 2 - 1);
    // Removed before the last millisecond, because the end of the turn folds the rotation back
    // below 360 and a sample taken then would seem to turn backwards.
    rt->bus().removeListener(id);
    rt->advance(1);

    // The first tick comes with the first update past 72 - phase degrees, every later one
    // with the first update at least 72 degrees past the tick before.
    ASSERT_GT(ticks.size(), 3u);
    // The frame before the first tick is read below, so that tick must not fall on frame 0.
    ASSERT_GT(ticks[0], 0u);
    EXPECT_GE(turned[ticks[0]], 72 - phase);
    EXPECT_LT(turned[ticks[0] - 1], 72 - phase);
    for (std::size_t i = 1; i < ticks.size(); ++i) {
      EXPECT_GE(turned[ticks[i]] - turned[ticks[i - 1]], 72) << i;
      EXPECT_LT(turned[ticks[i] - 1] - turned[ticks[i - 1]], 72) << i;
    }
    // Ticks come on frames, a little late, and each delay moves the next one, so this is an upper
    // limit. With phase 36 and a turn of 2500 degrees, 2536 / 72 allows 35.
    EXPECT_LE(ticks.size(), std::size_t((D + phase) / 72));
    EXPECT_EQ(w->arrow->y, w->arrowRestY());
    // The phase follows the exact angle and not the late ticks: in the same example 2536 - 35 * 72
    // leaves 16.
    EXPECT_NEAR(w->tickPhase(), std::fmod(phase + D, 72), 1e-6);
  }
}

TEST_F(WheelTest, CloseIconAndCancel) {
  std::vector<std::shared_ptr<Prize>> won;
  auto w = makeWheel(Prize::fromConfiguration(), &won);
  const auto icon = w->closeIcon->localToContent(0, 0);
  // The touch area is three times the icon: a tap just outside the icon still counts.
  const double reach = w->closeIcon->width() * 1.4;
  w->spin();
  rt->advance(100);
  rt->input().tapAt(icon.x, icon.y);
  rt->advance(100);
  EXPECT_EQ(closed, 0) << "no closing while the wheel turns";
  // cancel() only frees the control: the icon returns and isSpinning() is false, but the turn goes
  // on and its prize is still reported once.
  w->cancel();
  EXPECT_FALSE(w->isSpinning());
  EXPECT_EQ(w->closeIcon->alpha, 1);
  const double mid = w->wheel->rotation;
  rt->advance(1000);
  EXPECT_GT(w->wheel->rotation, mid) << "the turn runs on";
  rt->advance(FortuneWheel::kTurnMs);
  EXPECT_EQ(won.size(), 1u);
  // An area three times the icon reaches 1.5 widths from its centre; 1.4 is inside that and well
  // outside the icon, whose edge is at 0.5.
  rt->input().tapAt(icon.x - reach, icon.y + reach);
  rt->advance(1);
  EXPECT_EQ(closed, 1);
}

TEST_F(WheelTest, ClosingAnimation) {
  for (bool iconCenter : {false, true}) {
    SCOPED_TRACE(iconCenter);
    auto w = makeWheel(Prize::fromConfiguration());
    w->iconCenter = iconCenter;
    // Position and size are taken before destroy(), which moves and shrinks the wheel that the
    // expected end point is worked out from.
    const double x0 = w->x, y0 = w->y, wide = w->width(), high = w->height();
    bool done = false;
    struct Seen {
      double x, y, scale, alpha;
    } seen{};
    w->destroy([&] {
      done = true;
      // The end values are read in the callback, once the 300 ms have run out; the reference held
      // in `w` keeps the object readable after its removal.
      seen = {w->x, w->y, w->xScale, w->alpha};
    });
    rt->advance(299);
    EXPECT_FALSE(done);
    EXPECT_FALSE(w->isRemoved());
    rt->advance(1);
    ASSERT_TRUE(done);
    EXPECT_TRUE(w->isRemoved());
    EXPECT_NEAR(seen.x, x0 + wide / 2, 1e-6);
    EXPECT_NEAR(seen.y, y0 + (iconCenter ? high / 4 : 0.85 * high), 1e-6);
    EXPECT_NEAR(seen.scale, 0.2, 1e-9);
    EXPECT_NEAR(seen.alpha, 0.4, 1e-9);
  }
}

TEST_F(WheelTest, LayoutFollowsTheScreenHeightAndThePrizeCount) {
  struct Case {
    double height;
    std::size_t prizes;
    double prizeScale;  // in units of k = height / 1422
    bool scaledByK;
  };
  const Json list = app_configuration::get(app_configuration::wheelPrizes);
  // At height 1200, k is about 0.844, so eight prizes are drawn at 0.9 * 0.844, about 0.76. Five
  // and nine prizes keep their full size whatever the height.
  for (const Case& c : {Case{1422, 5, 1, false}, Case{1200, 5, 1, false}, Case{1200, 6, 1, true},
                        Case{1200, 7, 0.95, true}, Case{1200, 8, 0.9, true}, Case{1200, 9, 1, false}}) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.prizes));
    // Each case needs a screen of its own height, so the runtime is replaced, and the image
    // provider has to be set again before the wheel is built.
    rt.reset();
    rt = platform::Runtime::create({.contentHeight = c.height});
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    Json entries = Json::array();
    // Beyond five the list starts over: the sixth prize is a copy of the first.
    for (std::size_t i = 0; i < c.prizes; ++i) entries.push_back(list[i % 5]);
    auto w = FortuneWheel::create(prizesOf(entries));
    const double k = c.height / 1422, R = 381 * k - 4;
    EXPECT_NEAR(w->wheel->child(1)->width(), 707 * k, 1e-9);
    EXPECT_NEAR(w->arrow->height(), 97 * k, 1e-9);
    EXPECT_NEAR(w->arrow->y, R - 97 * k / 2 + 8, 1e-9);
    EXPECT_NEAR(w->closeIcon->x, 707 * k / 2 - 1.5 * w->closeIcon->width(), 1e-9);
    EXPECT_NEAR(w->closeIcon->y, -701 * k / 2 + 1.5 * w->closeIcon->height(), 1e-9);
    for (std::size_t i = 0; i < c.prizes; ++i) {
      auto g = w->wheel->child(int(i) + 2);
      // The first prize stands straight below the centre and the others follow clockwise. With
      // five prizes the second is at 162 degrees and turned by 72, so that its foot points
      // outwards.
      const double a = 90 + double(i) * 360 / double(c.prizes);
      EXPECT_NEAR(g->x, 0.527 * R * std::cos(a * M_PI / 180), 1e-9);
      EXPECT_NEAR(g->y, 0.527 * R * std::sin(a * M_PI / 180), 1e-9);
      EXPECT_NEAR(g->rotation, a - 90, 1e-9);
      EXPECT_NEAR(g->xScale, c.prizeScale * (c.scaledByK ? k : 1), 1e-9);
    }
  }
}

// The overlay pays the prize when the turn starts and spends the spin; a game killed in the
// middle of the turn has lost neither, and the end of the turn only announces.
TEST_F(WheelTest, KillDuringTheTurnLosesNothing) {
  app_settings::set(app_settings::maxSolvedLevelKey, 2);  // a new player: the first-spin prize
  std::vector<std::shared_ptr<Prize>> won;
  auto w = makeWheel(Prize::fromConfiguration(), &won);
  ASSERT_EQ(now(), (Counters{50, 1, 0}));

  auto prize = w->spin();
  ASSERT_EQ(prize->coins, 20);
  app_settings::set(app_settings::wheelSpinned, true);
  ASSERT_TRUE(prize->credit());
  // Credit and spending are two separate updates: 50 + 20 coins first, then 1 - 1 spins.
  ASSERT_TRUE(coinsManager::update(Json{{"spins", -1}}));
  // Both files hold the new balance at once, before any frame ends.
  auto onDisk = [](const char* store) {
    auto text = platform::files::readText(store, platform::files::Dir::Documents);
    return text ? Json::parse(*text) : Json();
  };
  // The balance is kept in two files, a masked one and a plain copy, and both must agree before
  // the runtime has run another frame.
  EXPECT_EQ(onDisk("coins"), maskedFile({70, 0, 0}));
  EXPECT_EQ(onDisk("plainS"), (Json{{"D2Ol1", 70}, {"D2EOl1", 0}, {"D0XOl1", 0}}));
  rt->advance(3000);

  // The kill: a new process reads the stores from their files.
  w.reset();
  // Half of the turn is still to come, so onSpinComplete has not run; the balance read below owes
  // nothing to the end of the turn.
  rt.reset();
  reopen();
  rt = platform::Runtime::create();
  EXPECT_EQ(now(), (Counters{70, 0, 0}));
}

TEST_F(WheelTest, TheEndOfTheTurnAnnouncesThePaidPrize) {
  app_settings::set(app_settings::maxSolvedLevelKey, 2);
  std::vector<Json> events;
  FortuneWheelOptions o;
  o.onSpinComplete = [](const std::shared_ptr<Prize>& p) { p->announce(); };
  auto w = FortuneWheel::create(Prize::fromConfiguration(), std::move(o));
  // Sets up the starting counters before the listener exists, so that the one event counted below
  // is the announcement.
  coinsManager::coins();
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { events.push_back(e); });
  // The prize is paid here without an event, which is why `events` stays empty up to the last
  // millisecond of the turn.
  w->spin()->credit();
  rt->advance(FortuneWheel::kTurnMs - 1);
  EXPECT_TRUE(events.empty());
  rt->advance(1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["coins"], 70);
  EXPECT_EQ(events[0]["change"], (Json{{"coins", 0}}));
}

}  // namespace
