// The digit images of the level sheet, and the level numbers drawn with them.
#include <gtest/gtest.h>

#include <memory>

#include "map/levels_sheet.hpp"
#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/widgets/number_image.hpp"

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

TEST_F(LevelsSheetTest, LevelNumbersTakeTheirDigitsFromTheSheet) {
  NumberImageOptions o;
  o.parent = platform::display::newGroup(rt->stage().sceneLayer());
  o.number = 307;
  o.digitImage = LevelsSheet::newNumberImage;
  auto n = NumberImage::create(o);
  ASSERT_EQ(n->numChildren(), 3);
  EXPECT_DOUBLE_EQ(n->rowWidth, 19 + 21 + 20);
  o.digitImage = nullptr;
  EXPECT_EQ(NumberImage::create(o)->numChildren(), 0);
  EXPECT_TRUE(platform::console::contains("NumberImage: no digit images were given"));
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
