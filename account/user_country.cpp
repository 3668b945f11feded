/*
 * Finds and remembers the player's two-letter country code, and turns codes into names and flag
 * paths through one static table. getCountryCode answers from the saved setting, or else hangs the
 * callback on a promise shared by the requests made while a lookup runs. With installChain in
 * place that lookup is chainLookup: it builds the endpoint list from configuration, runChain asks
 * them in turn and readAnswer reads each good reply. A usable code is saved before the promise
 * settles; a failure is not remembered, so a later request looks again. setLookup or installChain
 * has to come before the first lookup.
 */
#include "account/user_country.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <vector>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/helpers/promise.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"

namespace UserCountry {

namespace {

using platform::Json;

struct Country {
  const char* code;
  const char* name;    // English, lower case: a key, not a display text
  const char* arabic;
};

// In table order.
const std::vector<Country>& table() {
  static const std::vector<Country> t{
      {"af", "afghanistan", "أفغانستان"}, {"al", "albania", "ألبانيا"},      {"dz", "algeria", "الجزائر"},
      {"ar", "argentina", "الأرجنتين"},   {"am", "armenia", "أرمينيا"},      {"au", "australia", "أستراليا"},
      {"at", "austria", "النمسا"},        {"bh", "bahrain", "البحرين"},      {"bd", "bangladesh", "بنغلاديش"},
      {"be", "belgium", "بلجيكا"},        {"bo", "bolivia", "بوليفيا"},      {"ba", "bosnia", "البوسنة"},
      {"br", "brazil", "البرازيل"},       {"bg", "bulgaria", "بلغاريا"},     {"ca", "canada", "كندا"},
      {"cl", "chile", "تشيلي"},           {"cn", "china", "الصين"},          {"co", "colombia", "كولومبيا"},
      {"cr", "costarica", "كوستاريكا"},   {"hr", "croatia", "كرواتيا"},      {"cu", "cuba", "كوبا"},
      {"cz", "czechia", "التشيك"},        {"dk", "denmark", "الدنمارك"},     {"dj", "djibouti", "جيبوتي"},
      {"ec", "ecuador", "الإكوادور"},     {"eg", "egypt", "مصر"},            {"er", "eritrea", "إريتريا"},
      {"ee", "estonia", "إستونيا"},       {"et", "ethiopia", "إثيوبيا"},     {"fi", "finland", "فنلندا"},
      {"fr", "france", "فرنسا"},          {"ge", "georgia", "جورجيا"},       {"de", "germany", "ألمانيا"},
      {"gh", "ghana", "غانا"},            {"gr", "greece", "اليونان"},       {"hk", "hongkong", "هونغ كونغ"},
      {"hu", "hungary", "المجر"},         {"in", "india", "الهند"},          {"id", "indonesia", "إندونيسيا"},
      {"ir", "iran", "إيران"},            {"iq", "iraq", "العراق"},          {"ie", "ireland", "أيرلندا"},
      {"it", "italy", "إيطاليا"},         {"jm", "jamaica", "جامايكا"},      {"jp", "japan", "اليابان"},
      {"jo", "jordan", "الأردن"},         {"kw", "kuwait", "الكويت"},        {"lv", "latvia", "لاتفيا"},
      {"lb", "lebanon", "لبنان"},         {"ly", "libya", "ليبيا"},          {"my", "malaysia", "ماليزيا"},
      {"mx", "mexico", "المكسيك"},        {"ma", "morocco", "المغرب"},       {"nl", "netherlands", "هولندا"},
      {"nz", "new zealand", "نيوزيلندا"}, {"ng", "nigeria", "نيجيريا"},      {"no", "norway", "النرويج"},
      {"om", "oman", "عُمان"},            {"pk", "pakistan", "باكستان"},     {"il", "palestine", "فلسطين"},
      {"ps", "palestine", "فلسطين"},      {"py", "paraguay", "باراغواي"},    {"pl", "poland", "بولندا"},
      {"pt", "portugal", "البرتغال"},     {"qa", "qatar", "قطر"},            {"ro", "romania", "رومانيا"},
      {"ru", "russia", "روسيا"},          {"rw", "rwanda", "رواندا"},        {"sa", "saudia", "السعودية"},
      {"sn", "senegal", "السنغال"},       {"rs", "serbia", "صربيا"},         {"sg", "singapore", "سنغافورة"},
      {"sk", "slovakia", "سلوفاكيا"},     {"si", "slovenia", "سلوفينيا"},    {"so", "somalia", "الصومال"},
      {"za", "south africa", "جنوب أفريقيا"}, {"kr", "south korea", "كوريا الجنوبية"}, {"es", "spain", "إسبانيا"},
      {"sd", "sudan", "السودان"},         {"se", "sweden", "السويد"},        {"ch", "switzerland", "سويسرا"},
      {"sy", "syria", "سوريا"},           {"th", "thailand", "تايلاند"},     {"tn", "tunisia", "تونس"},
      {"tr", "turkey", "تركيا"},          {"ae", "uae", "الإمارات"},         {"gb", "england", "إنجلترا"},
      {"ua", "ukraine", "أوكرانيا"},      {"uy", "uruguay", "الأوروغواي"},   {"us", "usa", "أمريكا"},
      {"ye", "yemen", "اليمن"},           {"zm", "zambia", "زامبيا"},        {"zw", "zimbabwe", "زيمبابوي"},
  };
  return t;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

const Country* byCode(const std::string& code) {
  const std::string c = lower(code);
  for (const auto& row : table())
    if (c == row.code) return &row;
  return nullptr;
}

// English name -> code, made on first use; "palestine" maps back to "ps".
const std::map<std::string, std::string>& reverse() {
  static const std::map<std::string, std::string> m = [] {
    std::map<std::string, std::string> out;
    for (const auto& row : table()) out[row.name] = row.code;
    // Two rows share this name and later rows overwrite earlier ones; the fixed entry keeps the
    // result independent of the table's order.
    out["palestine"] = "ps";
    return out;
  }();
  return m;
}

// The test below 128 holds whatever the C locale's isalpha accepts: "é" is two bytes in UTF-8,
// both above 127, and is refused.
bool isTwoLetters(const std::string& s) {
  return s.size() == 2 && std::isalpha(static_cast<unsigned char>(s[0])) && std::isalpha(static_cast<unsigned char>(s[1])) &&
         static_cast<unsigned char>(s[0]) < 128 && static_cast<unsigned char>(s[1]) < 128;
}

// Checks the shape only, not the table, so "xx" passes as a code.
std::optional<std::string> asCode(const std::string& s) {
  if (!isTwoLetters(s)) return std::nullopt;
  return lower(s);
}

std::string trim(const std::string& s) {
  const auto* ws = " \t\r\n\f\v";
  const auto a = s.find_first_not_of(ws);
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// --- The endpoints -------------------------------------------------------------------------

struct Endpoint {
  std::string address;  // the whole URL, "" when the endpoint has no host
  std::string form;
  std::string field;
  double timeoutSec = 2;
};

// One built-in service without its host: endpointNamed joins path to the address that countryHosts
// gives under name, so path has to start with a slash.
struct Known {
  const char* name;
  const char* path;
  const char* form;
  const char* field;
  double timeoutSec;
};
constexpr Known kKnown[] = {
    {"cloudflare", "/cdn-cgi/trace", "trace", "loc", 0.3},
    {"freeipapi", "/api/json", "json", "countryCode", 0.3},
    {"ifconfig", "/country-iso", "text", "", 0.5},
    {"ipbase", "/v1/json/", "json", "country_code", 0.6},
    {"country_is", "/", "json", "country", 0.6},
    {"paris_server", "/geoipLookup", "json", "country", 0.7},
    {"geojs", "/v1/ip/country", "text", "", 0.8},
    {"ipinfo", "/country", "text", "", 0.8},
    {"ipapi_co", "/country", "text", "", 1},
    {"ipwho", "/?fields=country_code", "json", "country_code", 1},
};

// The "custom" entry, as the configuration stood when the module was first used.
const std::optional<Endpoint>& custom() {
  static const std::optional<Endpoint> e = []() -> std::optional<Endpoint> {
    const std::string server = app_configuration::text(app_configuration::countryCustomServer);
    if (server.empty()) return std::nullopt;
    std::string form = app_configuration::text(app_configuration::countryCustomParse);
    if (form.empty()) form = "json";
    return Endpoint{server, form, app_configuration::text(app_configuration::countryCustomField), 1};
  }();
  return e;
}

std::optional<Endpoint> endpointNamed(const std::string& name) {
  if (name == "custom") return custom();
  const Json hosts = config_deployment::value("countryHosts");
  for (const auto& k : kKnown) {
    if (name != k.name) continue;
    const Json host = hosts.is_object() ? hosts.value(name, Json()) : Json();
    if (!host.is_string() || host.get<std::string>().empty()) return std::nullopt;
    // Trailing slashes go because each path brings its own: "host//" and "/country" give
    // "host/country".
    std::string base = host.get<std::string>();
    while (!base.empty() && base.back() == '/') base.pop_back();
    return Endpoint{base + k.path, k.form, k.field, k.timeoutSec};
  }
  return std::nullopt;
}

// Keeps the configured order and silently drops entries that are no string, unknown or without a
// host; a name listed twice is asked twice.
std::vector<Endpoint> configuredEndpoints() {
  std::vector<Endpoint> out;
  const Json names = app_configuration::get(app_configuration::countryServers);
  if (!names.is_array()) return out;
  for (const Json& n : names)
    if (n.is_string())
      if (auto e = endpointNamed(n.get<std::string>())) out.push_back(*e);
  return out;
}

// Asks the endpoints strictly one after the other; done(code) or done(nothing) at the end.
void runChain(std::shared_ptr<std::vector<Endpoint>> list, std::size_t at, Answer done) {
  if (at >= list->size()) {
    done(std::nullopt);
    return;
  }
  const Endpoint& e = (*list)[at];
  platform::http::Options o;
  // The waits add up, since the next request starts after this one ends. All ten built-in services
  // failing by time-out would take 0.3 + 0.3 + 0.5 + 0.6 + 0.6 + 0.7 + 0.8 + 0.8 + 1 + 1 = 6.6
  // seconds.
  o.timeout = e.timeoutSec > 0 ? e.timeoutSec : 2;
  // The closure holds the shared list, which keeps the endpoints alive until the reply; it looks
  // its endpoint up again by index instead of keeping the reference from above.
  platform::http::request(e.address, "GET", [list, at, done](const platform::http::Event& ev) {
    const Endpoint& e = (*list)[at];
    if (!ev.isError && ev.status >= 200 && ev.status < 300)
      if (auto code = readAnswer(ev.response, e.form, e.field)) {
        done(code);
        return;
      }
    runChain(list, at + 1, done);
  }, std::move(o));
}

void chainLookup(Answer done) {
  auto list = std::make_shared<std::vector<Endpoint>>(configuredEndpoints());
  if (list->empty()) {
    platform::console::print("UserCountry: No country code services are configured");
    platform::Runtime::current().after(0, [done] { done(std::nullopt); });
    return;
  }
  runChain(list, 0, [done](std::optional<std::string> code) {
    if (!code) platform::console::print("UserCountry: Failed to fetch country code");
    done(code);
  });
}

struct State {
  Lookup lookup;
  Promise::Ptr fetching;  // the one lookup in progress
};
State& state() {
  static State s;
  return s;
}

// Also drops the installed lookup, so a test that needs one has to install it again.
void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace

std::optional<std::string> readAnswer(const std::string& body, const std::string& form, const std::string& field) {
  // Trimming lets a reply such as "DZ" with a line break at its end read as "dz"; a longer text,
  // such as an error page, is no code.
  if (form == "text") return asCode(trim(body));
  if (form == "trace") {
    const auto at = body.find("loc=");
    if (at == std::string::npos) return std::nullopt;
    std::string v;
    // Takes the whole run of letters and digits: "loc=DZ1" reads as "DZ1" and is refused, where
    // stopping after the letters would give a false "dz".
    for (std::size_t i = at + 4; i < body.size() && std::isalnum(static_cast<unsigned char>(body[i])); ++i) v += body[i];
    return asCode(v);
  }
  if (form != "json") return std::nullopt;
  // Through the depth-limited decoder: a reply nested without end is no answer.
  auto decoded = platform::json::decode(body);
  if (!decoded.ok()) return std::nullopt;
  const Json doc = std::move(*decoded.value);
  Json v = doc;
  if (!field.empty()) {
    if (!doc.is_object()) return std::nullopt;
    // A key that itself contains dots wins over the path reading.
    if (doc.contains(field)) {
      v = doc[field];
    } else if (field.find('.') != std::string::npos) {
      std::size_t from = 0;
      // Walks one key per turn: "geo.country" takes "geo" with from = 0, then "country" with from
      // = 4, and ends as no dot is left. A missing key, or a value on the way that is no object,
      // ends the walk with nothing.
      while (true) {
        const auto dot = field.find('.', from);
        const std::string key = field.substr(from, dot == std::string::npos ? std::string::npos : dot - from);
        if (!v.is_object() || !v.contains(key)) return std::nullopt;
        // Copies the child before assigning, as it is a part of the v being replaced.
        v = Json(v[key]);
        if (dot == std::string::npos) break;
        from = dot + 1;
      }
    } else {
      return std::nullopt;
    }
  }
  return v.is_string() ? asCode(v.get<std::string>()) : std::nullopt;
}

std::string getCountrySavedCode() {
  const Json v = app_settings::get(app_settings::userCountryCode);
  return v.is_string() ? lower(v.get<std::string>()) : std::string();
}

std::string getCountryName(const std::string& code) {
  const Country* c = byCode(code);
  return c ? c->name : "";
}

std::string getCountryArabicName(const std::string& code) {
  const Country* c = byCode(code);
  return c ? c->arabic : "";
}

std::optional<std::string> getSavedCountryName() {
  const std::string name = getCountryName(getCountrySavedCode());
  if (name.empty()) return std::nullopt;
  return name;
}

std::string getCountryFlag(const Json& value) {
  if (!value.is_string()) return "";
  const std::string v = lower(value.get<std::string>());
  if (v.empty()) return "";
  // A code is tried before a name: "DZ" and "Algeria" both end as "dz", while "xx" is neither a
  // code nor a name of the table and gets no path.
  std::string code = byCode(v) ? v : countryToCountryCode(v);
  return code.empty() ? "" : "res2/friends/flags/" + code + ".png";
}

std::string countryToCountryCode(const std::string& name) {
  // Names must match the table's spelling apart from case: "Costarica" is found, "Costa Rica" is
  // not.
  auto it = reverse().find(lower(name));
  return it == reverse().end() ? "" : it->second;
}

// With a saved code the callback runs before the return and the same value is returned, so a
// caller should act on one of the two. Without one the return value is empty, even if the callback
// later gets a code.
std::optional<std::string> getCountryCode(Answer callback) {
  const std::string saved = getCountrySavedCode();
  if (!saved.empty()) {
    if (callback) callback(saved);
    return saved;
  }
  State& s = state();
  Promise::Ptr shared = s.fetching;
  if (!shared) {
    auto p = Promise::create();
    // Stored before the lookup starts, because a lookup may answer at once: finish clears this
    // field, and storing it afterwards would leave a finished promise there for good.
    s.fetching = shared = p;
    auto finish = [p](std::optional<std::string> code) {
      // Cleared before the promise settles, so a callback that asks again after a failure starts a
      // new lookup. The comparison keeps a late answer from clearing a newer lookup's promise, for
      // instance after a reset.
      if (state().fetching == p) state().fetching = nullptr;
      // setLookup takes any function, so the answer is checked again here before it is saved.
      if (code && isTwoLetters(*code)) {
        const std::string c = lower(*code);
        app_settings::set(app_settings::userCountryCode, c);
        p->resolveWith(c);
      } else {
        p->rejectWith("no country code");
      }
    };
    if (s.lookup) {
      s.lookup(finish);
    } else {
      platform::console::print("UserCountry: no country lookup installed; the country stays unknown");
      platform::Runtime::current().after(0, [finish] { finish(std::nullopt); });
    }
  }
  shared->onComplete(
      [callback](const Json& code) {
        if (callback) callback(code.get<std::string>());
      },
      [callback](const Json&) {
        if (callback) callback(std::nullopt);
      });
  return std::nullopt;
}

// A lookup already running is not replaced; it still answers those who wait.
void setLookup(Lookup fn) { state().lookup = std::move(fn); }

void installChain() { setLookup(chainLookup); }

}  // namespace UserCountry
