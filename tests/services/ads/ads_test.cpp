// The game's ad layers on the scripted ads SDK, on the virtual clock: the load gate behind the
// SDK's start and the consent check, the consent flow and its timers, events routed by kind,
// the placements with their fall-through and queue, the banner's states, waterfall and height,
// the rewarded video's retries, the rewarded interstitial and the offer walls.
#include <gtest/gtest.h>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/crash_log.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "services/admob_wrapper.hpp"
#include "services/ads.hpp"
#include "services/crash_report.hpp"
#include "support/ads_ready.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using platform::Json;
namespace native = platform::native;
using native::AdKind;
using native::AdPhase;
using native::ConsentStatus;
using Banner = comm_admobWrapper::BannerState;

// Fixture shared by the tests in this document. SetUp installs scripted doubles for the ads SDK
// and the remote config, and ads and remote point at the installed objects, so a test drives the
// SDK's side by sending events and reads the game's side from the call log. Time passes only when
// a test advances rt. Tests with a table of cases call TearDown and SetUp again for each case;
// after that the two pointers refer to new doubles with empty logs.
class AdsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The data root is switched before the stores are forgotten below, so that the next read of a
    // setting comes from the fresh directory and not from values a previous test or case left in
    // memory.
    root_ = testing_support::useFreshDataRoot("pv-ads");
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    native::resetAll();
    ads = &native::install<native::Ads>(std::make_unique<native::ScriptedAds>());
    remote = &native::install<native::RemoteConfig>(std::make_unique<native::ScriptedRemoteConfig>());
    // One unit id per placement or ad kind, all different, so that a logged call or an event can
    // be traced to its placement by the unit alone. The expected strings in the tests repeat these
    // values.
    config_deployment::setForTests(Json{{"admob_entrance_unit", "unit/entrance"},
                                        {"admob_unit_p1", "unit/p1"},
                                        {"admobVideo_unitId", "unit/video"},
                                        {"admobRewardInter_p1_unitId", "unit/ri-p1"},
                                        {"admob_ingame_banner", "unit/banner"},
                                        {"crossBackPlacement", "unit/back"}});
    // Values already read from the configuration are kept for the run, so the cache is dropped
    // after the deployment settings have changed.
    app_configuration::resetRunCacheForTests();
  }
  // Undoes SetUp and also the device profile, which useProfile may have changed, so that a case
  // which sets no profile does not inherit the one before it. It is called in the middle of tests
  // as well, and must then be followed by SetUp, because gtest calls it once more at the end.
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    platform::device::reset();
    comm_device::reload();
    config_deployment::setForTests(Json::object());
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }
  // Delivers remote config the way a real fetch would: the texts are staged, a fetch is started,
  // and the double completes it on request. The values are JSON text, so a string needs its own
  // quotes, as in "\"legacy\"", while a number or a list is written plainly. It moves the clock by
  // 1 ms, so call it before starting a timer whose exact end matters.
  void setRemote(const std::map<std::string, std::string>& texts) {
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
    // Without this, a value that was looked up before the fetch would keep its old answer for the
    // rest of the run.
    app_configuration::resetRunCacheForTests();
  }
  // The name must be one that profileNamed knows, since the result is dereferenced directly.
  // comm_device holds its own view of the device and has to be reloaded before it follows the new
  // profile. Values cached for the run are not dropped here; a test that has read some before
  // switching must reset them itself.
  void useProfile(const char* name) {
    platform::device::setProfile(*platform::device::profileNamed(name));
    comm_device::reload();
  }
  // The units of the calls of op for kind, in order.
  std::vector<std::string> units(const std::string& op, AdKind kind) const {
    // The log holds every kind of SDK call, so entries are filtered by operation and by the kind's
    // name. Arguments are read with an empty default, which lets entries without a kind or unit
    // pass through the filter without an exception.
    std::vector<std::string> out;
    for (const auto& c : ads->log.calls())
      if (c.op == op && c.args.value("kind", "") == native::nameOf(kind)) out.push_back(c.args.value("unit", ""));
    return out;
  }
  // "load interstitial unit/p1" for every load and show, in order.
  std::vector<std::string> adCalls() const {
    std::vector<std::string> out;
    for (const auto& c : ads->log.calls())
      if (c.op == "load" || c.op == "show")
        out.push_back(c.op + " " + c.args.value("kind", "") + " " + c.args.value("unit", ""));
    return out;
  }
  // Plays an event from the SDK and then moves the clock 1 ms so that what it sets off can run.
  // That millisecond counts in the tests that check exact times. The ASSERT ends only this helper
  // when it fails, not the calling test, which goes on to its next line.
  void send(AdPhase phase, AdKind kind, const std::string& unit, bool isError = false) {
    ASSERT_TRUE(ads->send(phase, kind, unit, isError));
    rt->advance(1);
  }
  // The start event carries neither kind nor unit, so it is built by hand instead of going through
  // send. It too costs 1 ms.
  void sdkStarted() {
    native::AdEvent e;
    e.phase = AdPhase::Init;
    ASSERT_TRUE(ads->send(e));
    rt->advance(1);
  }
  // Consent events travel on their own channel, apart from the ad events. They carry no status:
  // the game reads that from the double, so a test sets ads->status and ads->formStatus before it
  // calls this.
  void consent(AdPhase phase, bool isError = false) {
    ASSERT_TRUE(ads->sendConsent(phase, isError));
    rt->advance(1);
  }
  // Searches all console lines since the last clear for a part of a line. A test that wants to
  // show that something is not printed again has to clear the console first.
  bool printed(const std::string& text) const {
    for (const auto& l : platform::console::lines())
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::string root_;
  native::ScriptedAds* ads = nullptr;
  native::ScriptedRemoteConfig* remote = nullptr;
};

// --- The gate --------------------------------------------------------------------------------

TEST_F(AdsTest, LoadsBeforeTheSdkStartedWaitInOrderAndRunAtItsStart) {
  ads->status = ConsentStatus::NotRequired;
  comm_fullscreenAds::init(nullptr);
  comm_videoNetworks::init([] {});
  // Three modules share one queue in the wrapper. The calls are mixed on purpose, with a second
  // interstitial after the other two kinds, so the expected list would differ if the queue were
  // kept per kind or per module.
  comm_fullscreenAds::load("P1");
  comm_videoNetworks::load();
  comm_rewardedInterstitial::load("P1");
  comm_fullscreenAds::load("enterance");
  EXPECT_TRUE(adCalls().empty());
  EXPECT_EQ(comm_admobWrapper::pendingCount(), 4u);
  sdkStarted();
  EXPECT_EQ(adCalls(), (std::vector<std::string>{"load interstitial unit/p1", "load rewardedVideo unit/video",
                                                 "load rewardedInterstitial unit/ri-p1",
                                                 "load interstitial unit/entrance"}));
  EXPECT_EQ(comm_admobWrapper::pendingCount(), 0u);
  EXPECT_TRUE(comm_admobWrapper::isConsentFlowFinished()) << "the SDK's status allowed ads at its start";
  comm_videoNetworks::load();  // loading already
  send(AdPhase::Failed, AdKind::RewardedVideo, "unit/video", true);
  // The two loads are the queued one and the retry after the failure; the extra load() in between
  // added none because the first was still under way.
  EXPECT_EQ(units("load", AdKind::RewardedVideo).size(), 2u) << "the gate is open: the retry goes straight through";
  EXPECT_FALSE(ads->nonPersonalized);

  // The queue takes calls by function name. A name it does not know is refused with a warning when
  // it is added, so the count stays at zero.
  comm_admobWrapper::addPendingCall("showEverything", "unit/x");
  EXPECT_EQ(comm_admobWrapper::pendingCount(), 0u);
  EXPECT_TRUE(printed("AdMob Wrapper: Warning - Attempted to queue unknown function: showEverything"));
}

TEST_F(AdsTest, TheInitTimeOutStandsInForASilentSdk) {
  struct Case {
    const char* timeout;  // remote admobInitTimeout, nullptr for the default 10000 ms
    platform::Ms opensAt;  // 0: never
  };
  // A missing value means 10000 ms. Text that is no number, zero and a negative value all switch
  // the time-out off, and then only the SDK's own start can open the gate.
  for (const Case& c : {Case{nullptr, 10000}, Case{"2500", 2500}, Case{"\"xxx\"", 0}, Case{"0", 0}, Case{"-5", 0}}) {
    SCOPED_TRACE(c.timeout ? c.timeout : "default");
    TearDown();
    SetUp();
    if (c.timeout) setRemote({{"admobInitTimeout", c.timeout}});
    // Consent is granted from the beginning, so the time-out alone decides when the queued load
    // goes out.
    ads->status = ConsentStatus::Obtained;
    comm_fullscreenAds::init(nullptr);
    comm_fullscreenAds::load("P1");
    // Stops 1 ms short of the expected moment and then takes the last step, which pins the
    // time-out to the millisecond: with 2500 there is no load at 2499 and one at 2500. The cases
    // that never open are watched for a whole minute instead.
    const platform::Ms until = c.opensAt ? c.opensAt : 60000;
    rt->advance(until - 1);
    EXPECT_TRUE(adCalls().empty());
    rt->advance(1);
    EXPECT_EQ(adCalls().size(), c.opensAt ? 1u : 0u);
    if (c.opensAt) {
      EXPECT_TRUE(printed("AdMob Wrapper: Init timeout triggered"));
      // Cleared so that the check below sees only what the late start event prints.
      platform::console::clear();
      sdkStarted();  // the real start after the time-out changes nothing
      EXPECT_FALSE(printed("SDK Initialized"));
      EXPECT_EQ(adCalls().size(), 1u);
    }
  }
}

// canRequestAds and whether the loads it lets through may be personalised.
TEST_F(AdsTest, TheConsentCheckAndPersonalisedAds) {
  // allowed is the expected answer of canRequestAds; personalised is looked at only when a load is
  // allowed. The cached status counts only while the SDK still reports Unknown. skipConsent lets
  // loads through whatever the status, but such loads stay non-personalised unless consent itself
  // would have allowed them.
  struct Case {
    bool skipConsent;
    ConsentStatus sdk;
    const char* cached;  // nullptr: none
    bool clearCached;
    bool allowed, personalised;
  };
  const Case cases[] = {
      {false, ConsentStatus::Obtained, nullptr, false, true, true},
      {false, ConsentStatus::NotRequired, nullptr, false, true, true},
      {false, ConsentStatus::Required, nullptr, false, false, false},
      {false, ConsentStatus::Unknown, nullptr, false, false, false},
      {false, ConsentStatus::Unknown, "obtained", false, true, true},
      {false, ConsentStatus::Unknown, "notRequired", false, true, true},
      {false, ConsentStatus::Unknown, "required", false, false, false},
      {false, ConsentStatus::Required, "obtained", false, false, false},  // the SDK's status rules
      {false, ConsentStatus::Unknown, "obtained", true, false, false},
      {true, ConsentStatus::Required, nullptr, false, true, false},
      {true, ConsentStatus::Unknown, nullptr, false, true, false},
      {true, ConsentStatus::Obtained, nullptr, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(native::nameOf(c.sdk)) + " cached " + (c.cached ? c.cached : "-") +
                 (c.skipConsent ? " skip" : "") + (c.clearCached ? " clear" : ""));
    TearDown();
    SetUp();
    std::map<std::string, std::string> r;
    if (c.skipConsent) r["skipConsent"] = "true";
    if (c.clearCached) r["clearCachedConsent"] = "true";
    if (!r.empty()) setRemote(r);
    // Stored after the remote config is in place, so in the clearCachedConsent case the value
    // exists when canRequestAds is called, and the check has to disregard and remove it.
    if (c.cached) app_settings::set(app_settings::cachedConsentStatus, c.cached);
    ads->status = c.sdk;
    // Preset to the opposite of what the skipConsent cases with a missing consent expect, so those
    // pass only if the game really sets the flag.
    ads->nonPersonalized = false;
    EXPECT_EQ(comm_admobWrapper::canRequestAds(), c.allowed);
    if (c.clearCached) {
      EXPECT_TRUE(app_settings::get(app_settings::cachedConsentStatus).is_null());
    }
    comm_fullscreenAds::init(nullptr);
    comm_fullscreenAds::load("P1");
    sdkStarted();
    // The same verdict seen from outside: the load is queued before the start, and the start
    // either lets it through or holds it back. A refused load leaves the log empty rather than
    // going out non-personalised.
    ASSERT_EQ(adCalls().size(), c.allowed ? 1u : 0u);
    if (c.allowed) {
      EXPECT_EQ(ads->nonPersonalized, !c.personalised);
    }
  }
}

// The flow ends by enabling ads, whatever happens; ending does not bypass the check.
TEST_F(AdsTest, TheConsentFlowEndsByEnablingAdsAtItsTimers) {
  // No consent event ever comes: the refresh time-out ends it after 15 s; the queued load then
  // waits for the check, which an "obtained" status passes at the next consent event.
  ads->status = ConsentStatus::Unknown;
  // Here the consent flow is set up before the SDK has started, while the later parts of this test
  // start the SDK first. Both orders have to work.
  Consent::init();
  comm_fullscreenAds::init(nullptr);
  comm_fullscreenAds::load("P1");
  EXPECT_EQ(ads->log.count("updateConsent"), 0) << "the form options wait for the SDK's start";
  sdkStarted();
  EXPECT_EQ(ads->log.count("updateConsent"), 1);
  // sdkStarted has already used 1 ms, so this reaches 14999 ms after the start event, and the next
  // step of 1 ms reaches 15000.
  rt->advance(14998);
  EXPECT_FALSE(comm_admobWrapper::isConsentFlowFinished());
  rt->advance(1);
  EXPECT_TRUE(comm_admobWrapper::isConsentFlowFinished());
  // A finished flow and a granted consent are two separate conditions. The time-out ends the flow,
  // but the status is still Unknown, so the queued load stays where it is.
  EXPECT_TRUE(adCalls().empty()) << "still no consent";

  // A form is needed: loaded and shown; still open at 30 s, the watchdog ends the flow.
  TearDown();
  SetUp();
  ads->status = ConsentStatus::Required;
  ads->formStatus = native::ConsentFormStatus::Available;
  comm_fullscreenAds::init(nullptr);
  sdkStarted();
  Consent::init();
  consent(AdPhase::Refreshed);
  // Two things follow from the refresh: the status is written to the cache, and because a form is
  // available and the status is Required, the form is loaded.
  EXPECT_EQ(ads->log.count("loadConsentForm"), 1);
  EXPECT_EQ(app_settings::get(app_settings::cachedConsentStatus), "required");
  rt->advance(1000);
  consent(AdPhase::Loaded);
  EXPECT_EQ(ads->log.count("showConsentForm"), 1);
  consent(AdPhase::Loaded);  // shown once per flow
  EXPECT_EQ(ads->log.count("showConsentForm"), 1);
  // The three consent events took 1 ms each and the wait in between 1000, which makes 1003 since
  // Consent::init. Adding 28996 gives 29999, one short of the watchdog's 30000. The watchdog
  // counts from the beginning of the flow, not from the moment the form is shown.
  rt->advance(30000 - 1004);
  EXPECT_FALSE(comm_admobWrapper::isConsentFlowFinished());
  rt->advance(1);
  EXPECT_TRUE(comm_admobWrapper::isConsentFlowFinished());

  // The player consents: the status is cached, the held-back load runs at the flow's end.
  TearDown();
  SetUp();
  ads->status = ConsentStatus::Required;
  ads->formStatus = native::ConsentFormStatus::Available;
  comm_fullscreenAds::init(nullptr);
  comm_fullscreenAds::load("enterance");
  sdkStarted();
  Consent::init();
  consent(AdPhase::Refreshed);
  consent(AdPhase::Loaded);
  // The status has to change before the dismissal is sent, because the flow reads it when the form
  // closes. In the other order the old "required" would be cached and the load would stay held
  // back.
  ads->status = ConsentStatus::Obtained;
  consent(AdPhase::Dismissed);
  EXPECT_EQ(app_settings::get(app_settings::cachedConsentStatus), "obtained");
  EXPECT_EQ(adCalls(), std::vector<std::string>{"load interstitial unit/entrance"});
  EXPECT_TRUE(Consent::shouldShowPrivacyButton());
  // The privacy options load and show the form again, after the flow too.
  Consent::showPrivacyOptions();
  // The count covers the whole test: one load from the flow and one from the privacy button. The
  // form shown there is also the second, so the rule of one form per flow does not block a request
  // by the player.
  EXPECT_EQ(ads->log.count("loadConsentForm"), 2);
  consent(AdPhase::Loaded);
  EXPECT_EQ(ads->log.count("showConsentForm"), 2);

  // The form does not load within 15 s.
  TearDown();
  SetUp();
  ads->status = ConsentStatus::Required;
  ads->formStatus = native::ConsentFormStatus::Available;
  comm_fullscreenAds::init(nullptr);
  sdkStarted();
  Consent::init();
  consent(AdPhase::Refreshed);
  // The form's time-out runs from the refresh event that began its loading: 1 ms spent in consent,
  // 14998 here and 1 below make 15000.
  rt->advance(14998);
  EXPECT_FALSE(comm_admobWrapper::isConsentFlowFinished());
  rt->advance(1);
  EXPECT_TRUE(comm_admobWrapper::isConsentFlowFinished());
}

// The consent answer comes a few frames after a start has written its settings: the cached
// status costs no write of its own and goes with the settings' next one.
TEST_F(AdsTest, TheCachedConsentGoesWithTheSettingsNextWrite) {
  int settingsWrites = 0;
  // The hook runs before a finished file is renamed into place, so it sees each write of the
  // settings file. Returning false lets the write go through, which the read back at the end
  // depends on.
  platform::files::testing::setCrashBeforeRename([&](const std::string& path) {
    settingsWrites += path.ends_with(app_settings::fileName);
    return false;
  });
  ads->status = ConsentStatus::NotRequired;
  comm_fullscreenAds::init(nullptr);
  sdkStarted();
  Consent::init();
  consent(AdPhase::Refreshed);
  // Well beyond the 20 ms that are enough for the ordinary write further down, so a write started
  // by the consent status would have shown up by now.
  rt->advance(100);
  EXPECT_EQ(app_settings::get(app_settings::cachedConsentStatus), "notRequired");
  EXPECT_EQ(settingsWrites, 0);
  // An ordinary setting does start a write. The file holds all settings together, so the cached
  // status goes out with it, and the count rises by one and not by two.
  app_settings::set(app_settings::appLaunchCount, 2);
  rt->advance(20);
  EXPECT_EQ(settingsWrites, 1);
  // Removed before the test ends, because the hook refers to the local counter.
  platform::files::testing::setCrashBeforeRename(nullptr);
  // Drops the values in memory, so the next read has to come from the file.
  comm_datasaver::forgetAll();
  EXPECT_EQ(app_settings::get(app_settings::cachedConsentStatus), "notRequired") << "read back from the file";
}

TEST_F(AdsTest, ConsentConsiderStatusDecidesWhetherTheFormShows) {
  // With 0 the form is loaded whatever the listed status is, with 1 it is left out for
  // NotRequired, and with the default 2 it is left out for Obtained as well. Under the default,
  // Required and Unknown both ask for it.
  struct Case {
    const char* consider;  // nullptr: the default 2
    ConsentStatus status;
    bool form;
  };
  for (const Case& c : {Case{"0", ConsentStatus::Obtained, true}, Case{"0", ConsentStatus::NotRequired, true},
                        Case{"1", ConsentStatus::Obtained, true}, Case{"1", ConsentStatus::NotRequired, false},
                        Case{nullptr, ConsentStatus::Obtained, false}, Case{nullptr, ConsentStatus::Required, true},
                        Case{nullptr, ConsentStatus::Unknown, true}}) {
    SCOPED_TRACE(std::string(c.consider ? c.consider : "default") + " " + native::nameOf(c.status));
    TearDown();
    SetUp();
    if (c.consider) setRemote({{"consentConsiderStatus", c.consider}});
    ads->status = c.status;
    ads->formStatus = native::ConsentFormStatus::Available;
    comm_fullscreenAds::init(nullptr);
    sdkStarted();
    Consent::init();
    consent(AdPhase::Refreshed);
    EXPECT_EQ(ads->log.count("loadConsentForm"), c.form ? 1 : 0);
    // A form does not always keep the flow open. With 0 and Obtained the form is loaded, yet the
    // flow counts as finished because ads are allowed already. With the default and Required the
    // flow waits for the form.
    EXPECT_EQ(comm_admobWrapper::isConsentFlowFinished(), !c.form || comm_admobWrapper::canRequestAds());
  }
  // No form available: none is loaded whatever the status.
  TearDown();
  SetUp();
  ads->status = ConsentStatus::Required;
  ads->formStatus = native::ConsentFormStatus::Unavailable;
  comm_fullscreenAds::init(nullptr);
  sdkStarted();
  Consent::init();
  consent(AdPhase::Refreshed);
  EXPECT_EQ(ads->log.count("loadConsentForm"), 0);
  EXPECT_TRUE(comm_admobWrapper::isConsentFlowFinished());
}

// --- Events by kind, the banner's states ------------------------------------------------------

TEST_F(AdsTest, ARewardGoesToTheKindItsUnitWasLastShownAs) {
  // Opens the load gate for the tests that are not about it: from here on loads reach the SDK at
  // once, without start or consent events in the test itself.
  testing_support::adsReady(*ads);
  std::vector<std::string> heard;
  auto listener = [&](const char* who) {
    return [&heard, who](const native::AdEvent& e) { heard.push_back(std::string(who) + " " + native::nameOf(e.phase)); };
  };
  comm_admobWrapper::initFullscreen(listener("fs"), {});
  comm_admobWrapper::initVideo(listener("video"));
  comm_admobWrapper::initRewardedInterstitial(listener("ri"));
  // Rewards are routed by the wrapper's memory of how a unit was last shown, not by the kind in
  // the event. The first reward below says rewardedVideo but goes to "ri", since unit/a was shown
  // as a rewarded interstitial. A unit that was not shown falls to the video listener, even when
  // the event names the other kind.
  comm_admobWrapper::showRewardedInterstitial("unit/a");
  send(AdPhase::Reward, AdKind::RewardedVideo, "unit/a");
  send(AdPhase::Reward, AdKind::RewardedInterstitial, "unit/never-shown");
  comm_admobWrapper::showVideo("unit/a");  // the unit's last show decides
  send(AdPhase::Reward, AdKind::RewardedInterstitial, "unit/a");
  // Other phases are routed by the event's own kind. unit/a was last shown as a video, yet its
  // close goes to "fs" and its display to "ri".
  send(AdPhase::Closed, AdKind::Interstitial, "unit/a");
  send(AdPhase::Displayed, AdKind::RewardedInterstitial, "unit/a");
  EXPECT_EQ(heard, (std::vector<std::string>{"ri reward", "video reward", "video reward", "fs closed", "ri displayed"}));
}

TEST_F(AdsTest, TheBannerFollowsItsCurrentAndTargetStates) {
  testing_support::adsReady(*ads);
  const std::string unit = "unit/banner";
  // A preload leaves it loaded; a show then shows it at once.
  comm_admobWrapper::loadBanner(unit);
  // The wrapper keeps two states, what the banner is now and what it should become. A preload aims
  // at Loaded and a show at Visible, and the load event compares the two to decide whether to show
  // it.
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Loading);
  EXPECT_EQ(comm_admobWrapper::bannerTargetStatus(), Banner::Loaded);
  comm_admobWrapper::loadBanner(unit);  // not invisible: nothing
  EXPECT_EQ(units("load", AdKind::Banner).size(), 1u);
  send(AdPhase::Loaded, AdKind::Banner, unit);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Loaded);
  EXPECT_TRUE(units("show", AdKind::Banner).empty());
  comm_admobWrapper::showBanner(unit, nullptr);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Visible);
  EXPECT_EQ(units("show", AdKind::Banner).size(), 1u);

  // Hidden while loading: the load event leaves it invisible.
  comm_admobWrapper::hideBanner();
  comm_admobWrapper::showBanner(unit, nullptr);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Loading);
  comm_admobWrapper::showBanner(unit, nullptr);  // loading: the load event shows it
  EXPECT_EQ(units("load", AdKind::Banner).size(), 2u);
  // Hiding during a load cannot stop the load, so it only changes the target. The load event then
  // finds a target of Invisible and makes no show call, which is why the number of shows stays at
  // one.
  comm_admobWrapper::hideBanner();
  send(AdPhase::Loaded, AdKind::Banner, unit);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Invisible);
  EXPECT_EQ(units("show", AdKind::Banner).size(), 1u);

  // Shown while loading: shown when it loads; a failure keeps the target, "hidden" resets both.
  std::vector<std::string> heard;
  // The banner is invisible again, so this show begins a third load and also replaces the null
  // listener with one that records.
  comm_admobWrapper::showBanner(unit, [&](const native::AdEvent& e) { heard.push_back(native::nameOf(e.phase)); });
  send(AdPhase::Loaded, AdKind::Banner, unit);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Visible);
  EXPECT_EQ(units("show", AdKind::Banner).size(), 2u);
  send(AdPhase::Failed, AdKind::Banner, unit, true);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Invisible);
  // Because the target outlives a failure, the refresh event that follows brings the banner back
  // to Visible without a new request from the game. A hidden event clears the target too, so no
  // later refresh is meant to revive it.
  EXPECT_EQ(comm_admobWrapper::bannerTargetStatus(), Banner::Visible);
  send(AdPhase::Refreshed, AdKind::Banner, unit);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Visible);
  send(AdPhase::Hidden, AdKind::Banner, unit);
  EXPECT_EQ(comm_admobWrapper::bannerStatus(), Banner::Invisible);
  EXPECT_EQ(comm_admobWrapper::bannerTargetStatus(), Banner::Invisible);
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "failed", "refreshed", "hidden"}));
}

// --- Placements and full-screen ads ------------------------------------------------------------

TEST_F(AdsTest, PlacementsComeFromTheNetworkList) {
  // entries is the number of networks tried for a placement. A repeated name gives a repeated
  // entry, an unknown name such as "other" gives none, and the nested form, a number paired with a
  // list, yields the names of that list. back tells whether the BACK placement exists, which
  // depends on the profile and not on the list.
  struct Case {
    const char* networks;  // remote interstitialNetworks, nullptr: the default {"admob"}
    const char* profile;
    std::size_t entries;
    bool back;
  };
  for (const Case& c : {Case{nullptr, "desktop", 1, true}, Case{R"(["admob", "admob"])", "iphone-x", 2, false},
                        Case{R"(["other"])", "android-phone", 0, true},
                        Case{R"([[100, ["admob", "admob"]]])", "desktop", 2, true}}) {
    SCOPED_TRACE(c.networks ? c.networks : "default");
    TearDown();
    SetUp();
    // Set before the remote config and before the placements are first asked for, since they are
    // built for the current device.
    useProfile(c.profile);
    if (c.networks) setRemote({{"interstitialNetworks", c.networks}});
    const auto& fs = config_placements::fsPlacements();
    ASSERT_TRUE(fs.count("enterance") && fs.count("P1"));
    EXPECT_EQ(fs.at("enterance")->interstitials.size(), c.entries);
    EXPECT_EQ(fs.at("P1")->interstitials.size(), c.entries);
    EXPECT_EQ(config_placements::rewardInterPlacements().at("P1")->interstitials.size(), c.entries);
    ASSERT_EQ(fs.count("BACK"), c.back ? 1u : 0u);
    if (c.back) {
      // BACK keeps its single entry whatever the list says: one with two networks configured, and
      // one even when the only name is unknown.
      EXPECT_EQ(fs.at("BACK")->interstitials.size(), 1u);
    }
    if (c.entries) {
      EXPECT_EQ(fs.at("P1")->getCurrent()->id, "unit/p1");
      EXPECT_EQ(fs.at("P1")->getCurrent()->network->name(), "Comm_AdMob");
    } else {
      // A placement without entries still exists under its name. Asking, loading and showing are
      // all accepted and lead to no SDK call.
      EXPECT_FALSE(comm_fullscreenAds::isLoaded("P1"));
      comm_fullscreenAds::load("P1");
      comm_fullscreenAds::show("P1");
      EXPECT_TRUE(adCalls().empty());
    }
  }
  // These build the names of remote values and settings from a placement and a suffix. A placement
  // or suffix without such a value gives an empty string; "prob" is known as a remote value but
  // not as a setting, "answer" is known as a setting.
  EXPECT_EQ(config_placements::remoteConfParam("P1", "prob"), "rewardedInterP1Prob");
  EXPECT_EQ(config_placements::remoteConfParam("P1", "prob2"), "rewardedInterP1Prob2");
  EXPECT_EQ(config_placements::remoteConfParam("enterance", "prob"), "");
  EXPECT_EQ(config_placements::settingParam("P1", "answer"), "rewardedInterP1Answer");
  EXPECT_EQ(config_placements::settingParam("P1", "prob"), "");
}

TEST_F(AdsTest, AFailedLoadFallsThroughAndAnExhaustedOneGivesUpItsShow) {
  // The same network twice gives P1 two entries with the same unit, so the first failure has
  // somewhere to go and the second exhausts the placement.
  setRemote({{"interstitialNetworks", R"(["admob", "admob"])"}});
  comm::crash_report::resetForTests();
  auto& crash = native::install<native::CrashLog>(std::make_unique<native::ScriptedCrashLog>());
  setRemote({{"useCrashLog2", "true"}});
  // Run after the remote config has arrived, so that useCrashLog2 is already known when the crash
  // report is configured.
  comm::crash_report::configure();
  testing_support::adsReady(*ads);
  std::vector<std::string> shown;
  comm_fullscreenAds::init([&](const std::string& name) { shown.push_back(name); });

  comm_fullscreenAds::show("P1");  // not loaded: loaded and shown when ready
  comm_fullscreenAds::show("enterance");  // queued behind it
  comm_fullscreenAds::show("enterance", /*immediate=*/true);  // not queued
  EXPECT_TRUE(comm_fullscreenAds::inFlight());
  // Only the plain show is kept for later. An immediate show is dropped when another one is in
  // flight, so the name stands in the queue once and not twice.
  EXPECT_EQ(comm_fullscreenAds::queue(), std::vector<std::string>{"enterance"});
  send(AdPhase::Failed, AdKind::Interstitial, "unit/p1", true);
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loading") << "the second entry is tried";
  EXPECT_EQ(units("load", AdKind::Interstitial), (std::vector<std::string>{"unit/p1", "unit/p1"}));
  // A failure of a unit of no placement changes nothing.
  send(AdPhase::Failed, AdKind::Interstitial, "unit/other", true);
  EXPECT_TRUE(comm_fullscreenAds::inFlight());
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loading");
  // Exhausted: given up, and the queued show is tried.
  send(AdPhase::Failed, AdKind::Interstitial, "unit/p1", true);
  // One event has three effects: P1 returns to the empty status, the queued name leaves the queue,
  // and its load begins. inFlight stays true because enterance has taken P1's place.
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "");
  EXPECT_EQ(comm_fullscreenAds::status("enterance"), "loading");
  EXPECT_TRUE(comm_fullscreenAds::inFlight());
  EXPECT_TRUE(comm_fullscreenAds::queue().empty());
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial), std::vector<std::string>{"unit/entrance"});
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/entrance");
  // The show is over for the queue when the SDK reports the ad as displayed, not when it is asked
  // to show it. The callback given to init hears the placement's name at the same event.
  EXPECT_FALSE(comm_fullscreenAds::inFlight());
  EXPECT_EQ(shown, std::vector<std::string>{"enterance"});

  // The given-up show does not come back with the placement's next load.
  comm_fullscreenAds::load("P1");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loaded");
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);

  std::vector<std::string> logged;
  for (const auto& c : crash.calls.calls())
    if (c.op == "log") logged.push_back(c.args.value("message", ""));
  // The test calls show three times and four lines are logged. enterance was asked for twice and
  // displayed once, and appears three times.
  EXPECT_EQ(logged, (std::vector<std::string>{"show P1", "show enterance", "show enterance", "show enterance"}));
}

TEST_F(AdsTest, QueuedShowsAreDroppedWhenAnAdShowsAndAClosedAdReloads) {
  testing_support::adsReady(*ads);
  comm_fullscreenAds::init(nullptr);
  std::vector<std::string> closed;
  comm_fullscreenAds::setOnAdClosed([&](const comm_placement::Placement& p) { closed.push_back(p.name); });
  comm_fullscreenAds::show("P1");
  comm_fullscreenAds::show("enterance");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/p1");
  // Compare the test above, where a failed ad passes its turn to the queue. After a successful one
  // the waiting shows are discarded, so the player does not get two ads in a row, and enterance is
  // not even loaded.
  EXPECT_TRUE(comm_fullscreenAds::queue().empty());
  EXPECT_TRUE(units("load", AdKind::Interstitial) == std::vector<std::string>{"unit/p1"}) << "the queued one is dropped";

  // The close counts as the last ad (adsRecordClose) and loads the next one at once.
  rt->advance(40000);
  send(AdPhase::Closed, AdKind::Interstitial, "unit/p1");
  EXPECT_EQ(closed, std::vector<std::string>{"P1"});
  EXPECT_EQ(comm_fullscreenAds::status("P1"), "loading");
  EXPECT_TRUE(printed("comm_fullscreenAds: reload P1"));
  rt->advance(44000);
  // About 44 s have gone by since the close but 84 since the display. With 2 s more the span of 45
  // has passed, and once the reload has arrived the same call shows the ad.
  EXPECT_FALSE(comm_fullscreenAds::showImmediateWithSpan("P1", 45)) << "45 s from the close";
  rt->advance(2000);
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  EXPECT_TRUE(comm_fullscreenAds::showImmediateWithSpan("P1", 45));
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 2u);
}

TEST_F(AdsTest, AnAdAskedForBeforeItLoadedShowsWhenItLoads) {
  comm::crash_report::resetForTests();
  auto& crash = native::install<native::CrashLog>(std::make_unique<native::ScriptedCrashLog>());
  comm::crash_report::configure();
  testing_support::adsReady(*ads);
  comm_fullscreenAds::init(nullptr);
  // An immediate show uses what is there and neither loads nor remembers the request, so the later
  // load event is not affected by it. The plain show after it does both.
  comm_fullscreenAds::show("enterance", /*immediate=*/true);  // nothing loaded: nothing at all
  EXPECT_TRUE(units("load", AdKind::Interstitial).empty());
  comm_fullscreenAds::show("enterance");
  EXPECT_EQ(units("load", AdKind::Interstitial), std::vector<std::string>{"unit/entrance"});
  EXPECT_TRUE(units("show", AdKind::Interstitial).empty());
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial), std::vector<std::string>{"unit/entrance"});
  // Shown once: the next load of the placement does not show by itself.
  send(AdPhase::Displayed, AdKind::Interstitial, "unit/entrance");
  comm_fullscreenAds::load("enterance");
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);
  // Within the span after a shown ad, showImmediateWithSpan shows nothing.
  EXPECT_FALSE(comm_fullscreenAds::showImmediateWithSpan("enterance", 60));
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);

  // A loaded ad older than adsFreshSec (3500 s) is loaded again before it shows.
  rt->advance(3501 * 1000);
  // True here means that the request was accepted, not that an ad is on the screen. The old ad is
  // replaced by a third load, and the show follows when that load arrives.
  EXPECT_TRUE(comm_fullscreenAds::showImmediateWithSpan("enterance", 60, /*checkFresh=*/true));
  EXPECT_EQ(units("load", AdKind::Interstitial).size(), 3u);
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 1u);
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/entrance");
  EXPECT_EQ(units("show", AdKind::Interstitial).size(), 2u);
  const auto* refreshed = crash.calls.last("log");
  ASSERT_TRUE(refreshed);
  EXPECT_EQ(refreshed->args["message"], "refresh Adenterance");
}

// --- Rewarded video ---------------------------------------------------------------------------

TEST_F(AdsTest, TheVideoRetriesTwiceAfterErrorsUntilOneShows) {
  testing_support::adsReady(*ads);
  comm_videoNetworks::init([] {});
  comm_videoNetworks::load();
  // Counts all video loads, those from the test and those from the retries. The first load makes
  // one, so two after the first error means one retry.
  auto loads = [&] { return units("load", AdKind::RewardedVideo).size(); };
  send(AdPhase::Failed, AdKind::RewardedVideo, "unit/video", true);
  EXPECT_EQ(loads(), 2u);
  EXPECT_TRUE(printed("admob: retry 1"));
  send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");  // a load that came does not reset the count
  // Takes the video away from the double again, so that the next failure meets a game with no
  // video in hand and has a reason to retry.
  ads->loaded.clear();
  send(AdPhase::Failed, AdKind::RewardedVideo, "unit/video", true);
  EXPECT_EQ(loads(), 3u);
  send(AdPhase::Failed, AdKind::RewardedVideo, "unit/video", true);
  // Three loads are the first one and two retries. The success between the errors did not refill
  // the allowance; had it done so, this error would have led to a fourth load.
  EXPECT_EQ(loads(), 3u) << "the third error retries no more";
  comm_videoNetworks::load();  // an outside load still tries
  send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");
  comm_videoNetworks::show();
  send(AdPhase::Displayed, AdKind::RewardedVideo, "unit/video");
  // Read after the display event, because showing a video already loads the next one. Only the
  // load caused by the failure is to be counted.
  const auto afterShow = loads();
  send(AdPhase::Failed, AdKind::RewardedVideo, "unit/video", true);
  EXPECT_EQ(loads(), afterShow + 1) << "a shown video resets the count";
}

TEST_F(AdsTest, TheVideoTellsItsCloseListenerWhetherItPaid) {
  testing_support::adsReady(*ads);
  int rewards = 0;
  comm_videoNetworks::init([&] { ++rewards; });
  comm_videoNetworks::show();  // none loaded: nothing shows
  comm_videoNetworks::load();
  send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");
  ASSERT_TRUE(comm_videoNetworks::isAvailable());
  // The paid round comes first on purpose: if the reward were remembered beyond its close, the
  // unpaid round would report true as well.
  for (bool paid : {true, false}) {
    SCOPED_TRACE(paid);
    std::vector<bool> closed;
    // Set anew in each round, since it refers to the round's own vector. The flag it hears depends
    // on whether a reward event came between the display and the close.
    comm_videoNetworks::setCloseListener([&](bool rewarded) { closed.push_back(rewarded); });
    comm_videoNetworks::show();
    EXPECT_EQ(units("show", AdKind::RewardedVideo).back(), "unit/video");
    const auto loads = units("load", AdKind::RewardedVideo).size();
    send(AdPhase::Displayed, AdKind::RewardedVideo, "unit/video");
    EXPECT_EQ(units("load", AdKind::RewardedVideo).size(), loads + 1);  // the next one loads meanwhile
    if (paid) send(AdPhase::Reward, AdKind::RewardedVideo, "unit/video");
    send(AdPhase::Closed, AdKind::RewardedVideo, "unit/video");
    send(AdPhase::Closed, AdKind::RewardedVideo, "unit/video");  // the listener hears one close
    EXPECT_EQ(closed, std::vector<bool>{paid});
    // Completes the load that began while the video was showing, so the next round has one to
    // show.
    send(AdPhase::Loaded, AdKind::RewardedVideo, "unit/video");
  }
  EXPECT_EQ(rewards, 1);
  // Two shows for two rounds: the call made before anything was loaded did not reach the SDK, and
  // it was not kept to be carried out later either.
  EXPECT_EQ(units("show", AdKind::RewardedVideo).size(), 2u);
}

// --- Rewarded interstitial ----------------------------------------------------------------------

TEST_F(AdsTest, TheRewardedInterstitialLoadsItsOwnUnitAndFallsThrough) {
  setRemote({{"interstitialNetworks", R"(["admob", "admob"])"}});
  testing_support::adsReady(*ads);
  // Of these three calls only one becomes a load: P2 has no placement, and the second call for P1
  // finds the first still loading.
  comm_rewardedInterstitial::load("P2");  // not a placement
  comm_rewardedInterstitial::load("P1");
  comm_rewardedInterstitial::load("P1");
  EXPECT_EQ(units("load", AdKind::RewardedInterstitial), std::vector<std::string>{"unit/ri-p1"});
  // P1 exists both as an interstitial and as a rewarded interstitial, with different units. A load
  // of the one must not mark the other as ready.
  send(AdPhase::Loaded, AdKind::Interstitial, "unit/p1");
  EXPECT_FALSE(comm_rewardedInterstitial::isLoaded("P1"));
  comm_rewardedInterstitial::show("P1");  // waits for the load
  // The error flag outweighs the phase: a loaded event with an error is treated as a failure and
  // moves on to the second entry. The failure after it exhausts the placement and ends the waiting
  // show.
  send(AdPhase::Loaded, AdKind::RewardedInterstitial, "unit/ri-p1", /*isError=*/true);
  EXPECT_EQ(units("load", AdKind::RewardedInterstitial).size(), 2u) << "the next entry";
  send(AdPhase::Failed, AdKind::RewardedInterstitial, "unit/ri-p1", true);
  EXPECT_FALSE(comm_rewardedInterstitial::isLoaded("P1"));
  comm_rewardedInterstitial::load("P1");  // a failed load may be tried again
  send(AdPhase::Loaded, AdKind::RewardedInterstitial, "unit/ri-p1");
  EXPECT_TRUE(comm_rewardedInterstitial::isLoaded("P1"));
  EXPECT_TRUE(units("show", AdKind::RewardedInterstitial).empty()) << "the given-up show stays given up";
  // A successful load is recorded under a name that ends with the placement's, which other code
  // can ask about by age.
  EXPECT_TRUE(comm_eventRecorder::hasOccurredRecently("rewardedInterstitialLoadedP1", 10));
  EXPECT_EQ(units("load", AdKind::RewardedInterstitial).size(), 3u);
}

// --- Banner waterfall and height ----------------------------------------------------------------

TEST_F(AdsTest, TheBannerFallsThroughItsNetworks) {
  // "other" is no known network and is passed over, so there are two steps, both AdMob. The
  // console therefore says that it moves from Comm_AdMob to Comm_AdMob.
  setRemote({{"bannerNetworks", R"(["admob", "other", "admob"])"}});
  testing_support::adsReady(*ads);
  comm_bannerNetworks::show();
  EXPECT_TRUE(comm_bannerNetworks::calledShowBanner());
  // isVisible answers for the request, not for the screen: no banner has loaded yet. It stays true
  // while the networks are being tried and turns false when the last one has failed or hide is
  // called.
  EXPECT_TRUE(comm_bannerNetworks::isVisible());
  EXPECT_TRUE(printed("comm_bannerNetworks: requesting banner from Comm_AdMob"));
  comm_bannerNetworks::show();  // under way: nothing
  EXPECT_EQ(units("load", AdKind::Banner).size(), 1u);
  send(AdPhase::Failed, AdKind::Banner, "unit/banner", true);
  EXPECT_TRUE(printed("comm_bannerNetworks: Comm_AdMob failed"));
  EXPECT_TRUE(printed("comm_bannerNetworks: moving to Comm_AdMob"));
  EXPECT_EQ(units("load", AdKind::Banner).size(), 2u);
  EXPECT_TRUE(comm_bannerNetworks::calledShowBanner());
  send(AdPhase::Failed, AdKind::Banner, "unit/banner", true);
  EXPECT_FALSE(comm_bannerNetworks::calledShowBanner());
  EXPECT_FALSE(comm_bannerNetworks::isVisible());
  // After the last failure the list is at its beginning again, so this show goes to the first
  // network. Without that reset no banner could be asked for again in the run.
  comm_bannerNetworks::show();  // idle again: a new show starts over
  EXPECT_EQ(units("load", AdKind::Banner).size(), 3u);
  send(AdPhase::Loaded, AdKind::Banner, "unit/banner");
  EXPECT_EQ(units("show", AdKind::Banner), std::vector<std::string>{"unit/banner"});
  comm_bannerNetworks::hide();
  EXPECT_FALSE(comm_bannerNetworks::isVisible());
  EXPECT_EQ(ads->log.count("hideBanner"), 1);
}

TEST_F(AdsTest, TheBannerHeightRules) {
  struct Case {
    const char* profile;
    std::map<std::string, std::string> remote;
    double expected;
  };
  // An entry for the exact screen size wins: 150 scaled by 1422/2436 is about 87.56. Otherwise the
  // height is the SDK's banner plus the remote margin, as in 50 + 6 + 4 = 60. With "legacy", fixed
  // heights apply on iOS, 64 on this phone and 122 on the tablet, while Android keeps the SDK's
  // 54. With no banner networks only the margin of 3 is left.
  const Case cases[] = {
      {"iphone-x", {{"banner_h_1125_2436", "150"}}, 1422.0 * 150 / 2436},
      {"iphone-x", {}, 50 + 0 + 4},                                                    // "sdk": the SDK's
      {"iphone-x", {{"adsBannerMargin", "6"}}, 50 + 6 + 4},
      {"iphone-x", {{"adsBannerCalc2", "\"legacy\""}}, 64},
      {"iphone-x", {{"adsBannerCalc", "\"legacy\""}, {"iphoneXBannerH", "70"}}, 70},
      {"ipad", {{"adsBannerCalc", "\"legacy\""}}, 122},
      {"android-phone", {{"adsBannerCalc2", "\"legacy\""}}, 50 + 4},
      {"android-phone", {{"bannerNetworks", "[]"}, {"adsBannerMargin", "3"}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.profile) + " " + Json(c.remote).dump());
    TearDown();
    SetUp();
    useProfile(c.profile);
    if (!c.remote.empty()) setRemote(c.remote);
    // Set after SetUp, which has just replaced the double. The values are round so that each part
    // can be recognised in the expected sums.
    ads->banner = {50, 4};
    EXPECT_NEAR(comm_bannerNetworks::Height(), c.expected, 1e-9);
  }
}

// --- Offer walls -----------------------------------------------------------------------------------

TEST_F(AdsTest, OfferWallsByWeightOnAndroidOnly) {
  auto& wall = native::install<native::OfferWall>(std::make_unique<native::ScriptedOfferWall>());
  EXPECT_FALSE(comm_offerwalls::isEnabled()) << "none by default";
  EXPECT_FALSE(comm_offerwalls::show());

  // Two walls weighted {0.3, 0.6}: a draw above 0.6 opens none.
  setRemote({{"offerwalls", R"(["fyber", "other", "fyber"])"},
             {"offerwallProb", "[0.3, 0.6]"},
             {"fyber_app_id", "\"123456\""},
             {"fyber_token", "\"0123456789abcdef0123456789abcdef\""}});
  // The walls were already asked about above, when none were configured, so that answer has to be
  // dropped before the new settings count.
  comm_offerwalls::resetForTests();
  ASSERT_TRUE(comm_offerwalls::isEnabled());
  int opened = 0, none = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    // The shared generator and a separate one get the same seed, so r foretells the number that
    // show draws. This holds only while show takes its decision from the first draw; an extra draw
    // before it would break the comparison.
    platform::random().seed(seed);
    const double r = platform::Random(seed).real01();
    const bool shown = comm_offerwalls::show();
    // The weights are running bounds and are not added up: the limit is 0.6, not 0.9, so a draw of
    // 0.7 opens nothing.
    EXPECT_EQ(shown, r <= 0.6) << r;
    (shown ? opened : none)++;
  }
  // Makes sure that the 40 seeds include both outcomes; otherwise the comparison in the loop could
  // hold without testing one of them.
  EXPECT_GT(opened, 0);
  EXPECT_GT(none, 0);
  // Two and not three, because the unknown name gives no wall, and two although show was called 40
  // times.
  EXPECT_EQ(wall.log.count("configure"), 2) << "each wall configured once per run";
  EXPECT_FALSE(printed("0123456789abcdef0123456789abcdef")) << "the token is never written out";

  std::vector<int> paid;
  for (int earned : {0, 25}) {
    comm_offerwalls::refreshCoins([&](int coins) { paid.push_back(coins); });
    // answerCoins answers one waiting request per call and returns false when none is left, so the
    // empty loop answers both walls.
    while (wall.answerCoins(earned)) {
    }
    rt->advance(1);
  }
  // Both entries come from the second round, one 25 from each wall. An answer of zero coins does
  // not reach the callback.
  EXPECT_EQ(paid, (std::vector<int>{25, 25}));

  // On iOS the wall does nothing.
  useProfile("iphone-x");
  comm_offerwalls::resetForTests();
  // Emptied so that the check at the end covers only calls made under the iOS profile. configure,
  // refreshCoins and show must all stop before they reach the wall.
  wall.log.clear();
  comm_offerwalls::configure();
  comm_offerwalls::refreshCoins([&](int coins) { paid.push_back(coins); });
  EXPECT_FALSE(comm_offerwalls::show());
  EXPECT_TRUE(wall.log.calls().empty());
}

}  // namespace

// The tracking request before a placement: iOS only, from idfaLevel, for the listed
// placements; the game's own explanation first when asked for, whose decline stops the
// requests for the run.
TEST_F(AdsTest, TrackingRequestOnIosForListedPlacements) {
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("P1")) << "not on this platform";
  useProfile("iphone-x");
  // The first call above may have left values for the other platform in the run's cache, and
  // useProfile does not clear it.
  app_configuration::resetRunCacheForTests();
  EXPECT_TRUE(comm_fullscreenAds::showIDFA("P1"));
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("BACK")) << "not a listed placement";
  EXPECT_EQ(ads->log.count("requestTracking"), 1);

  // Raises the required level and turns on the game's own explanation. The maximum solved level
  // has not been set yet, so the first call is refused for the level alone.
  setRemote({{"idfaLevel3", "5"}, {"showMyIfdaPopup3", "true"}});
  EXPECT_FALSE(comm_fullscreenAds::showIDFA("P1")) << "below idfaLevel";
  // Four solved levels satisfy a limit of 5, so the limit is compared with the level after the
  // last solved one.
  app_settings::set(app_settings::maxSolvedLevelKey, 4);
  EXPECT_TRUE(comm_fullscreenAds::showIDFA("P1"));
  // showIDFA returns true although the system request was not made again: the count is still the
  // one from the first part, and the recorded event shows that the explanation appeared instead.
  EXPECT_EQ(ads->log.count("requestTracking"), 1) << "the explanation comes first";
  EXPECT_EQ(comm_eventRecorder::timesOccured("idfaMyPopupShown"), 1);
}
