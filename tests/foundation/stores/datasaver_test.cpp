#include <gtest/gtest.h>

#include "foundation/comm_datasaver.hpp"
#include "foundation/data_cache.hpp"
#include "foundation/image_cache.hpp"
#include "foundation/io_utils.hpp"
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
  EXPECT_FALSE(fileJson("coins").contains("zero"));

  // Deferred writes reach the file with one save.
  s->set("a", 1, true);
  s->set("b", 2, true);
  EXPECT_FALSE(fileJson("coins").contains("a"));
  EXPECT_TRUE(s->save());
  EXPECT_EQ(fileJson("coins")["b"], Json(2));

  EXPECT_TRUE(s->clear());
  EXPECT_EQ(fileText("coins"), "{}");
  EXPECT_TRUE(s->document().empty());
}

TEST_F(StoreTest, StoredTextStaysExact) {
  auto s = comm_datasaver::create("daily_stat");
  s->set("2024-03-01", Json::array({-1, 37, 12.5}));
  s->set("big", 0xF2000000u);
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
  const std::string before = fileText("aches");

  failWrites();
  platform::console::clear();
  EXPECT_FALSE(s->set("queue", Json::array({"secrets_1", "addicted"})));
  EXPECT_FALSE(s->lastWriteOk());
  EXPECT_TRUE(platform::console::contains("comm_datasaver: could not write \"aches\""));
  EXPECT_EQ(fileText("aches"), before);
  EXPECT_FALSE(s->clear());
  EXPECT_EQ(fileText("aches"), before);
  // The document keeps the change in memory; the next good write stores it.
  EXPECT_TRUE(s->document().empty());

  allowWrites();
  EXPECT_TRUE(s->set("queue", Json::array({"addicted"})));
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
  const auto t0 = deviceSeconds();
  EXPECT_EQ(fileJson("userDataCache")["info"]["u1"]["expTime"], Json(t0 + 3600));

  setDeviceSeconds(t0 + 59 * 60);
  EXPECT_EQ(cache->get("u1"), (Json{{"name", "ضيف"}}));
  setDeviceSeconds(t0 + 61 * 60);
  // Past its expiry it is still there for ignoreExpiry, until a plain get drops it.
  EXPECT_EQ(cache->get("u1", true), (Json{{"name", "ضيف"}}));
  EXPECT_FALSE(cache->get("u1").has_value());
  EXPECT_FALSE(cache->get("u1", true).has_value());
  EXPECT_FALSE(fileJson("userDataCache")["info"].contains("u1"));

  // The default lifetime is the cache's.
  cache->add("u2", 7);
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
  EXPECT_TRUE(fileJson("scoreCache")["info"].contains("now"));
  EXPECT_TRUE(cache->get("now", true).has_value());
  EXPECT_FALSE(cache->get("now").has_value());

  setDeviceSeconds(t0 + 7201);
  restart();
  auto reopened = DataCache::create({"scoreCache", 1});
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
  const auto t0 = deviceSeconds();
  EXPECT_EQ(fileJson("usrImages")["data"]["u1.jpg"], Json(t0));

  EXPECT_TRUE(images->isCached("u1.jpg"));
  auto loc = images->getCached("u1.jpg");
  EXPECT_EQ(loc.filename, "u1.jpg");
  EXPECT_EQ(loc.baseDirectory, platform::files::Dir::Documents);

  // Fresh record, deleted file: not cached and the record goes.
  std::filesystem::remove(docPath("u2.jpg"));
  EXPECT_FALSE(images->isCached("u2.jpg"));
  EXPECT_FALSE(fileJson("usrImages")["data"].contains("u2.jpg"));

  setDeviceSeconds(t0 + 24 * 3600);
  EXPECT_TRUE(images->isCached("u1.jpg"));
  EXPECT_FALSE(images->isCached("u1.jpg", 1));
  EXPECT_FALSE(fileJson("usrImages")["data"].contains("u1.jpg"));
  EXPECT_FALSE(images->isCached("never.jpg"));
}
