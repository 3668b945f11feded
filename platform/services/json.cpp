#include "platform/services/json.hpp"

#include <cmath>

namespace platform::json {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

constexpr double kExactLimit = 9007199254740992.0;  // 2^53

void encodeInto(const Json& v, std::string& out) {
  switch (v.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ':';
        encodeInto(it.value(), out);
      }
      out += '}';
      return;
    }
    case Json::value_t::array: {
      out += '[';
      bool first = true;
      for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        encodeInto(e, out);
      }
      out += ']';
      return;
    }
    case Json::value_t::number_float: {
      double d = v.get<double>();
      if (!std::isfinite(d)) {
        out += "null";
        return;
      }
      if (d == std::floor(d) && std::fabs(d) <= kExactLimit) {
        if (d == 0) {
          out += '0';  // also -0.0
        } else {
          out += std::to_string(static_cast<std::int64_t>(d));
        }
        return;
      }
      out += v.dump();
      return;
    }
    default:
      out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
      return;
  }
}

}  // namespace

Decoded decode(std::string_view text) {
  Decoded result;
  try {
    result.value = Json::parse(text.begin(), text.end());
    return result;
  } catch (const Json::parse_error& e) {
    // e.byte is the 1-based index of the last character read.
    result.errorPos = e.byte > 0 ? static_cast<std::size_t>(e.byte - 1) : 0;
    result.error = e.what();
  } catch (const std::exception& e) {
    result.error = e.what();
  }
  std::size_t start = 0;
  while (start < text.size() && isBlank(text[start])) ++start;
  if (result.errorPos > text.size()) result.errorPos = text.size();
  if (start < text.size() && isAsciiLetter(text[start])) {
    std::size_t end = start;
    while (end < text.size() && isWordChar(text[end])) ++end;
    std::string_view word = text.substr(start, end - start);
    if (word != "true" && word != "false" && word != "null") result.errorPos = start;
  }
  if (result.errorPos < start) result.errorPos = start;
  result.failedAtStart = result.errorPos == start;
  return result;
}

std::optional<Json> parse(std::string_view text) { return decode(text).value; }

std::string encode(const Json& value) {
  std::string out;
  encodeInto(value, out);
  return out;
}

std::string key(std::int64_t k) { return std::to_string(k); }

const Json* member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace platform::json
