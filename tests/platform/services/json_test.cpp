#include "platform/services/json.hpp"

#include <gtest/gtest.h>

namespace json = platform::json;
using platform::Json;

namespace {

TEST(Json, AbsentNullFalseEmptyObjectAndEmptyListStayApart) {
  auto d = json::decode(R"({"n":null,"f":false,"o":{},"a":[]})");
  ASSERT_TRUE(d.ok());
  const Json& v = *d.value;
  EXPECT_EQ(json::member(v, "missing"), nullptr);
  ASSERT_NE(json::member(v, "n"), nullptr);
  EXPECT_TRUE(json::member(v, "n")->is_null());
  EXPECT_TRUE(json::member(v, "f")->is_boolean());
  EXPECT_TRUE(json::member(v, "o")->is_object());
  EXPECT_TRUE(json::member(v, "a")->is_array());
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
  EXPECT_EQ(json::parse("9007199254740993")->get<std::int64_t>(), 9007199254740993);
  EXPECT_EQ(json::encode(Json(5.0)), "5");
  EXPECT_EQ(json::encode(Json(-0.0)), "0");
  EXPECT_EQ(json::encode(Json(9007199254740992.0)), "9007199254740992");
  EXPECT_EQ(json::encode(Json(0.5)), "0.5");
  EXPECT_EQ(json::encode(Json(1e300)), "1e+300");
  // A stored 32-bit word above 2^31 keeps its value through a round trip.
  EXPECT_EQ(json::parse(json::encode(Json(0xF2000000u)))->get<std::uint64_t>(), 0xF2000000u);
  EXPECT_EQ(json::encode(Json(std::nan(""))), "null");
}

TEST(Json, KeysInDecimalAndWithTabs) {
  Json o = Json::object();
  o[json::key(7)] = 1;
  o[json::key(-12)] = 2;
  o["a\tb"] = 3;
  std::string text = json::encode(o);
  EXPECT_EQ(text, "{\"-12\":2,\"7\":1,\"a\\tb\":3}");
  EXPECT_EQ(*json::parse(text), o);
}

TEST(Json, EncodeNeverThrowsOnInvalidUtf8) {
  EXPECT_EQ(json::encode(Json(std::string("a\xff"))), "\"a\xEF\xBF\xBD\"");
}

TEST(Json, DecodeFailureTellsWhetherAnyJsonBegan) {
  struct Case {
    const char* text;
    bool atStart;
    std::size_t pos;
  };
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
