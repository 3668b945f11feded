/*
 * Reads the table of space positions for multi-word answers and applies it to texts. parse checks
 * the rows one by one, so a bad row costs only itself; table() runs the shipped file through parse
 * once and keeps the result. displayForm then cuts a text at the listed places and relies on parse
 * having left them ascending and inside the key.
 */
#include "screens/answer_spacing.hpp"

#include <optional>

#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/files.hpp"

namespace answerSpacing {

namespace {

void refuse(std::size_t row, const std::string& why) {
  platform::console::print("answerSpacing: row " + std::to_string(row) + " left out: " + why);
}

// The places of a row's value, or nothing when they break the rules for a key of `length`.
std::optional<std::vector<int>> placesOf(const platform::Json& value, std::size_t length) {
  std::vector<int> places;
  if (value.is_number_integer()) {
    places.push_back(value.get<int>());
  } else if (value.is_array() && value.size() == 2 && value[0].is_number_integer() && value[1].is_number_integer()) {
    places = {value[0].get<int>(), value[1].get<int>()};
  } else {
    return std::nullopt;
  }
  // Starting from 0 makes 1 the lowest place, and each place must exceed the one before. For a key
  // of 5 characters 1 to 4 are allowed; 5 would put the space at the end, and [2, 2] is refused.
  int before = 0;
  for (int p : places) {
    if (p <= before || p >= int(length)) return std::nullopt;
    before = p;
  }
  return places;
}

std::optional<Table>& shipped() {
  static std::optional<Table> t;
  return t;
}

// Emptying the optional makes the next table() call read the file again.
PV_TEST_RESET([] { shipped().reset(); })

}  // namespace

Table parse(const platform::Json& document) {
  Table out;
  if (!document.is_object() || !document.contains("rows") || !document["rows"].is_array()) {
    platform::console::print("answerSpacing: the table has no rows");
    return out;
  }
  std::size_t n = 0;
  for (const auto& row : document["rows"]) {
    ++n;
    if (!row.is_array() || row.size() != 2 || !row[0].is_string()) {
      refuse(n, "not a pair of an answer and its places");
      continue;
    }
    const std::string key = row[0].get<std::string>();
    // Counted in characters, not bytes, to match the places and the substr calls in displayForm.
    const std::size_t length = platform::utf8::length(key);
    if (length < 4 || length > 16 || key.find(' ') != std::string::npos) {
      refuse(n, "the answer is not 4 to 16 characters without spaces");
      continue;
    }
    auto places = placesOf(row[1], length);
    if (!places) {
      refuse(n, "its places are not one or two ascending places inside the answer");
      continue;
    }
    auto [it, added] = out.emplace(key, *places);
    // emplace leaves an existing key alone, so the first places stand. An exact repeat passes
    // silently; only differing places are reported.
    if (!added && it->second != *places) refuse(n, "the answer is listed before with other places");
  }
  return out;
}

const Table& table() {
  auto& t = shipped();
  if (!t) {
    auto text = platform::files::readText(tableFile, platform::files::Dir::Resource);
    if (!text) {
      platform::console::print(std::string("answerSpacing: no table ") + tableFile);
      // An empty table is stored even on failure, so the missing file is looked for and reported
      // once rather than at each call.
      t = Table{};
    } else {
      // With exceptions switched off, bad syntax comes back as a discarded value.
      auto doc = platform::Json::parse(*text, nullptr, false);
      t = doc.is_discarded() ? Table{} : parse(doc);
      if (doc.is_discarded()) platform::console::print(std::string("answerSpacing: ") + tableFile + " is not JSON");
    }
  }
  return *t;
}

std::string displayForm(std::string_view text, const Table& table) {
  auto it = table.find(text);
  if (it == table.end()) return std::string(text);
  std::string out;
  // Counts characters of the original text, so spaces already added do not shift later places.
  // "abcdef" with places 2 and 5 gives "ab", "cde" and "f", joined as "ab cde f".
  std::size_t start = 0;
  for (int place : it->second) {
    out += platform::utf8::substr(text, start, std::size_t(place) - start);
    out += ' ';
    start = std::size_t(place);
  }
  out += platform::utf8::substr(text, start);
  return out;
}

std::string displayForm(std::string_view text) { return displayForm(text, table()); }

}  // namespace answerSpacing
