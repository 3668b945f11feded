/*
 * Checks JSON values against an expected kind and range and hands back either the typed value or a
 * default. The readers share one path: absent or null gives the default silently, a misfit goes
 * through report, and what remains is converted. Two lists that last for the whole run hold state:
 * the bad values already printed and the stores already checked. checkStore applies the same fits
 * and report to the listed keys of a store.
 */
#include "foundation/stores/stored_value.hpp"

#include <cmath>
#include <cstdio>
#include <functional>
#include <set>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace storedValue {

namespace {

// Bad values already reported in this run; bounded, so a hostile file cannot grow it without
// end (past the bound a value may be reported again).
constexpr std::size_t kMaxReported = 4096;
std::set<std::string>& reported() {
  static std::set<std::string> seen;
  return seen;
}
PV_TEST_RESET([] { reported().clear(); })

// Store objects already checked; a store forgotten and opened again is a new object.
std::vector<std::weak_ptr<comm_datasaver>>& checked() {
  // Weak pointers, so that having been checked does not keep a store alive; checkStore clears out
  // the expired ones.
  static std::vector<std::weak_ptr<comm_datasaver>> stores;
  return stores;
}
PV_TEST_RESET([] { checked().clear(); })

std::string numberText(double d) {
  char buf[40];
  // Seventeen significant digits are enough to tell any two doubles apart, while a plain value
  // stays short: 100000 prints as "100000".
  std::snprintf(buf, sizeof buf, "%.17g", d);
  return buf;
}

// What a value is, in a few words that never repeat a stored text.
std::string what(const Json& v) {
  switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
    case Json::value_t::string: return "a text";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "a record";
    case Json::value_t::number_integer: return "the number " + std::to_string(v.get<std::int64_t>());
    case Json::value_t::number_unsigned: return "the number " + std::to_string(v.get<std::uint64_t>());
    case Json::value_t::number_float: return "the number " + numberText(v.get<double>());
    default: return "a value of another kind";
  }
}

bool inRange(const Json& v, double lo, double hi, bool whole) {
  if (v.is_number_integer()) {
    const std::int64_t i = v.get<std::int64_t>();
    return double(i) >= lo && double(i) <= hi;
  }
  if (v.is_number_unsigned()) return double(v.get<std::uint64_t>()) <= hi && lo <= double(v.get<std::uint64_t>());
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through; isfinite
    // stops it.
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    // When a whole number is wanted, 5.0 passes and 5.5 does not.
    return !whole || d == std::floor(d);
  }
  return false;
}

}  // namespace

std::string describe(const Kind& k) {
  switch (k.type) {
    case Kind::Integer: return "a whole number from " + numberText(k.lo) + " to " + numberText(k.hi);
    case Kind::Number: return "a number from " + numberText(k.lo) + " to " + numberText(k.hi);
    case Kind::Boolean: return "true or false";
    case Kind::Text: return "a text";
    case Kind::List: return "a list";
    case Kind::Object: return "a record";
  }
  return "a value";
}

bool fits(const Json& v, const Kind& k) {
  switch (k.type) {
    case Kind::Integer: return inRange(v, k.lo, k.hi, true);
    case Kind::Number: return inRange(v, k.lo, k.hi, false);
    case Kind::Boolean: return v.is_boolean();
    case Kind::Text: return v.is_string();
    case Kind::List: return v.is_array();
    case Kind::Object: return v.is_object();
  }
  // Reached only when the type is none of the listed ones; such a kind accepts nothing.
  return false;
}

void report(const Json& v, std::string_view key, std::string_view expected, std::string_view fallback,
            const Where& where) {
  const std::string shown = what(v);
  std::string id;
  // The zero bytes keep the parts apart: without them, file "ab" with key "c" and file "a" with
  // key "bc" would give the same id.
  id.append(where.module).append(1, '\0').append(where.file).append(1, '\0').append(key).append(1, '\0').append(shown);
  // The hash tells apart values that are shown alike: two different stored strings both read "a
  // text" but are reported separately.
  id.append(1, '\0').append(std::to_string(std::hash<Json>{}(v)));
  auto& seen = reported();
  if (seen.count(id)) return;
  // Once the set is full, new ids are no longer remembered, so such a value prints its line on
  // each read.
  if (seen.size() < kMaxReported) seen.insert(std::move(id));
  platform::console::print(std::string(where.module) + ": \"" + std::string(where.file) + "\" key \"" +
                           std::string(key) + "\" holds " + shown + ", not " + std::string(expected) + "; read as " +
                           std::string(fallback));
}

const Json* at(const Json& record, std::string_view key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  // The pointer leads into the record itself, so it must not be used after the record is destroyed
  // or that member is removed.
  return it == record.end() ? nullptr : &*it;
}

std::int64_t integer(const Json* v, std::string_view key, std::int64_t dflt, std::int64_t lo, std::int64_t hi,
                     const Where& where) {
  if (!v || v->is_null()) return dflt;
  const Kind k = Kind::integer(lo, hi);
  if (!fits(*v, k)) {
    report(*v, key, describe(k), std::to_string(dflt), where);
    return dflt;
  }
  // fits has already refused fractions, NaN and infinities, so the cast drops no fraction: 5.0
  // becomes 5.
  if (v->is_number_float()) return static_cast<std::int64_t>(v->get<double>());
  if (v->is_number_unsigned()) return static_cast<std::int64_t>(v->get<std::uint64_t>());
  return v->get<std::int64_t>();
}

double number(const Json* v, std::string_view key, double dflt, double lo, double hi, const Where& where) {
  if (!v || v->is_null()) return dflt;
  const Kind k = Kind::number(lo, hi);
  if (!fits(*v, k)) {
    report(*v, key, describe(k), numberText(dflt), where);
    return dflt;
  }
  return v->get<double>();
}

bool boolean(const Json* v, std::string_view key, bool dflt, const Where& where) {
  if (!v || v->is_null()) return dflt;
  if (!v->is_boolean()) {
    report(*v, key, "true or false", dflt ? "true" : "false", where);
    return dflt;
  }
  return v->get<bool>();
}

std::string text(const Json* v, std::string_view key, std::string_view dflt, const Where& where) {
  if (!v || v->is_null()) return std::string(dflt);
  if (!v->is_string()) {
    // An empty default is put into words, since a pair of bare quotes would be easy to miss in the
    // console line.
    report(*v, key, "a text", dflt.empty() ? "an empty text" : "\"" + std::string(dflt) + "\"", where);
    return std::string(dflt);
  }
  return v->get<std::string>();
}

Json list(const Json* v, std::string_view key, const Where& where) {
  if (!v || v->is_null()) return Json::array();
  if (!v->is_array()) {
    report(*v, key, "a list", "an empty list", where);
    return Json::array();
  }
  // The result is a copy, and only the outer type has been checked; the elements may be of any
  // kind and need their own reads.
  return *v;
}

Json object(const Json* v, std::string_view key, const Where& where) {
  if (!v || v->is_null()) return Json::object();
  if (!v->is_object()) {
    report(*v, key, "a record", "an empty record", where);
    return Json::object();
  }
  return *v;
}

int checkStore(const std::shared_ptr<comm_datasaver>& store, const Kinds& kinds, std::string_view module) {
  if (!store) return 0;
  auto& seen = checked();
  // One pass does two jobs: it removes entries whose store is gone and looks for this store.
  // Comparing locked pointers rather than raw addresses means a new store placed at a freed
  // address is not taken for the old one.
  for (auto it = seen.begin(); it != seen.end();) {
    auto s = it->lock();
    if (!s) {
      it = seen.erase(it);
      continue;
    }
    if (s == store) return 0;
    ++it;
  }
  // The store is marked before its values are looked at, so a later call returns 0 even when it
  // brings a different set of kinds.
  seen.push_back(store);
  std::vector<std::string> bad;
  for (const auto& [key, kind] : kinds) {
    const Json* v = store->peek(key);
    // An absent key is not an error; it simply reads as its default later.
    if (v && !fits(*v, kind)) {
      report(*v, key, describe(kind), "its default", Where{module, store->name()});
      bad.push_back(key);
    }
  }
  // The bad keys are reset after the loop because report reads through v, a pointer obtained from
  // the store, which a change to the document could affect.
  for (const auto& key : bad) store->set(key, nullptr);
  return static_cast<int>(bad.size());
}

}  // namespace storedValue
