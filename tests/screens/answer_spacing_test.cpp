// The display form of multi-word answers: spaces at the table's places, by code point, and a
// table file whose broken rows are left out.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "foundation/helpers/string_utils.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "screens/answer_spacing.hpp"

namespace {

using answerSpacing::displayForm;
using platform::Json;

TEST(AnswerSpacing, SpacesGoAfterTheirPlaces) {
  const answerSpacing::Table table = {
      {"ABCDEFG", {3}}, {"ABCDEFGH", {2, 5}}, {"عَبدالله", {4}}, {"ريودي", {3}}};
  struct Case {
    const char* text;
    const char* shown;
  };
  const Case cases[] = {
      {"ABCDEFG", "ABC DEFG"},
      {"ABCDEFGH", "AB CDE FGH"},
      {"عَبدالله", "عَبد الله"},  // the fatha counts: three letters and a mark before the space
      {"ريودي", "ريو دي"},
      {"ABCDEF", "ABCDEF"},      // not a key
      {"ABC DEFG", "ABC DEFG"},  // a text with a space is never a key
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(displayForm(c.text, table), c.shown) << c.text;
}

TEST(AnswerSpacing, BrokenRowsAreLeftOutAndNamed) {
  platform::console::setEcho(false);
  platform::console::clear();
  Json doc = Json::parse(R"({"rows": [
      ["ABCDEFG", 3],
      "ABCDEFG",
      ["ABC", 1],
      ["ABCDEFGHIJKLMNOPQ", 2],
      ["ABCD EFG", 3],
      ["ABCDEFGH", 0],
      ["ABCDEFGI", 8],
      ["ABCDEFGJ", [5, 2]],
      ["ABCDEFGK", [1, 2, 3]],
      ["ABCDEFGL", "3"],
      ["ABCDEFG", 3],
      ["ABCDEFG", 4],
      ["ABCDEFGHIJKLMNOP", [7, 9]]
  ]})");
  auto table = answerSpacing::parse(doc);
  EXPECT_EQ(table, (answerSpacing::Table{{"ABCDEFG", {3}}, {"ABCDEFGHIJKLMNOP", {7, 9}}}));
  int refused = 0;
  for (const auto& line : platform::console::lines())
    if (line.rfind("answerSpacing: row ", 0) == 0) ++refused;
  EXPECT_EQ(refused, 10);  // the same row twice is no fault
  EXPECT_TRUE(platform::console::contains("answerSpacing: row 12 left out"));
  EXPECT_TRUE(answerSpacing::parse(Json::array()).empty());
  platform::console::setEcho(true);
}

TEST(AnswerSpacing, ShippedRowsAreAnswersOfTheCatalogue) {
  platform::console::setEcho(false);
  platform::console::clear();
  platform::files::setResourceRoot(PV_ASSETS_DIR);
  const auto& table = answerSpacing::table();
  EXPECT_FALSE(platform::console::contains("answerSpacing:"));
  // The answers of the scattered-words levels, as their cells spell them.
  std::ifstream in(std::string(PV_ASSETS_DIR) + "/x/levels.json");
  Json levels = Json::parse(in, nullptr, false);
  ASSERT_TRUE(levels.is_object());
  std::set<std::string> answers;
  for (const Json& r : levels["levels"]) {
    if (r.value("type", 0) != 1) continue;
    std::vector<std::string> letters;
    if (r["letters"].is_string()) letters = stringUtils::strToArr(r["letters"].get<std::string>());
    else for (const Json& l : r["letters"]) letters.push_back(l.get<std::string>());
    for (const Json& w : r["words"]) {
      std::string a;
      for (const Json& i : w) a += letters.at(i.get<std::size_t>() - 1);
      answers.insert(a);
    }
  }
  ASSERT_FALSE(answers.empty());
  for (const auto& [key, places] : table) EXPECT_TRUE(answers.count(key)) << key << " is no answer of a level";
  platform::console::setEcho(true);
}

}  // namespace
