// The settings file keeps its previous generation at each write: a file that no longer reads
// is moved aside and the progress comes back from that generation; anything but a file under
// a store's name is moved aside so the writes go on.
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "store_fixture.hpp"

namespace {

using platform::Json;

TEST_F(StoreTest, ABrokenSettingsFileGivesBackTheProgressOfItsPreviousGeneration) {
  app_settings::set(app_settings::maxSolvedLevelKey, 40);
  app_settings::set(app_settings::solvedSpecial, Json::array({12, 30}));
  app_settings::set(app_settings::dailySolved_v2, "packed-days");
  app_settings::set(app_settings::soundOn, false);
  comm_datasaver::flushAll();
  app_settings::set(app_settings::maxSolvedLevelKey, 41);
  comm_datasaver::flushAll();
  comm_datasaver::forgetAll();

  // One bad byte in the file as it stands now.
  std::string text = fileText("settings1");
  ASSERT_NE(text.find("41"), std::string::npos);
  text[0] = '!';
  writeFile("settings1", text);
  platform::console::clear();

  EXPECT_EQ(app_settings::getInt(app_settings::maxSolvedLevelKey), 40);
  EXPECT_EQ(app_settings::get(app_settings::solvedSpecial), Json::array({12, 30}));
  EXPECT_EQ(app_settings::get(app_settings::dailySolved_v2), "packed-days");
  EXPECT_EQ(app_settings::getBool(app_settings::soundOn), true);  // not progress: its default
  EXPECT_EQ(fileText("settings1.unreadable"), text);
  EXPECT_TRUE(platform::console::contains("highest solved level 40"));

  // Stored again, and read back as such by the next run.
  comm_datasaver::forgetAll();
  platform::console::clear();
  EXPECT_EQ(app_settings::getInt(app_settings::maxSolvedLevelKey), 40);
  EXPECT_FALSE(platform::console::contains("app_settings"));
}

TEST_F(StoreTest, WithoutAGoodPreviousGenerationTheSettingsStartOver) {
  writeFile("settings1", "{\"maxSolvedLevelKey\":");
  writeFile("settings1.previous", "[broken");
  EXPECT_EQ(app_settings::getInt(app_settings::maxSolvedLevelKey), 0);
  EXPECT_TRUE(platform::console::contains("\"settings1.previous\" does not read either"));
}

TEST_F(StoreTest, AFolderWhereAStoreShouldBeIsMovedAside) {
  std::filesystem::create_directories(docPath("aches") + "/inside");
  auto store = comm_datasaver::create("aches");
  EXPECT_TRUE(store->document().empty());
  EXPECT_TRUE(platform::console::contains("\"aches\" is not a file; kept aside as \"aches.unreadable\""));
  store->set("k", 1);
  EXPECT_TRUE(store->save());
  EXPECT_TRUE(std::filesystem::is_directory(docPath("aches.unreadable") + "/inside"));
  comm_datasaver::forgetAll();
  EXPECT_EQ(comm_datasaver::create("aches")->get("k"), 1);
}

}  // namespace
