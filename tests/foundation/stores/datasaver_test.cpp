#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/data_cache.hpp"
#include "foundation/stores/image_cache.hpp"
#include "foundation/stores/io_utils.hpp"
#include "platform/core/console.hpp"
#include "store_fixture.hpp"

using platform::Json;

TEST_F(StoreTest, OneStorePerFileSharedByEveryOpener) {
  auto fill = comm_datasaver::create("puzzles_stats_file_1");
  auto syll = comm_datasaver::create("puzzles_stats_file_1");
  EXPECT_EQ(fill.get(), syll.get());
  fill->set("fill_12", Json{{"found", Json::array({1, 3})}});
  syll->set("syll_40", Json::array({"أ", "ب"}));
  EXPECT_EQ(fill->get("syll_40"), Json::array({"أ", "ب"}));

  endFrame();
  Json onDisk = fileJson("puzzles_stats_file_1");
  EXPECT_EQ(onDisk, (Json{{"fill_12", {{"found", {1, 3}}}}, {"syll_40", {"أ", "ب"}}}));

  restart();
  auto again = comm_datasaver::create("puzzles_stats_file_1");
  EXPECT_NE(again.get(), fill.get());
  EXPECT_EQ(again->document(), onDisk);
}

TEST_F(StoreTest, GetSetAndClear) {
  auto s = comm_datasaver::create("coins");
  EXPECT_EQ(s->get("missing", 5), Json(5));
  EXPECT_TRUE(s->get("missing").is_null());

  s->set("off", false);
  s->set("zero", 0);
  s->set("empty", "");
  EXPECT_EQ(s->get("off", true), Json(false));
  EXPECT_EQ(s->get("zero", 9), Json(0));
  EXPECT_EQ(s->get("empty", "x"), Json(""));

  // Setting nothing removes the key from the file.
  s->set("zero", nullptr);
  EXPECT_EQ(s->get("zero", 9), Json(9));
  endFrame();
  EXPECT_FALSE(fileJson("coins").contains("zero"));

  // Deferred writes reach the file with one save.
  s->set("a", 1, true);
  s->set("b", 2, true);
  EXPECT_FALSE(fileJson("coins").contains("a"));
  EXPECT_TRUE(s->save());
  EXPECT_EQ(fileJson("coins")["b"], Json(2));

  EXPECT_TRUE(s->clear());
  endFrame();
  EXPECT_EQ(fileText("coins"), "{}");
  EXPECT_TRUE(s->document().empty());
}

TEST_F(StoreTest, StoredTextStaysExact) {
  auto s = comm_datasaver::create("daily_stat");
  s->set("2024-03-01", Json::array({-1, 37, 12.5}));
  s->set("big", 0xF2000000u);
  endFrame();
  EXPECT_EQ(fileText("daily_stat"), R"({"2024-03-01":[-1,37,12.5],"big":4060086272})");
}

TEST_F(StoreTest, UnreadableFileIsKeptAsideAndOpensEmpty) {
  struct Case {
    const char* what;
    std::string content;
  };
  const Case cases[] = {
      {"broken JSON", R"({"maxSolvedLevelKey": 41, "coinsGiv)"},
      {"not an object", R"([1, 2, 3])"},
      {"a bare number", "17"},
  };
  for (const auto& c : cases) {
    restart();
    platform::console::clear();
    std::filesystem::remove_all(platform::files::dirPath(platform::files::Dir::Documents));
    writeFile("settings1", c.content);

    auto s = comm_datasaver::create("settings1");
    EXPECT_TRUE(s->document().empty()) << c.what;
    EXPECT_EQ(fileText("settings1.unreadable"), c.content) << c.what;
    EXPECT_TRUE(platform::console::contains("comm_datasaver: \"settings1\"")) << c.what;

    s->set("soundKey", false);
    endFrame();
    EXPECT_EQ(fileText("settings1"), R"({"soundKey":false})") << c.what;
    EXPECT_EQ(fileText("settings1.unreadable"), c.content) << c.what;
  }

  // A second broken file does not overwrite the first one kept aside.
  restart();
  writeFile("settings1", "{oops");
  comm_datasaver::create("settings1");
  EXPECT_EQ(fileText("settings1.unreadable2"), "{oops");
}

TEST_F(StoreTest, FailedWriteKeepsTheOldFileAndIsReported) {
  auto s = comm_datasaver::create("aches");
  s->set("queue", Json::array({"secrets_1"}));
  endFrame();
  const std::string before = fileText("aches");

  failWrites();
  platform::console::clear();
  s->set("queue", Json::array({"secrets_1", "addicted"}));
  endFrame();
  EXPECT_FALSE(s->lastWriteOk());
  EXPECT_TRUE(platform::console::contains("comm_datasaver: could not write \"aches\""));
  EXPECT_EQ(fileText("aches"), before);
  EXPECT_FALSE(s->save());
  s->clear();
  endFrame();
  EXPECT_EQ(fileText("aches"), before);
  // The document keeps the change in memory; the next good write stores it.
  EXPECT_TRUE(s->document().empty());

  allowWrites();
  s->set("queue", Json::array({"addicted"}));
  endFrame();
  EXPECT_TRUE(s->lastWriteOk());
  restart();
  EXPECT_EQ(comm_datasaver::create("aches")->get("queue"), Json::array({"addicted"}));
}

TEST_F(StoreTest, NameThatIsNotAFileNameStaysInMemory) {
  platform::console::clear();
  auto s = comm_datasaver::create("ud_state../../x");
  EXPECT_TRUE(platform::console::contains("comm_datasaver:"));
  EXPECT_FALSE(s->set("k", 1));
  EXPECT_EQ(s->get("k"), Json(1));
  EXPECT_EQ(comm_datasaver::create("ud_state../../x").get(), s.get());
}

TEST_F(StoreTest, IoUtilsRoundTrip) {
  EXPECT_FALSE(ioUtils::readFile("nothing").has_value());
  EXPECT_FALSE(ioUtils::readObjFromFile("nothing").has_value());
  EXPECT_TRUE(ioUtils::writeObjToFile(Json{{"a", Json::array({1, 2})}}, "obj"));
  EXPECT_EQ(ioUtils::readFile("obj"), std::optional<std::string>(R"({"a":[1,2]})"));
  EXPECT_EQ(ioUtils::readObjFromFile("obj"), (Json{{"a", {1, 2}}}));
  writeFile("bad", "{nope");
  EXPECT_FALSE(ioUtils::readObjFromFile("bad").has_value());

  failWrites();
  EXPECT_FALSE(ioUtils::writeObjToFile(Json::array(), "obj"));
  EXPECT_EQ(fileText("obj"), R"({"a":[1,2]})");
}

TEST_F(StoreTest, DataCacheExpiryInHours) {
  auto cache = DataCache::create({"userDataCache", 48});
  cache->add("u1", Json{{"name", "ضيف"}}, 1.0);
  endFrame();
  const auto t0 = deviceSeconds();
  EXPECT_EQ(fileJson("userDataCache")["info"]["u1"]["expTime"], Json(t0 + 3600));

  setDeviceSeconds(t0 + 59 * 60);
  EXPECT_EQ(cache->get("u1"), (Json{{"name", "ضيف"}}));
  setDeviceSeconds(t0 + 61 * 60);
  // Past its expiry it is still there for ignoreExpiry, until a plain get drops it.
  EXPECT_EQ(cache->get("u1", true), (Json{{"name", "ضيف"}}));
  EXPECT_FALSE(cache->get("u1").has_value());
  EXPECT_FALSE(cache->get("u1", true).has_value());
  endFrame();
  EXPECT_FALSE(fileJson("userDataCache")["info"].contains("u1"));

  // The default lifetime is the cache's.
  cache->add("u2", 7);
  endFrame();
  EXPECT_EQ(fileJson("userDataCache")["info"]["u2"]["expTime"], Json(deviceSeconds() + 48 * 3600));
  cache->remove("u2");
  EXPECT_FALSE(cache->get("u2").has_value());
}

TEST_F(StoreTest, DataCacheReloadDropsOnlyEntriesPastExpiry) {
  auto cache = DataCache::create({"scoreCache", 1});
  const auto t0 = deviceSeconds();
  cache->add("now", 1);        // expires at t0 + 3600
  cache->add("later", 2, 2);   // expires at t0 + 7200
  setDeviceSeconds(t0 + 3600);
  // Expiry equal to now: not returned by get (checked on another entry) but kept by reload.
  cache->reload();
  endFrame();
  EXPECT_TRUE(fileJson("scoreCache")["info"].contains("now"));
  EXPECT_TRUE(cache->get("now", true).has_value());
  EXPECT_FALSE(cache->get("now").has_value());

  setDeviceSeconds(t0 + 7201);
  restart();
  auto reopened = DataCache::create({"scoreCache", 1});
  endFrame();
  EXPECT_EQ(fileJson("scoreCache")["info"], Json::object());

  // Without cleanExpired nothing is dropped.
  auto keep = DataCache::create({"parse_objects_id", 1440, false});
  keep->add("u", "obj1", 1);
  setDeviceSeconds(deviceSeconds() + 7200);
  keep->reload();
  EXPECT_FALSE(keep->get("u").has_value());
  EXPECT_EQ(keep->get("u", true), Json("obj1"));

  // A document without "info" opens as an empty record.
  writeFile("emptycache", R"({"other":1})");
  restart();
  auto empty = DataCache::create({"emptycache"});
  EXPECT_FALSE(empty->get("x").has_value());
  EXPECT_EQ(empty->options().expTime, 72);
}

TEST_F(StoreTest, ImageCacheFreshnessAndMissingFiles) {
  auto images = ImageCache::create({"usrImages"});
  EXPECT_EQ(images->options().expTime, 24);
  writeFile("u1.jpg", "jpeg");
  writeFile("u2.jpg", "jpeg");
  images->setCache("u1.jpg");
  images->setCache("u2.jpg");
  endFrame();
  const auto t0 = deviceSeconds();
  EXPECT_EQ(fileJson("usrImages")["data"]["u1.jpg"], Json(t0));

  EXPECT_TRUE(images->isCached("u1.jpg"));
  auto loc = images->getCached("u1.jpg");
  EXPECT_EQ(loc.filename, "u1.jpg");
  EXPECT_EQ(loc.baseDirectory, platform::files::Dir::Documents);

  // Fresh record, deleted file: not cached and the record goes.
  std::filesystem::remove(docPath("u2.jpg"));
  EXPECT_FALSE(images->isCached("u2.jpg"));
  endFrame();
  EXPECT_FALSE(fileJson("usrImages")["data"].contains("u2.jpg"));

  setDeviceSeconds(t0 + 24 * 3600);
  EXPECT_TRUE(images->isCached("u1.jpg"));
  EXPECT_FALSE(images->isCached("u1.jpg", 1));
  endFrame();
  EXPECT_FALSE(fileJson("usrImages")["data"].contains("u1.jpg"));
  EXPECT_FALSE(images->isCached("never.jpg"));
}

namespace {

// Counts the atomic writes of the file layer by file name (each also syncs the file and its
// folder).
struct WriteCounter {
  std::map<std::string, int> byName;
  WriteCounter() {
    platform::files::testing::setCrashBeforeRename([this](const std::string& path) {
      ++byName[path.substr(path.rfind('/') + 1)];
      return false;
    });
  }
  ~WriteCounter() { platform::files::testing::setCrashBeforeRename(nullptr); }
  int total() const {
    int n = 0;
    for (const auto& [name, count] : byName) n += count;
    return n;
  }
};

std::vector<std::string> linesWith(const std::string& fragment) {
  std::vector<std::string> out;
  for (const auto& line : platform::console::lines()) {
    if (line.find(fragment) != std::string::npos) out.push_back(line);
  }
  return out;
}

}  // namespace

TEST_F(StoreTest, ChangesOfOneFrameAreWrittenOnceAtItsEnd) {
  WriteCounter writes;
  auto settings = comm_datasaver::create("settings1");
  auto cache = DataCache::create({"userDataCache", 48});
  for (int i = 0; i < 6; ++i) settings->set("k" + std::to_string(i), i);
  settings->set("k5", nullptr);
  cache->add("u1", 1);
  cache->add("u2", 2);
  EXPECT_TRUE(settings->changed());
  EXPECT_EQ(writes.total(), 0);
  EXPECT_EQ(fileText("settings1"), "<missing>");

  endFrame();
  EXPECT_EQ(writes.byName, (std::map<std::string, int>{{"settings1", 1}, {"userDataCache", 1}}));
  EXPECT_EQ(fileJson("settings1"), (Json{{"k0", 0}, {"k1", 1}, {"k2", 2}, {"k3", 3}, {"k4", 4}}));
  EXPECT_EQ(fileJson("userDataCache")["info"].size(), 2u);
  endFrame();  // nothing changed: nothing written
  EXPECT_EQ(writes.total(), 2);
  settings->set("k0", 0);  // the value it holds: nothing to write
  settings->set("k5", nullptr);
  endFrame();
  EXPECT_EQ(writes.total(), 2);
  settings->set("k1", 1, true);  // a deferred change goes with the next set, even one of the same value
  settings->set("k1", 11, true);
  settings->set("k0", 0);
  endFrame();
  EXPECT_EQ(writes.total(), 3);
  EXPECT_EQ(fileJson("settings1")["k1"], Json(11));
  settings->set("k1", 1);
  endFrame();
  EXPECT_EQ(writes.total(), 4);

  // save() and flushAll() write at once, and the end of the frame then has nothing left.
  settings->set("coins", 120);
  EXPECT_TRUE(settings->save());
  EXPECT_EQ(fileJson("settings1")["coins"], Json(120));
  cache->remove("u1");
  comm_datasaver::flushAll();
  EXPECT_FALSE(fileJson("userDataCache")["info"].contains("u1"));
  endFrame();
  EXPECT_EQ(writes.total(), 6);

  // A timer that fires between the last frame and the end of advance() is written too.
  rt->after(20, [&] { settings->set("late", true); });
  rt->advance(20);
  EXPECT_EQ(fileJson("settings1")["late"], Json(true));

  // With no runtime running every change is written at once.
  rt.reset();
  settings->set("alone", 1);
  EXPECT_EQ(fileJson("settings1")["alone"], Json(1));
}

TEST_F(StoreTest, AShortestTimeBetweenWritesHoldsChangesBackButLosesNone) {
  WriteCounter writes;
  auto found = comm_datasaver::create("puzzles_stats_file_1");
  found->setMinWriteInterval(1000);
  auto settings = comm_datasaver::create("settings1");
  auto onDisk = [&] { return fileJson("puzzles_stats_file_1").value("words", 0); };

  // The first change after a quiet second is written at the end of its frame.
  rt->advance(17);
  found->set("words", 1);
  endFrame();
  EXPECT_EQ(onDisk(), 1);
  const auto first = rt->now();

  // Changes within the second wait for it, while another store of the same frame is written.
  rt->advance(100);
  found->set("words", 2);
  settings->set("spFoundWords", 2);
  endFrame();
  EXPECT_EQ(onDisk(), 1);
  EXPECT_EQ(fileJson("settings1")["spFoundWords"], Json(2));
  rt->advance(300);
  found->set("words", 3);
  endFrame();
  EXPECT_EQ(onDisk(), 1);
  rt->advance(first + 1000 - rt->now() - 1);
  EXPECT_EQ(onDisk(), 1);
  rt->advance(1);
  EXPECT_EQ(onDisk(), 3);  // one write for both, a second after the first
  EXPECT_EQ(writes.byName["puzzles_stats_file_1"], 2);

  // A change is on disk a second (and a frame) after it was made, whenever the game dies.
  rt->advance(200);
  found->set("words", 4);
  rt->advance(1000);
  EXPECT_EQ(onDisk(), 4);

  // Suspend and exit (flushAll) write a waiting change at once, and nothing is written twice.
  found->set("words", 5);
  endFrame();
  EXPECT_EQ(onDisk(), 4);
  comm_datasaver::flushAll();
  EXPECT_EQ(onDisk(), 5);
  const int before = writes.byName["puzzles_stats_file_1"];
  rt->advance(3000);
  EXPECT_EQ(writes.byName["puzzles_stats_file_1"], before);
  EXPECT_FALSE(found->changed());

  // A store left waiting when the process ends is written by the exit's flush.
  rt->advance(100);
  found->set("words", 6);
  endFrame();
  restart();
  EXPECT_EQ(comm_datasaver::create("puzzles_stats_file_1")->get("words"), Json(6));
}

TEST_F(StoreTest, HostileFilesAreKeptAsideWithOneLineThatQuotesNothing) {
  using namespace std::string_literals;
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string secret = R"("token":"s3cr3t",)";
  struct Case {
    const char* what;
    std::string content;
    std::string reason;
  };
  const Case cases[] = {
      {"100,000 levels at the top", deep, "byte 512: lists and objects nested deeper than 512 levels"},
      {"100,000 levels inside a value", "{" + secret + "\"a\":" + deep + "}",
       "byte " + std::to_string(1 + secret.size() + 4 + 511) + ": lists and objects nested deeper"},
      {"NUL garbage after the value", "{" + secret + "\"soundKey\":false}\0s3cr3t garbage"s,
       "byte " + std::to_string(1 + secret.size() + 17) + ": a NUL byte after the value"},
      {"a broken value", "{" + secret + "\"a\": s3cr3t}",
       "byte " + std::to_string(1 + secret.size() + 5) + ": syntax error while parsing value - invalid literal"},
  };
  for (const auto& c : cases) {
    restart();
    writeFile("settings1", c.content);
    std::filesystem::remove(docPath("settings1.unreadable"));
    platform::console::clear();

    auto s = comm_datasaver::create("settings1");
    EXPECT_TRUE(s->document().empty()) << c.what;
    auto lines = linesWith("settings1");
    ASSERT_EQ(lines.size(), 1u) << c.what;
    EXPECT_NE(lines[0].find("comm_datasaver: \"settings1\" does not decode (" + c.reason), std::string::npos)
        << c.what << ": " << lines[0];
    EXPECT_NE(lines[0].find("kept aside as \"settings1.unreadable\""), std::string::npos) << lines[0];
    EXPECT_EQ(lines[0].find("s3cr3t"), std::string::npos) << lines[0];
    EXPECT_EQ(fileText("settings1.unreadable"), c.content) << c.what;

    s->set("soundKey", true);
    endFrame();
    EXPECT_EQ(fileText("settings1"), R"({"soundKey":true})") << c.what;
  }
}

TEST_F(StoreTest, OversizedFileIsKeptAsideUnread) {
  writeFile("leaders", R"({"friends":[)");
  std::filesystem::resize_file(docPath("leaders"), comm_datasaver::kMaxFileBytes + 1);
  writeFile("coins", R"({"coins":7})");
  std::filesystem::resize_file(docPath("coins"), comm_datasaver::kMaxFileBytes);  // blanks would do; NULs do not

  auto leaders = comm_datasaver::create("leaders");
  EXPECT_TRUE(leaders->document().empty());
  auto lines = linesWith("\"leaders\"");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("is larger than 4 MiB (4194305 bytes); kept aside as \"leaders.unreadable\""),
            std::string::npos)
      << lines[0];
  EXPECT_EQ(std::filesystem::file_size(docPath("leaders.unreadable")), comm_datasaver::kMaxFileBytes + 1);
  EXPECT_EQ(fileText("leaders"), "<missing>");

  // At the limit the file is read (and here refused for its NUL padding, like any garbage).
  EXPECT_TRUE(comm_datasaver::create("coins")->document().empty());
  EXPECT_TRUE(platform::console::contains("\"coins\" does not decode (byte 11: a NUL byte after the value)"));
}

TEST_F(StoreTest, KillBetweenWriteAndRenameLeavesNoTemporaryFileAfterTheNextStart) {
  auto s = comm_datasaver::create("hollin_s");
  s->set("h1", Json::array({1, 2}));
  endFrame();
  failWrites();  // the process dies after the temporary file is synced, before the rename
  s->set("h1", Json::array({1, 2, 3}));
  endFrame();
  allowWrites();
  auto leftovers = [&] {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(platform::files::dirPath(platform::files::Dir::Documents)))
      if (e.path().filename().string().find(".part-") != std::string::npos) names.push_back(e.path().filename().string());
    return names;
  };
  ASSERT_EQ(leftovers().size(), 1u);
  EXPECT_EQ(leftovers()[0].rfind(".hollin_s.part-", 0), 0u);

  // The next start: the data folder is set again and a store opens. Only the temporary
  // files of the file layer go.
  comm_datasaver::forgetAll();  // nothing waits to be written: the failed write was the last
  writeFile("notes.part-abcdef", "not one of ours");
  platform::console::clear();
  platform::files::setDataRoot(root_);
  EXPECT_EQ(comm_datasaver::create("hollin_s")->get("h1"), Json::array({1, 2}));
  EXPECT_EQ(leftovers(), std::vector<std::string>{"notes.part-abcdef"});
  EXPECT_TRUE(platform::console::contains("files: removed 1 unfinished temporary file of an interrupted write"));
}
