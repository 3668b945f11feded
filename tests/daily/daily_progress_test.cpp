// The daily stars store and its packed form.
#include <gtest/gtest.h>

#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace dpc = dailyProgressCompression;

// Pins down how daily stars are packed into signed 32-bit words, then how the store built on that
// form loads, merges and saves them. A day takes two bits and a month two words, days 1 to 16 and
// then 17 onwards. The codec tests write words in hex and pass them through this cast, so
// 0xF2000000 becomes -234881024; the store tests go through the settings and simulated restarts.
constexpr std::int32_t w(std::uint32_t v) { return static_cast<std::int32_t>(v); }
Json packed(std::initializer_list<std::uint32_t> words) {
  Json out = Json::array();
  for (auto v : words) out.push_back(w(v));
  return out;
}
// The month alone matters for indexing: word 0 begins at 1 April although the date is the 16th.
const ::date kStart = *::date::parse("16 April 2018");

TEST(DailyProgressCompression, PacksTheWorkedExamples) {
  // 46 empty words are 23 months, so the pair lands on month 23 (0x17), March 2020. A lone-month
  // block costs three words where the raw form would need all 48.
  std::vector<std::int32_t> march(46, 0);
  march.push_back(2);
  march.push_back(1);
  struct Case {
    const char* what;
    dpc::Words months;
    Json expected;
  };
  // The header is 0xF2000000 plus the star total, and the top two bits of a block's first word
  // choose its kind: 00 one month by index, 01 a run of full months, 10 raw words with their
  // count, 11 a run of mixed months. Three full months are 30 + 31 + 30 = 91 days of 3 stars, 273
  // or 0x111, and 0x40000002 names months 0 to 2. In 0xC0010002 the first month is 2 (0x10000 >>
  // 15) and the low part counts 2 months, whose four words follow.
  const Case cases[] = {
      {"empty", {}, packed({0xF2000000})},
      {"one day", {w(0xC0000000), 0}, packed({0xF2000003, 0x80000001, 0xC0000000})},
      {"three full months", {w(0xFFFFFFFF), 0x0FFFFFFF, w(0xFFFFFFFF), 0x3FFFFFFF, w(0xFFFFFFFF), 0x0FFFFFFF},
       packed({0xF2000111, 0x40000002})},
      {"a lone month far on", march, packed({0xF2000003, 0x00000017, 2, 1})},
      {"mixed run then full month", {0, 0, 0, 0, 1, 0, 0, 0x30000000, w(0xFFFFFFFF), 0x3FFFFFFF},
       packed({0xF2000061, 0xC0010002, 1, 0, 0, 0x30000000, 0x40020004})},
      {"days past the month's end are dropped", {0, 0x30000000}, packed({0xF2000000})},
      {"a full month with its top bits set", {0, 0, w(0xFFFFFFFF), w(0xFFFFFFFF)}, packed({0xF200005D, 0x40008001})},
      {"equal length takes the raw form", {1, 1}, packed({0xF2000002, 0x80000002, 1, 1})},
      {"an odd last word", {1}, packed({0xF2000001, 0x80000001, 1})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Json p = dpc::encode(c.months, kStart);
    EXPECT_EQ(p, c.expected);
    // Unpacking and packing again gives the same value.
    EXPECT_EQ(dpc::encode(dpc::decode(p, kStart), kStart), p);
  }
}

TEST(DailyProgressCompression, UnpacksShortAndOddValues) {
  EXPECT_TRUE(dpc::decode(Json::array(), kStart).empty());
  EXPECT_TRUE(dpc::decode(packed({0xF2000000}), kStart).empty());
  // A raw block gives exactly the words it counts, here one, with no padding to a whole month. The
  // month block below gives both halves and fills the missing second one with 0.
  EXPECT_EQ(dpc::decode(packed({0xF2000003, 0x80000001, 0xC0000000}), kStart), (dpc::Words{w(0xC0000000)}));
  // A single month with one word after its tag; a run whose first month is after its last.
  EXPECT_EQ(dpc::decode(packed({0xF2000001, 0x00000000, 5}), kStart), (dpc::Words{5, 0}));
  // 0x40018000 is a full run from month 3 (0x18000 >> 15) to month 0, so it yields nothing.
  EXPECT_TRUE(dpc::decode(packed({0xF2000000, 0x40018000}), kStart).empty());
  // Blocks without a header.
  EXPECT_EQ(dpc::decode(packed({0x00000001, 7, 8}), kStart), (dpc::Words{0, 0, 7, 8}));
  // Numbers beyond 32 bits are taken modulo 2^32.
  EXPECT_EQ(dpc::decode(Json::array({4294967296.0 - 234881024.0 + 4294967296.0, w(0x80000001), 9}), kStart),
            (dpc::Words{9}));
}

TEST(DailyProgressCompression, ADamagedValueCannotAskForHugeArrays) {
  platform::console::setEcho(false);
  platform::console::clear();
  // A month index of a billion and a raw count of a billion.
  EXPECT_TRUE(dpc::decode(packed({0xF2000001, 0x3FFFFFFF, 1, 1}), kStart).empty());
  // The raw count is 0x3FFFFFFF with a single word behind it. The result may not pass 65536 words,
  // whatever the count claims.
  EXPECT_LE(dpc::decode(packed({0xF2000001, 0xBFFFFFFF, 1}), kStart).size(), std::size_t(1) << 16);
  // The console still records text while echo is off. The clear at the start keeps earlier output
  // from satisfying this check.
  EXPECT_TRUE(platform::console::contains("dailyProgressCompression"));
  platform::console::setEcho(true);
}

// The total is read from the header: 0xF2000111 gives 0x111, 273 stars. Null and empty values give
// 0, whereas words without a header give no value, so a caller cannot mistake an unknown total for
// zero.
TEST(DailyProgressCompression, TheQuickTotal) {
  EXPECT_EQ(dpc::getTotalStarsQuick(Json()), 0);
  EXPECT_EQ(dpc::getTotalStarsQuick(Json::array()), 0);
  EXPECT_EQ(dpc::getTotalStarsQuick(packed({0xF2000111, 0x40000002})), 0x111);
  EXPECT_FALSE(dpc::getTotalStarsQuick(packed({0x00000001, 7, 8})).has_value());
  EXPECT_FALSE(dpc::isCompressedFormat(packed({0x00000001})));
  EXPECT_TRUE(dpc::isCompressedFormat(packed({0xF2000000})));
}

// Gives each test an empty data root and a fresh runtime. The settings outlast restart() while the
// store's own memory does not, which is how the tests tell saved stars from remembered ones.
class DailyStore : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::test_resets::runAll();
    platform::console::setEcho(false);
    root_ = testing_support::useFreshDataRoot("pv-daily");
    comm_datasaver::forgetAll();
    rt = platform::Runtime::create({});
  }
  // The runtime goes first and the data root last, after the stores kept in memory have been
  // forgotten.
  void TearDown() override {
    rt.reset();
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    testing_support::removeDataRoot(root_);
    platform::console::setEcho(true);
  }
  // As after a restart: the store loads again from the settings.
  static void restart() { platform::test_resets::runAll(); }
  std::string root_;
  std::unique_ptr<platform::Runtime> rt;
};

TEST_F(DailyStore, ANewInstallationHoldsTheHeaderAlone) {
  EXPECT_EQ(Daily::getTotalStars(), 0);
  // -234881024 is 0xF2000000, a header with total 0. An empty store still hands out the packed
  // form and not an empty array.
  EXPECT_EQ(dailyProgress::getDataForSync(), Json::array({-234881024}));
  EXPECT_TRUE(app_settings::get(app_settings::dailySolved_v2).is_null());  // nothing written yet
}

TEST_F(DailyStore, ADaysStarsAreReplacedAndSaved) {
  const ::date day = *::date::parse("2024-02-17");
  Daily::dailySolved(day, 3);
  // The latest result counts, not the best one: 3 becomes 1. A merge with the server's copy, by
  // contrast, keeps the larger count.
  Daily::dailySolved(day, 1);
  EXPECT_EQ(dailyProgress::getDateStars(day), 1);
  EXPECT_TRUE(dailyProgress::needsSync());
  Daily::dailySolved(*::date::parse("2024-02-29"), 3);
  // The argument only picks the month: 1 star on the 17th and 3 on the 29th make 4.
  EXPECT_EQ(dailyProgress::getMonthStars(day), 4);  // February of a leap year has its 29th
  EXPECT_EQ(Daily::getTotalStars(), 4);
  // Taken before the restart, so the reloaded store can be compared word for word with what was
  // written.
  const Json saved = app_settings::get(app_settings::dailySolved_v2);
  restart();
  EXPECT_EQ(dailyProgress::getDateStars(day), 1);
  EXPECT_EQ(dailyProgress::getDataForSync(), saved);
  EXPECT_TRUE(dailyProgress::needsSync()) << "an upload owed at exit is owed at the next start";
  // Being synced has to be saved as well, or the next start would owe the same upload again.
  dailyProgress::markSynced();
  restart();
  EXPECT_FALSE(dailyProgress::needsSync());
  // A sign-out empties the stars and owes nothing: the next player's copy is not overwritten.
  dailyProgress::reset();
  EXPECT_FALSE(dailyProgress::needsSync());
  EXPECT_EQ(Daily::getTotalStars(), 0);
}

TEST_F(DailyStore, TheServersCopyMergesWithoutLosingAStar) {
  // Start month April 2018: word 0 holds its days 1 to 16.
  const Json local = dpc::encode({0x0000000C, 0, 5, 0}, kStart);
  struct Case {
    const char* what;
    Json server;
    dpc::Words after;
  };
  // Each two-bit day is compared on its own, not the word as a number. Local 0xC is day 2 with 3
  // stars; merging 0x5, days 1 and 2 with 1 star each, gives day 1 its star and leaves day 2 at 3,
  // so 0xD. The packed copy's 0x30 in word 1 is 19 April with 3 stars.
  const Case cases[] = {
      // (the stored form keeps no trailing empty month half)
      {"nothing", Json::array(), {0x0000000C, 0, 5}},
      {"field by field the larger", Json::array({0x00000003, 0}), {0x0000000F, 0, 5}},
      {"a lower count does not lower", Json::array({0x00000005, 0}), {0x0000000D, 0, 5}},
      {"a server zero leaves the word", Json::array({0, 0, 0}), {0x0000000C, 0, 5}},
      {"a longer copy extends", Json::array({0, 0, 0, 0, 0, 2}), {0x0000000C, 0, 5, 0, 0, 2}},
      {"the packed form", dpc::encode({0, 0x30, 0, 0}, kStart), {0x0000000C, 0x30, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Written before restart() so that each case starts from the same stars and not from the
    // previous merge.
    app_settings::set(app_settings::dailySolved_v2, local);
    restart();
    dailyProgress::updateFromServer(c.server);
    EXPECT_EQ(dailyProgress::getMonthsStarsArray(), c.after);
    EXPECT_FALSE(dailyProgress::needsSync()) << "a merge is not a change to upload";
  }
  // A day replaced by a lower count locally gets its server count back.
  restart();
  const ::date day = *::date::parse("2018-04-01");
  // The settings still hold the last case's merge, in which 1 April is empty. It gets 1 star here,
  // and the server's 3 then wins.
  Daily::dailySolved(day, 1);
  dailyProgress::updateFromServer(Json::array({3}));
  EXPECT_EQ(dailyProgress::getDateStars(day), 3);
  restart();
  EXPECT_EQ(dailyProgress::getDateStars(day), 3) << "saved";
}

// The bound is the first month, not the start day: 31 March 2018 is refused, while 1 April is
// accepted in other tests. A refused day must leave the total, the owed upload and the settings
// untouched.
TEST_F(DailyStore, DaysBeforeTheFirstMonthHoldNoStars) {
  const ::date before = *::date::parse("2018-03-31");
  EXPECT_FALSE(Daily::dailySolved(before, 3));
  EXPECT_EQ(dailyProgress::getDateStars(before), 0);
  EXPECT_EQ(Daily::getTotalStars(), 0);
  EXPECT_FALSE(dailyProgress::needsSync()) << "nothing changed, nothing to upload";
  EXPECT_TRUE(app_settings::get(app_settings::dailySolved_v2).is_null()) << "nothing saved";
}

TEST_F(DailyStore, AValueThatOnlyLooksPackedIsReadPlain) {
  // A plain first word 0xF2000005: days 1 and 2 with 1 star, 13 with 2, 15 and 16 with 3
  // (10 stars), while a header would say 5.
  const Json lookalike = packed({0xF2000005, 0});
  // Given the start date, the check also compares the header's total with the stars in the blocks.
  // Here the 0 opens a block for month 0 with no words after it, so the blocks cannot add up to 5.
  EXPECT_FALSE(dpc::isCompressedFormat(lookalike, kStart));
  EXPECT_TRUE(dpc::isCompressedFormat(packed({0xF2000005, 0x80000001, 0x00000155}), kStart)) << "1+1+1+1+1";
  dailyProgress::updateFromServer(lookalike);
  EXPECT_EQ(dailyProgress::getMonthsStarsArray(), (dpc::Words{w(0xF2000005), 0}));
  EXPECT_EQ(Daily::getTotalStars(), 10);
  // The 16th is the top two bits of word 0, both set in 0xF2000005.
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2018-04-16")), 3);

  // Stored under "dailySolved_v2" it is not taken as packed; the load goes on to the older key.
  app_settings::set(app_settings::dailySolved_v2, lookalike);
  // 2 stars on 1 April, a value found nowhere else in this test, so the result shows which key was
  // read.
  app_settings::set(app_settings::dailySolved, Json::array({2}));
  restart();
  EXPECT_EQ(dailyProgress::getMonthsStarsArray(), (dpc::Words{2}));
}

// The first read does the takeover: it loads the plain array, writes the packed form under the new
// key and leaves the old one as it was. After that the new key decides, so raising the old one to
// 3 stars changes nothing even after a restart.
TEST_F(DailyStore, AnOlderInstallationsStarsAreTakenOverOnce) {
  app_settings::set(app_settings::dailySolved, Json::array({1, 0}));
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2018-04-01")), 1);
  EXPECT_TRUE(dpc::isCompressedFormat(app_settings::get(app_settings::dailySolved_v2)));
  EXPECT_EQ(app_settings::get(app_settings::dailySolved), Json::array({1, 0}));
  restart();
  app_settings::set(app_settings::dailySolved, Json::array({3, 0}));  // no longer read
  EXPECT_EQ(dailyProgress::getDateStars(*::date::parse("2018-04-01")), 1);
}

}  // namespace
