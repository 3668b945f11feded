// The world map's rows keep their still art (island pieces, level buttons, numbers, scenery)
// as pictures between the moving sea and island: a row so drawn shows what it shows drawn
// directly, also scrolled, and a button's change shows on the next frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "map/drawing/drawing_fixture.hpp"
#include "map/level_button.hpp"
#include "map/map_part.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/display/table_view.hpp"
#include "platform/render/fonts.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"

using platform::Ref;

namespace {

class RowLayers : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerMapScenes();
    setCurrentLevel(60);
    rt->scenes().go(scene_map::kName);
    rt->advance(3000);
    map = dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName));
    // Where the first scroll stands (its last glide stopped), on a whole pixel, the buttons'
    // bobbing and the current level's pulse stopped: a button that keeps bobbing is laid from
    // a picture of its own on whole pixels, up to half a pixel from where it is drawn directly.
    if (map && map->list) map->list->setContentPosition(0, std::round(map->list->getContentPosition().y));
    rt->tweens().cancelAll();
    platform::render::RendererOptions direct;
    direct.dirtyRegions = false;
    direct.stillLayers = false;
    layered = std::make_unique<platform::render::Renderer>(rt->stage());
    reference = std::make_unique<platform::render::Renderer>(rt->stage(), direct);
  }
  void TearDown() override {
    layered.reset();
    reference.reset();
    DrawingTest::TearDown();
  }

  // A frame 16 ms on drawn by both: how many pixels differ by more than a few levels.
  long frame() {
    rt->advance(16);
    layered->render();
    reference->render();
    return pixelsApart(*layered->snapshot(), *reference->snapshot());
  }

  Ref<LevelButton> button(int n) {
    for (int row : map->list->drawnRows())
      if (auto g = map->list->rowGroup(row); g && g->numChildren() > 0)
        if (auto d = std::dynamic_pointer_cast<PartDrawing>(g->child(1)))
          for (auto& b : d->levels)
            if (b->level == n) return b;
    return nullptr;
  }

  scene_map* map = nullptr;
  std::unique_ptr<platform::render::Renderer> layered, reference;
};

TEST_F(RowLayers, ARowDrawsWhatItsDirectDrawingDrawsAndAButtonsChangeShowsAtOnce) {
  ASSERT_TRUE(map && map->list);
  EXPECT_EQ(frame(), 0);
  EXPECT_GT(layered->cachedLayerPictures(), 0u) << "the rows keep their still art";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), 0);
  const auto made = layered->cachedLayerDraws();
  for (int i = 0; i < 10; ++i) {
    const auto at = map->list->getContentPosition();
    map->list->setContentPosition(0, at.y + 12);  // whole pixels at this scale
    EXPECT_EQ(frame(), 0) << "scrolled " << i;
  }
  EXPECT_LE(layered->cachedLayerDraws(), made) << "scrolling lays the pictures, it does not make them";

  auto solved = button(57);
  ASSERT_TRUE(solved && solved->levelBg && solved->number && solved->number->numChildren() == 2);
  const auto box = solved->contentBounds();
  auto before = layered->snapshot();
  // Its number (5 7 becomes 7 7), then its look (faded as a locked one).
  const std::function<void()> changes[] = {
      [&] {
        auto first = std::dynamic_pointer_cast<platform::Image>(solved->number->child(1));
        auto second = std::dynamic_pointer_cast<platform::Image>(solved->number->child(2));
        ASSERT_TRUE(first && second);
        first->frame = second->frame;
      },
      [&] { solved->levelBg->alpha = 0.4; },
  };
  for (std::size_t k = 0; k < std::size(changes); ++k) {
    SCOPED_TRACE("change " + std::to_string(k));
    changes[k]();
    EXPECT_EQ(frame(), 0);
    auto after = layered->snapshot();
    long changed = 0;
    for (int y = std::max(0, int(box.yMin)); y < std::min(after->pixelHeight, int(box.yMax)); ++y)
      for (int x = std::max(0, int(box.xMin)); x < std::min(after->pixelWidth, int(box.xMax)); ++x) {
        const auto p = before->pixel(x, y), q = after->pixel(x, y);
        changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 60;
      }
    EXPECT_GT(changed, 30) << "the button shows its change";
    before = after;
  }
}

}  // namespace
