#include "foundation/config/app_consts.hpp"

#include <map>
#include <string>

#include "platform/core/console.hpp"

namespace app_consts {

namespace {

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

}  // namespace

Json get(std::string_view key) {
  if (auto it = fixed().find(key); it != fixed().end()) return it->second;
  if (auto it = deployment().find(key); it != deployment().end()) return it->second;
  return nullptr;
}

bool setDeploymentValue(std::string_view key, Json value) {
  if (key != shadCount && key != handshake) {
    platform::console::print("app_consts: \"" + std::string(key) + "\" is not a deployment value");
    return false;
  }
  deployment()[std::string(key)] = std::move(value);
  return true;
}

}  // namespace app_consts
