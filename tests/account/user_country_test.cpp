// The country lookup against loopback geolocation endpoints with adjustable delays: the chain
// in list order with each endpoint's time-out, the answer forms, one lookup shared by every
// caller, a saved code that ends lookups; and the country table with its flags.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>

#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/loopback.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;

// One loopback server for every endpoint (their paths differ): each path answers its body
// after its delay, and counts its requests.
class Geo {
 public:
  // Tests fill this by position, so {"error", 0, 500} is a body, no delay and a status.
  struct Reply {
    std::string body;
    int delayMs = 0;
    int status = 200;
  };
  // All routes are registered before the server starts. A path outside this list gets httplib's
  // own 404 and is not counted.
  Geo() {
    for (const char* path : {"/cdn-cgi/trace", "/api/json", "/country-iso", "/v1/json/", "/", "/geoipLookup",
                             "/v1/ip/country", "/country", "/nested"})
      loop_.server().Get(path, [this, p = std::string(path)](const httplib::Request&, httplib::Response& res) {
        Reply r;
        {
          // The lock covers only the count and the copy of the reply. Held through the delay
          // below, it would block the other paths as well as hits() and total().
          std::lock_guard lock(mu_);
          // Counted before the reply is looked up, so a request to a path with no reply set still
          // shows in the totals.
          ++hits_[p];
          auto it = replies_.find(p);
          if (it == replies_.end()) {
            res.status = 404;
            return;
          }
          r = it->second;
        }
        if (r.delayMs) loop_.gate.wait(r.delayMs);
        res.status = r.status;
        res.set_content(r.body, "text/plain");
      });
    loop_.start();
  }
  void set(const std::string& path, Reply r) {
    std::lock_guard lock(mu_);
    replies_[path] = std::move(r);
  }
  int hits(const std::string& path) {
    std::lock_guard lock(mu_);
    return hits_[path];
  }
  int total() {
    std::lock_guard lock(mu_);
    int n = 0;
    for (const auto& [p, h] : hits_) n += h;
    return n;
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(loop_.port()); }

 private:
  pvtest::Loopback loop_;
  std::mutex mu_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> hits_;
};

class UserCountryTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-country");
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    // The registry owns the object; remote is a plain pointer into it and must not be used after
    // resetAll in TearDown.
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    Json hosts = Json::object();
    // Every service name leads to the same server, and the path of the request tells them apart.
    for (const char* name : {"cloudflare", "freeipapi", "ifconfig", "ipbase", "country_is", "paris_server", "geojs",
                             "ipinfo", "ipapi_co", "ipwho"})
      hosts[name] = geo.url();
    config_deployment::setForTests(Json{{"countryHosts", hosts}});
    app_configuration::resetRunCacheForTests();
    // Comes last, once the remote config and the hosts it may draw on are in place.
    UserCountry::installChain();
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    config_deployment::setForTests(Json::object());
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  // Takes a value through every step: staged, fetched, the fetch completed by hand, then one turn
  // of the runtime before the test goes on.
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
  }
  // The lookup's answer, after the chain has run to its end.
  std::optional<std::string> lookup() {
    // done is needed beside got, since an empty answer is a valid result and looks the same as
    // none.
    bool done = false;
    std::optional<std::string> got;
    UserCountry::getCountryCode([&](std::optional<std::string> code) {
      done = true;
      got = code;
    });
    // Ends at once when a saved code was answered within the call; otherwise it gives the chain up
    // to 10 s of runtime.
    for (int i = 0; i < 2000 && !done; ++i) rt->advance(5);
    EXPECT_TRUE(done);
    return got;
  }
  bool printed(const std::string& text) const {
    for (const auto& l : platform::console::lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  Geo geo;
  std::string root_;
  native::ScriptedRemoteConfig* remote = nullptr;
};

TEST_F(UserCountryTest, ASavedCodeAnswersAtOnceWithNoRequest) {
  app_settings::set(app_settings::userCountryCode, "sa");
  std::optional<std::string> got;
  // A saved code is both returned and passed to the callback before the call ends.
  EXPECT_EQ(UserCountry::getCountryCode([&](std::optional<std::string> c) { got = c; }), "sa");
  EXPECT_EQ(got, "sa");
  // Gives a stray request time to show up before the count is read.
  rt->advance(50);
  EXPECT_EQ(geo.total(), 0);
  app_settings::set(app_settings::userCountryCode, "DZ");  // saved by an older version
  // The code is put in lower case on reading, so a value stored as DZ needs no conversion
  // beforehand.
  EXPECT_EQ(UserCountry::getCountrySavedCode(), "dz");
}

// The default chain from its first endpoint: one that times out (0.3 s) and one that fails
// pass on to the next, whose code is saved in lower case; later endpoints are not asked.
TEST_F(UserCountryTest, TheChainMovesOnUntilAnEndpointAnswersACode) {
  // The body holds a valid code, but 600 ms is past the 300 ms limit. Getting sa and not eg
  // therefore shows that the time-out was applied.
  geo.set("/cdn-cgi/trace", {"fl=1\nloc=EG\n", 600});
  geo.set("/api/json", {"not json"});
  geo.set("/country-iso", {"SA\n"});
  // A good answer further down the list, there to show that the chain stops at the first code.
  geo.set("/v1/json/", {R"({"country_code": "QA"})"});
  EXPECT_EQ(lookup(), "sa");
  EXPECT_EQ(app_settings::get(app_settings::userCountryCode), "sa");
  EXPECT_EQ(geo.hits("/cdn-cgi/trace"), 1);
  EXPECT_EQ(geo.hits("/api/json"), 1);
  EXPECT_EQ(geo.hits("/v1/json/"), 0);

  // Saved: no further lookups.
  EXPECT_EQ(lookup(), "sa");
  // One request each to the three endpoints asked in the first lookup, and none from the second.
  EXPECT_EQ(geo.total(), 3);
}

TEST_F(UserCountryTest, TwoCallersShareOneLookupAndAFailureIsTriedAgain) {
  // The middle name matches no service and is passed over, so the chain still reaches geojs.
  setRemote({{"countryServers", R"(["cloudflare", "unknown", "geojs"])"}});
  // A reply that arrives with status 200 still counts as a failure when its value is not two
  // letters.
  geo.set("/cdn-cgi/trace", {"loc=XYZ\n"});
  geo.set("/v1/ip/country", {"error", 0, 500});
  std::vector<std::optional<std::string>> answers;
  // The second call is made while the first lookup is still running, so it joins that one and
  // starts no chain of its own.
  for (int i = 0; i < 2; ++i) UserCountry::getCountryCode([&](std::optional<std::string> c) { answers.push_back(c); });
  for (int i = 0; i < 400 && answers.size() < 2; ++i) rt->advance(5);
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt}));
  EXPECT_EQ(geo.hits("/cdn-cgi/trace"), 1) << "one chain for both";
  EXPECT_EQ(geo.hits("/v1/ip/country"), 1);
  EXPECT_TRUE(printed("UserCountry: Failed to fetch country code"));
  // A failure is not saved, which is what lets the next call try again.
  EXPECT_TRUE(app_settings::get(app_settings::userCountryCode).is_null());

  geo.set("/v1/ip/country", {" EG "});
  answers.clear();
  for (int i = 0; i < 2; ++i) UserCountry::getCountryCode([&](std::optional<std::string> c) { answers.push_back(c); });
  for (int i = 0; i < 400 && answers.size() < 2; ++i) rt->advance(5);
  EXPECT_EQ(answers, (std::vector<std::optional<std::string>>{"eg", "eg"}));
  // One request for each of the two chains: cloudflare still answers XYZ, so the second chain asks
  // it first and then takes eg from geojs.
  EXPECT_EQ(geo.hits("/cdn-cgi/trace"), 2);
}

TEST_F(UserCountryTest, NoUsableEndpointFailsUntilTheListIsSet) {
  setRemote({{"countryServers", "[]"}});
  EXPECT_EQ(lookup(), std::nullopt);
  EXPECT_TRUE(printed("UserCountry: No country code services are configured"));
  // An endpoint without a host is no usable endpoint either.
  config_deployment::setForTests(Json{{"countryHosts", {{"geojs", geo.url()}}}});
  setRemote({{"countryServers", R"(["ipinfo"])"}});
  EXPECT_EQ(lookup(), std::nullopt);
  EXPECT_EQ(geo.total(), 0);
  // The new list takes effect at the next lookup, with no second call to installChain.
  setRemote({{"countryServers", R"(["geojs"])"}});
  geo.set("/v1/ip/country", {"ma"});
  EXPECT_EQ(lookup(), "ma");
}

TEST_F(UserCountryTest, AnswerForms) {
  // An empty code means the body must give no answer.
  struct Case {
    const char* body;
    const char* form;
    const char* field;
    std::optional<std::string> code;
  };
  // A code is exactly two letters once blanks are trimmed, so SAU, S1 and EGY fail. A dotted field
  // is first tried as a literal key and then as a path: where both exist, OM wins over QA. A bare
  // JSON string is itself the answer when no field is named.
  const Case cases[] = {
      {"SA\n", "text", "", "sa"},
      {"  jo  ", "text", "", "jo"},
      {"SAU", "text", "", std::nullopt},
      {"S1", "text", "", std::nullopt},
      {"h=x\nloc=EG\nip=1.2.3.4", "trace", "loc", "eg"},
      {"loc=EGY", "trace", "loc", std::nullopt},
      {"ip=1.2.3.4", "trace", "loc", std::nullopt},
      {R"({"countryCode": "SA"})", "json", "countryCode", "sa"},
      {R"({"location": {"country": "QA"}})", "json", "location.country", "qa"},
      {R"({"location.country": "OM", "location": {"country": "QA"}})", "json", "location.country", "om"},
      {R"({"location": {"city": "Doha"}})", "json", "location.country", std::nullopt},
      {R"({"country": 12})", "json", "country", std::nullopt},
      {R"({"country": "Qatar"})", "json", "country", std::nullopt},
      {"{broken", "json", "country", std::nullopt},
      {R"("tn")", "json", "", "tn"},
  };
  for (const Case& c : cases) {
    // Names the form and body in a failure, as all rows share one expectation.
    SCOPED_TRACE(std::string(c.form) + " " + c.body);
    EXPECT_EQ(UserCountry::readAnswer(c.body, c.form, c.field), c.code);
  }
  // Nested without end: no answer, and no walk of it.
  const std::string deep = R"({"country":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Code that recursed once per bracket would need 100,000 stack frames here.
  EXPECT_EQ(UserCountry::readAnswer(deep, "json", "country"), std::nullopt);
}

TEST_F(UserCountryTest, TheCountryTable) {
  // Codes are matched without regard to case, and the names are the table's own spellings, such as
  // saudia and england.
  EXPECT_EQ(UserCountry::getCountryName("SA"), "saudia");
  EXPECT_EQ(UserCountry::getCountryName("gb"), "england");
  EXPECT_EQ(UserCountry::getCountryName("xx"), "");
  EXPECT_EQ(UserCountry::getCountryArabicName("ae"), "الإمارات");
  EXPECT_EQ(UserCountry::getCountryArabicName("OM"), "عُمان");
  EXPECT_EQ(UserCountry::getCountryArabicName("nz"), "نيوزيلندا");
  EXPECT_EQ(UserCountry::getCountryArabicName("il"), "فلسطين");
  // A flag can be asked for by name or by code, in either case, and both lead to the file named
  // after the code.
  EXPECT_EQ(UserCountry::getCountryFlag("Egypt"), "res2/friends/flags/eg.png");
  EXPECT_EQ(UserCountry::getCountryFlag("EG"), "res2/friends/flags/eg.png");
  EXPECT_EQ(UserCountry::getCountryFlag("new zealand"), "res2/friends/flags/nz.png");
  // Takes any JSON value: an unknown code or name, empty text, a number and null all give an empty
  // path.
  for (const Json& v : {Json("xq"), Json(""), Json(7), Json(), Json("narnia")}) EXPECT_EQ(UserCountry::getCountryFlag(v), "") << v;
  EXPECT_EQ(UserCountry::countryToCountryCode("uae"), "ae");
  EXPECT_EQ(UserCountry::countryToCountryCode("south africa"), "za");
  EXPECT_EQ(UserCountry::countryToCountryCode("atlantis"), "");
  // The saved name is looked up from the saved code, so storing tn is enough.
  app_settings::set(app_settings::userCountryCode, "tn");
  EXPECT_EQ(UserCountry::getSavedCountryName(), "tunisia");
  // Every row of the table names itself back and has both names.
  int rows = 0;
  for (const char* code : {"af", "al", "dz", "ar", "am", "au", "at", "bh", "bd", "be", "bo", "ba", "br", "bg", "ca", "cl",
                           "cn", "co", "cr", "hr", "cu", "cz", "dk", "dj", "ec", "eg", "er", "ee", "et", "fi", "fr", "ge",
                           "de", "gh", "gr", "hk", "hu", "in", "id", "ir", "iq", "ie", "it", "jm", "jp", "jo", "kw", "lv",
                           "lb", "ly", "my", "mx", "ma", "nl", "nz", "ng", "no", "om", "pk", "il", "ps", "py", "pl", "pt",
                           "qa", "ro", "ru", "rw", "sa", "sn", "rs", "sg", "sk", "si", "so", "za", "kr", "es", "sd", "se",
                           "ch", "sy", "th", "tn", "tr", "ae", "gb", "ua", "uy", "us", "ye", "zm", "zw"}) {
    ++rows;
    const std::string name = UserCountry::getCountryName(code);
    EXPECT_FALSE(name.empty()) << code;
    EXPECT_FALSE(UserCountry::getCountryArabicName(code).empty()) << code;
    // il and ps share this name, and a name can lead back to only one code, so the way back is
    // skipped for both.
    if (name != "palestine") {
      EXPECT_EQ(UserCountry::countryToCountryCode(name), code);
    }
  }
  // Catches a code dropped from the list above or added to it; change the number along with the
  // list.
  EXPECT_EQ(rows, 93);
}

}  // namespace
