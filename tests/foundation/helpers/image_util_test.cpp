#include "foundation/helpers/image_util.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace fs = std::filesystem;
namespace files = platform::files;
namespace render = platform::render;
using files::Dir;

class ImageUtilTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root = fs::temp_directory_path() /
           ("pv_image_util_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "res");
    oldResources = files::resourceRoot();
    files::setDataRoot((root / "data").string());
    files::setResourceRoot((root / "res").string());
    rt->stage().setImageProvider(std::make_shared<render::FileImageProvider>());
  }
  void TearDown() override {
    files::testing::setCrashBeforeRename(nullptr);
    files::setResourceRoot(oldResources);
    RuntimeTest::TearDown();
    fs::remove_all(root);
  }
  static std::vector<std::uint8_t> picture(int w, int h, bool jpeg = false) {
    std::vector<std::uint32_t> px(std::size_t(w) * h, 0xff3080c0u);
    auto img = render::CairoImage::fromArgb(w, h, px);
    return jpeg ? render::encodeJpeg(img->surface(), 0.9) : render::encodePng(img->surface());
  }
  void document(const std::string& name, int w, int h) {
    ASSERT_TRUE(files::writeWhole(name, picture(w, h, name.ends_with(".jpg")), Dir::Documents));
  }
  void resource(const std::string& name, int w, int h) {
    auto bytes = picture(w, h);
    std::ofstream(root / "res" / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                               std::streamsize(bytes.size()));
  }
  std::shared_ptr<render::CairoImage> decoded(const std::string& name) {
    auto bytes = files::readBytes(name, Dir::Documents);
    return bytes ? render::decodePicture(*bytes) : nullptr;
  }

  fs::path root;
  std::string oldResources;
};

TEST_F(ImageUtilTest, FitAndFillScales) {
  struct Case {
    double w, h, boxW, boxH, fit, fill;
  };
  const std::vector<Case> cases = {
      {1000, 500, 800, 800, 0.8, 1.6},    // wide picture, square box
      {500, 1000, 800, 800, 0.8, 1.6},    // tall picture
      {1024, 768, 256, 256, 0.25, 1.0 / 3},
      {400, 400, 200, 100, 0.25, 0.5},    // square picture, wide box
      {200, 100, 400, 200, 2, 2},         // same proportion: both grow alike
  };
  resource("p.png", 4, 4);
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.w) + " x " + std::to_string(k.h));
    EXPECT_DOUBLE_EQ(imageUtil::calcFitScale(k.w, k.h, k.boxW, k.boxH), k.fit);
    auto fill = imageUtil::scaleFill("p.png", k.w, k.h, k.boxW, k.boxH);
    EXPECT_DOUBLE_EQ(fill.scale, k.fill);
    // Made from the sizes given, not from the 4 x 4 file.
    ASSERT_TRUE(fill.image);
    EXPECT_DOUBLE_EQ(fill.image->width(), k.w * k.fill);
    EXPECT_DOUBLE_EQ(fill.image->height(), k.h * k.fill);
    auto fit = imageUtil::scaleFit("p.png", k.w, k.h, k.boxW, k.boxH);
    EXPECT_DOUBLE_EQ(fit.scale, k.fit);
    EXPECT_DOUBLE_EQ(fit.image->width(), k.w * k.fit);
  }
  EXPECT_DOUBLE_EQ(imageUtil::calcFitScale(0, 100, 50, 50), 1);
  EXPECT_TRUE(platform::console::contains("imageUtil: cannot scale"));
}

TEST_F(ImageUtilTest, FitInReadsThePicturesOwnSize) {
  document("wide.png", 1000, 500);
  auto r = imageUtil::fitIn("wide.png", 800, 800, 30, 40, Dir::Documents);
  ASSERT_TRUE(r.image);
  EXPECT_DOUBLE_EQ(r.scale, 0.8);
  EXPECT_DOUBLE_EQ(r.image->width(), 1000);
  EXPECT_DOUBLE_EQ(r.image->xScale, 0.8);
  EXPECT_DOUBLE_EQ(r.image->x, 30);
  EXPECT_DOUBLE_EQ(r.image->y, 40);

  auto missing = imageUtil::fitIn("nothere.png", 800, 800, 0, 0);
  EXPECT_EQ(missing.image, nullptr);
  EXPECT_DOUBLE_EQ(missing.scale, 1);
}

TEST_F(ImageUtilTest, ResizeOnlyWhatIsWellOverTheBox) {
  struct Case {
    const char* name;
    int w, h;
    bool resized;
    int outW, outH;
  };
  const std::vector<Case> cases = {
      {"near.png", 300, 300, false, 300, 300},   // within 20 % both ways (44 / 256)
      {"edge.png", 307, 256, false, 307, 256},   // 51 / 256 is still within
      {"tall.png", 300, 400, true, 256, 342},    // only the width within: both must be
      {"big.png", 1024, 768, true, 342, 256},    // 256 / 768: about 341.3 x 256
      {"photo.jpg", 1024, 768, true, 342, 256},  // stays a JPEG
      {"narrow.png", 200, 900, false, 200, 900}, // narrower than the box
      {"wide.png", 900, 255, false, 900, 255},   // lower than the box
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    document(k.name, k.w, k.h);
    platform::console::clear();
    auto path = imageUtil::resizeToFillAndSave(k.name, 256, 256);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, *files::pathFor(k.name, Dir::Documents));
    EXPECT_EQ(platform::console::contains(std::string("No resize needed for ") + k.name), !k.resized);
    auto out = decoded(k.name);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->pixelWidth, k.outW);
    EXPECT_EQ(out->pixelHeight, k.outH);
    EXPECT_EQ(out->pixel(k.outW / 2, k.outH / 2).a, 255);  // the picture, not an empty capture
    auto bytes = *files::readBytes(k.name, Dir::Documents);
    const bool jpeg = bytes.size() > 2 && bytes[0] == 0xff && bytes[1] == 0xd8;
    EXPECT_EQ(jpeg, std::string(k.name).ends_with(".jpg"));
  }
  // The pictures loaded on the way are gone again.
  EXPECT_EQ(rt->stage().topLayer()->numChildren(), 0);
}

TEST_F(ImageUtilTest, ResizeOfWhatIsNoPictureWritesNothing) {
  ASSERT_TRUE(files::writeWhole("notes.png", std::string("not a picture"), Dir::Documents));
  for (const char* name : {"absent.png", "notes.png"}) {
    platform::console::clear();
    EXPECT_FALSE(imageUtil::resizeToFillAndSave(name, 256, 256));
    EXPECT_TRUE(platform::console::contains(std::string("Failed to load the image from ") + name));
  }
  EXPECT_FALSE(files::exists("absent.png", Dir::Documents));
  EXPECT_EQ(*files::readText("notes.png", Dir::Documents), "not a picture");
  int count = 0;
  for (auto& e : fs::directory_iterator(files::dirPath(Dir::Documents))) count += e.is_regular_file();
  EXPECT_EQ(count, 1);
}

// A save that dies before it is complete must leave the original picture whole.
TEST_F(ImageUtilTest, AFailedSaveKeepsTheOriginal) {
  document("big.png", 1024, 768);
  const auto original = *files::readBytes("big.png", Dir::Documents);
  files::testing::setCrashBeforeRename([](const std::string&) { return true; });
  EXPECT_FALSE(imageUtil::resizeToFillAndSave("big.png", 256, 256));
  files::testing::setCrashBeforeRename(nullptr);
  EXPECT_EQ(*files::readBytes("big.png", Dir::Documents), original);
  EXPECT_TRUE(platform::console::contains("imageUtil: could not save the resized big.png"));
}

}  // namespace
