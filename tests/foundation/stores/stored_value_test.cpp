// Typed reads of stored values: wrong types and numbers out of range give the default with
// one console line, never a conversion; a store with typed keys drops its bad values once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/console.hpp"
#include "store_fixture.hpp"

namespace {

using platform::Json;

int lines(const std::string& fragment) {
  int n = 0;
  for (const auto& l : platform::console::lines()) n += l.find(fragment) != std::string::npos;
  return n;
}

TEST_F(StoreTest, WholeNumbersOfARangeAndTheirDefault) {
  struct Case {
    const char* name;
    Json stored;
    std::int64_t read;
    bool line;
  };
  const Case cases[] = {
      {"in range", 42, 42, false},
      {"a whole float", 42.0, 42, false},
      {"the upper end", 1000, 1000, false},
      {"absent", Json(), 7, false},
      {"past the upper end", 1001, 7, true},
      {"below the lower end", -1, 7, true},
      {"a fraction", 4.5, 7, true},
      {"1e308", 1e308, 7, true},
      {"-1e308", -1e308, 7, true},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), 7, true},
      {"beyond 64 bits", std::numeric_limits<std::uint64_t>::max(), 7, true},
      {"a text", "5", 7, true},
      {"NaN as a text", "NaN", 7, true},
      {"a record", Json{{"coins", 5}}, 7, true},
      {"a list", Json::array({5}), 7, true},
      {"true", true, 7, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::console::clear();
    const Json* v = c.stored.is_null() ? nullptr : &c.stored;
    EXPECT_EQ(storedValue::integer(v, "k", 7, 0, 1000, {"mod", "file1"}), c.read);
    EXPECT_EQ(lines("mod: \"file1\" key \"k\" holds"), c.line ? 1 : 0);
    // The same bad value read again says nothing more.
    storedValue::integer(v, "k", 7, 0, 1000, {"mod", "file1"});
    EXPECT_EQ(lines("mod: \"file1\" key \"k\""), c.line ? 1 : 0);
  }
  // A stored text is named by its kind, never repeated.
  const Json secret = "token-abc";
  EXPECT_EQ(storedValue::integer(&secret, "s", 0, 0, 1, {"mod", "file2"}), 0);
  EXPECT_FALSE(platform::console::contains("token-abc"));
}

TEST_F(StoreTest, OtherKindsFallBackToTheirDefault) {
  const storedValue::Where w{"mod", "f"};
  const Json text = "yes", yes = true, list = Json::array({1}), record = Json{{"a", 1}}, big = 1e308;
  EXPECT_EQ(storedValue::boolean(&text, "b", true, w), true);
  EXPECT_EQ(storedValue::boolean(&yes, "b", false, w), true);
  EXPECT_EQ(storedValue::text(&list, "t", "dflt", w), "dflt");
  EXPECT_EQ(storedValue::text(&text, "t", "dflt", w), "yes");
  EXPECT_EQ(storedValue::list(&record, "l", w), Json::array());
  EXPECT_EQ(storedValue::list(&list, "l", w), list);
  EXPECT_EQ(storedValue::object(&list, "o", w), Json::object());
  EXPECT_EQ(storedValue::number(&big, "n", 1.5, 0, 100, w), 1.5);
  EXPECT_EQ(lines("mod: \"f\""), 5);
}

// The settings file with bad values under typed keys: each is dropped with one line when the
// file is opened, reads as the key's default, and the next write leaves it out; good values
// and untyped keys stay.
TEST_F(StoreTest, SettingsDropTheirBadValuesOnceWhenOpened) {
  writeFile("settings1", R"({"maxSolvedLevelKey":1e308,"wheelDaily":"12","soundKey":"off",)"
                         R"("lastOpenedLevelKey":-2147483649,"firstOpenDay":5,"coinsGiven":{},)"
                         R"("lastPlayedLevel":30,"mthlExplained":"anything"})");
  EXPECT_EQ(app_settings::getInt(app_settings::maxSolvedLevelKey), 0);
  EXPECT_EQ(app_settings::getInt(app_settings::wheelDaily), 0);
  EXPECT_EQ(app_settings::getBool(app_settings::soundOn), true);
  EXPECT_EQ(app_settings::getInt(app_settings::lastOpenedLevelKey), 1);
  EXPECT_EQ(app_settings::getText(app_settings::firstOpenDay), "");
  EXPECT_EQ(app_settings::get(app_settings::coinsGiven), Json::array());
  EXPECT_EQ(app_settings::getInt(app_settings::lastPlayedLevel), 30);
  EXPECT_EQ(app_settings::get(app_settings::mthlExplained), "anything");
  EXPECT_EQ(lines("app_settings: \"settings1\" key"), 6);
  comm_datasaver::forgetAll();
  const Json stored = Json::parse(fileText("settings1"));
  EXPECT_FALSE(stored.contains("maxSolvedLevelKey"));
  EXPECT_FALSE(stored.contains("soundKey"));
  EXPECT_EQ(stored["lastPlayedLevel"], 30);
  EXPECT_EQ(stored["mthlExplained"], "anything");
  platform::console::clear();
  EXPECT_EQ(app_settings::getInt(app_settings::lastPlayedLevel), 30);
  EXPECT_EQ(lines("app_settings"), 0);
}

}  // namespace
