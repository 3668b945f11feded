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

// Checks that LevelsSheet picks the right frame, size and scale for digits, level faces and
// shadows, and that NumberImage builds numbers from those digits. The fixture points the resource
// root at the real assets and installs a file image provider, so the sizes come from the shipped
// frame table. Wrong requests must give a null image and a console message.
class LevelsSheetTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
  }
};

TEST_F(LevelsSheetTest, DigitsKeepTheSheetSize) {
  // Indexed by digit. Widths differ from digit to digit, so the width of a number depends on which
  // digits it has.
  const double widths[10] = {21, 15, 20, 19, 22, 19, 20, 20, 21, 20};
  auto parent = platform::display::newGroup(rt->stage().sceneLayer());
  for (int d = 0; d <= 9; ++d) {
    auto img = LevelsSheet::newNumberImage(parent, d, 100, 100);  // the size asked has no effect
    ASSERT_TRUE(img) << d;
    // Frames count from 1, so digit 0 is frame 1 and digit 9 is frame 10.
    EXPECT_EQ(img->frame, d + 1);
    EXPECT_DOUBLE_EQ(img->width(), widths[d]) << d;
    EXPECT_DOUBLE_EQ(img->height(), 26) << d;
    EXPECT_EQ(img->parent(), parent.get());
  }
  // Ten digits, an open and a locked face for each of five kinds, and two shadows.
  EXPECT_EQ(LevelsSheet::sheet()->frameCount(), 22);
}

TEST_F(LevelsSheetTest, LevelNumbersTakeTheirDigitsFromTheSheet) {
  NumberImageOptions o;
  o.parent = platform::display::newGroup(rt->stage().sceneLayer());
  o.number = 307;
  o.digitImage = LevelsSheet::newNumberImage;
  auto n = NumberImage::create(o);
  ASSERT_EQ(n->numChildren(), 3);
  // The digits 3, 0 and 7 side by side, with no gap added.
  EXPECT_DOUBLE_EQ(n->rowWidth, 19 + 21 + 20);
  // Without a digit source the result is an empty object, not null, plus a message.
  o.digitImage = nullptr;
  EXPECT_EQ(NumberImage::create(o)->numChildren(), 0);
  EXPECT_TRUE(platform::console::contains("NumberImage: no digit images were given"));
}

TEST_F(LevelsSheetTest, LevelFacesAndShadowsByKindAndState) {
  struct Case {
    int kind;
    bool open;
    int frame;
    double scale, width, height;
  };
  // An open face is frame 9 + 2 * kind and the locked one follows it: kind 3 gives 15 and 16.
  // Locked faces are drawn at 0.96.
  const Case cases[] = {
      {1, true, 11, 1, 82, 73},     {1, false, 12, 0.96, 82, 73}, {3, true, 15, 1, 82, 73},
      {3, false, 16, 0.96, 82, 73}, {5, true, 19, 1, 82, 73},     {5, false, 20, 0.96, 82, 73},
  };
  auto parent = platform::display::newGroup(rt->stage().sceneLayer());
  for (const auto& c : cases) {
    auto img = LevelsSheet::newLevelImage(parent, c.kind, c.open);
    ASSERT_TRUE(img) << c.kind;
    EXPECT_EQ(img->frame, c.frame) << c.kind << c.open;
    EXPECT_DOUBLE_EQ(img->xScale, c.scale) << c.kind << c.open;
    // Open faces are trimmed: they keep the locked face's box.
    EXPECT_DOUBLE_EQ(img->width(), c.width) << c.kind << c.open;
    EXPECT_DOUBLE_EQ(img->height(), c.height) << c.kind << c.open;
  }
  auto current = LevelsSheet::newLevelShadow(parent, true);
  auto other = LevelsSheet::newLevelShadow(parent, false);
  EXPECT_EQ(current->frame, 22);
  EXPECT_EQ(other->frame, 21);
  EXPECT_DOUBLE_EQ(current->xScale, 0.96);
  EXPECT_DOUBLE_EQ(other->yScale, 0.96);
  // By that rule kind 6 would land on frame 21, a shadow, so it has to be refused.
  EXPECT_FALSE(LevelsSheet::newLevelImage(parent, 6, true));
  EXPECT_TRUE(platform::console::contains("LevelsSheet: no level image for kind 6"));
}

TEST_F(LevelsSheetTest, ALevelNumberTakesOneDigitFrameADigit) {
  NumberImageOptions o;
  o.parent = platform::display::newGroup(rt->stage().sceneLayer());
  o.number = 105;
  o.digitImage = LevelsSheet::newNumberImage;
  auto n = NumberImage::create(o);
  ASSERT_EQ(n->numChildren(), 3);
  const int frames[] = {2, 1, 6};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(std::static_pointer_cast<platform::Image>(n->child(i + 1))->frame, frames[i]);
}

TEST_F(LevelsSheetTest, OtherDigitsAndAMissingSheet) {
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, 10));
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, -1));
  EXPECT_TRUE(platform::console::contains("LevelsSheet: no digit image for 10"));
  platform::files::setResourceRoot(PV_TEST_DIR);
  // Digit 3 is valid, so the null result comes from the missing frame table alone.
  EXPECT_FALSE(LevelsSheet::newNumberImage(nullptr, 3));
  EXPECT_TRUE(platform::console::contains("LevelsSheet: no frame table res/ui2/levels/levels.json"));
}

}  // namespace
