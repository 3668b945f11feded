/*
 * Turns loosely typed JSON members into checked values. The typed getters all go through find, so
 * a null member counts as absent, and they report trouble through fail instead of returning it. An
 * empty result can therefore mean an absent optional member or a fault; ok() tells which.
 */
#include "puzzle/model/record_fields.hpp"

#include <cmath>

namespace puzzleRecord {

bool flag(const Json& record, std::string_view key) {
  if (!record.is_object()) return false;
  auto it = record.find(key);
  if (it == record.end() || it->is_null()) return false;
  // Zero and the empty text count as on, since only a boolean false is off here.
  return !(it->is_boolean() && !it->get<bool>());
}

std::optional<std::int64_t> wholeNumber(const Json& v) {
  if (v.is_number_integer()) return v.get<std::int64_t>();
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
    return static_cast<std::int64_t>(u);
  }
  if (v.is_number_float()) {
    double d = v.get<double>();
    // The limit stays below 2^53, up to which a double holds every whole number exactly, and it
    // keeps the cast in range. 5.0 gives 5; 5.5, infinities and NaN give nothing.
    if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<std::int64_t>(d);
  }
  return std::nullopt;
}

void Reader::fail(std::string what) {
  // Later faults are dropped, so callers can go on reading and still report the first cause.
  if (error_.empty()) error_ = std::move(what);
}

const Json* Reader::find(std::string_view key) const {
  if (!record_.is_object()) return nullptr;
  auto it = record_.find(key);
  if (it == record_.end() || it->is_null()) return nullptr;
  return &*it;
}

std::optional<std::string> Reader::text(std::string_view key, bool required) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return std::nullopt;
  }
  if (!v->is_string()) {
    fail(std::string(key) + " is not a text");
    return std::nullopt;
  }
  return v->get<std::string>();
}

// Both limits are inclusive: with 1 to 5, a 5 passes and a 6 is "out of range".
std::optional<std::int64_t> Reader::integer(std::string_view key, bool required, std::int64_t min,
                                            std::int64_t max) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return std::nullopt;
  }
  auto n = wholeNumber(*v);
  if (!n) {
    fail(std::string(key) + " is not a whole number");
    return std::nullopt;
  }
  if (*n < min || *n > max) {
    fail(std::string(key) + " is out of range");
    return std::nullopt;
  }
  return n;
}

std::optional<double> Reader::number(std::string_view key, bool required) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return std::nullopt;
  }
  if (!v->is_number()) {
    fail(std::string(key) + " is not a number");
    return std::nullopt;
  }
  return v->get<double>();
}

// The pointer leads into the record the reader refers to, so it is valid only while that record
// lives unchanged.
const Json* Reader::array(std::string_view key, bool required) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return nullptr;
  }
  if (!v->is_array()) {
    fail(std::string(key) + " is not a list");
    return nullptr;
  }
  return v;
}

const Json* Reader::object(std::string_view key, bool required) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return nullptr;
  }
  if (!v->is_object()) {
    fail(std::string(key) + " is not a record");
    return nullptr;
  }
  return v;
}

const Json* Reader::arrayOrObject(std::string_view key, bool required) {
  const Json* v = find(key);
  if (!v) {
    if (required) fail("has no " + std::string(key));
    return nullptr;
  }
  if (!v->is_array() && !v->is_object()) {
    fail(std::string(key) + " is neither a list nor a map");
    return nullptr;
  }
  return v;
}

}  // namespace puzzleRecord
