#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/helpers/comm_underscore.hpp"

namespace _ = comm_underscore;
using platform::Json;

TEST(Underscore, MembershipByValueAndByIdentity) {
  EXPECT_TRUE(_::contains(std::vector<int>{1, 2, 3}, 2));
  EXPECT_FALSE(_::contains(std::vector<int>{1, 2, 3}, 4));

  Json a = {{"a", 1}};
  Json b = {{"a", 1}};
  std::vector<Json> list{a};
  EXPECT_TRUE(_::contains(list, b));
  EXPECT_EQ(_::indexOf(list, b), 1u);
  EXPECT_FALSE(_::indexOfByRef(list, b).has_value());
  EXPECT_EQ(_::indexOfByRef(list, list[0]), 1u);

  Json jlist = Json::array({1, "x", {{"k", Json::array({1, 2})}}});
  EXPECT_TRUE(_::contains(jlist, Json{{"k", Json::array({1, 2})}}));
  EXPECT_FALSE(_::contains(jlist, Json("1")));
  EXPECT_EQ(_::indexOf(jlist, Json("x")), 2u);
  std::vector<Json> mixed{Json(1), Json("2"), Json::array({3})};
  EXPECT_TRUE(_::contains(mixed, 1));
  EXPECT_FALSE(_::contains(mixed, 2));
  EXPECT_TRUE(_::contains(mixed, std::string("2")));
  EXPECT_EQ(_::indexOf(mixed, std::vector<int>{3}), 3u);

  auto p1 = std::make_shared<int>(7), p2 = std::make_shared<int>(7), p3 = std::make_shared<int>(7);
  std::vector<std::shared_ptr<int>> ptrs{p1, p2, p3};
  EXPECT_EQ(_::removeByRef(ptrs, p2), 2u);
  ASSERT_EQ(ptrs.size(), 2u);
  EXPECT_EQ(ptrs[1], p3);
  auto absent = std::make_shared<int>(7);
  EXPECT_FALSE(_::removeByRef(ptrs, absent).has_value());
  EXPECT_EQ(ptrs.size(), 2u);
}

TEST(Underscore, DeepEquality) {
  struct Case {
    Json a, b;
    bool equal;
  };
  const Case cases[] = {
      {Json::array({1, 2}), Json::array({1, 2, 3}), false},
      {Json(1), Json("1"), false},
      {Json(1), Json(1.0), true},
      {Json(false), Json(nullptr), false},
      {Json{{"x", {{"y", Json::array({1, "z"})}}}, {"w", true}},
       Json{{"w", true}, {"x", {{"y", Json::array({1, "z"})}}}}, true},
      {Json{{"x", 1}}, Json{{"x", 1}, {"y", 2}}, false},
      {Json{{"x", 1}, {"y", 2}}, Json{{"x", 1}}, false},
      {Json::array(), Json::object(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(_::is_equal(c.a, c.b), c.equal) << c.a.dump() << " vs " << c.b.dump();
    EXPECT_EQ(_::is_equal(c.b, c.a), c.equal) << c.b.dump() << " vs " << c.a.dump();
  }
  EXPECT_TRUE(_::is_equal(std::vector<std::vector<int>>{{1, 2}, {3}},
                          std::vector<std::vector<int>>{{1, 2}, {3}}));
  EXPECT_FALSE(_::is_equal(std::vector<int>{1, 2}, std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(_::is_equal(1, std::string("1")));
  EXPECT_TRUE(_::is_equal(1, 1.0));
}

TEST(Underscore, ListBuilders) {
  EXPECT_FALSE(_::first(std::vector<int>{}).has_value());
  EXPECT_EQ(_::first(std::vector<int>{4, 5}), 4);
  EXPECT_EQ(_::first(std::vector<int>{1, 2, 3}, 5), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(_::first(std::vector<int>{1, 2, 3}, 2), (std::vector<int>{1, 2}));
  EXPECT_FALSE(_::first(Json::array()).has_value());

  std::vector<std::string> abc{"a", "b", "c"};
  EXPECT_EQ(_::tail(abc), (std::vector<std::string>{"b", "c"}));
  EXPECT_TRUE(_::tail(abc, 4).empty());
  EXPECT_EQ(_::tail(Json::array({"a", "b", "c"})), Json::array({"b", "c"}));
  EXPECT_EQ(_::tail(Json::array({"a", "b", "c"}), 4), Json::array());

  EXPECT_EQ(_::range(3).to_array(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(_::range(5, 1, -2).to_array(), (std::vector<int>{5, 3, 1}));
  EXPECT_TRUE(_::range(0).to_array().empty());
  EXPECT_TRUE(_::range(1, 3, 0).to_array().empty());
  EXPECT_EQ(_::range(0.0, 1.0, 0.5).to_array(), (std::vector<double>{0.0, 0.5, 1.0}));

  EXPECT_EQ(_::array_2d_create<int>(3).size(), 3u);
  EXPECT_EQ(_::reverse(abc), (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(_::join(std::vector<int>{1, 2, 3}, ","), "1,2,3");
  EXPECT_EQ(_::join(Json::array({"أ", 2, 2.5}), " "), "أ 2 2.5");
  EXPECT_EQ(_::join(std::vector<double>{3.0, 0.25}, "-"), "3-0.25");

  std::vector<Json> dup{Json{{"a", 1}}, Json(2), Json{{"a", 1}}, Json(2), Json(3)};
  EXPECT_EQ(_::unique(dup), (std::vector<Json>{Json{{"a", 1}}, Json(2), Json(3)}));

  std::vector<int> target{1};
  _::append(target, target);
  EXPECT_EQ(target, (std::vector<int>{1, 1}));
  Json jt = Json::array({1});
  _::append(jt, Json::array({2, 3}));
  EXPECT_EQ(jt, Json::array({1, 2, 3}));
}

TEST(Underscore, TransformsOverListsIteratorsAndRanges) {
  auto even = [](int v) { return v % 2 == 0; };
  std::vector<int> nums{1, 2, 3, 4};
  EXPECT_EQ(_::select(nums, even), (std::vector<int>{2, 4}));
  EXPECT_EQ(_::filter(_::range(6), even), (std::vector<int>{2, 4, 6}));
  EXPECT_EQ(_::reject(_::iter(nums), even), (std::vector<int>{1, 3}));
  EXPECT_EQ(_::map(nums, [](int v) { return v * 10; }), (std::vector<int>{10, 20, 30, 40}));
  EXPECT_EQ(_::detect(nums, [](int v) { return v > 2; }), 3);
  EXPECT_FALSE(_::detect(nums, [](int v) { return v > 9; }).has_value());
  EXPECT_TRUE(_::any(nums, even));
  EXPECT_FALSE(_::any(std::vector<int>{}, even));
  // Without a predicate only nothing and false fail; 0 passes.
  EXPECT_TRUE(_::any(std::vector<int>{0}));
  EXPECT_FALSE(_::any(Json::array({false, nullptr})));
  EXPECT_TRUE(_::any(Json::array({false, 0})));

  int sum = 0;
  _::for_each(_::range(4), [&](int v) { sum += v; });
  EXPECT_EQ(sum, 10);

  // A JSON array filters into a JSON array, empty results included.
  Json times = Json::array({10, 50, 90});
  EXPECT_EQ(_::select(times, [](const Json& t) { return t.get<int>() > 40; }),
            Json::array({50, 90}));
  EXPECT_EQ(_::select(times, [](const Json&) { return false; }), Json::array());

  // iter of a JSON array stops at the first gap; a function stays the same iterator.
  auto it = _::iter(Json::array({1, 2, nullptr, 4}));
  EXPECT_EQ(_::map(it, [](const Json& v) { return v.get<int>(); }), (std::vector<int>{1, 2}));
  int n = 0;
  _::Iter<int> counter = [&n]() -> std::optional<int> {
    if (n >= 3) return std::nullopt;
    return ++n;
  };
  EXPECT_EQ(_::map(_::iter(counter), [](int v) { return v; }), (std::vector<int>{1, 2, 3}));
}

TEST(Underscore, ShuffleIsFisherYatesFromTheEnd) {
  std::vector<int> one{42};
  platform::Random rng(7);
  EXPECT_EQ(&_::shuffle(one, rng), &one);
  EXPECT_EQ(one, std::vector<int>{42});

  // The same seed gives the same draws: j in 1..i for i = n down to 2.
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  std::vector<int> expected = list;
  platform::Random a(99), b(99);
  for (std::size_t i = expected.size(); i >= 2; --i) {
    auto j = static_cast<std::size_t>(b.uniformInt(1, static_cast<std::int64_t>(i)));
    std::swap(expected[i - 1], expected[j - 1]);
  }
  _::shuffle(list, a);
  EXPECT_EQ(list, expected);

  std::vector<int> sorted = list;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));

  Json jl = Json::array({1, 2, 3, 4, 5, 6});
  platform::Random c(99);
  _::shuffle(jl, c);
  EXPECT_EQ(jl, Json(expected));
}

TEST(Underscore, WeightedPick) {
  platform::Random rng(12345);
  EXPECT_FALSE(_::pickRandomWeighted(std::vector<char>{'a', 'b'}, std::vector<int>{0, 0}, rng));
  EXPECT_FALSE(_::pickRandomWeighted(std::vector<char>{'a', 'b'}, std::vector<int>{-1, 1}, rng));
  EXPECT_FALSE(_::pickRandomWeighted(std::vector<char>{}, std::vector<int>{}, rng));

  int second = 0;
  const int draws = 20000;
  for (int i = 0; i < draws; ++i) {
    if (_::pickRandomWeighted(std::vector<char>{'a', 'b'}, std::vector<int>{1, 3}, rng) == 'b') {
      ++second;
    }
  }
  EXPECT_NEAR(static_cast<double>(second) / draws, 0.75, 0.02);

  // A zero-weight item is never picked.
  for (int i = 0; i < 200; ++i) {
    EXPECT_NE(_::pickRandomWeighted(std::vector<char>{'a', 'b', 'c'},
                                    std::vector<double>{0, 1, 0}, rng),
              std::optional<char>('a'));
  }
  EXPECT_EQ(_::pickRandomWeighted(Json::array({"x", "y"}), Json::array({0, 2}), rng), Json("y"));
}
