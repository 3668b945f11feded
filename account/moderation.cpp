/*
 * Judges a display name in two stages and hands the verdict to a callback. moderateContent runs
 * the name through the local word lists, where a hit ends the matter; then a draw decides whether
 * the name also goes to the backend or passes as it is. The local half decodes UTF-8 one character
 * at a time and compares a lower-cased form and a letters-only form made from it. Answers found
 * locally are posted to the loop, while a backend verdict is passed on from the request's reply.
 */
#include "account/moderation.hpp"

#include "account/moderation_words.hpp"
#include "account/parse_mod_base.hpp"
#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/random.hpp"

namespace LocalModeration {

namespace utf8 = platform::utf8;

namespace {

enum class Script { Latin, Arabic, Other };

bool asciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Digits, spaces, marks and accented Latin letters all fall under Other, so next to an ASCII word
// they count as a change of script.
Script scriptOf(char32_t c) {
  if (asciiLetter(c)) return Script::Latin;
  if (c >= 0x0600 && c <= 0x06FF) return Script::Arabic;
  return Script::Other;
}

// The code point that ends just before byte `at`, or none at the start.
std::optional<char32_t> before(std::string_view text, std::size_t at) {
  if (at == 0) return std::nullopt;
  // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte, at most four bytes
  // before `at`. In "éa" with at = 2, start goes from 1 to 0 and both bytes decode as é.
  std::size_t start = at - 1;
  while (start > 0 && at - start < 4 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
  return utf8::next(text, start).codePoint;
}

std::optional<char32_t> after(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::nullopt;
  return utf8::next(text, at).codePoint;
}

Script scriptAt(std::optional<char32_t> c) { return c ? scriptOf(*c) : Script::Other; }

bool wordChar(std::optional<char32_t> c) {
  return c && (asciiLetter(*c) || (*c >= '0' && *c <= '9') || *c == '_');
}

// For "ass", the text "my ass!" hits, since a space and '!' are Other; "class" does not, since the
// 'l' before it is Latin too.
bool standsAlone(std::string_view text, const std::string& word) {
  const std::size_t at = text.find(word);
  if (at == std::string_view::npos) return false;
  const Script own = scriptOf(utf8::next(word, 0).codePoint);
  return scriptAt(before(text, at)) != own && scriptAt(after(text, at + word.size())) != own;
}

bool wholeWordIn(std::string_view text, const std::string& word) {
  // Going on from at + 1 lets a later place count when an earlier one sits inside a longer word.
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    if (!wordChar(before(text, at)) && !wordChar(after(text, at + word.size()))) return true;
  return false;
}

}  // namespace

std::string lower(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0; pos < text.size();) {
    const auto step = utf8::next(text, pos);
    char32_t c = step.codePoint;
    // Each capital handled here lies 0x20 below its small letter: É (0xC9) becomes é (0xE9). 0xD7
    // is the multiplication sign and 0x3A2 is unassigned, so both are left as they are.
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    else if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) || (c >= 0x410 && c <= 0x42F))
      c += 0x20;  // Latin-1, Greek and Cyrillic capitals
    // An unchanged character keeps its original bytes instead of being encoded again.
    if (c == step.codePoint) out.append(text.substr(pos, step.size));
    else out += utf8::encode(c);
    pos += step.size;
  }
  return out;
}

std::string lettersOf(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto step = utf8::next(text, pos);
    if (step.codePoint > 127 || asciiLetter(step.codePoint)) out.append(text.substr(pos, step.size));
    pos += step.size;
  }
  return out;
}

bool inappropriateText(std::string_view text, int flags) {
  const std::string lowered = lower(text);
  // Built from the lowered text, so both forms match the lower-case lists: "P-o r.n" becomes "p-o
  // r.n" and then "porn".
  const std::string letters = lettersOf(lowered);
  if (flags & Strict)
    for (const auto& w : strictWords())
      if (letters.find(w) != std::string::npos) return true;
  if (flags & StandAlone)
    for (const auto& w : standAloneWords())
      if (standsAlone(lowered, w)) return true;
  if (flags & Inappropriate)
    for (const auto& w : inappropriateWords())
      if (wholeWordIn(letters, w) || wholeWordIn(lowered, w)) return true;
  return false;
}

}  // namespace LocalModeration

namespace Moderation {

using platform::Json;

namespace {

std::function<int()>& drawHook() {
  static std::function<int()> hook;
  return hook;
}
PV_TEST_RESET([] { drawHook() = nullptr; })

int draw() {
  if (drawHook()) return drawHook()();
  return static_cast<int>(platform::random().uniformInt(1, 100));
}

// Posting keeps the callback from running inside the caller's own call, even when the answer is
// already known.
void later(Done onDone, Json answer) {
  platform::Runtime::current().post([onDone = std::move(onDone), answer = std::move(answer)] { onDone(answer); });
}

}  // namespace

std::string lettersAndSpaces(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const auto step = platform::utf8::next(text, pos);
    const char32_t c = step.codePoint;
    if (c > 127 || c == ' ' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) out.append(text.substr(pos, step.size));
    pos += step.size;
  }
  return out;
}

void remoteModerationText(const std::string& text, Done onDone) {
  // The reply handler calls onDone unchecked, and calling an empty std::function throws.
  if (!onDone) onDone = [](const Json&) {};
  ParseModBase::request(
      "POST", "functions/PV_moderateName", Json{{"name", text}},
      [onDone](const ParseModBase::RawReply& r) {
        if (!r.ok) {
          platform::console::print("Moderation: no answer from the backend");
          return onDone(Json{{"isError", true}, {"code", "network_error"}, {"msg", "Network error: no answer"}});
        }
        if (r.status != 200) {
          const std::string body = r.body.is_discarded() ? std::string() : r.body.dump();
          platform::console::print("Moderation: the backend answered " + std::to_string(r.status));
          return onDone(Json{{"isError", true},
                             {"code", "server_error"},
                             {"msg", "Error: " + std::to_string(r.status) + " Response: " + body}});
        }
        // Json::value throws on anything but an object, so each level is checked first. The
        // expected body is {"result": {"moderated": true}}.
        const Json result = r.body.is_object() ? r.body.value("result", Json()) : Json();
        const Json verdict = result.is_object() ? result.value("moderated", Json()) : Json();
        // Only a real boolean is a verdict; a 1 or the string "true" is reported as
        // unexpected_response.
        if (!verdict.is_boolean()) {
          platform::console::print("Moderation: the backend's answer holds no verdict");
          return onDone(Json{{"isError", true}, {"code", "unexpected_response"}});
        }
        onDone(Json{{"moderated", verdict.get<bool>()}});
      });
}

void moderateContent(const std::string& text, Done onDone) {
  if (!onDone) onDone = [](const Json&) {};
  // The local check is skipped only when the setting is the boolean false; a missing or mistyped
  // setting leaves it on.
  const Json local = app_configuration::get(app_configuration::moderateLocal);
  if ((!local.is_boolean() || local.get<bool>()) && LocalModeration::inappropriateText(text))
    return later(std::move(onDone), Json{{"moderated", false}});
  // With a setting of 30, draws 1 to 30 ask the backend and 31 to 100 do not; 0 never asks and 100
  // always does.
  if (app_configuration::number(app_configuration::moderateProb) >= draw()) {
    const std::string asked = lettersAndSpaces(text);
    // Nothing left to judge (a name of digits and marks): no word in it can offend.
    if (asked.find_first_not_of(' ') == std::string::npos) return later(std::move(onDone), Json{{"moderated", true}});
    return remoteModerationText(asked, std::move(onDone));
  }
  later(std::move(onDone), Json{{"moderated", true}});
}

// An empty function brings the random draw back, because draw() tests the hook before using it.
void setDrawForTests(std::function<int()> d) { drawHook() = std::move(d); }

}  // namespace Moderation
