// The proverb row: layout slots and descriptor positions, lock and unlock, the tap replay,
// script lookup, and a row whose level was left mid-reveal.
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "puzzle/draw/mthl_row.hpp"
#include "scripts_fixture.hpp"

namespace {

using platform::Json;
using platform::Ms;

// A descriptor of frames of the given widths (no picture: the row draws grey boxes).
std::shared_ptr<const Json> frames(std::vector<double> widths, Json extra = Json::object()) {
  Json d = extra;
  d["frames"] = Json::array();
  for (double w : widths) d["frames"].push_back({{"x", 0}, {"y", 0}, {"width", w}, {"height", 80}});
  return std::make_shared<const Json>(std::move(d));
}

std::shared_ptr<mthlRow::Row> row(std::shared_ptr<const Json> d, mthlRow::Options o = {}) {
  o.descriptor = std::move(d);
  o.picture = "x/fill/amthal/none.png";
  o.areaCenterY = 300;
  return mthlRow::Row::create(o);
}

double contentX(const std::shared_ptr<mthlRow::Row>& r, int i) { return r->sprite(i)->localToContent(0, 0).x; }

class MthlRowTest : public ScriptsTest {};

TEST_F(MthlRowTest, DefaultLayoutSlots) {
  const double cx = comm_device::contentArea().width / 2;
  for (auto [n, slot] : {std::pair{3, 200.0}, {4, 160.0}, {5, 120.0}, {6, 120.0}}) {
    SCOPED_TRACE(n);
    auto r = row(frames(std::vector<double>(n, 90)));
    for (int i = 1; i < n; ++i) EXPECT_DOUBLE_EQ(contentX(r, i) - contentX(r, i + 1), slot);
    // Centred, sprite 1 on the right.
    EXPECT_DOUBLE_EQ((contentX(r, 1) + contentX(r, n)) / 2, cx);
    EXPECT_DOUBLE_EQ(r->group()->xScale, 1);
    EXPECT_DOUBLE_EQ(r->group()->y, mthlRow::originY(300, false));
  }
}

TEST_F(MthlRowTest, WideSpritePushesNeighboursApartUnlessPacked) {
  // Slot 160; sprite 2 is 200 wide and takes 220 + 60 of the row.
  auto loose = row(frames({90, 200, 90, 90}));
  EXPECT_DOUBLE_EQ(loose->group()->xScale, 1);
  EXPECT_DOUBLE_EQ(contentX(loose, 1) - contentX(loose, 2), 220);
  EXPECT_DOUBLE_EQ(contentX(loose, 2) - contentX(loose, 3), 220);
  EXPECT_DOUBLE_EQ(contentX(loose, 3) - contentX(loose, 4), 160);
  auto packed = row(frames({90, 200, 90, 90}, {{"packed", true}}));
  for (int i = 1; i < 4; ++i) EXPECT_DOUBLE_EQ(contentX(packed, i) - contentX(packed, i + 1), 160);
  // The slots follow the symbols' own widths, whatever the row's scale.
  auto half = row(frames({90, 200, 90, 90}), {.scaleBy = 0.5});
  EXPECT_DOUBLE_EQ(half->rowScale(), 0.5);
  EXPECT_DOUBLE_EQ(contentX(half, 1) - contentX(half, 2), 220);
}

// The slots come from the symbols' own widths, and a row wider than the screen is spread
// again across it: the free width shared as gaps of 10 to 50 between the symbols, which
// shrink alike when they are too wide together.
TEST_F(MthlRowTest, OverWideRowIsRespacedAcrossTheScreen) {
  const double W = comm_device::contentArea().width, cx = W / 2;
  ASSERT_EQ(W, 800);
  struct Case {
    const char* name;
    std::vector<double> widths;
    double scale;     // of every symbol
    double gap;       // between neighbouring symbols' edges
    double rightEdge; // of symbol 1, from the centre
  };
  const Case cases[] = {
      // Slots 150 + 30 each: 900 > 800; 650 of symbols leave gaps of 150 / 5.
      {"gaps from the free width", {130, 130, 130, 130, 130}, 1, 30, 385},
      // 7 slots of 120 for symbols of 10: gaps capped at 50, the row centred.
      {"gaps at most 50", std::vector<double>(7, 10), 1, 50, 185},
      // Two of 700: gaps of 10, the row 5 past each edge, the symbols shrunk to fit.
      {"too wide together", {700, 700}, 800.0 / 1410, 10, 405},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = row(frames(c.widths));
    EXPECT_DOUBLE_EQ(r->group()->xScale, 1);
    EXPECT_DOUBLE_EQ(r->group()->y, 300 + 0.75 * mthlRow::headerHeight());
    const int n = int(c.widths.size());
    for (int i = 1; i <= n; ++i) {
      EXPECT_NEAR(r->placedScale(i), c.scale * r->rowScale(), 1e-9) << i;
      if (i < n) {
        const double leftOf = contentX(r, i) - c.widths[i - 1] * c.scale / 2;
        const double rightOfNext = contentX(r, i + 1) + c.widths[i] * c.scale / 2;
        EXPECT_NEAR(leftOf - rightOfNext, c.gap, 1e-9) << i;
      }
    }
    EXPECT_NEAR(contentX(r, 1) + c.widths[0] * c.scale / 2 - cx, c.rightEdge, 1e-9);
  }
}

TEST_F(MthlRowTest, PosInfoPlacesScalesAndOrders) {
  Json pos = Json::parse(R"([{"x": 10, "y": 5, "keepFront": true}, [20, 6, 2], [30, 7], [40, 8], [50, 9],
                              {"x": 60, "y": 10, "keepFront": false}, [70, 11], {"x": 80, "y": 12, "toBack": true},
                              [999, 999]])");
  mthlRow::Options o;
  o.scaleBy = 0.5;
  auto r = row(frames(std::vector<double>(8, 50), {{"posInfo", pos}}), o);
  ASSERT_EQ(r->count(), 8);  // the ninth entry is ignored
  rt->runUntilIdle();
  EXPECT_DOUBLE_EQ(r->rowScale(), 0.5 * std::min(1.0, comm_device::contentArea().width / 800));
  EXPECT_DOUBLE_EQ(r->sprite(2)->x, 20 * r->rowScale());
  EXPECT_DOUBLE_EQ(r->sprite(2)->y, 6);  // y is not scaled
  EXPECT_DOUBLE_EQ(r->placedScale(2), 2 * r->rowScale());
  EXPECT_DOUBLE_EQ(r->sprite(2)->xScale, 2 * r->rowScale());
  EXPECT_DOUBLE_EQ(r->group()->y, mthlRow::originY(300, true));

  auto g = r->group();
  auto idx = [&](int i) { return g->indexOf(r->sprite(i).get()); };
  for (int i = 2; i <= 5; ++i) EXPECT_GT(idx(1), idx(i)) << i;  // kept in front of 2 to 5
  for (int i = 6; i <= 7; ++i) EXPECT_LT(idx(1), idx(i)) << i;  // and behind 6 onward
  EXPECT_EQ(idx(8), 1);                                         // sent to the back
}

// Placed symbols running past the screen's edges shrink, places and sizes alike, until the row
// fits; 4 units over is still left as it is.
TEST_F(MthlRowTest, PosInfoRowPastTheEdgesShrinksToFit) {
  const double W = comm_device::contentArea().width;
  for (auto [edge, shrinks] : {std::pair{500.0, true}, {352.0, false}}) {
    SCOPED_TRACE(edge);
    Json pos = Json::array({Json::array({-edge, 20}), Json::array({0, 0}), Json::array({edge, 10})});
    auto r = row(frames({100, 100, 100}, {{"posInfo", pos}}));
    rt->runUntilIdle();  // past the entrance
    const double over = 2 * (edge + 50 - W / 2);
    const double k = shrinks ? W / (W + over) : 1;
    EXPECT_DOUBLE_EQ(r->sprite(1)->x, -edge * k);
    EXPECT_DOUBLE_EQ(r->sprite(1)->y, 20 * k);
    EXPECT_DOUBLE_EQ(r->placedScale(3), k * r->rowScale());
  }
}

// Default entrance: sprite i at 550 + 450 i; the last one's fall unlocks the row at 550 +
// 450 n + 500. A tap replays it at base 300 after the 500 ms shrink.
TEST_F(MthlRowTest, DefaultEntranceLocksUnlocksAndReplaysOnTap) {
  auto r = row(frames({90, 90, 90}));
  auto s3 = r->sprite(3);
  EXPECT_EQ(s3->alpha, 0);
  EXPECT_DOUBLE_EQ(s3->y, -180);  // falls in from 180 units above
  at(1449);
  EXPECT_DOUBLE_EQ(r->sprite(2)->xScale, 0.1);
  EXPECT_DOUBLE_EQ(r->sprite(2)->y, -50);
  at(2399);
  EXPECT_TRUE(r->locked());
  EXPECT_FALSE(r->tap());
  at(2400);
  EXPECT_FALSE(r->locked());
  EXPECT_DOUBLE_EQ(s3->y, 0);

  at(3000);
  EXPECT_TRUE(r->tap());
  EXPECT_TRUE(r->locked());
  EXPECT_FALSE(r->tap());
  // The shrink is over at 3500: sprite i pops from 0.1 x 0.3 at 50 + 450 (i - 1) in 440 ms and
  // falls from 180 above at 450 (i - 1); the last landing unlocks.
  at(3500);
  EXPECT_DOUBLE_EQ(r->sprite(1)->xScale, 0.1);
  EXPECT_DOUBLE_EQ(r->sprite(1)->yScale, 0.3);
  at(3500 + 449);
  EXPECT_DOUBLE_EQ(r->sprite(2)->y, -180);
  EXPECT_GT(r->sprite(1)->xScale, 0.1);
  at(3500 + 450 + 49);
  EXPECT_DOUBLE_EQ(r->sprite(2)->xScale, 0.1);
  EXPECT_GT(r->sprite(2)->y, -180);
  at(3500 + 450 + 50 + 440);
  EXPECT_DOUBLE_EQ(r->sprite(2)->xScale, r->placedScale(2));
  at(3500 + 900 + 499);
  EXPECT_TRUE(r->locked());
  at(3500 + 900 + 500);
  EXPECT_FALSE(r->locked());
  EXPECT_DOUBLE_EQ(s3->y, 0);
  EXPECT_DOUBLE_EQ(r->sprite(1)->xScale, r->placedScale(1));
  EXPECT_EQ(r->sprite(1)->alpha, 1);
}

TEST_F(MthlRowTest, ExplainedLevelStaysLocked) {
  mthlRow::Options o;
  o.explainedLevel = true;
  auto r = row(frames({90, 90}), o);
  EXPECT_DOUBLE_EQ(r->sprite(2)->y, -50);  // enters like the others
  rt->runUntilIdle();
  EXPECT_TRUE(r->locked());
  EXPECT_FALSE(r->tap());
}

// The same script runs with base 1000 on opening and 300 on a replay; the row unlocks with
// the last sprite's onDone.
TEST_F(MthlRowTest, ScriptRunsOnOpenAndReplay) {
  auto r = row(frames({90, 90, 90, 90}, {{"showUp", "evenSlides4"}}));
  ASSERT_TRUE(r->hasScript());
  at(3299);
  EXPECT_TRUE(r->locked());
  at(3300);  // 1000 + 450 x 4 + 500
  EXPECT_FALSE(r->locked());
  at(4000);
  const double placedX = r->sprite(2)->x;
  ASSERT_TRUE(r->tap());
  at(4500 + 300 + 450 * 2 - 1);  // sprite 2 waits at +150 for its slide
  EXPECT_DOUBLE_EQ(r->sprite(2)->x, placedX + 150);
  EXPECT_DOUBLE_EQ(r->sprite(2)->xScale, 0.1);
  at(4500 + 300 + 450 * 4 + 499);
  EXPECT_TRUE(r->locked());
  at(4500 + 300 + 450 * 4 + 500);
  EXPECT_FALSE(r->locked());
}

// Names the game does not hold, and every downloaded descriptor, get the default entrance.
TEST_F(MthlRowTest, UnknownOrDownloadedScriptPlaysDefaultEntrance) {
  auto unknown = row(frames({90, 90}, {{"showUp", "../../evil"}}));
  EXPECT_FALSE(unknown->hasScript());
  EXPECT_TRUE(platform::console::contains("mthlRow: no reveal script"));
  mthlRow::Options o;
  o.builtIn = false;
  auto downloaded = row(frames({90, 90}, {{"showUp", "evenSlides4"}}), o);
  EXPECT_FALSE(downloaded->hasScript());
  at(550 + 450 * 2 + 500);
  EXPECT_FALSE(unknown->locked());
  EXPECT_FALSE(downloaded->locked());

  // A descriptor name the registry lacks is never read: the whole picture is the one symbol.
  mthlRow::LevelOptions lo;
  lo.folder = "x/fill/amthal/";
  lo.name = "not_shipped";
  auto missing = mthlRow::showMthImages(lo);
  EXPECT_EQ(missing->count(), 1);
  EXPECT_TRUE(platform::console::contains("levelAssets: missing asset \"x.fill.amthal.not_shipped\""));
}

// The player leaves while the blink story runs: no step reaches the removed sprites, the
// pending timer issues nothing, and nothing unlocks.
TEST_F(MthlRowTest, LeavingMidScript) {
  auto r = row(frames({90, 90, 90, 90, 90, 90}, {{"showUp", "blinkStory6"}}));
  at(3000);
  r->group()->removeSelf();
  EXPECT_EQ(r->sprite(2), nullptr);
  at(5000);  // past the timer at 1000 + 3400
  EXPECT_EQ(rt->tweens().activeCount(), 0u);
  rt->runUntilIdle();
  EXPECT_TRUE(r->locked());
  EXPECT_FALSE(r->tap());
}

TEST_F(MthlRowTest, JoinRowKeepsItsTenthSpriteAsBossHead) {
  mthlRow::Options o;
  o.img = "join_em2";
  auto r = row(frames(std::vector<double>(10, 60)), o);
  EXPECT_EQ(r->bossHead(), r->sprite(10));
  EXPECT_EQ(row(frames(std::vector<double>(10, 60)))->bossHead(), nullptr);
}

// The explanation's bounce: sprites 200 ms apart, y -15 and scale +0.15, back 600 ms later.
TEST_F(MthlRowTest, ShakeBouncesTheSpritesInDisplayOrder) {
  auto r = row(frames({90, 90, 90}));
  rt->runUntilIdle();
  const Ms t = elapsed();
  r->shake(5000, 2);
  // The j-th sprite in display order (the rightmost first) rises at 200 j and comes back
  // 600 ms later; the second pass 2000 ms after the first.
  at(t + 5000 + 199);
  EXPECT_DOUBLE_EQ(r->sprite(1)->y, 0);
  at(t + 5000 + 200 + 320);
  EXPECT_DOUBLE_EQ(r->sprite(1)->y, -15);
  EXPECT_DOUBLE_EQ(r->sprite(3)->y, 0);
  at(t + 5000 + 400 + 320);
  EXPECT_DOUBLE_EQ(r->sprite(2)->y, -15);
  at(t + 5000 + 600 + 200 + 320);
  EXPECT_DOUBLE_EQ(r->sprite(1)->y, 0);
  at(t + 7000 + 600 + 320);
  EXPECT_DOUBLE_EQ(r->sprite(3)->y, -15);
  EXPECT_DOUBLE_EQ(r->sprite(3)->xScale, r->placedScale(3) + 0.15);
}

}  // namespace
