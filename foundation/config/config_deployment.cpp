/*
 * Keeps one parsed copy of the deployment file in memory and answers lookups from it, trying the
 * section of the current platform before the top level. The first lookup reads the file. reload
 * drops the copy so that the next lookup reads again, and setForTests puts an object in its place.
 */
#include "foundation/config/config_deployment.hpp"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/core/console.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace config_deployment {
namespace {

using platform::Json;

// Empty means not read yet; an empty object means read with nothing found, so a missing file is
// not tried again until reload.
std::optional<Json>& loaded() {
  static std::optional<Json> values;
  return values;
}

Json readFile() {
  const std::string path = filePath();
  std::ifstream in(path, std::ios::binary);
  if (!in) return Json::object();  // no deployment file: every value reads as nothing
  std::ostringstream text;
  text << in.rdbuf();
  platform::json::Decoded d = platform::json::decode(text.str());
  if (!d.ok() || !d.value->is_object()) {
    // The file holds credentials: the line names where and why, never what it holds.
    platform::console::print("config_deployment: \"" + path + "\" " +
                             (d.ok() ? std::string("does not hold a JSON object") : "does not decode (" + d.where() + ")") +
                             "; no deployment values");
    return Json::object();
  }
  return *d.value;
}

const Json& values() {
  auto& v = loaded();
  if (!v) v = readFile();
  return *v;
}

}  // namespace

std::string filePath() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("PELORVANSK_DEPLOYMENT"); env && *env) return env;
  return platform::files::dataRoot() + "/deployment.json";
}

Json value(std::string_view name) {
  const Json& all = values();
  const std::string key(name);
  const char* section = platform::device::current().isApple() ? "ios" : "android";
  if (const Json* p = platform::json::member(all, section); p && p->is_object()) {
    // With {"privacyUrl": A, "ios": {"privacyUrl": B}} Apple devices get B and others get A.
    if (const Json* v = platform::json::member(*p, key)) return *v;
  }
  if (const Json* v = platform::json::member(all, key)) return *v;
  return nullptr;
}

void reload() { loaded().reset(); }

void setForTests(Json values) {
  loaded() = values.is_object() ? std::move(values) : Json::object();
}

}  // namespace config_deployment
