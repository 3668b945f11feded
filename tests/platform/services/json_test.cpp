/*
 * Pins down the contract of the JSON layer by decoding fixed texts and comparing encoded output as
 * exact strings, so key order and number form are part of what is tested. Failures are judged by
 * flags, a byte offset counted from zero, and a reason text. Case tables drive the failure tests,
 * while nesting is checked both on the way in, where a depth limit applies, and on the way out,
 * where it does not.
 */
#include "platform/services/json.hpp"

#include <gtest/gtest.h>

namespace json = platform::json;
using platform::Json;

namespace {

TEST(Json, AbsentNullFalseEmptyObjectAndEmptyListStayApart) {
  auto d = json::decode(R"({"n":null,"f":false,"o":{},"a":[]})");
  ASSERT_TRUE(d.ok());
  const Json& v = *d.value;
  // An absent key gives a null pointer, while a key holding null gives a pointer to a null value.
  EXPECT_EQ(json::member(v, "missing"), nullptr);
  ASSERT_NE(json::member(v, "n"), nullptr);
  EXPECT_TRUE(json::member(v, "n")->is_null());
  EXPECT_TRUE(json::member(v, "f")->is_boolean());
  EXPECT_TRUE(json::member(v, "o")->is_object());
  EXPECT_TRUE(json::member(v, "a")->is_array());
  // Keys come out sorted, not in input order: n, f, o, a becomes a, f, n, o.
  EXPECT_EQ(json::encode(v), R"({"a":[],"f":false,"n":null,"o":{}})");
  EXPECT_EQ(json::member(Json(5), "x"), nullptr);
}

TEST(Json, TopLevelScalarsDecode) {
  EXPECT_EQ(*json::parse("12"), Json(12));
  EXPECT_EQ(*json::parse(" true "), Json(true));
  EXPECT_EQ(*json::parse("\"xxx\""), Json("xxx"));
  EXPECT_TRUE(json::parse("null")->is_null());
  EXPECT_EQ(*json::parse("-2.5"), Json(-2.5));
}

TEST(Json, NumbersStayExactAndWholeNumbersHaveNoFraction) {
  const std::int64_t big = 9007199254740992;  // 2^53
  EXPECT_EQ(json::encode(Json(big)), "9007199254740992");
  // 2^53 + 1 has no exact double, so a detour through floating point would end in 992 here.
  EXPECT_EQ(json::parse("9007199254740993")->get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(json::encode(Json(5.0)), "5");
  EXPECT_EQ(json::encode(Json(-0.0)), "0");
  EXPECT_EQ(json::encode(Json(9007199254740992.0)), "9007199254740992");
  EXPECT_EQ(json::encode(Json(0.5)), "0.5");
  EXPECT_EQ(json::encode(Json(1e300)), "1e+300");
  // A stored 32-bit word above 2^31 keeps its value through a round trip.
  EXPECT_EQ(json::parse(json::encode(Json(0xF2000000u)))->get<std::uint64_t>(), 0xF2000000u);
  // JSON has no NaN, so the value is lost: null is what a reader gets back.
  EXPECT_EQ(json::encode(Json(std::nan(""))), "null");
}

TEST(Json, KeysInDecimalAndWithTabs) {
  Json o = Json::object();
  o[json::key(7)] = 1;
  o[json::key(-12)] = 2;
  o["a\tb"] = 3;
  std::string text = json::encode(o);
  // Order is by bytes, not by numeric value: '-' sorts before '7', and '7' before 'a'.
  EXPECT_EQ(text, "{\"-12\":2,\"7\":1,\"a\\tb\":3}");
  EXPECT_EQ(*json::parse(text), o);
}

TEST(Json, EncodeNeverThrowsOnInvalidUtf8) {
  // The byte 0xFF never occurs in UTF-8; it is written as U+FFFD, the three bytes EF BF BD.
  EXPECT_EQ(json::encode(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, DecodeFailureTellsWhetherAnyJsonBegan) {
  struct Case {
    const char* text;
    bool atStart;
    std::size_t pos;
  };
  // Leading blanks count in the offset, so "  }" fails at 2. An unfinished literal such as "tru"
  // still counts as failing at the start, whereas "12abc" has a complete 12 before the error at 2.
  // For input that ends early, as "[1, 2" does, the offset is the text's length.
  const Case cases[] = {
      {"xxx", true, 0},
      {"abc", true, 0},
      {"nonsense", true, 0},
      {"Date: 17 Feb 2026", true, 0},
      {"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7", true, 0},  // Arabic text
      {"  }", true, 2},
      {"", true, 0},
      {"[1, 2", false, 5},
      {"{\"a\":}", false, 5},
      {"12abc", false, 2},
      {"tru", true, 0},
      {"[1] x", false, 4},
  };
  for (const auto& c : cases) {
    auto d = json::decode(c.text);
    EXPECT_FALSE(d.ok()) << c.text;
    EXPECT_EQ(d.failedAtStart, c.atStart) << c.text;
    EXPECT_EQ(d.errorPos, c.pos) << c.text;
    EXPECT_FALSE(d.error.empty());
  }
}

}  // namespace

namespace {

std::string nested(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

std::string repeat(const std::string& unit, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += unit;
  return out;
}

TEST(Json, NestingDeeperThanTheLimitIsRefusedWhereItBegins) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t pos;  // 0: decodes
  };
  const std::string prefix = R"({"soundKey":true,"a":)";
  // The expected offset is that of the first bracket beyond the limit. With 512 levels allowed,
  // bare lists fail at 512. Behind the prefix the object uses up one level, so the 512th list
  // bracket is the one refused, at prefix.size() + 511. Each repeated object unit is 6 bytes long,
  // which puts the 513th at 6 * 512 = 3072.
  const Case cases[] = {
      {"at the limit", nested(json::kMaxDepth), 0},
      {"one past the limit", nested(json::kMaxDepth + 1), json::kMaxDepth},
      {"100,000 levels at the top", nested(100000), json::kMaxDepth},
      // The object counts as the first level; brackets inside strings count for nothing.
      {"100,000 levels inside a value", prefix + nested(100000) + "}", prefix.size() + json::kMaxDepth - 1},
      {"objects with brackets in their keys", repeat(R"({"[{":)", 100000) + "1" + std::string(100000, '}'),
       6 * json::kMaxDepth},
  };
  for (const auto& c : cases) {
    auto d = json::decode(c.text);
    if (c.pos == 0) {
      EXPECT_TRUE(d.ok()) << c.what;
      continue;
    }
    EXPECT_FALSE(d.ok()) << c.what;
    EXPECT_FALSE(d.failedAtStart) << c.what;
    EXPECT_EQ(d.errorPos, c.pos) << c.what;
    EXPECT_NE(d.error.find("deeper than 512"), std::string::npos) << c.what << ": " << d.error;
  }
}

TEST(Json, NothingButBlanksMayFollowTheValue) {
  using namespace std::string_literals;
  struct Case {
    std::string text;
    std::size_t pos;
  };
  // The s suffix keeps the embedded NULs; built from a plain char pointer, these strings would end
  // before the byte under test.
  const Case cases[] = {
      {"{\"a\":1}\0garbage"s, 7},
      {"12\0"s, 2},
      {"[1] \0"s, 4},
      {"{\"a\":1} {}"s, 8},
  };
  for (const auto& c : cases) {
    auto d = json::decode(c.text);
    EXPECT_FALSE(d.ok()) << d.where();
    EXPECT_EQ(d.errorPos, c.pos) << d.where();
  }
  EXPECT_TRUE(json::decode("{\"a\":1} \r\n\t").ok());
  // A NUL inside a string is refused by the lexer itself.
  EXPECT_FALSE(json::decode("[\"a\0b\"]"s).ok());
}

TEST(Json, FailureReasonsNeverQuoteTheText) {
  const char* texts[] = {
      R"({"token": "s3cr3t-k3y" oops})",
      R"({"token": s3cr3t-k3y})",
      R"(["s3cr3t-k3y)",
      R"([1e99999, "s3cr3t-k3y"])",
      "[\"s3cr3t-k3y\x01\"]",
  };
  for (const char* text : texts) {
    auto d = json::decode(text);
    ASSERT_FALSE(d.ok()) << text;
    EXPECT_FALSE(d.error.empty()) << text;
    EXPECT_EQ(d.where().find("s3cr3t"), std::string::npos) << d.where();
    // "last read" and "json.exception" are marks of the parser library's own messages, the former
    // followed by a piece of the input.
    EXPECT_EQ(d.where().find("last read"), std::string::npos) << d.where();
    EXPECT_EQ(d.where().find("json.exception"), std::string::npos) << d.where();
  }
  // Counted from zero, byte 7 is the last digit of the number.
  EXPECT_EQ(json::decode("[1e99999]").where(), "byte 7: number out of range");
}

TEST(Json, EncodingDeepValuesBuiltInCodeNeedsNoRecursion) {
  Json deep = Json::array();
  // Each pass wraps the previous list as the first element of a new one, and the move avoids
  // copying the growing tree.
  for (int i = 0; i < 20000; ++i) deep = Json::array({std::move(deep), i % 2 == 0 ? Json{{"k", i}} : Json(i)});
  std::string text = json::encode(deep);
  EXPECT_EQ(text.substr(0, 4), "[[[[");
  // 20000 wraps around the initial empty list give 20001 opening brackets, so offset 19999 is the
  // innermost wrap, made with i = 0.
  EXPECT_EQ(text.substr(20000 - 1, 14), R"([[],{"k":0}],1)");
  EXPECT_EQ(text.substr(text.size() - 7), ",19999]");
  // Written out, it is refused when read back (nothing deeper than the limit comes in).
  EXPECT_FALSE(json::decode(text).ok());
}

}  // namespace
