#pragma once
// Reading puzzle records that come from data (the catalogue, downloads, remote overrides).
// A reader walks one record and keeps the first fault it meets; the puzzle factories refuse
// the record when there is one. Nothing here throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace puzzleRecord {

using platform::Json;

// A flag as the level data means it: absent, null and false are off, every other value on.
bool flag(const Json& record, std::string_view key);

// A JSON number that holds a whole value (5 or 5.0), or nothing.
std::optional<std::int64_t> wholeNumber(const Json& value);

class Reader {
 public:
  explicit Reader(const Json& record) : record_(record) {}

  const Json& record() const { return record_; }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  // Keeps the first fault only.
  void fail(std::string what);

  // The member, or nullptr when absent or null.
  const Json* find(std::string_view key) const;
  bool has(std::string_view key) const { return find(key) != nullptr; }

  // Required or optional members of one type; a member of another type is a fault.
  std::optional<std::string> text(std::string_view key, bool required);
  std::optional<std::int64_t> integer(std::string_view key, bool required, std::int64_t min,
                                      std::int64_t max);
  std::optional<double> number(std::string_view key, bool required);
  // Arrays and objects are returned as they stand (nullptr when absent or faulty).
  const Json* array(std::string_view key, bool required);
  const Json* object(std::string_view key, bool required);
  const Json* arrayOrObject(std::string_view key, bool required);

 private:
  const Json& record_;
  std::string error_;
};

}  // namespace puzzleRecord
