/*
 * Gives the generator and the validator repeatable random numbers, text and file helpers, and the
 * exact layout of the JSON data files. levelSeed derives the start of an Rng from plan, key and
 * attempt, so the draws for one level do not depend on how many numbers other levels took. The two
 * record writers lay out lines by hand around dumpValue, and writeText puts the result on disk.
 */
#include "core.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "foundation/helpers/string_utils.hpp"

namespace levels {

std::uint64_t Rng::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// A count of zero or less returns 0 without drawing, so the sequence does not move on.
int Rng::below(int n) { return n <= 0 ? 0 : int(next() % std::uint64_t(n)); }

std::uint64_t levelSeed(std::uint64_t planSeed, std::string_view key, int attempt) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a over the key
  for (unsigned char c : key) h = (h ^ c) * 1099511628211ull;
  // Attempt 0 adds nothing to the mix, since 0 times the constant is 0; later attempts start from
  // other seeds.
  Rng r(planSeed ^ h ^ (std::uint64_t(attempt) * 0x632BE59BD9B4E019ull));
  return r.next();
}

std::vector<std::string> letters(std::string_view word) { return stringUtils::strToArr(word); }

std::string join(const std::vector<std::string>& parts, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += sep;
    out += parts[i];
  }
  return out;
}

std::string emojiKey(std::string_view utf8) {
  std::string key;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char c = utf8[i];
    int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three, 0x07
    // for four. The bytes F0 9F 8C 99 give 1f319.
    std::uint32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
    for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (utf8[i + k] & 0x3F);
    i += len;
    if (cp == 0xFE0F) continue;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%x", cp);
    if (!key.empty()) key += "-";
    key += buf;
  }
  return key;
}

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

Json readJson(const std::filesystem::path& path) {
  try {
    return Json::parse(readText(path));
  } catch (const Json::exception& ex) {
    // Adds the path, which the parser's message lacks; a failure to open the file passes through
    // from readText, which names it already.
    throw std::runtime_error(path.string() + ": " + ex.what());
  }
}

void writeText(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

namespace {
// Strict handling throws on text that is not valid UTF-8 instead of writing replacement
// characters.
std::string dumpValue(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::strict); }
}  // namespace

std::string recordsFile(const std::string& comment, const std::string& key, const std::vector<Json>& records,
                        const Json& extra) {
  std::string out = "{\n \"comment\": " + dumpValue(comment) + ",\n \"" + key + "\": [\n";
  for (std::size_t i = 0; i < records.size(); ++i)
    out += "  " + dumpValue(records[i]) + (i + 1 < records.size() ? ",\n" : "\n");
  out += " ]";
  // An object member must hold lists, written one entry a line; other values go on a single line.
  // Keys are written unescaped.
  for (const auto& [k, v] : extra.items()) {
    out += ",\n \"" + k + "\": ";
    if (v.is_object()) {
      out += "{\n";
      std::size_t n = 0;
      for (const auto& [k2, list] : v.items()) {
        out += "  \"" + k2 + "\": [\n";
        for (std::size_t i = 0; i < list.size(); ++i)
          out += "   " + dumpValue(list[i]) + (i + 1 < list.size() ? ",\n" : "\n");
        out += std::string("  ]") + (++n < v.size() ? ",\n" : "\n");
      }
      out += " }";
    } else {
      out += dumpValue(v);
    }
  }
  return out + "\n}\n";
}

std::string descriptorFile(const Json& d) {
  std::string out = "{\n";
  std::size_t n = 0;
  for (const auto& [k, v] : d.items()) {
    out += "  \"" + k + "\": ";
    if ((k == "frames" || k == "posInfo") && v.is_array()) {
      out += "[\n";
      for (std::size_t i = 0; i < v.size(); ++i) out += "    " + dumpValue(v[i]) + (i + 1 < v.size() ? ",\n" : "\n");
      out += "  ]";
    } else {
      out += dumpValue(v);
    }
    out += ++n < d.size() ? ",\n" : "\n";
  }
  return out + "}\n";
}

}  // namespace levels
