// What the level generator and the level validator share: a seeded random source that gives
// the same numbers on every machine, Arabic letters through the game's own splitting, emoji
// picture keys, and the JSON files of the level data written one record a line.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levels {

using Json = nlohmann::json;

// splitmix64: the same sequence from the same seed everywhere (the standard library's
// distributions are not portable, so nothing here uses them).
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // A whole number in [0, n); 0 when n <= 0.
  int below(int n);
  // A whole number in [lo, hi].
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (int i = int(v.size()) - 1; i > 0; --i) std::swap(v[i], v[below(i + 1)]);
  }
  template <class T>
  const T& pick(const std::vector<T>& v) {
    return v[below(int(v.size()))];
  }

 private:
  std::uint64_t state_;
};

// The seed of one level: the plan's seed mixed with the level's key ("1234", "ram5", ...).
std::uint64_t levelSeed(std::uint64_t planSeed, std::string_view key, int attempt = 0);

// The letter units of a word (the game's splitting: marks join their letter).
std::vector<std::string> letters(std::string_view word);
std::string join(const std::vector<std::string>& parts, std::string_view sep = "");

// Emoji code points as lower-case hex joined by "-", without variation selectors: the name of
// the picture the art generator draws for it ("x/pictures/<key>.png").
std::string emojiKey(std::string_view emoji);
inline std::string picturePath(std::string_view emoji) { return "x/pictures/" + emojiKey(emoji) + ".png"; }

Json readJson(const std::filesystem::path& path);
std::string readText(const std::filesystem::path& path);
void writeText(const std::filesystem::path& path, const std::string& text);

// A data file of records: {comment, <key>: [one record a line], ...extra members}. The form
// is fixed so that a regenerated file compares byte for byte.
std::string recordsFile(const std::string& comment, const std::string& key, const std::vector<Json>& records,
                        const Json& extra = Json::object());
// A small table written with two-space indents and frames one a line.
std::string descriptorFile(const Json& descriptor);

}  // namespace levels
