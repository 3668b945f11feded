// The 32 team flags of the World Cup island: their places in the two rows, and which of them
// rise and which are lowered, when and for how long, for the team states remote
// configuration can give.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "events/flags_array.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "platform/services/files.hpp"

namespace {

using platform::Ms;
using platform::Ref;

// The teams in their order, as remote configuration lists them.
const char* const kTeams[32] = {
    "qatar",  "ecuador",    "senegal", "netherlands", "england", "iran",        "usa",      "wales",
    "argentina", "sa",      "mexico",  "poland",      "france",  "australia",   "denmark",  "tunisia",
    "spain",  "costa_rica", "germany", "japan",       "belgium", "canada",      "morocco",  "croatia",
    "brazil", "serbia",     "switzerland", "cameroon", "portugal", "ghana",      "uruguay",  "south_korea",
};

// What one flag's cloth did over the first 8 s: the sample (every 10 ms) at which it first
// moved up or down, and where it ended.
struct Motion {
  // Both stay empty for a cloth that never moved that way. Only the first move in each direction
  // is kept, so a later one cannot hide a wrong start time.
  std::optional<Ms> roseAt, loweredAt;
  // Taken once, after the last sample: back at the standing height, squeezed to an x scale of 0.2,
  // and the glow faded out.
  bool endsUp = false, endsNarrow = false, glowGone = false;
};

// A test that calls run() has to call measure() first, because run() judges endsUp against top_.
class FlagsArrayTest : public map_tests::DrawingTest {
 protected:
  // The state list as remote configuration text.
  void useState(const std::string& json) { useRemote({{"wcCountryState", json}}); }

  // The cloth's y of a standing flag and how far a lowered one sinks.
  void measure(const std::string& key) {
    // The reference flag is made on its own, outside any FlagsArray, so the expected heights do
    // not come from the object under test.
    auto f = Flag::create({.parent = layer(), .country = key});
    ASSERT_TRUE(f);
    top_ = f->flag->y;
    // y grows downwards, so a fully lowered cloth lies at top_ + drop_.
    drop_ = 0.35 * f->pole->height();
    f->removeSelf();
  }

  // Steps the clock through 8 s. The latest start is team 17's at 4300 ms, and a lowering with its
  // narrowing takes 1550 ms more, so everything has ended by 5850 ms. Every place must hold a
  // flag, since the pointers are used unchecked.
  std::vector<Motion> run(const Ref<FlagsArray>& a) {
    std::vector<Motion> m(a->flags.size());
    std::vector<double> last;
    // The heights before any time passes, so that a move within the first 10 ms is noticed too.
    for (const auto& t : a->flags) last.push_back(t.flag->flag->y);
    for (Ms t = 10; t <= 8000; t += 10) {
      rt->advance(10);
      for (std::size_t i = 0; i < a->flags.size(); ++i) {
        const double y = a->flags[i].flag->flag->y;
        // A smaller y is higher on the screen. The tolerance keeps rounding noise from counting as
        // a move.
        if (y < last[i] - 1e-9 && !m[i].roseAt) m[i].roseAt = t;
        if (y > last[i] + 1e-9 && !m[i].loweredAt) m[i].loweredAt = t;
        // Each sample is compared with the one before it, not with the start, so a cloth that
        // turned round would show up in both fields.
        last[i] = y;
      }
    }
    for (std::size_t i = 0; i < a->flags.size(); ++i) {
      const Flag& f = *a->flags[i].flag;
      m[i].endsUp = std::abs(f.flag->y - top_) < 1e-9;
      m[i].endsNarrow = std::abs(f.flag->xScale - 0.2) < 1e-9;
      m[i].glowGone = f.glow->alpha < 1e-9;
    }
    return m;
  }

  double top_ = 0, drop_ = 0;
};

// Team i (from 1) starts its rise or its lowering after this many ms.
Ms expectedDelay(int team) { return team <= 16 ? 4000 - 100 * team : 6000 - 100 * team; }

// Within a row each team is a fixed step from the one before: 19.7 left and 28 down in the first
// row, 21.5 left and 26 down in the second. Team 16 is thus at 710 - 15 * 19.7 = 414.5 and 374 +
// 15 * 28 = 794.
TEST_F(FlagsArrayTest, TheTwoRowsRunDownToTheLeftAndTheSecondIsMirrored) {
  for (double width : {800.0, 640.0}) {
    restart(width);
    // Only x follows the screen's width: at 640 team 1 stands at 710 * 0.8 = 568, while its y and
    // its scales stay the same.
    const double s = width / 800;
    auto a = FlagsArray::create(layer());
    ASSERT_EQ(a->flags.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(a->flags[i].key, kTeams[i]);
    const struct {
      int team;
      double x, y, xScale;
    } ends[] = {{1, 710, 374, 0.54}, {2, 690.3, 402, 0.54}, {16, 414.5, 794, 0.54},
                {17, 415, 296, -0.54}, {18, 393.5, 322, -0.54}, {32, 92.5, 686, -0.54}};
    for (const auto& e : ends) {
      const Flag& f = *a->flags[e.team - 1].flag;
      EXPECT_NEAR(f.x, e.x * s, 1e-9) << e.team << " at " << width;
      EXPECT_NEAR(f.y, e.y, 1e-9) << e.team;
      EXPECT_DOUBLE_EQ(f.xScale, e.xScale) << e.team;
      EXPECT_DOUBLE_EQ(f.yScale, 0.54) << e.team;
      EXPECT_EQ(f.flag->file, std::string("res/ui2/flags/") + kTeams[e.team - 1] + ".png");
    }
  }
}

TEST_F(FlagsArrayTest, WhoRisesAndWhoIsLoweredByTheTeamStates) {
  // A state list of 32 entries (n of them, when given) from the entry of each team.
  auto list = [](std::string (*entry)(int), int n = 32) {
    // Builds the text "[1, 1, ...]". An entry brings its own quotes when the value is to arrive as
    // a text instead of a number.
    std::string l = "[";
    for (int t = 1; t <= n; ++t) l += (t > 1 ? ", " : "") + entry(t);
    return l + "]";
  };
  const std::string textOnes = list([](int) { return std::string("\"1\""); });
  const std::string saOut = list([](int t) { return std::string(t == 10 ? "\"0\"" : "\"1\""); });
  const std::string secondRowOut = list([](int t) { return std::string(t <= 16 ? "1" : "0"); });
  const std::string thirtyOne = list([](int) { return std::string("1"); }, 31);
  const std::string aTwo = list([](int t) { return std::string(t == 3 ? "2" : "1"); });

  // The last two share their checks below, because a flag that is both raised and lowered only
  // ever shows the lowering.
  enum class Does { Rises, StandsStill, IsLowered, RisesAndIsLowered };
  // One team at 0 changes what the teams at 1 do: they stand still from the start instead of
  // rising. A missing entry or a 2 does not count as such a 0, so the other teams still rise.
  const struct Case {
    const char* what;
    std::optional<std::string> state;  // none: the built-in value
    Does (*team)(int);
  } cases[] = {
      {"the built-in state", std::nullopt, [](int) { return Does::Rises; }},
      {"all 1 as texts", textOnes, [](int) { return Does::Rises; }},
      {"sa out, given as texts", saOut, [](int t) { return t == 10 ? Does::IsLowered : Does::StandsStill; }},
      {"teams 17 to 32 out", secondRowOut,
       [](int t) { return t <= 16 ? Does::StandsStill : Does::IsLowered; }},
      {"team 32 missing", thirtyOne, [](int t) { return t == 32 ? Does::RisesAndIsLowered : Does::Rises; }},
      {"team 3 neither 0 nor 1", aTwo,
       [](int t) { return t == 3 ? Does::RisesAndIsLowered : Does::Rises; }},
      {"not a list", "{\"qatar\": 1}", [](int) { return Does::RisesAndIsLowered; }},
  };
  // One flag's standing height serves for all 32 teams and for every case.
  measure("sa");
  for (const auto& c : cases) {
    restart(800);
    // The state must be set before create(), which already places the cloths up or down by it.
    if (c.state) useState(*c.state);
    auto a = FlagsArray::create(layer());
    ASSERT_EQ(a->flags.size(), 32u) << c.what;
    const auto motion = run(a);
    for (int team = 1; team <= 32; ++team) {
      const Motion& m = motion[team - 1];
      const Does does = c.team(team);
      const Ms delay = expectedDelay(team);
      SCOPED_TRACE(std::string(c.what) + ", team " + std::to_string(team));
      EXPECT_EQ(a->flags[team - 1].isUp, does == Does::Rises || does == Does::StandsStill);
      switch (does) {
        case Does::Rises:
          // The tween starts at the delay itself, so the first changed sample is one step later:
          // team 1 at 3910 ms, team 17 at 4310 ms.
          EXPECT_EQ(m.roseAt, delay + 10);
          EXPECT_FALSE(m.loweredAt);
          EXPECT_TRUE(m.endsUp);
          break;
        case Does::StandsStill:
          EXPECT_FALSE(m.roseAt);
          EXPECT_FALSE(m.loweredAt);
          EXPECT_TRUE(m.endsUp);
          break;
        case Does::IsLowered:
        case Does::RisesAndIsLowered:  // ends lowered: the lowering wins
          EXPECT_FALSE(m.roseAt);
          EXPECT_EQ(m.loweredAt, delay + 10);
          EXPECT_FALSE(m.endsUp);
          EXPECT_TRUE(m.endsNarrow);
          EXPECT_TRUE(m.glowGone);
          break;
      }
    }
  }
}

TEST_F(FlagsArrayTest, ARiseTakes600AndALowering1300) {
  measure("qatar");
  auto rising = FlagsArray::create(layer());
  const Flag& first = *rising->flags[0].flag;  // team 1: from 3900 ms
  // A flag that is going to rise waits out its delay lowered and narrow.
  EXPECT_NEAR(first.flag->y, top_ + drop_, 1e-9);
  EXPECT_DOUBLE_EQ(first.flag->xScale, 0.2);
  // Checked on both sides of the end: 590 ms into the rise the cloth is still below the top, and
  // at 600 ms it has arrived.
  rt->advance(3900 + 590);
  EXPECT_GT(first.flag->y, top_ + 1e-6);
  rt->advance(10);
  EXPECT_NEAR(first.flag->y, top_, 1e-9);
  // The width lags behind the height: it is still growing when the cloth arrives and is full by
  // 250 ms later, at 4750 ms.
  EXPECT_LT(first.flag->xScale, 1);
  rt->advance(250);
  EXPECT_DOUBLE_EQ(first.flag->xScale, 1);

  restart(800);
  // Gives "[0, 1, 1, ...]", with only team 1 out.
  std::string qatarOut = "[0";
  for (int i = 1; i < 32; ++i) qatarOut += ", 1";
  useState(qatarOut + "]");
  auto lowering = FlagsArray::create(layer());
  const Flag& qatar = *lowering->flags[0].flag;
  EXPECT_NEAR(qatar.flag->y, top_, 1e-9);
  rt->advance(3900 + 1290);
  EXPECT_LT(qatar.flag->y, top_ + drop_ - 1e-6);
  // The glow fades over the same 1300 ms as the cloth sinks, so just before the end a little of it
  // is left.
  EXPECT_GT(qatar.glow->alpha, 0);
  rt->advance(10);
  EXPECT_NEAR(qatar.flag->y, top_ + drop_, 1e-9);
  EXPECT_NEAR(qatar.glow->alpha, 0, 1e-9);
  EXPECT_GT(qatar.flag->xScale, 0.2);
  rt->advance(250);
  EXPECT_DOUBLE_EQ(qatar.flag->xScale, 0.2);
}

TEST_F(FlagsArrayTest, ATeamWithoutAFlagPictureLeavesItsPlaceEmpty) {
  // Resources with every flag picture but the one of "sa" (team 10).
  namespace fs = std::filesystem;
  const fs::path res = fs::path(root_) / "res";
  // "res" comes twice: the first is the resource root set below, the second begins the picture's
  // own path, "res/ui2/flags/...".
  fs::create_directories(res / "res/ui2/flags");
  for (const auto& e : fs::directory_iterator(fs::path(PV_ASSETS_DIR) / "res/ui2/flags"))
    if (e.path().filename() != "sa.png") fs::copy_file(e.path(), res / "res/ui2/flags" / e.path().filename());
  platform::files::setResourceRoot(res.string());

  auto a = FlagsArray::create(layer());
  ASSERT_EQ(a->flags.size(), 32u);
  // The entry itself stays in the list with an empty flag, so the index of every later team is
  // unchanged.
  EXPECT_FALSE(a->flags[9].flag);
  EXPECT_EQ(a->numChildren(), 31);
  const Flag& mexico = *a->flags[10].flag;  // team 11 keeps its own place and delay
  EXPECT_NEAR(mexico.x, 710 - 19.7 * 10, 1e-9);
  EXPECT_NEAR(mexico.y, 374 + 28 * 10, 1e-9);
  const double low = mexico.flag->y;
  // Team 11 starts after 4000 - 1100 = 2900 ms. Had it moved up into the empty place, it would
  // start at 3000 ms.
  rt->advance(2900);
  EXPECT_DOUBLE_EQ(mexico.flag->y, low);
  rt->advance(10);
  EXPECT_LT(mexico.flag->y, low);
  // The root is not part of the fixture's objects, so it is put back for the tests that follow.
  platform::files::setResourceRoot(PV_ASSETS_DIR);
}

}  // namespace
