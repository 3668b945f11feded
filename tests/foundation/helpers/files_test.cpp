// Whether a file is there, and whole-file copies.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "foundation/helpers/comm_utils_files.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

namespace files = platform::files;
using comm::utils::CopyResult;

class FilesTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-files");
    files::setResourceRoot(PV_ASSETS_DIR);
  }
  void TearDown() override {
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  std::string root_;
};

TEST_F(FilesTest, FileExists) {
  ASSERT_TRUE(files::writeWhole("here.txt", std::string("x")));
  EXPECT_TRUE(comm::utils::fileExists("here.txt", files::Dir::Documents));
  EXPECT_TRUE(platform::console::contains("File found: here.txt"));
  EXPECT_FALSE(comm::utils::fileExists("gone.txt", files::Dir::Documents));
  EXPECT_FALSE(comm::utils::fileExists("../here.txt", files::Dir::Documents));
  EXPECT_TRUE(platform::console::contains("File does not exist: gone.txt"));
}

TEST_F(FilesTest, CopyResults) {
  using D = files::Dir;
  ASSERT_TRUE(files::writeWhole("src.txt", std::string("source")));
  ASSERT_TRUE(files::writeWhole("empty.txt", std::string()));
  ASSERT_TRUE(files::writeWhole("old.txt", std::string("old")));
  struct Case {
    std::string label, from;
    D fromDir;
    std::string to;
    D toDir;
    bool overwrite;
    CopyResult result;
    std::optional<std::string> destination;  // its content afterwards
  };
  for (const auto& c : std::vector<Case>{
           {"copy", "src.txt", D::Documents, "new.txt", D::Caches, false, CopyResult::SUCCESS, "source"},
           {"exists", "src.txt", D::Documents, "old.txt", D::Documents, false, CopyResult::DESTINATION_EXISTS, "old"},
           {"overwrite", "src.txt", D::Documents, "old.txt", D::Documents, true, CopyResult::SUCCESS, "source"},
           {"empty source", "empty.txt", D::Documents, "e.txt", D::Temporary, false, CopyResult::SUCCESS, ""},
           {"no source", "missing.txt", D::Documents, "m.txt", D::Documents, false, CopyResult::SOURCE_NOT_FOUND,
            std::nullopt},
           {"bad source name", "../src.txt", D::Documents, "b.txt", D::Documents, false, CopyResult::SOURCE_NOT_FOUND,
            std::nullopt},
           {"read-only destination", "src.txt", D::Documents, "res/w.txt", D::Resource, true, CopyResult::WRITE_ERROR,
            std::nullopt},
           {"bad destination name", "src.txt", D::Documents, "a/b.txt", D::Documents, false, CopyResult::WRITE_ERROR,
            std::nullopt},
       }) {
    EXPECT_EQ(comm::utils::copyFile(c.from, c.fromDir, c.to, c.toDir, c.overwrite), c.result) << c.label;
    if (c.destination) { EXPECT_EQ(files::readText(c.to, c.toDir), *c.destination) << c.label; }
    else EXPECT_FALSE(files::exists(c.to, c.toDir)) << c.label;
  }
  EXPECT_EQ(files::readText("src.txt", D::Documents), "source");
  // From the resource tree by default.
  EXPECT_EQ(comm::utils::copyFile("res/ui2/popup/other.png", "other.png", D::Documents), CopyResult::SUCCESS);
  EXPECT_EQ(files::readBytes("other.png", D::Documents), files::readBytes("res/ui2/popup/other.png", D::Resource));
}

TEST_F(FilesTest, FailedCopyLeavesTheOldDestinationWhole) {
  ASSERT_TRUE(files::writeWhole("src.txt", std::string("new content")));
  ASSERT_TRUE(files::writeWhole("dst.txt", std::string("old content")));
  files::testing::setCrashBeforeRename([](const std::string&) { return true; });
  EXPECT_EQ(comm::utils::copyFile("src.txt", files::Dir::Documents, "dst.txt", files::Dir::Documents, true),
            CopyResult::WRITE_ERROR);
  files::testing::setCrashBeforeRename(nullptr);
  EXPECT_EQ(files::readText("dst.txt", files::Dir::Documents), "old content");
}

}  // namespace
