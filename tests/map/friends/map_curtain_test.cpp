// The curtain on the world map: made in the map's curtain layer for the levels above the last
// one shown, drawn in during the island reveal after a postcard, and sent out with the map.
#include "foundation/stores/app_settings.hpp"
#include "friends_fixture.hpp"
#include "map/cloud_block.hpp"
#include "map/game_map.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "friends/leaderboard.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/runtime.hpp"
#include "platform/scene/scene.hpp"

namespace {

class MapCurtainTest : public map_tests::FriendsTest {
 protected:
  void SetUp() override {
    FriendsTest::SetUp();
    registerScenes();
  }
  void registerScenes() {
    scene_map::registerScene();
    scene_reference::registerScene();
    rt->scenes().registerScene("scene_board", [] { return std::make_unique<platform::Scene>(); });
    rt->scenes().registerScene("scene_main_menu", [] { return std::make_unique<platform::Scene>(); });
  }
  void TearDown() override {
    scene_map::flows() = {};
    FriendsTest::TearDown();
  }
  scene_map* openMap(int level) {
    setCurrentLevel(level);
    rt->scenes().go(scene_map::kName);
    rt->advance(50);
    return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName));
  }
};

TEST_F(MapCurtainTest, TheIslandRevealDrawsTheCurtainInAndOut) {
  auto& board = Leaderboard::getInstance();
  board.addUserScore("local", 20);
  player("ahead", "سارة", "dz", 300);
  board.addUserScore("ahead", 300);
  board.setFilled();
  scene_map* m = openMap(20);
  ASSERT_TRUE(m);
  ASSERT_GE(m->maxPart - m->currPart + 1, 4);  // enough rows above for the reveal
  EXPECT_FALSE(m->cloudsBlock);
  m->awardingCard = true;
  m->awardCardClosed(game_map::part(m->currPart)->island, nullptr);
  bool shown = false;
  for (int t = 0; t < 8000 && m->awardingCard; t += 50) {
    rt->advance(50);
    if (m->cloudsBlock && m->cloudsBlock->isShown) shown = true;
  }
  EXPECT_FALSE(m->awardingCard);
  ASSERT_TRUE(m->cloudsBlock);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(m->cloudsBlock->isShown);
  EXPECT_EQ(m->cloudsBlock->parent(), m->cloudGroup.get());
  EXPECT_EQ(m->cloudsBlock->players, std::vector<std::string>{"ahead"});
  EXPECT_EQ(m->curtain(), m->cloudsBlock.get());  // made once

  m->curtain()->show();
  rt->advance(1000);
  auto curtain = m->cloudsBlock;
  rt->scenes().go("scene_board");  // the map's hide sends it out
  EXPECT_FALSE(curtain->isShowing);
  rt->advance(2500);
  EXPECT_TRUE(curtain->isRemoved());
}

// With the list at its top, where the curtain shows, its clouds end above the top band's
// highest level button, on a narrow phone, the desktop and an iPad.
TEST_F(MapCurtainTest, TheCurtainEndsAboveTheTopLevelButton) {
  for (double width : {657.0, 800.0, 1067.0}) {
    SCOPED_TRACE(width);
    restart(width);
    registerScenes();
    scene_map* m = openMap(151);
    ASSERT_TRUE(m && m->list);
    m->list->setContentPosition(0, 0);
    rt->advance(100);
    m->curtain()->show(0, 500);
    rt->advance(1500);
    double foot = 0;
    for (const auto& cloud : {m->cloudsBlock->bottom, m->cloudsBlock->left, m->cloudsBlock->right})
      foot = std::max(foot, cloud->contentBounds().yMax);
    auto row = m->list->rowGroup(2);
    auto drawing = row && row->numChildren() > 0 ? std::dynamic_pointer_cast<PartDrawing>(row->child(1)) : nullptr;
    ASSERT_TRUE(drawing) << "the top band is drawn";
    ASSERT_FALSE(drawing->levels.empty());
    for (const auto& b : drawing->levels)
      EXPECT_GT(b->contentBounds().yMin, foot) << "level " << b->level << " lies under the curtain";
    rt->scenes().go("scene_board");
    rt->advance(2500);
  }
}

}  // namespace
