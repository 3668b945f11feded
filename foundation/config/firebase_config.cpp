/*
 * Turns the texts held by the remote-configuration service into JSON values, with the caller's
 * default as the fallback. The interval that refresh hands to the service is itself read through
 * getVal, so it comes from what was fetched earlier, or is 4 * 3600 = 14400 seconds when nothing
 * is held.
 */
#include "foundation/config/firebase_config.hpp"

#include <set>
#include <string>
#include <utility>

#include "platform/core/console.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/json.hpp"

namespace comm::firebase_config {
namespace {

using platform::Json;

platform::native::RemoteConfig& service() { return platform::native::get<platform::native::RemoteConfig>(); }

// A broken remote value is reported once per key and text, not on every read.
void reportBroken(const std::string& key, const std::string& text, std::size_t pos) {
  static std::set<std::pair<std::string, std::string>> reported;
  // A changed text under the same key makes a new pair, so it is printed again.
  if (!reported.emplace(key, text).second) return;
  platform::console::print("firebase_config: the remote value of " + key + " breaks off at byte " +
                           std::to_string(pos) + "; the default applies");
}

}  // namespace

void init() { service().init(); }

void refresh() {
  Json ttl = getVal("ParseTTL", 4);
  double hours = 4;
  // getVal can return a string, for example when the remote text is a plain word, so the type is
  // tested before the conversion.
  if (ttl.is_number()) {
    hours = ttl.get<double>();
  } else {
    platform::console::print("firebase_config: ParseTTL is not a number; 4 hours are used");
  }
  service().fetch(hours * 3600.0, [](bool) {});
}

Json getVal(std::string_view key, const Json& dflt) {
  const std::string k(key);
  const std::string text = service().getString(k);
  if (text.empty()) return dflt;
  platform::json::Decoded d = platform::json::decode(text);
  if (d.ok()) return std::move(*d.value);
  if (d.failedAtStart) return text;
  reportBroken(k, text, d.errorPos);
  return dflt;
}

}  // namespace comm::firebase_config
