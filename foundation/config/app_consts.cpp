/*
 * Answers lookups from two tables, one fixed in the code and one filled at start-up. Values reach
 * the second only through setDeploymentValue, which checks the key and the range before storing;
 * loadDeploymentValues feeds it from the deployment file. Until a value has been accepted,
 * shadCount and handshake read as null.
 */
#include "foundation/config/app_consts.hpp"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>

#include "foundation/config/config_deployment.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"

namespace app_consts {

namespace {

// The font keys map to themselves, so get(bold) gives "bold"; dailyVersion holds a number.
const std::map<std::string, Json, std::less<>>& fixed() {
  static const std::map<std::string, Json, std::less<>> table{
      {bold, bold},
      {font, font},
      {tileFont, tileFont},
      {numFont, numFont},
      {questionText, questionText},
      {daily, daily},
      {rounded2, rounded2},
      {googleFont, googleFont},
      {appName, "بيلور فانسك"},
      {dailyVersion, 3},
  };
  return table;
}

std::map<std::string, Json, std::less<>>& deployment() {
  static std::map<std::string, Json, std::less<>> values;
  return values;
}
PV_TEST_RESET([] { deployment().clear(); })

}  // namespace

Json get(std::string_view key) {
  if (auto it = fixed().find(key); it != fixed().end()) return it->second;
  if (auto it = deployment().find(key); it != deployment().end()) return it->second;
  return nullptr;
}

namespace {

// A whole number within [lo, hi] (a JSON number without a fraction).
bool wholeWithin(const Json& v, double lo, double hi) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // NaN fails the comparison with its floor, and infinity fails the upper bound; 12.0 counts as
  // whole.
  return d == std::floor(d) && d >= lo && d <= hi;
}

}  // namespace

bool setDeploymentValue(std::string_view key, Json value) {
  if (key != shadCount && key != handshake) {
    platform::console::print("app_consts: \"" + std::string(key) + "\" is not a deployment value");
    return false;
  }
  const bool ok = key == handshake ? wholeWithin(value, 100000, 999999) : wholeWithin(value, 0, 255);
  if (!ok) {
    platform::console::print("app_consts: the deployment value " + std::string(key) + " is not " +
                             (key == handshake ? "a six-digit whole number" : "a whole number from 0 to 255") +
                             "; it stays unset");
    return false;
  }
  // Storing as an integer turns an accepted 12.0 into 12, so readers get one number form.
  deployment()[std::string(key)] = Json(value.get<std::int64_t>());
  return true;
}

void loadDeploymentValues() {
  for (const char* key : {shadCount, handshake}) {
    Json v = config_deployment::value(key);
    // An absent value is skipped here, as passing null on would print a refusal line.
    if (!v.is_null()) setDeploymentValue(key, std::move(v));
  }
}

}  // namespace app_consts
