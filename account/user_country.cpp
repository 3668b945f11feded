#include "account/user_country.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace UserCountry {

namespace {

// Codes whose names the game knows: the countries with an island first, then the
// neighbours players come from most.
const std::map<std::string, std::string>& names() {
  static const std::map<std::string, std::string> table{
      {"AE", "uae"},         {"AU", "australia"}, {"BH", "bahrain"},     {"BR", "brazil"},    {"CA", "canada"},
      {"CN", "china"},       {"DE", "germany"},   {"DZ", "algeria"},     {"EG", "egypt"},     {"ES", "spain"},
      {"FR", "france"},      {"GB", "england"},   {"IN", "india"},       {"IQ", "iraq"},      {"IT", "italy"},
      {"JO", "jordan"},      {"JP", "japan"},     {"KW", "kuwait"},      {"LB", "lebanon"},   {"LY", "libya"},
      {"MA", "morocco"},     {"NL", "netherlands"}, {"NO", "norway"},    {"OM", "oman"},      {"PS", "palestine"},
      {"QA", "qatar"},       {"RU", "russia"},    {"SA", "sa"},          {"SD", "sudan"},     {"SY", "syria"},
      {"TN", "tunisia"},     {"TR", "turkey"},    {"US", "usa"},         {"YE", "yemen"},     {"BE", "belgium"},
      {"CH", "switzerland"}, {"DJ", "djibouti"},  {"ID", "indonesia"},   {"KM", "comoros"},   {"MR", "mauritania"},
      {"MY", "malaysia"},    {"PK", "pakistan"},  {"SE", "sweden"},      {"SO", "somalia"},   {"AT", "austria"},
      {"DK", "denmark"},     {"IR", "iran"},      {"AF", "afghanistan"}, {"NG", "nigeria"},   {"SN", "senegal"},
  };
  return table;
}

std::string upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  return s;
}

Lookup& lookup() {
  static Lookup fn;
  return fn;
}

void resetForTests() { lookup() = nullptr; }
PV_TEST_RESET(resetForTests)

}  // namespace

std::string getCountrySavedCode() {
  const platform::Json v = app_settings::get(app_settings::userCountryCode);
  return v.is_string() ? upper(v.get<std::string>()) : std::string();
}

std::string getCountryName(const std::string& code) {
  auto it = names().find(upper(code));
  return it == names().end() ? std::string() : it->second;
}

std::optional<std::string> getSavedCountryName() {
  const std::string code = getCountrySavedCode();
  if (code.empty()) return std::nullopt;
  std::string name = getCountryName(code);
  if (name.empty()) return std::nullopt;
  return name;
}

void getCountryCode(Answer callback) {
  const std::string saved = getCountrySavedCode();
  if (!saved.empty()) {
    if (callback) callback(saved);
    return;
  }
  auto done = std::make_shared<Answer>(std::move(callback));
  Answer finish = [done](std::optional<std::string> code) {
    if (code && !code->empty()) {
      *code = upper(*code);
      app_settings::set(app_settings::userCountryCode, *code);
    } else {
      code.reset();
    }
    if (*done) (*done)(code);
  };
  if (Lookup fn = lookup()) {
    fn(std::move(finish));
    return;
  }
  platform::console::print("UserCountry: no country lookup installed; the country stays unknown");
  platform::Runtime::current().after(0, [finish] { finish(std::nullopt); });
}

void setLookup(Lookup fn) { lookup() = std::move(fn); }

}  // namespace UserCountry
