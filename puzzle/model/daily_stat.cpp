/*
 * Keeps star countdowns as JSON in one store, keyed by puzzle id, and turns a stored record back
 * into typed values. setTimers and getTimers check just the outer shape, a map, a list or null;
 * cellTimers and wordTimers then go through the entries and pass over unreadable ones, so a bad
 * entry does not cost the others.
 */
#include "puzzle/model/daily_stat.hpp"

#include <charconv>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "puzzle/model/record_fields.hpp"

namespace dailyStat {

namespace {
std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create("daily_stat"); }
}  // namespace

void setTimers(const std::string& puzzleId, const std::optional<Json>& record) {
  if (record && !record->is_null() && !record->is_object() && !record->is_array()) {
    platform::console::print("dailyStat: countdowns of \"" + puzzleId + "\" are neither a map nor a list; not stored");
    return;
  }
  // No record is written as JSON null, which getTimers reads back as nothing.
  store()->set(puzzleId, record ? *record : Json(nullptr));
}

std::optional<Json> getTimers(const std::string& puzzleId) {
  Json v = store()->get(puzzleId);
  if (v.is_null()) return std::nullopt;
  if (!v.is_object() && !v.is_array()) {
    platform::console::print("dailyStat: stored countdowns of \"" + puzzleId + "\" are unreadable; ignored");
    return std::nullopt;
  }
  return v;
}

std::map<int, double> cellTimers(const Json& record) {
  std::map<int, double> out;
  if (record.is_object()) {
    for (auto it = record.begin(); it != record.end(); ++it) {
      const std::string& key = it.key();
      int cell = 0;
      auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), cell);
      // The whole key must be a number from 1 up: "12" gives cell 12, "12a" stops short of the
      // key's end and "0" is out of range, so both are skipped.
      if (ec != std::errc() || end != key.data() + key.size() || cell < 1 || !it->is_number()) continue;
      out[cell] = it->get<double>();
    }
  } else if (record.is_array()) {
    // List places count from 0, cells from 1: [30, null, -1] gives cell 1 30 seconds and cell 3 a
    // won star.
    for (std::size_t i = 0; i < record.size(); ++i)
      if (record[i].is_number()) out[static_cast<int>(i) + 1] = record[i].get<double>();
  }
  return out;
}

std::vector<WordTimer> wordTimers(const Json& record) {
  std::vector<WordTimer> out;
  if (!record.is_array()) return out;
  for (const auto& e : record) {
    if (!e.is_array() || e.size() < 2 || !e[1].is_number()) continue;
    auto word = puzzleRecord::wholeNumber(e[0]);
    if (!word || *word < 1) continue;
    WordTimer t;
    t.word = static_cast<int>(*word);
    t.seconds = e[1].get<double>();
    if (e.size() > 2 && e[2].is_number()) t.badgeOffset = e[2].get<double>();
    out.push_back(t);
  }
  return out;
}

}  // namespace dailyStat
