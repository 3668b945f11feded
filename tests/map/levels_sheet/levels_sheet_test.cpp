// The digit images of the level sheet.
#include <gtest/gtest.h>

#include <memory>

#include "map/levels_sheet.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

class LevelsSheetTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
  }
};

TEST_F(LevelsSheetTest, DigitsKeepTheSheetSize) {
  const double widths[10] = {21, 15, 20, 19, 22, 19, 20, 20, 21, 20};
  auto parent = platform::display::newGroup(rt->stage().sceneLayer());
  for (int d = 0; d <= 9; ++d) {
    auto img = LevelsSheet::newNumberImage(parent, d, 100, 100);  // the size asked has no effect
    ASSERT_TRUE(img) << d;
    EXPECT_EQ(img->frame, d + 1);
    EXPECT_DOUBLE_EQ(img->width(), widths[d]) << d;
    EXPECT_DOUBLE_EQ(img->height(), 26) << d;
    EXPECT_EQ(img->parent(), parent.get());
  }
  EXPECT_EQ(LevelsSheet::sheet()->frameCount(), 22);
}

TEST_F(LevelsSheetTest, OtherDigitsAndAMissingSheet) {
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, 10));
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, -1));
  EXPECT_TRUE(platform::console::contains("LevelsSheet: no digit image for 10"));
  platform::files::setResourceRoot(PV_TEST_DIR);
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, 3));
  EXPECT_TRUE(platform::console::contains("LevelsSheet: no frame table res/ui2/levels/levels.json"));
}

}  // namespace
