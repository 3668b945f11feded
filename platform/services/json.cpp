#include "platform/services/json.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace platform::json {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isWordChar(char c) { return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_'; }

constexpr double kExactLimit = 9007199254740992.0;  // 2^53

std::string tooDeepReason() {
  return "lists and objects nested deeper than " + std::to_string(kMaxDepth) + " levels";
}

// nlohmann's message without its prefixes and without the "last read" part, which quotes
// the input.
std::string reasonOf(const Json::exception& ex) {
  if (ex.id == 406) return "number out of range";
  std::string msg = ex.what();
  if (msg.rfind("[json.exception.", 0) == 0) {
    if (auto p = msg.find("] "); p != std::string::npos) msg.erase(0, p + 2);
  }
  if (msg.rfind("parse error", 0) == 0) {
    if (auto p = msg.find(": "); p != std::string::npos) msg.erase(0, p + 2);
  }
  if (auto p = msg.find("; last read: "); p != std::string::npos) msg.resize(p);
  return msg;
}

// Builds the value like nlohmann's own DOM parser, but stops at kMaxDepth and records the
// failure instead of throwing.
class Builder final : public nlohmann::json_sax<Json> {
 public:
  Json root;
  bool tooDeep = false;
  std::optional<std::size_t> errorAt;  // the parser's count of characters read
  std::string reason;

  bool null() override { return place(Json(nullptr)) != nullptr; }
  bool boolean(bool v) override { return place(Json(v)) != nullptr; }
  bool number_integer(number_integer_t v) override { return place(Json(v)) != nullptr; }
  bool number_unsigned(number_unsigned_t v) override { return place(Json(v)) != nullptr; }
  bool number_float(number_float_t v, const string_t&) override { return place(Json(v)) != nullptr; }
  bool string(string_t& v) override { return place(Json(std::move(v))) != nullptr; }
  bool binary(binary_t& v) override { return place(Json::binary(std::move(v))) != nullptr; }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& k) override {
    key_ = std::move(k);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t position, const std::string&, const Json::exception& ex) override {
    errorAt = position;
    reason = reasonOf(ex);
    return false;
  }

 private:
  // The new value's place: the root, the end of the open list, or the last key of the open
  // object. Nothing is added to a container while a child of it is open, so the pointers on
  // the stack stay valid.
  Json* place(Json v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    Json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool open(Json v) {
    if (stack_.size() >= kMaxDepth) {
      tooDeep = true;
      return false;
    }
    stack_.push_back(place(std::move(v)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  std::vector<Json*> stack_;
  std::string key_;
};

// The offset of the bracket that opens level kMaxDepth + 1. Only asked after the parser
// stopped there, so everything before it is well-formed.
std::size_t tooDeepAt(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxDepth) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

void encodeScalar(const Json& v, std::string& out) {
  if (v.is_number_float()) {
    double d = v.get<double>();
    if (!std::isfinite(d)) {
      out += "null";
    } else if (d == std::floor(d) && std::fabs(d) <= kExactLimit) {
      out += d == 0 ? std::string("0") : std::to_string(static_cast<std::int64_t>(d));  // also -0.0
    } else {
      out += v.dump();
    }
    return;
  }
  out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string Decoded::where() const { return "byte " + std::to_string(errorPos) + ": " + error; }

Decoded decode(std::string_view text) {
  Decoded result;
  Builder builder;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
  } catch (const std::exception&) {
    builder.reason = "out of memory";
  }
  if (parsed) {
    // The lexer takes a NUL byte for the end of the text: whatever follows it would be
    // ignored. A NUL can only stand after a complete value here (inside a string it is an
    // error already).
    std::size_t nul = text.find('\0');
    if (nul == std::string_view::npos) {
      result.value = std::move(builder.root);
      return result;
    }
    result.errorPos = nul;
    result.error = "a NUL byte after the value";
  } else if (builder.tooDeep) {
    result.errorPos = tooDeepAt(text);
    result.error = tooDeepReason();
  } else {
    // The parser counts characters read; the last one read is where it stopped.
    result.errorPos = builder.errorAt && *builder.errorAt > 0 ? *builder.errorAt - 1 : 0;
    result.error = builder.reason.empty() ? std::string("not JSON") : builder.reason;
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
  struct Open {
    const Json* container;
    Json::const_iterator next;
    bool first;
  };
  std::string out;
  std::vector<Open> open;
  auto begin = [&](const Json& v) {
    if (v.is_object() || v.is_array()) {
      out += v.is_object() ? '{' : '[';
      open.push_back({&v, v.cbegin(), true});
    } else {
      encodeScalar(v, out);
    }
  };
  begin(value);
  while (!open.empty()) {
    Open& top = open.back();
    if (top.next == top.container->cend()) {
      out += top.container->is_object() ? '}' : ']';
      open.pop_back();
      continue;
    }
    if (!top.first) out += ',';
    top.first = false;
    auto it = top.next++;
    if (top.container->is_object()) {
      out += Json(it.key()).dump(-1, ' ', false, Json::error_handler_t::replace);
      out += ':';
    }
    begin(*it);  // may grow `open`: `top` is not used after this
  }
  return out;
}

std::string key(std::int64_t k) { return std::to_string(k); }

const Json* member(const Json& object, std::string_view name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(std::string(name));
  return it == object.end() ? nullptr : &*it;
}

}  // namespace platform::json
