// The world map scene on the generated art: its rows, its first scroll, level taps, the
// postcard return, the pass-through scene and what its hide ends.
#include <gtest/gtest.h>

#include "economy/coins_manager.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/cards.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/flag.hpp"
#include "map/level_button.hpp"
#include "map/map_button.hpp"
#include "map/map_part.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "map/vansk_panel.hpp"
#include "ui/panels/panel.hpp"
#include "platform/core/runtime.hpp"
#include "platform/input/input.hpp"
#include "platform/services/codecs.hpp"
#include "support/content_peer.hpp"
#include "puzzle/online/online_levels.hpp"

using platform::Json;
using platform::Ref;

namespace {

// Stands in for the board: remembers what it was opened with.
struct BoardStandIn : platform::Scene {
  static inline Json lastParams;
  static inline int opened = 0;
  void create(const Json& params) override {
    lastParams = params;
    ++opened;
  }
};

class MapScene : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerScenes();
  }
  void registerScenes() {
    scene_map::registerScene();
    scene_reference::registerScene();
    BoardStandIn::opened = 0;
    BoardStandIn::lastParams = nullptr;
    rt->scenes().registerScene("scene_board", [] { return std::make_unique<BoardStandIn>(); });
    rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
  }
  void TearDown() override {
    scene_map::flows() = {};
    DrawingTest::TearDown();
  }

  scene_map* openMap(int level, Json params = Json::object()) {
    if (map()) {  // the map is made anew only by an entry
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    setCurrentLevel(level);
    platform::SceneOptions o;
    o.params = std::move(params);
    rt->scenes().go(scene_map::kName, o);
    rt->advance(50);
    return map();
  }
  scene_map* map() { return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName)); }

  // The drawing in a row of the list, when the row is drawn.
  static Ref<PartDrawing> drawingOf(scene_map& m, int row) {
    auto g = m.list->rowGroup(row);
    return g && g->numChildren() > 0 ? std::dynamic_pointer_cast<PartDrawing>(g->child(1)) : nullptr;
  }
  // The level button of level n among the drawn rows.
  static Ref<LevelButton> buttonOf(scene_map& m, int n) {
    for (int row : m.list->drawnRows())
      if (auto d = drawingOf(m, row))
        for (auto& b : d->levels)
          if (b->level == n) return b;
    return nullptr;
  }
  void tapLevel(scene_map& m, int n) {
    auto b = buttonOf(m, n);
    ASSERT_TRUE(b) << "level " << n << " is not drawn";
    const auto at = b->localToContent(0, 0);
    rt->input().tapAt(at.x, at.y);
    rt->advance(400);
  }
  bool showsText(const std::string& text) {
    return findText(rt->stage().root(), text);
  }
  static bool findText(const Ref<platform::DisplayObject>& o, const std::string& text) {
    if (auto t = std::dynamic_pointer_cast<platform::Text>(o); t && t->text() == text) return true;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; i <= g->numChildren(); ++i)
        if (findText(g->child(i), text)) return true;
    return false;
  }
};

TEST_F(MapScene, RowsAreTheBandsFromTheTopDownDrawnOnlyNearTheView) {
  scene_map* m = openMap(1);
  ASSERT_TRUE(m && m->list);
  EXPECT_EQ(m->maxPart, scene_map::maxPartFor(1));
  EXPECT_EQ(m->maxPart, 5);  // no island collected yet: 2 x 0 + 5
  ASSERT_EQ(m->list->numRows(), m->maxPart + 1);
  EXPECT_DOUBLE_EQ(m->list->rowHeight(1), scene_map::kTopRowHeight);
  for (int row = 2; row <= m->list->numRows(); ++row)
    EXPECT_DOUBLE_EQ(m->list->rowHeight(row), game_map::part(m->maxPart - row + 2)->partH) << row;

  // The view opens on band 2's row at the top; what is drawn holds that band's drawing.
  auto drawn = m->list->drawnRows();
  ASSERT_FALSE(drawn.empty());
  EXPECT_LT(drawn.size(), std::size_t(m->list->numRows()));
  const int band2Row = scene_map::rowOfPart(m->maxPart, 2);
  EXPECT_NEAR(m->list->getContentPosition().y, -m->list->rowTop(band2Row), 0.5);
  auto d = drawingOf(*m, band2Row);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->partIndex, 2);

  // Further up the map, a row the list lets go runs its drawing's end chain.
  m = openMap(150);
  ASSERT_TRUE(m);
  const int row = scene_map::firstScrollRow(m->maxPart, m->currPart, 150);
  ASSERT_LT(m->list->rowTop(row) + 3 * 1422, m->list->totalHeight() - 1422) << m->maxPart << " " << m->currPart << " " << cards::getCollectedAwards(150);
  d = drawingOf(*m, row);
  ASSERT_TRUE(d);
  auto ended = std::make_shared<int>(0);
  d->addDestroy([ended] { ++*ended; });
  m->list->setContentPosition(0, -(m->list->totalHeight() - 1422));
  rt->advance(50);
  EXPECT_EQ(*ended, 1);
  EXPECT_FALSE(m->list->rowGroup(row));
  EXPECT_TRUE(m->list->rowGroup(m->list->numRows()));
}

// The heads-up buttons: a coin change makes the wheel button anew only when its change record
// moves spins or daily spins (the event always carries the balance's spins); the side menu
// (its dark layer, then its panel) and the settings button stand over the other buttons.
TEST_F(MapScene, HeadsUpButtons) {
  auto* m = openMap(30);
  ASSERT_TRUE(m && m->wheelGroup && m->fbButton && m->settingsIcon);
  auto wheel = m->wheelGroup;
  coinsManager::update(Json{{"coins", 5}});
  EXPECT_EQ(m->wheelGroup, wheel) << "a coin-only change keeps the wheel button";
  coinsManager::update(Json{{"spins", 1}});
  EXPECT_NE(m->wheelGroup, wheel);
  wheel = m->wheelGroup;
  coinsManager::update(Json{{"dailySpins", 1}});
  EXPECT_NE(m->wheelGroup, wheel);

  auto menu = VanskPanel::current();
  ASSERT_TRUE(menu && menu->panel && menu->sceneDark);
  auto& view = *m->view();
  const int friends = view.indexOf(m->fbButton.get()), dark = view.indexOf(menu->sceneDark.get()),
            panel = view.indexOf(menu->panel.get()), settings = view.indexOf(m->settingsIcon.get());
  ASSERT_GT(friends, 0);
  EXPECT_LT(friends, dark);
  EXPECT_LT(view.indexOf(m->wheelGroup.get()), dark);
  EXPECT_LT(dark, panel);
  EXPECT_LT(panel, settings);
}

TEST_F(MapScene, FirstScrollTargets) {
  struct Case {
    int maxPart, currPart, level, row;
  } cases[] = {
      {5, 1, 1, 5},      // up to level 13: band 2's row
      {5, 2, 13, 5},
      {9, 4, 60, 6},     // the row just above the band in focus
      {9, 9, 200, 1},    // never above the top row
      {9, 12, 300, 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(scene_map::firstScrollRow(c.maxPart, c.currPart, c.level), c.row) << c.level;
  EXPECT_DOUBLE_EQ(scene_map::autoScrollLead(14), -280);
  EXPECT_DOUBLE_EQ(scene_map::autoScrollLead(40), -800);
  EXPECT_DOUBLE_EQ(scene_map::autoScrollLead(41), -800);
}

// A new player's first map shows level 1, and room below it for the head pin beside it, on a
// short screen (800 x 1200 content) as on the tall ones.
TEST_F(MapScene, TheFirstLevelIsInsideTheViewAfterTheFirstScroll) {
  struct Case {
    double width, height;
  } cases[] = {{800, 1200}, {800, 1422}, {657, 1422}};
  for (const auto& c : cases) {
    restart(c.width, c.height);
    registerScenes();
    scene_map* m = openMap(1);
    ASSERT_TRUE(m);
    rt->advance(500);
    auto b = buttonOf(*m, 1);
    ASSERT_TRUE(b) << c.height;
    const auto box = b->contentBounds();
    EXPECT_GE(box.yMin, 0) << c.width << " x " << c.height;
    EXPECT_LE(box.yMax + 50, c.height) << c.width << " x " << c.height;
    rt->scenes().go(scene_reference::kName);
    rt->advance(50);
  }
}

TEST_F(MapScene, AutoScrollStartsBelowTheLevelAndGlidesUpInOneSecond) {
  for (int level : {14, 41}) {
    scene_map* m = openMap(level, Json{{"autoScroll", true}});
    ASSERT_TRUE(m);
    const int row = scene_map::firstScrollRow(m->maxPart, m->currPart, level);
    auto spot = game_map::getLevelPosInPart(m->currPart, level);
    ASSERT_TRUE(spot) << level << " in band " << m->currPart << " starting at " << game_map::part(m->currPart)->startingIndex;
    const double target = -m->list->rowTop(row) - spot->y - 150;
    // Opened 50 ms ago: at most a few per cent of the way.
    const double lead = scene_map::autoScrollLead(level);
    EXPECT_NEAR(m->list->getContentPosition().y, target + lead, -lead * 0.08) << level;
    rt->advance(550);
    const double mid = m->list->getContentPosition().y;
    EXPECT_GT(mid, target + scene_map::autoScrollLead(level)) << level;
    EXPECT_LT(mid, target) << level;
    rt->advance(600);
    EXPECT_NEAR(m->list->getContentPosition().y, target, 1) << level;
    // Leave through the pass-through scene: the next entry builds the map anew.
    rt->scenes().go(scene_reference::kName);
    rt->advance(50);
    EXPECT_FALSE(map());
  }
}

TEST_F(MapScene, LevelTapsByState) {
  scene_map* m = openMap(3);
  ASSERT_TRUE(m);
  // Two above the current level: locked, and nothing opens.
  tapLevel(*m, 5);
  EXPECT_TRUE(showsText(scene_map::kLockedTitle));
  EXPECT_EQ(BoardStandIn::opened, 0);
  rt->scenes().hideOverlay();
  rt->advance(50);

  // While an island reveal runs a tap is swallowed; the next one opens the board.
  m->awardingCard = true;
  tapLevel(*m, 2);
  EXPECT_EQ(BoardStandIn::opened, 0);
  EXPECT_FALSE(m->awardingCard);

  // The one just above the current level opens the current level.
  tapLevel(*m, 4);
  EXPECT_EQ(BoardStandIn::opened, 1);
  EXPECT_EQ(BoardStandIn::lastParams["puzzleIndex"], 3);
  EXPECT_EQ(rt->scenes().currentSceneName(), "scene_board");
  // The map removed itself once hidden.
  rt->advance(400);
  EXPECT_FALSE(map());
}

TEST_F(MapScene, HideEndsEveryTimerAndScrollOfTheVisit) {
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  int fired = 0;
  m->later(800, [&] { ++fired; });
  m->later(100, [&] { ++fired; }, -1);
  rt->scenes().go("scene_board");
  rt->advance(3000);
  EXPECT_EQ(fired, 0);
  EXPECT_FALSE(map());
  EXPECT_FALSE(game_map::tableView());
}

TEST_F(MapScene, PostcardReturnClearsShowSpProgOnEveryWay) {
  // An island band drawn with its award button: the flag rises, the token flies in.
  auto run = [&](const std::string& island, bool withToken) {
    scene_map* m = openMap(12);
    EXPECT_TRUE(m);
    if (!m) return;
    app_settings::set(app_settings::showSpProg, 11);
    m->awardingCard = true;
    Ref<platform::DisplayObject> token;
    if (withToken) token = platform::display::newRect(m->view(), 100, 100, 40, 40);
    m->awardCardClosed(island, token);
    EXPECT_TRUE(app_settings::get(app_settings::showSpProg).is_null()) << island;
    rt->advance(10000);  // the flag's rise and the reveal scrolls
    if (token) { EXPECT_FALSE(token->parent()) << island << withToken << ": the token is gone"; }
    EXPECT_FALSE(m->awardingCard) << island;
    rt->scenes().go(scene_reference::kName);
    rt->advance(50);
  };
  run(game_map::part(2)->island, true);   // the drawn island of the first levels
  run("nowhere", true);                  // no drawn row holds it
  run(game_map::part(2)->island, false);  // no token
}

// Online levels against a loopback content server: one fetch at a time with the spinner, the
// error popup, then the board with the record.
TEST_F(MapScene, OnlineLevelsAreFetchedOnceAndOpenWithTheirRecord) {
  onlinetest::ContentPeer peer;
  const std::vector<int> positions{6, 15, 27, 40, 58, 77};
  config_deployment::setForTests({{"base64Positions", positions}, {"onlineLink", peer.url("/a/")}});
  useRemote({{"dynamicLevels", "15"}, {"onlineIdOffset", "100"}, {"onlineLink2", "\"xxx\""}});
  game_map::testing::reset();
  onlineLevels::testing::setRequestTimeoutMs(400);
  const int first = game_map::staticLevelCount() + 1;
  scene_map* m = openMap(first);
  ASSERT_TRUE(m);
  auto button = buttonOf(*m, first);
  ASSERT_TRUE(button);
  ASSERT_TRUE(button->dynamic);
  auto tap = [&] {
    const auto at = button->localToContent(0, 0);
    rt->input().tapAt(at.x, at.y);
  };
  auto waitForAnswer = [&] {
    for (int i = 0; i < 400 && m->starsDataLoading; ++i) rt->advance(16);
    rt->advance(100);
  };

  // Nothing served: one request for two taps, then the error popup.
  tap();
  EXPECT_TRUE(m->starsDataLoading);
  tap();
  waitForAnswer();
  EXPECT_EQ(peer.log().size(), 1u);
  EXPECT_FALSE(m->starsDataLoading);
  EXPECT_TRUE(showsText(scene_map::kFetchFailedTitle));
  EXPECT_EQ(BoardStandIn::opened, 0);
  rt->scenes().hideOverlay();
  rt->advance(50);

  // Served: the board opens with the record.
  const Json mix{{"id", "o1"}, {"type", 5}, {"rows", 1}, {"cols", 3}, {"letters", "بحر"},
                 {"clues", {{{"a", "بحر"}, {"r", 1}, {"c", 3}, {"d", 1}}}}};
  std::string b = platform::base64::encode(mix.dump()), body;
  std::size_t copied = 0;
  for (std::size_t k = 0; k < positions.size() && b.size() >= std::size_t(positions[k]); ++k) {
    body += b.substr(copied, positions[k] - copied) + char('A' + (k * 7) % 26);
    copied = positions[k];
  }
  peer.set("/a/" + std::to_string(first + 100), {200, body + b.substr(copied), "application/octet-stream"});
  tap();
  for (int i = 0; i < 400 && BoardStandIn::opened == 0; ++i) rt->advance(16);
  EXPECT_EQ(BoardStandIn::opened, 1);
  EXPECT_EQ(BoardStandIn::lastParams["puzzleIndex"], first);
  EXPECT_EQ(BoardStandIn::lastParams["puzzData"]["letters"], "بحر");
}

}  // namespace
