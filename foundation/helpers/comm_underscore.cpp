/*
 * Implements the JSON-array side of the list helpers; the vector side is templates in the header.
 * Functions that take a list test it with isList first and treat other values as empty or leave
 * them alone, so a null or a text passed as a list does not throw. Searching rests on is_equal:
 * contains asks indexOf, which compares item by item. Positions count from 1, so the code shifts
 * by 1 wherever it indexes an array.
 */
#include "foundation/helpers/comm_underscore.hpp"

#include <cstdio>

namespace comm_underscore {

namespace {

bool isList(const Json& v) { return v.is_array(); }

}  // namespace

// Items and position sit behind shared pointers because the returned function can be copied:
// copies advance one common position. [4, null, 6] gives 4 and then nothing.
Iter<Json> iter(const Json& list) {
  auto items = std::make_shared<const Json>(isList(list) ? list : Json::array());
  auto pos = std::make_shared<std::size_t>(0);
  return [items, pos]() -> std::optional<Json> {
    if (*pos >= items->size()) return std::nullopt;
    const Json& item = (*items)[*pos];
    if (item.is_null()) {
      *pos = items->size();  // a gap ends the list
      return std::nullopt;
    }
    ++*pos;
    return item;
  };
}

namespace detail {

std::string numberText(double v) {
  // Whole numbers without a fraction, others with up to 14 significant digits.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", v);
    return buf;
  }
  // Reached by fractions, magnitudes from 1e15 up, infinities and NaN. 0.1 + 0.2 gives 0.3, and
  // 1e15 gives 1e+15.
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

std::string joinPiece(const Json& item) {
  // Text goes out raw; dump() below would add quotes and escapes.
  if (item.is_string()) return item.get<std::string>();
  if (item.is_number_integer()) return std::to_string(item.get<std::int64_t>());
  if (item.is_number_unsigned()) return std::to_string(item.get<std::uint64_t>());
  if (item.is_number_float()) return numberText(item.get<double>());
  if (item.is_boolean()) return item.get<bool>() ? "true" : "false";
  return item.dump();
}

}  // namespace detail

bool is_equal(const Json& a, const Json& b, bool ignoreCustom) {
  if (a.is_number() && b.is_number()) return a == b;  // one kind: numbers compare by value
  // Must follow the number test: 1 and 1.0 have different JSON types and would fail here.
  if (a.type() != b.type()) return false;
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!is_equal(a[i], b[i], ignoreCustom)) return false;
    }
    return true;
  }
  if (a.is_object()) {
    if (a.size() != b.size()) return false;
    // With equal sizes, finding every key of a in b also proves that b has no extra key.
    for (auto it = a.begin(); it != a.end(); ++it) {
      auto other = b.find(it.key());
      if (other == b.end() || !is_equal(it.value(), *other, ignoreCustom)) return false;
    }
    return true;
  }
  return a == b;
}

Json reverse(const Json& list) {
  Json out = Json::array();
  if (!isList(list)) return out;
  for (auto it = list.rbegin(); it != list.rend(); ++it) out.push_back(*it);
  return out;
}

std::optional<Json> first(const Json& list) {
  if (!isList(list) || list.empty()) return std::nullopt;
  return list.front();
}

Json first(const Json& list, std::size_t n) {
  Json out = Json::array();
  if (!isList(list)) return out;
  for (std::size_t i = 0; i < n && i < list.size(); ++i) out.push_back(list[i]);
  return out;
}

Json tail(const Json& list, std::size_t start) {
  Json out = Json::array();
  if (!isList(list)) return out;
  // start is unsigned, so 0 - 1 would wrap to a huge index and give an empty list.
  if (start < 1) start = 1;
  for (std::size_t i = start - 1; i < list.size(); ++i) out.push_back(list[i]);
  return out;
}

bool contains(const Json& list, const Json& value) { return indexOf(list, value).has_value(); }

std::optional<std::size_t> indexOf(const Json& list, const Json& value) {
  if (!isList(list)) return std::nullopt;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (is_equal(list[i], value)) return i + 1;
  }
  return std::nullopt;
}

Json& append(Json& target, const Json& source) {
  if (target.is_null()) target = Json::array();
  if (!target.is_array() || !isList(source)) return target;
  // Pushing into the list being read could reallocate it under the loop.
  Json copy = source;  // target and source may be one list
  for (auto& item : copy) target.push_back(std::move(item));
  return target;
}

Json& shuffle(Json& list, platform::Random& rng) {
  if (!isList(list)) return list;
  // Lists of 0 or 1 items draw nothing. With [a, b, c], j = 1 at i = 3 gives [c, b, a].
  for (std::size_t i = list.size(); i >= 2; --i) {
    auto j = static_cast<std::size_t>(rng.uniformInt(1, static_cast<std::int64_t>(i)));
    if (i != j) std::swap(list[i - 1], list[j - 1]);
  }
  return list;
}

std::optional<Json> pickRandomWeighted(const Json& items, const Json& weights,
                                       platform::Random& rng) {
  if (!isList(items) || items.empty()) return std::nullopt;
  std::vector<double> w;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Json* wi = (weights.is_array() && i < weights.size()) ? &weights[i] : nullptr;
    w.push_back(wi && wi->is_number() ? wi->get<double>() : 0.0);
  }
  std::vector<Json> list(items.begin(), items.end());
  // Two vectors select the header's template. Weights [1, 3] total 4: r = 0.5 picks the first
  // item, r = 2 the second.
  return pickRandomWeighted(list, w, rng);
}

}  // namespace comm_underscore
