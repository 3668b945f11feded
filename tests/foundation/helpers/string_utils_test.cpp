#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/helpers/string_utils.hpp"

using stringUtils::charAt;
using stringUtils::strLen;
using stringUtils::strToArr;
using V = std::vector<std::string>;

namespace {

std::string joined(const V& units) {
  std::string out;
  for (const auto& u : units) out += u;
  return out;
}

}  // namespace

TEST(StringUtils, SplitsLettersWithTheirMarks) {
  struct Case {
    const char* text;
    V units;
  } cases[] = {
      {"كَتَبَ", {"كَ", "تَ", "بَ"}},
      // ra with shadda then kasra, in text order
      {"مُدَرِّس", {"مُ", "دَ", "رِّ", "س"}},
      {"بً بٌ بٍ بْ", {"بً", " ", "بٌ", " ", "بٍ", " ", "بْ"}},
      // lam-alef is two letters; alef with hamza is not folded into bare alef
      {"لا", {"ل", "ا"}},
      {"أا", {"أ", "ا"}},
      {"ـ", {"ـ"}},
      {"كتب كتاب", {"ك", "ت", "ب", " ", "ك", "ت", "ا", "ب"}},
      {"", {}},
      // a mark after a space joins the space's unit
      {" َب", {" َ", "ب"}},
      // a text that starts with a mark keeps it as a unit of its own
      {"َب", {"َ", "ب"}},
      // one-byte, three-byte and four-byte characters are letters of their own
      {"ab1", {"a", "b", "1"}},
      {"ﻻ", {"ﻻ"}},
      {"🐒ب", {"🐒", "ب"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(strToArr(c.text), c.units);
    EXPECT_EQ(strLen(c.text), c.units.size());
  }
}

TEST(StringUtils, NeverCutsABytesSequence) {
  // Broken UTF-8: a stray continuation byte, a truncated sequence and a lone lead byte.
  const std::string texts[] = {"\x80" "ب", "ب\xD8", "\xF0\x9F" "ك", "كَ\xFF" "َ"};
  for (const auto& t : texts) {
    auto units = strToArr(t);
    EXPECT_EQ(joined(units), t);
    for (const auto& u : units) EXPECT_FALSE(u.empty());
  }
  EXPECT_EQ(strToArr("\x80" "ب"), (V{"\x80", "ب"}));
}

TEST(StringUtils, CharAtCountsFromOne) {
  EXPECT_EQ(charAt("مُدَرِّس", 3), "رِّ");
  EXPECT_EQ(charAt("مُدَرِّس", 1), "مُ");
  EXPECT_EQ(charAt("مُدَرِّس", 5), std::nullopt);
  EXPECT_EQ(charAt("مُدَرِّس", 0), std::nullopt);
  EXPECT_EQ(charAt("", 1), std::nullopt);
}
