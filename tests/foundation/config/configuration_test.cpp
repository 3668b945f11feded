/*
 * Checks how a configuration value is found: a usable remote text wins, otherwise the built-in
 * default or the deployment value is read, and a key with none of these gives null. Most tests
 * make remote texts current through the fixture's setRemote() and then read them through
 * app_configuration. Others cover values that stay fixed for a run, weighted picks, the deployment
 * file and the cache time of a fetch. The run cache, device profile and deployment are shared
 * state that the fixture sets afresh for each test, so the order of reads and remote changes
 * matters only within a test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "config_fixture.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/config/firebase_config.hpp"
#include "foundation/config/picker.hpp"
#include "platform/core/console.hpp"
#include "platform/services/random.hpp"

using platform::Json;
namespace cfg = app_configuration;

// A text that cannot start a JSON value is taken as a plain string, while one that starts well and
// then breaks gives the default. So "abc" stays "abc", but "12abc" begins as the number 12 and
// ends up as 10.
TEST_F(ConfigTest, RemoteValueRule) {
  struct Case {
    const char* text;
    Json expected;
  };
  const Case cases[] = {
      {"", 10},                       // nothing held: the default
      {"xxx", "xxx"},                 // not JSON at all: the text itself
      {"25", 25},
      {"abc", "abc"},
      {"true", true},
      {"[1, 2, \"x\"]", Json::array({1, 2, "x"})},
      {"\"12\"", "12"},               // a quoted JSON text: the text inside
      {"Date: 19 Dec", "Date: 19 Dec"},
      {"ماء", "ماء"},
      {"[1, 2", 10},                  // broken after a valid start: the default
      {"12abc", 10},
  };
  for (const Case& c : cases) {
    // Each case gets its own service, so no text staged by the case before can leak in. The
    // fixture's remote pointer is not updated here, so the loop must talk to r.
    auto rc = std::make_unique<platform::native::ScriptedRemoteConfig>();
    auto& r = platform::native::install<platform::native::RemoteConfig>(std::move(rc));
    r.stage("videoAward", c.text);
    r.fetch(0, {});
    r.completeFetches(true);
    rt->runUntilIdle();
    EXPECT_EQ(cfg::get(cfg::videoAward), c.expected) << "remote text: " << c.text;
  }
  EXPECT_TRUE(platform::console::contains("firebase_config: the remote value of videoAward breaks off"));
}

// A number read by its callers: a remote value that is no number falls back to the table's
// default, never to one written at the call.
TEST_F(ConfigTest, NumbersFallBackToTheTableDefault) {
  // The second text decodes to a string and the third to an array. Both are valid JSON, so get()
  // would return them; it is number() that turns to the table. wheelVideoSpan is not set remotely
  // and shows the plain default.
  setRemote({{"videoAward", "25"}, {"renameLimitCount", "\"many\""}, {"maxSilentAttempts", "[1]"}});
  EXPECT_DOUBLE_EQ(cfg::number(cfg::videoAward), 25);
  EXPECT_DOUBLE_EQ(cfg::number(cfg::renameLimitCount), 3);
  EXPECT_DOUBLE_EQ(cfg::number(cfg::maxSilentAttempts), 2);
  EXPECT_DOUBLE_EQ(cfg::number(cfg::wheelVideoSpan), 2);
  EXPECT_DOUBLE_EQ(cfg::number(cfg::notiAskOpenLevels), 0);  // no default at all
  EXPECT_TRUE(platform::console::contains("app_configuration: notiAskOpenLevels has no number"));
}

// The value is decoded or looked up on each of three reads, but the console may mention it once
// only, or a value read often would flood the log.
TEST_F(ConfigTest, BrokenRemoteValueIsReportedOncePerText) {
  setRemote({{"videoAward", "{\"a\":"}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cfg::get(cfg::videoAward), Json(10));
  int n = 0;
  for (const auto& l : platform::console::lines()) n += l.find("videoAward") != std::string::npos;
  EXPECT_EQ(n, 1);
}

TEST_F(ConfigTest, EveryBuiltInDefaultDecodesAndKeysAreUnique) {
  std::set<std::string_view> keys;
  for (const auto& m : cfg::members()) {
    EXPECT_TRUE(keys.insert(m.key).second) << "duplicate remote key " << m.key;
    // Compares addresses: memberForKey() must return the table's own entry, not a copy of it.
    EXPECT_EQ(cfg::memberForKey(m.key), &m);
    const auto d = cfg::builtInDefault(m);
    switch (m.kind) {
      case cfg::DefaultKind::None:
        EXPECT_FALSE(d) << m.name;
        EXPECT_TRUE(cfg::get(m.key).is_null()) << m.name;
        break;
      // These values come from the deployment and may differ by platform or be absent, so no fixed
      // expectation fits them.
      case cfg::DefaultKind::Deployment:
        break;
      default:
        ASSERT_TRUE(d) << m.name;
        // Nothing is set remotely in this test, so get() has to hand back exactly the decoded
        // default.
        EXPECT_EQ(cfg::get(m.key), *d) << m.name;
    }
  }
  EXPECT_FALSE(platform::console::contains("does not decode"));
}

TEST_F(ConfigTest, DefaultsAndRemoteKeys) {
  struct Case {
    std::string_view member;
    std::string_view key;
    Json expected;
  };
  const Case cases[] = {
      {cfg::videoAward, "videoAward", 10},
      {cfg::adsFsinGameLevel, "adsFsinGameLevel2", 700},
      {cfg::adsFsReviewDate3, "ReviewDate67", "19 Dec 2025 9:30:00"},
      {cfg::adsFsReviewDate4, "ReviewDate68", "19 Dec 2025 10:09:00"},
      {cfg::adsFsSpanSecP1, "adsFsSpanSecP12", 45},
      {cfg::idfaPlacements, "idfaPlacements3", Json::array({"enterance", "P1"})},
      {cfg::showMyIfdaPopup, "showMyIfdaPopup3", false},
      {cfg::developerPageURL, "developerURL", nullptr},
      {cfg::appRatingPageKey, "appRatingPage", nullptr},
      {cfg::bannerLimitH, "bannerLimitH", 3.6},
      {cfg::rewardWarnText, "rewardWarnText", "أحصل على مساعدة\nمقابل فيديو إعلاني قصير"},
      {cfg::moderationPrompt, "moderationPrompt",
       "reply Y/N, Can '%s' be understood as offensive/sensetive/sexual/hate word?"},
      {cfg::toBeContText, "toBeContText", "xxx"},
      {cfg::friendsScoreCache, "friendsScoreCache", Json::array({Json::array({0, 179}), Json::array({10, 299})})},
      {cfg::secretCoins, "secretCoins",
       {{"ship", 10}, {"volcano", 10}, {"pisa", 10}, {"windmill", 10}, {"fish", 0}, {"car", 10}, {"amusewheel", 10}}},
      {cfg::wheelPrizes, "wheelPrizes",
       Json::parse(R"([{"prob":30,"coins":10,"min":true},{"prob":14,"spins":2},{"prob":10,"coins":0},)"
                   R"({"prob":10,"coins":50,"max":true},{"prob":36,"coins":20}])")},
      {cfg::onlineFixPuzz, "onlineFixPuzz", ""},
      {cfg::notiAskOpenLevels, "notiAskOpenLevels", nullptr},
      {cfg::rewardedInterstitialFreshSec, "rewardedInterstitialFreshSec", -1},
  };
  for (const Case& c : cases) {
    // The member constants hold the remote key, not the C++ name: adsFsinGameLevel has the text
    // "adsFsinGameLevel2". Changing a key therefore changes what callers look up, without touching
    // them.
    EXPECT_EQ(c.member, c.key);
    EXPECT_EQ(cfg::get(c.member), c.expected) << c.key;
  }
  EXPECT_EQ(cfg::get(cfg::wcCountryState).size(), 32u);
  EXPECT_EQ(cfg::get(cfg::policyWeights)[2][1][5], Json(0.05));

  // A renamed member answers to its remote key only.
  setRemote({{"adsFsinGameLevel", "1"}, {"adsFsinGameLevel2", "650"}});
  EXPECT_EQ(cfg::get(cfg::adsFsinGameLevel), Json(650));
}

// The lookup takes any key text, including names put together at run time that have no constant.
// Such a key has no default to fall back to, so it reads as null until a remote text arrives.
TEST_F(ConfigTest, NothingForEmptyUnknownAndRunTimeKeysUntilSet) {
  EXPECT_TRUE(cfg::get("").is_null());
  EXPECT_TRUE(cfg::get("noSuchMember").is_null());
  EXPECT_TRUE(cfg::get("banner_h_1080_1920").is_null());
  setRemote({{"banner_h_1080_1920", "150"}, {"monthly_2026_03", R"({"name":"جزيرة"})"}});
  EXPECT_EQ(cfg::get("banner_h_1080_1920"), Json(150));
  EXPECT_EQ(cfg::get("monthly_2026_03"), (Json{{"name", "جزيرة"}}));
}

TEST_F(ConfigTest, PlatformAndSimulatorDefaults) {
  EXPECT_EQ(cfg::get(cfg::gcWaitTime), Json(2500));
  EXPECT_EQ(cfg::get(cfg::pcdProgress), Json(false));
  EXPECT_EQ(cfg::get(cfg::useCrashLog), Json(true));
  EXPECT_EQ(cfg::get(cfg::levelsLBId), Json("generic-board"));

  // Only the profile changes between these reads, with no reload, so the platform default must be
  // chosen at the time of the read.
  platform::device::setProfile(*platform::device::profileNamed("iphone-x"));
  EXPECT_EQ(cfg::get(cfg::gcWaitTime), Json(1000));
  EXPECT_EQ(cfg::get(cfg::appleSignin), Json(true));
  // The deployment's "ios" object overrides the entry of the same name at the top level; the
  // desktop profile above got the general one.
  EXPECT_EQ(cfg::get(cfg::levelsLBId), Json("ios-board"));

  platform::device::setProfile(*platform::device::profileNamed("simulator"));
  EXPECT_EQ(cfg::get(cfg::useCrashLog), Json(false));
}

// Only EXPECT checks are used here, so a failed one still reaches the clean-up of the environment
// variable and the directory at the end.
TEST_F(ConfigTest, DeploymentFileFromTheDocumentedSetting) {
  namespace fs = std::filesystem;
  // The process id keeps test runs that go on at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("pv_deploy_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "deployment.json";
  ::setenv("PELORVANSK_DEPLOYMENT", file.c_str(), 1);
  EXPECT_EQ(config_deployment::filePath(), file.string());

  config_deployment::reload();  // no file: every deployment value reads as nothing
  EXPECT_TRUE(cfg::get(cfg::graphicsPoint).is_null());

  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before reload(). Opening it again later truncates the file.
  std::ofstream(file) << R"({"graphicsPoint": "https://b.test.invalid/parse", "legacyParseRestKey": "SECRETSECRET"})";
  config_deployment::reload();
  EXPECT_EQ(cfg::get(cfg::graphicsPoint), Json("https://b.test.invalid/parse"));

  std::ofstream(file) << R"({"legacyParseRestKey": "SECRETSECRET", )";
  config_deployment::reload();
  // Clearing between reload() and get() shows that the message comes from the read: reload() only
  // drops what is held, and the file is decoded when a value is next asked for.
  platform::console::clear();
  EXPECT_TRUE(cfg::get(cfg::legacyParseRestKey).is_null());
  // The broken text is 39 characters long, so the parser fails at offset 39, where another key
  // should follow the comma.
  EXPECT_TRUE(platform::console::contains("config_deployment: \"" + file.string() +
                                          "\" does not decode (byte 39: syntax error while parsing object key"));
  // The message may give the place of the error but no part of the file's values.
  EXPECT_FALSE(platform::console::contains("SECRET"));

  // A value past its end is refused with the rest, quoted nowhere.
  std::ofstream(file) << std::string(R"({"legacyParseRestKey": "SECRETSECRET"})") + '\0' + "SECRET";
  config_deployment::reload();
  platform::console::clear();
  EXPECT_TRUE(cfg::get(cfg::legacyParseRestKey).is_null());
  // The object takes up offsets 0 to 37, which puts the NUL at 38. Although the part before it is
  // valid JSON, no value from the file is used.
  EXPECT_TRUE(platform::console::contains("(byte 38: a NUL byte after the value); no deployment values"));
  EXPECT_FALSE(platform::console::contains("SECRET"));

  ::unsetenv("PELORVANSK_DEPLOYMENT");
  fs::remove_all(dir);
}

TEST_F(ConfigTest, TheExampleDeploymentFileHoldsEveryDeploymentMember) {
  std::ifstream in(std::string(PV_SOURCE_DIR) + "/assets/deployment.example.json");
  ASSERT_TRUE(in);
  const Json example = Json::parse(in);
  for (const auto& m : cfg::members()) {
    if (m.kind != cfg::DefaultKind::Deployment) continue;
    const std::string name(m.name);
    // A name found under one platform only is not enough, because the other platform would then
    // read nothing. The file needs both platform objects: example is const, so indexing cannot
    // create a missing one.
    const bool present = example.contains(name) ||
                         (example["ios"].contains(name) && example["android"].contains(name));
    EXPECT_TRUE(present) << name;
  }
}

TEST_F(ConfigTest, PickIsFixedForTheRunAcrossRefresh) {
  setRemote({{"bannerNetworks", R"([[50, "admob"], [100, "other"]])"}});
  const Json first = cfg::pick(cfg::bannerNetworks);
  ASSERT_TRUE(first == Json("admob") || first == Json("other"));

  // With a weight of 100 a new draw would be certain to give "third", so an unchanged pick proves
  // that the first result was kept. get() has no such memory and shows the new list.
  setRemote({{"bannerNetworks", R"([[100, "third"]])"}});
  cfg::refresh();
  remote->completeFetches(true);
  rt->runUntilIdle();
  EXPECT_EQ(cfg::pick(cfg::bannerNetworks), first);
  EXPECT_EQ(cfg::get(cfg::bannerNetworks), Json::parse(R"([[100, "third"]])"));

  // A plain list, and one beginning with a number, are their own result.
  EXPECT_EQ(cfg::pick(cfg::interstitialNetworks), Json::array({"admob"}));
}

TEST_F(ConfigTest, PickerThresholdsAreCumulative) {
  // The first element is a number and not a weight and value pair, so the list counts as plain and
  // comes back whole.
  const Json plainish = Json::parse(R"([50, ["a", "b"]])");
  EXPECT_EQ(comm::picker::pick(plainish), plainish);
  EXPECT_EQ(comm::picker::pick(Json::array()), Json::array());
  EXPECT_EQ(comm::picker::pick(Json("x")), Json("x"));

  const Json split = Json::parse(R"([[30, "A"], [70, "B"]])");
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    // Seeding twice with the same number replays the draw, so r is the number pick() will see.
    // This holds only while pick() makes the same single draw from 1 to 100.
    platform::random().seed(seed);
    const auto r = platform::random().uniformInt(1, 100);
    platform::random().seed(seed);
    const Json got = comm::picker::pick(split);
    // Weights add up to thresholds: a draw of 30 gives "A", 31 to 100 gives "B". A list whose
    // weights end below 100 would give null for the draws above its sum.
    const Json expected = r <= 30 ? Json("A") : r <= 70 ? Json("B") : Json();
    ASSERT_EQ(got, expected) << "drawn " << r;
  }
  EXPECT_EQ(comm::picker::pick(Json::parse(R"([[100, "all"]])")), Json("all"));
  // The lowest draw is 1, so a weight of 0 can never be reached.
  EXPECT_TRUE(comm::picker::pick(Json::parse(R"([[0, "never"]])")).is_null());
}

TEST_F(ConfigTest, GetOnceKeepsTheFirstAnswer) {
  // This read must come before setRemote(), since it is the one that fixes the answer for the run.
  EXPECT_EQ(cfg::getOnce(cfg::useFbSDK), Json(false));
  setRemote({{"useFbSDK", "true"}});
  EXPECT_EQ(cfg::get(cfg::useFbSDK), Json(true));
  EXPECT_EQ(cfg::getOnce(cfg::useFbSDK), Json(false));
}

TEST_F(ConfigTest, RefreshUsesParseTtlHours) {
  cfg::refresh();
  ASSERT_NE(remote->log.last("fetch"), nullptr);
  // ParseTTL is in hours and the fetch takes seconds: the default of 4 becomes 14400.
  EXPECT_EQ(remote->log.last("fetch")->args["cacheSeconds"], Json(4 * 3600.0));
  setRemote({{"ParseTTL", "1"}});
  // setRemote() fetches with 0 seconds itself, so a new refresh() has to follow before the last
  // fetch is read.
  cfg::refresh();
  EXPECT_EQ(remote->log.last("fetch")->args["cacheSeconds"], Json(3600.0));
}

TEST_F(ConfigTest, DynamicParams) {
  Json p = cfg::getDynamicParams();
  EXPECT_EQ(p["prefix"], Json("vansk/"));
  EXPECT_EQ(p["shorten"], Json(true));
  EXPECT_FALSE(p.contains("apiKey")) << "the short-link key stays on the backend";
  EXPECT_EQ(p["domain"], Json("links.test.invalid"));
  EXPECT_EQ(p["androidPackageName"], Json("com.test.android"));
  EXPECT_EQ(p["iosBundleId"], Json("com.test.ios"));
  for (const char* k : {"defaultUrl", "apiEndpoint", "invitePage", "previewPage"}) EXPECT_TRUE(p.contains(k)) << k;

  // Both the text xxx and a quoted empty JSON string switch the prefix off. A remote text with
  // nothing in it would not do, as it counts as no value and brings the default back.
  for (const char* off : {"xxx", "\"\""}) {
    setRemote({{"DlgPrefix", off}});
    EXPECT_EQ(cfg::getDynamicParams()["prefix"], Json("")) << off;
  }
}
