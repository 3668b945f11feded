/*
 * Exercises the file layer on a real temporary directory, with one root for writable data and
 * another for read-only resources. A name and a folder are turned into a path by pathFor, which
 * refuses names that could point elsewhere; the read, write, copy and remove calls take the same
 * pair. Writes are checked for being all or nothing, by a hook that fails just before the rename
 * and by pending files that are dropped. The last test covers how the data root is chosen from
 * flags and environment variables, which it changes and puts back.
 */
#include "platform/services/files.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/console.hpp"

namespace fs = std::filesystem;
using platform::files::Dir;
namespace files = platform::files;

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so it needs this writable string and not a literal.
    std::string templ = (fs::temp_directory_path() / "pv-files-XXXXXX").string();
    root_ = ::mkdtemp(templ.data());
    files::setDataRoot(root_ + "/data");
    files::setResourceRoot(root_ + "/assets");
    fs::create_directories(root_ + "/assets/res/sounds");
    // Written directly because the file layer refuses to write to the resource folder. The unnamed
    // stream closes at the end of the statement, so the content is on disk before any test reads
    // it.
    std::ofstream(root_ + "/assets/res/sounds/tap.mp3") << "ID3";
    platform::console::clear();
  }
  void TearDown() override {
    // The hook is global; one left by a failed test would make the writes of later tests fail too.
    files::testing::setCrashBeforeRename(nullptr);
    fs::remove_all(root_);
  }
  std::string root_;
};

TEST_F(FilesTest, FoldersLiveUnderTheDataRoot) {
  EXPECT_EQ(*files::pathFor("settings1", Dir::Documents), root_ + "/data/documents/settings1");
  EXPECT_EQ(*files::pathFor("a.png", Dir::Caches), root_ + "/data/caches/a.png");
  EXPECT_EQ(*files::pathFor("t", Dir::Temporary), root_ + "/data/tmp/t");
  EXPECT_EQ(*files::pathFor("res/sounds/tap.mp3"), root_ + "/assets/res/sounds/tap.mp3");
  // No line of this test or of SetUp creates the documents folder, so the file layer must have
  // made it.
  EXPECT_TRUE(fs::is_directory(root_ + "/data/documents"));
}

TEST_F(FilesTest, NamesThatCouldLeaveTheirFolderAreRefused) {
  struct Case {
    const char* name;
    Dir dir;
    bool allowed;
  };
  // Data folders are flat and refuse any separator, while resource names may contain forward
  // slashes. Two dots in a row are refused even inside a name such as "x..y".
  const Case cases[] = {
      {"settings1", Dir::Documents, true},
      {"on_im1201", Dir::Caches, true},
      {"", Dir::Documents, false},
      {".", Dir::Documents, false},
      {"..", Dir::Documents, false},
      {"a/b", Dir::Documents, false},
      {"a\\b", Dir::Temporary, false},
      {"../settings1", Dir::Caches, false},
      {"x..y", Dir::Documents, false},
      {"res/ui2/bg.png", Dir::Resource, true},
      {"x/fill/amthal/a-b.png", Dir::Resource, true},
      {"/etc/passwd", Dir::Resource, false},
      {"res/../../secret", Dir::Resource, false},
      {"res\\a.png", Dir::Resource, false},
      {"", Dir::Resource, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(files::pathFor(c.name, c.dir).has_value(), c.allowed) << '"' << c.name << '"';
  }
  // The explicit length keeps the zero byte in the string. A C file call would stop at it and open
  // "a" instead.
  EXPECT_EQ(files::pathFor(std::string("a\0b", 3), Dir::Documents), std::nullopt);
  EXPECT_TRUE(platform::console::contains("files: name not allowed"));
  EXPECT_FALSE(files::writeWhole("../escape", "x"));
  // This is where "../escape" would land, one level above documents.
  EXPECT_FALSE(fs::exists(root_ + "/data/escape"));
}

TEST_F(FilesTest, WriteReadRemoveRoundTrip) {
  EXPECT_FALSE(files::exists("store", Dir::Documents));
  EXPECT_EQ(files::readText("store", Dir::Documents), std::nullopt);
  ASSERT_TRUE(files::writeWhole("store", std::string_view("{\"a\":1}")));
  EXPECT_TRUE(files::exists("store", Dir::Documents));
  EXPECT_EQ(*files::readText("store", Dir::Documents), "{\"a\":1}");
  ASSERT_TRUE(files::writeWhole("store", std::string_view("2")));  // replaces, not appends
  EXPECT_EQ(*files::readText("store", Dir::Documents), "2");

  // Zeros, a line feed and a carriage return must come back unchanged: no text conversion and no
  // stop at a NUL.
  std::vector<std::uint8_t> bytes = {0, 255, 10, 13, 0};
  ASSERT_TRUE(files::writeWhole("blob", bytes, Dir::Caches));
  EXPECT_EQ(*files::readBytes("blob", Dir::Caches), bytes);
  ASSERT_TRUE(files::writeWhole("empty", std::string_view()));
  // An empty file reads as an empty string, unlike a missing one, which reads as nullopt.
  EXPECT_EQ(*files::readText("empty", Dir::Documents), "");

  EXPECT_TRUE(files::remove("store"));
  EXPECT_FALSE(files::exists("store", Dir::Documents));
  EXPECT_FALSE(files::remove("store"));
  // Only the files written are left: no temporary files.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/data/documents"), {}), 1);
}

TEST_F(FilesTest, ResourceTreeIsReadOnlyAndFoldersAreNotFiles) {
  EXPECT_TRUE(files::exists("res/sounds/tap.mp3"));
  EXPECT_FALSE(files::exists("res/sounds"));
  EXPECT_EQ(files::readText("res/sounds"), std::nullopt);
  EXPECT_FALSE(files::writeWhole("res/sounds/tap.mp3", "x", Dir::Resource));
  EXPECT_FALSE(files::remove("res/sounds/tap.mp3", Dir::Resource));
  EXPECT_EQ(*files::readText("res/sounds/tap.mp3"), "ID3");
}

TEST_F(FilesTest, CopyBetweenFolders) {
  ASSERT_TRUE(files::copy("res/sounds/tap.mp3", Dir::Resource, "tap", Dir::Documents));
  EXPECT_EQ(*files::readText("tap", Dir::Documents), "ID3");
  ASSERT_TRUE(files::writeWhole("other", "new"));
  ASSERT_TRUE(files::copy("other", Dir::Documents, "tap", Dir::Documents));  // replaces
  EXPECT_EQ(*files::readText("tap", Dir::Documents), "new");
  EXPECT_FALSE(files::copy("missing", Dir::Documents, "tap2", Dir::Documents));
  // A copy whose source is missing must not leave an empty target behind.
  EXPECT_FALSE(files::exists("tap2", Dir::Documents));
}

TEST_F(FilesTest, CrashBetweenWriteAndRenameLeavesOldFileWhole) {
  ASSERT_TRUE(files::writeWhole("settings1", "{\"old\":true}"));
  std::string seen;
  // The hook receives the final path, not that of the temporary file, and returning true makes the
  // write stop before the rename.
  files::testing::setCrashBeforeRename([&](const std::string& target) {
    seen = target;
    return true;
  });
  EXPECT_FALSE(files::writeWhole("settings1", "{\"new\":true,\"much\":\"longer content\"}"));
  EXPECT_EQ(seen, root_ + "/data/documents/settings1");
  files::testing::setCrashBeforeRename(nullptr);
  EXPECT_EQ(*files::readText("settings1", Dir::Documents), "{\"old\":true}");
  // The next write after the "restart" succeeds and replaces the file.
  EXPECT_TRUE(files::writeWhole("settings1", "{\"new\":true}"));
  EXPECT_EQ(*files::readText("settings1", Dir::Documents), "{\"new\":true}");
}

TEST_F(FilesTest, PendingFileAppearsOnlyOnCommit) {
  auto target = *files::pathFor("download", Dir::Documents);
  {
    auto pending = files::PendingFile::create(target);
    ASSERT_TRUE(pending);
    ASSERT_TRUE(pending->write("part", 4));
    EXPECT_FALSE(fs::exists(target));
  }  // dropped without commit
  EXPECT_FALSE(fs::exists(target));
  // Dropping the pending file also deletes its temporary data, so the folder is empty again.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ + "/data/documents"), {}), 0);
  auto pending = files::PendingFile::create(target);
  ASSERT_TRUE(pending->write("whole", 5));
  ASSERT_TRUE(pending->commit());
  EXPECT_EQ(*files::readText("download", Dir::Documents), "whole");
}

// Restores the environment variables a test changes.
struct EnvGuard {
  // An empty optional records that the variable was not set, so the destructor unsets it instead
  // of giving it an empty value.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  explicit EnvGuard(std::initializer_list<const char*> names) {
    for (const char* n : names) {
      const char* v = std::getenv(n);
      // The value is copied into a string because a later setenv may invalidate the pointer from
      // getenv.
      saved.emplace_back(n, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  ~EnvGuard() {
    for (auto& [n, v] : saved) {
      if (v) ::setenv(n.c_str(), v->c_str(), 1); else ::unsetenv(n.c_str());
    }
  }
};

TEST(FilesDataRoot, ChosenFromFlagThenEnvironmentThenXdg) {
  // Must come before the first setenv, since the constructor saves the values it finds.
  EnvGuard env{"PELORVANSK_DATA_DIR", "XDG_DATA_HOME", "HOME"};
  const char* argvFlag[] = {"pelorvansk", "--data-dir", "/d/flag"};
  const char* argvEq[] = {"pelorvansk", "--data-dir=/d/eq/"};
  const char* argvNone[] = {"pelorvansk"};
  ::setenv("PELORVANSK_DATA_DIR", "/d/env", 1);
  ::setenv("XDG_DATA_HOME", "/d/xdg", 1);
  ::setenv("HOME", "/home/p", 1);
  // All three variables are set here, so the flag is shown to win over each of them. Both forms of
  // the flag work, and a trailing slash is dropped.
  EXPECT_EQ(files::chooseDataRoot(3, argvFlag), "/d/flag");
  EXPECT_EQ(files::chooseDataRoot(2, argvEq), "/d/eq");
  EXPECT_EQ(files::chooseDataRoot(1, argvNone), "/d/env");
  ::unsetenv("PELORVANSK_DATA_DIR");
  // The program's own variable is used as it stands, but the shared XDG folder gets a subfolder
  // named after the program.
  EXPECT_EQ(files::chooseDataRoot(1, argvNone), "/d/xdg/pelorvansk");
  ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as XDG says
  EXPECT_EQ(files::chooseDataRoot(1, argvNone), "/home/p/.local/share/pelorvansk");
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(files::chooseDataRoot(1, argvNone), "/home/p/.local/share/pelorvansk");
}

}  // namespace
