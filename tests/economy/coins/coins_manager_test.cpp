// The coin balance: starting values, the masked and plain stores, the cloud copy, repairs,
// changes and their announcement, absolute values and the sign-out reset.
#include <gtest/gtest.h>

#include <optional>

#include "coins_fixture.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"

namespace {

using coinsManager::kCoins;
using coinsManager::kDailySpins;
using coinsManager::kSpins;

// Puts stored state in front of coinsManager and checks what a player would then see. A test
// plants values in the masked store "coins", the plain store "plainS" or the cloud, calls reopen()
// to read them as the next run would, and compares now() with the expected coins, spins and daily
// spins. The tests of changes also watch the bus event, the sounds and the no-coins report. Tables
// rebuild the fixture for each row, so planting has to follow SetUp() and precede the first read.
TEST_F(CoinsTest, FirstStartWritesTheStartingValuesAndReopens) {
  struct Case {
    const char* name;
    const char* profile;
    int lastPlayedLevel;
    std::optional<std::string> cloudCoins;
    int coins;
    bool coinsWritten;
  };
  // A cloud copy wins on iOS even when it is "0", so that row stays at 0 coins instead of getting
  // 50. With a level opened and nothing stored, coins read as 0 and no coins key is written, while
  // spins and daily spins still get their 1 and 0.
  const Case cases[] = {
      {"new player", "android-phone", 0, std::nullopt, 50, true},
      {"a level was opened before", "android-phone", 3, std::nullopt, 0, false},
      {"new player on iOS, empty cloud", "iphone-x", 0, std::nullopt, 50, true},
      {"the cloud holds 0", "iphone-x", 0, "0", 0, true},
      {"the cloud holds 120", "iphone-x", 4, "120", 120, true},
      {"the cloud is not read off iOS", "android-phone", 0, "120", 50, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    useProfile(c.profile);
    app_settings::set(app_settings::lastPlayedLevel, c.lastPlayedLevel);
    if (c.cloudCoins) cloud->values["coinsKey"] = *c.cloudCoins;

    // The files are checked only after this read, because the profile, level and cloud value
    // planted above must be in place when the starting values are chosen.
    EXPECT_EQ(now(), (Counters{c.coins, 1, 0}));
    const Json& plain = file("plainS");
    EXPECT_EQ(plain.contains(kCoins.key), c.coinsWritten);
    EXPECT_EQ(plain.value(kSpins.key, -1), 1);
    EXPECT_EQ(plain.value(kDailySpins.key, -1), 0);
    if (c.coinsWritten) {
      EXPECT_EQ(file("coins"), maskedFile({c.coins, 1, 0}));
      if (std::string(c.profile) == "iphone-x") {
        EXPECT_EQ(cloud->values["coinsKey"], std::to_string(c.coins));
      }
    }
    reopen();
    EXPECT_EQ(now(), (Counters{c.coins, 1, 0}));
  }
}

// The stored form is the players' files: these numbers must read the same in every release.
TEST_F(CoinsTest, MaskedCopiesKeepTheirFormat) {
  coinsManager::setValues(Json{{"coins", 50}, {"spins", 1}, {"dailySpins", 0}});
  // D2Ol1 holds the kMaskA copy of coins and D201I the kMaskB copy; the two keys differ only in
  // look-alike characters. A stored number differs from the stored 0 in just the bits of the
  // value: 1799198145 for 0 becomes 1799198195 for 50 and 1799198144 for 1.
  EXPECT_EQ(file("coins"), (Json{{"D2Ol1", 1799198195}, {"D201I", -1636652929}, {"D2EOl1", 1799198144},
                                 {"D2301I", -1636652980}, {"D0XOl1", 1799198145}, {"D0X01I", -1636652979}}));
  EXPECT_EQ(file("plainS"), (Json{{"D2Ol1", 50}, {"D2EOl1", 1}, {"D0XOl1", 0}}));

  // Masking loses nothing at the extremes and sets no limits of its own; the allowed range is
  // applied when a balance is read.
  for (int v : {0, 1, 1234, 2147483647, -5}) {
    SCOPED_TRACE(v);
    EXPECT_EQ(coinsManager::unmask(coinsManager::mask(v, coinsManager::kMaskA), coinsManager::kMaskA), v);
    EXPECT_EQ(coinsManager::unmask(coinsManager::mask(v, coinsManager::kMaskB), coinsManager::kMaskB), v);
  }
  // A file an earlier release wrote, read with the plain store left aside.
  setRemote({{"coinUsePlain", "false"}});
  // setValues() above left 50 here. With it gone, 1234 can come only from the two masked copies
  // written next.
  comm_datasaver::create("plainS")->clear();
  comm_datasaver::create("coins")->set("D2Ol1", coinsManager::mask(1234, coinsManager::kMaskA));
  comm_datasaver::create("coins")->set("D201I", coinsManager::mask(1234, coinsManager::kMaskB));
  reopen();
  EXPECT_EQ(coinsManager::coins(), 1234);
  EXPECT_FALSE(platform::console::contains("coinsManager"));
}

// The first source with a usable value settles a disagreement: plain copy, cloud copy, then the
// smaller masked copy. With 300 and 90 stored, a plain 70 gives 70 although it matches neither,
// and with nothing else to go by the result is 90. A copy that is null or text drops out and the
// other one is used.
TEST_F(CoinsTest, DisagreeingCopiesNeverReadAsZeroAndAreRepaired) {
  struct Case {
    const char* name;
    Json copyA, copyB;          // the two masked copies of coins as stored
    std::optional<int> plain;   // the plain copy
    std::optional<std::string> cloud;  // on iOS
    int coins;
  };
  using coinsManager::mask;
  const Case cases[] = {
      {"the plain copy decides", mask(300, coinsManager::kMaskA), mask(90, coinsManager::kMaskB), 70, std::nullopt, 70},
      {"then the cloud copy", mask(300, coinsManager::kMaskA), mask(90, coinsManager::kMaskB), std::nullopt, "40", 40},
      {"then the smaller copy", mask(300, coinsManager::kMaskA), mask(90, coinsManager::kMaskB), std::nullopt,
       std::nullopt, 90},
      {"one copy missing", Json(), mask(90, coinsManager::kMaskB), std::nullopt, std::nullopt, 90},
      {"one copy not a number", "lots", mask(90, coinsManager::kMaskB), std::nullopt, std::nullopt, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    if (c.cloud) {
      useProfile("iphone-x");
      cloud->values["coinsKey"] = *c.cloud;
    }
    setRemote({{"coinUsePlain", "false"}});
    auto masked = comm_datasaver::create("coins");
    masked->set(kCoins.key, c.copyA);
    masked->set(kCoins.keyB, c.copyB);
    if (c.plain) comm_datasaver::create("plainS")->set(kCoins.key, *c.plain);
    reopen();
    platform::console::clear();

    EXPECT_EQ(coinsManager::coins(), c.coins);
    EXPECT_EQ(consoleCount("coinsManager: the masked copies of coins disagree"), 1);
    // Both copies are rewritten, each under its own mask; fixing one alone would leave the pair in
    // disagreement for the next run.
    EXPECT_EQ(file("coins")[kCoins.key], mask(c.coins, coinsManager::kMaskA));
    EXPECT_EQ(file("coins")[kCoins.keyB], mask(c.coins, coinsManager::kMaskB));
    // Repaired: the next run reads the same, quietly; a change starts from it.
    reopen();
    EXPECT_EQ(coinsManager::coins(), c.coins);
    EXPECT_TRUE(coinsManager::update(Json{{"coins", 5}}));
    EXPECT_EQ(coinsManager::coins(), c.coins + 5);
    EXPECT_EQ(consoleCount("disagree"), 1);
  }
}

TEST_F(CoinsTest, PlainCopyComesFirstWhileCoinUsePlainIsOn) {
  coinsManager::setValues(Json{{"coins", 80}, {"spins", 3}});
  auto masked = comm_datasaver::create("coins");
  masked->set(kCoins.key, coinsManager::mask(9999, coinsManager::kMaskA));  // hand-edited
  // An unmasked 12345 makes the spins pair disagree too. Neither pair causes a console line,
  // because the plain store answers first.
  masked->set(kSpins.keyB, 12345);
  reopen();
  EXPECT_EQ(coinsManager::coins(), 80);
  EXPECT_EQ(coinsManager::spins(), 3);
  EXPECT_FALSE(platform::console::contains("coinsManager"));
}

// A change is applied in full or refused in full: 20 coins with -1 spin are both dropped when no
// spin is left. A daily spin also counts in spins, so +1 turns {40, 1, 0} into {40, 2, 1}, and -1
// with no daily spin is refused even though 2 spins remain. A field that is not a number changes
// nothing but is still announced.
TEST_F(CoinsTest, UpdateTable) {
  struct Case {
    const char* name;
    Counters before;
    Json change;
    std::optional<std::string> src;
    bool silent;
    bool ok;
    Counters after;
    // A coin gain sounds unless it is silent or comes from coinTile. The no-coins report needs a
    // spend that goes through: 19 - 10 = 9 reports, and so does a silent 15 - 10 = 5, but a gain
    // that ends at 5 or a refused spend does not.
    bool event, sound, noCoins;
  };
  const Case cases[] = {
      {"coin tile", {40, 1, 0}, {{"coins", 1}}, "coinTile", false, true, {41, 1, 0}, true, false, false},
      {"video coins", {40, 1, 0}, {{"coins", 10}}, "video", false, true, {50, 1, 0}, true, true, false},
      {"video spin", {40, 1, 0}, {{"spins", 1}}, "video", false, true, {40, 2, 0}, true, false, false},
      {"daily spin", {40, 1, 0}, {{"dailySpins", 1}}, "daily", false, true, {40, 2, 1}, true, false, false},
      {"daily spin spent", {40, 3, 1}, {{"dailySpins", -1}}, std::nullopt, false, true, {40, 2, 0}, true, false, false},
      {"silent pay for a day", {100, 1, 0}, {{"coins", -30}}, "payForDay", true, true, {70, 1, 0}, false, false, false},
      {"wheel announcement of 0", {40, 1, 0}, {{"coins", 0}}, "wheel", false, true, {40, 1, 0}, true, false, false},
      {"hint leaves 9", {19, 1, 0}, {{"coins", -10}}, std::nullopt, false, true, {9, 1, 0}, true, false, true},
      {"silent spend leaves 5", {15, 1, 0}, {{"coins", -10}}, "payForDay", true, true, {5, 1, 0}, false, false, true},
      {"a gain below 10", {2, 1, 0}, {{"coins", 3}}, std::nullopt, false, true, {5, 1, 0}, true, true, false},
      {"spend larger than the coins", {8, 1, 0}, {{"coins", -10}}, std::nullopt, false, false, {8, 1, 0}, false, false, false},
      {"spin with none left", {8, 0, 0}, {{"spins", -1}}, std::nullopt, false, false, {8, 0, 0}, false, false, false},
      {"daily spin with none left", {8, 2, 0}, {{"dailySpins", -1}}, std::nullopt, false, false, {8, 2, 0}, false, false, false},
      {"refused whole", {5, 0, 0}, {{"coins", 20}, {"spins", -1}}, std::nullopt, false, false, {5, 0, 0}, false, false, false},
      {"not a number", {40, 1, 0}, {{"coins", "ten"}}, std::nullopt, false, true, {40, 1, 0}, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    app_settings::set(app_settings::wheelSpinned, true);
    coinsManager::setValues(Json{{"coins", c.before.coins}, {"spins", c.before.spins}, {"dailySpins", c.before.daily}});
    std::vector<Json> events;
    rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { events.push_back(e); });
    clearPlayed();

    EXPECT_EQ(coinsManager::update(c.change, c.src, c.silent), c.ok);
    EXPECT_EQ(now(), c.after);
    ASSERT_EQ(events.size(), c.event ? 1u : 0u);
    if (c.event) {
      // The payload holds the change as passed in and the totals after it. There is no total for
      // daily spins, and src is absent, not null, when no source was given.
      Json expected{{"name", coinsManager::kChangedEvent}, {"change", c.change}, {"coins", c.after.coins},
                    {"spins", c.after.spins}};
      if (c.src) expected["src"] = *c.src;
      EXPECT_EQ(events[0], expected);
    }
    EXPECT_EQ(coinSounds().size(), c.sound ? 1u : 0u);
    EXPECT_EQ(noCoinsReports(), c.noCoins ? 1 : 0);
    reopen();
    EXPECT_EQ(now(), c.after);
  }
}

TEST_F(CoinsTest, ListenersReadTheNewValuesBeforeTheSound) {
  coinsManager::setValues(Json{{"coins", 20}});
  coinsManager::update(Json{{"coins", 7}}, std::nullopt, true);  // silent: nobody hears it yet
  std::vector<std::string> seen;
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) {
    // Notes the balance, the event's total and the sounds so far at the moment of the event.
    // 127/127/0 means that 20 + 7 + 100 can already be read, the unannounced 7 included, before a
    // sound has played.
    seen.push_back(std::to_string(coinsManager::coins()) + "/" + e["coins"].dump() + "/" +
                   std::to_string(coinSounds().size()));
  });
  const Json pack{{"coins", 100}, {"id", "coins_100"}, {"price", 0.99}};
  coinsManager::update(pack);
  EXPECT_EQ(seen, (std::vector<std::string>{"127/127/0"}));
  EXPECT_EQ(coinSounds().size(), 1u);
  // "No-coins" goes out once per installation, for a spend that leaves fewer than 10 coins:
  // not for one that leaves exactly 10.
  coinsManager::update(Json{{"coins", -117}});
  EXPECT_EQ(coinsManager::coins(), 10);
  EXPECT_EQ(noCoinsReports(), 0) << "a spend that leaves exactly 10 is no shortage";
  coinsManager::update(Json{{"coins", -1}});
  EXPECT_EQ(noCoinsReports(), 1);
  // Refused, since 9 - 120 is below zero. The next two calls go to 19 and back to 9, a second
  // shortage that must not be reported again.
  coinsManager::update(Json{{"coins", -120}});
  coinsManager::update(Json{{"coins", 10}});
  coinsManager::update(Json{{"coins", -10}});
  EXPECT_EQ(noCoinsReports(), 1);
}

TEST_F(CoinsTest, SetValuesAndTheSignOutReset) {
  useProfile("iphone-x");
  std::vector<Json> events;
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { events.push_back(e); });
  app_settings::set(app_settings::lastPlayedLevel, 30);
  app_settings::set(app_settings::wheelSpinned, true);
  coinsManager::setValues(Json{{"coins", 300}, {"spins", 4}});
  EXPECT_EQ(now(), (Counters{300, 4, 0}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(cloud->values["coinsKey"], "300");
  coinsManager::setValues(Json{{"coins", -20}, {"spins", "x"}});  // never negative; a bad field is skipped
  EXPECT_EQ(now(), (Counters{0, 4, 0}));

  coinsManager::setValues(Json{{"coins", 300}});
  // The sign-out: the settings go back to their defaults, then the balance is cleared.
  app_settings::resetToDefaults();
  coinsManager::clear();
  // The key has to be gone, not set to 0: a cloud "0" counts as a balance and would leave the next
  // player without the 50 starting coins.
  EXPECT_FALSE(cloud->values.contains("coinsKey"));
  reopen();
  EXPECT_EQ(now(), (Counters{50, 1, 0}));  // the next player starts fresh
}

}  // namespace

// A stored balance below 0 or beyond the most a counter may hold (10,000,000) reads as 0 or
// as that most, with one line, whichever copy holds it; a credit never takes it higher.
TEST_F(CoinsTest, StoredBalancesAreKeptBetweenZeroAndTheMost) {
  struct Case {
    const char* name;
    bool plainFirst;  // coinUsePlain
    Json plain;       // the plain copy of coins
    Json maskedValue; // the value both masked copies hold (masked), or none
    int coins;
    int lines;        // one for each copy out of range
  };
  // The limit must be applied before the number becomes an int, since 1e308 does not fit one and
  // converting it would be undefined behaviour.
  const Case cases[] = {
      {"plain below 0", true, -500, Json(), 0, 1},
      {"plain huge", true, 1e308, Json(), 10000000, 1},
      {"plain huge decides a repair", false, 1e300, Json(), 10000000, 1},
      {"masked below 0", false, Json(), -500, 0, 2},
      {"masked beyond the most", false, Json(), 2000000000, 10000000, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    setRemote({{"coinUsePlain", c.plainFirst ? "true" : "false"}});
    auto masked = comm_datasaver::create("coins");
    if (!c.maskedValue.is_null()) {
      masked->set(kCoins.key, coinsManager::mask(c.maskedValue.get<int>(), coinsManager::kMaskA));
      masked->set(kCoins.keyB, coinsManager::mask(c.maskedValue.get<int>(), coinsManager::kMaskB));
    } else {
      // In the row with coinUsePlain off this disagreement starts a repair, which takes the plain
      // 1e300. In the first two rows the plain copy answers and the pair plays no part.
      masked->set(kCoins.key, coinsManager::mask(300, coinsManager::kMaskA));  // the copies disagree
      masked->set(kCoins.keyB, coinsManager::mask(90, coinsManager::kMaskB));
    }
    if (!c.plain.is_null()) comm_datasaver::create("plainS")->set(kCoins.key, c.plain);
    app_settings::set(app_settings::lastPlayedLevel, 3);  // no starting coins
    reopen();
    platform::console::clear();
    EXPECT_EQ(coinsManager::coins(), c.coins);
    EXPECT_EQ(coinsManager::coins(), c.coins);
    EXPECT_EQ(consoleCount("a counter from 0 to 10000000"), c.lines);
    // From 0 this gives 1000, and from 10000000 the balance may not rise, so the two bounds below
    // fit all rows.
    coinsManager::update(Json{{"coins", 1000}});
    EXPECT_LE(coinsManager::coins(), 10000000);
    EXPECT_GE(coinsManager::coins(), 1000);
  }
}
