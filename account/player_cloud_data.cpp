/*
 * Reads and writes JSON texts in the iOS cloud key-value store; the typed getters and setters go
 * through GetValue and SetValue, while removals act on the store directly. store() returns null
 * off iOS, and each path checks that before it touches anything.
 */
#include "account/player_cloud_data.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/native/cloud_store.hpp"
#include "platform/services/json.hpp"

namespace PlayerCloudData {

using platform::Json;

namespace {

platform::native::CloudStore* store() {
  if (!comm_device::isiOS()) return nullptr;
  return &platform::native::get<platform::native::CloudStore>();
}

bool checkId() { return app_configuration::get(app_configuration::pcdCheckId) == true; }

// Text that is not JSON and JSON of another type, such as a quoted "12", both read as nothing,
// with a console line.
std::optional<double> number(const std::string& key) {
  auto text = GetValue(key);
  if (!text) return std::nullopt;
  auto v = platform::json::parse(*text);
  if (v && v->is_number()) return v->get<double>();
  platform::console::print("PlayerCloudData: " + key + " does not hold a number; read as nothing");
  return std::nullopt;
}

}  // namespace

std::optional<std::string> GetValue(const std::string& key) {
  auto* s = store();
  if (!s) return std::nullopt;
  if (checkId()) {
    const auto token = s->identityToken();
    const Json owner = app_settings::get(app_settings::cloudId);
    // Only a known mismatch blocks the read: without an identity token or a recorded owner the
    // value is returned.
    if (token && owner.is_string() && owner.get<std::string>() != *token) return std::nullopt;
  }
  return s->get(key);
}

void SetValue(const std::string& key, const Json& value, bool commit) {
  auto* s = store();
  if (!s) return;
  s->set(key, platform::json::encode(value));
  if (checkId()) {
    // A write makes the current account the owner. With cloudId "A" and token "B" reads give
    // nothing until the first SetValue records "B".
    if (auto token = s->identityToken()) app_settings::set(app_settings::cloudId, *token);
  }
  if (commit) s->synchronize();
}

std::optional<double> GetMaxSolved() { return number(kMaxSolvedKey); }
void SetMaxSolved(double n, bool commit) { SetValue(kMaxSolvedKey, n, commit); }

std::optional<double> GetCoins() { return number(kCoinsKey); }
void SetCoins(double n, bool commit) { SetValue(kCoinsKey, n, commit); }

void RemoveCoins() {
  if (auto* s = store()) s->remove(kCoinsKey);
}

// Removes the keys whichever account wrote them, and leaves the recorded cloudId alone.
void reset() {
  auto* s = store();
  if (!s) return;
  s->remove(kMaxSolvedKey);
  s->remove(kCoinsKey);
  s->synchronize();
}

}  // namespace PlayerCloudData
