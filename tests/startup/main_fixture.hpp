/*
 * Lets a test run the real start-up against scripted services and then inspect what was called and
 * in which order. SetUp resets the modules, installs the services and fixes the ad units, time
 * source and clock; a test may adjust these before launch, which starts the app and sends the
 * start event. relaunch puts a new runtime over the same data folder and installs no new services,
 * so their logs can span both runs. The service pointers the fixture keeps do not own anything and
 * hold until the services are reset or replaced.
 */
#pragma once
// A fresh process for each test: an empty documents folder, a virtual-time runtime, the
// platform's services replaced by scripted ones that also write into one shared order of
// calls, and every module start-up touches back in its first state.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "startup/main.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/alert.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/app_links.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/crash_log.hpp"
#include "platform/native/game_services.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/purchases.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/sign_in.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/zone.hpp"
#include "support/runtime_fixture.hpp"

namespace maintest {

using platform::Json;
namespace native = platform::native;

using Order = std::shared_ptr<std::vector<std::string>>;

// The ad units of the deployment the tests run with.
constexpr const char* kEntranceUnit = "unit/entrance";
constexpr const char* kVideoUnit = "unit/video";

// The label goes in before the base is called, here and in the wrappers below, so whatever the
// base sets off at once is listed after its cause.
class OrderedRemoteConfig : public native::ScriptedRemoteConfig {
 public:
  explicit OrderedRemoteConfig(Order o) : order(std::move(o)) {}
  void init() override {
    order->push_back("remote.init");
    ScriptedRemoteConfig::init();
  }
  void fetch(double s, std::function<void(bool)> done) override {
    order->push_back("remote.fetch");
    ScriptedRemoteConfig::fetch(s, std::move(done));
  }
  Order order;
};

// Only hiding the status bar enters the shared order; other calls, such as setImmersiveSticky, are
// counted through the base's own log.
class OrderedSystemUi : public native::ScriptedSystemUi {
 public:
  explicit OrderedSystemUi(Order o) : order(std::move(o)) {}
  void hideStatusBar() override {
    order->push_back("statusBar");
    ScriptedSystemUi::hideStatusBar();
  }
  Order order;
};

// Only the start is placed in the order. Logged messages are read from the base's calls instead.
class OrderedCrashLog : public native::ScriptedCrashLog {
 public:
  explicit OrderedCrashLog(Order o) : order(std::move(o)) {}
  void start(std::function<void()> ready) override {
    order->push_back("crash.start");
    ScriptedCrashLog::start(std::move(ready));
  }
  Order order;
};

class OrderedAnalytics : public native::ScriptedAnalytics {
 public:
  explicit OrderedAnalytics(Order o) : order(std::move(o)) {}
  void start() override {
    order->push_back("analytics.start");
    ScriptedAnalytics::start();
  }
  Order order;
};

class OrderedAds : public native::ScriptedAds {
 public:
  explicit OrderedAds(Order o) : order(std::move(o)) {}
  // An SDK that starts at once and needs no consent.
  void init(const native::AdsOptions& options, native::AdListener listener) override {
    order->push_back("ads.init");
    native::ScriptedAds::init(options, std::move(listener));
    // The status is set before the event goes out, so a listener that asks about consent on Init
    // finds it settled.
    status = native::ConsentStatus::NotRequired;
    native::AdEvent started;
    started.phase = native::AdPhase::Init;
    // Ad loads wait for this event: SystemEventTable finds no rewarded video load right after
    // launch and one after rt->advance(0).
    send(started);
  }
  void updateConsent(const Json& options, native::ConsentListener listener) override {
    order->push_back("ads.updateConsent");
    native::ScriptedAds::updateConsent(options, std::move(listener));
  }
  Order order;
};

class OrderedPurchases : public native::ScriptedPurchases {
 public:
  explicit OrderedPurchases(Order o) : order(std::move(o)) {}
  void init(const std::string& name, native::StoreListener listener) override {
    // The store name is part of the label, so init("google", ...) is listed as "iap.init:google".
    order->push_back("iap.init:" + name);
    native::ScriptedPurchases::init(name, std::move(listener));
  }
  void loadProducts(const std::vector<std::string>& ids) override {
    order->push_back("iap.loadProducts");
    native::ScriptedPurchases::loadProducts(ids);
  }
  void queryOwned(std::function<void(std::vector<native::StoreTransaction>)> reply) override {
    order->push_back("iap.queryOwned");
    native::ScriptedPurchases::queryOwned(std::move(reply));
  }
  Order order;
};

class OrderedNotifications : public native::ScriptedNotifications {
 public:
  explicit OrderedNotifications(Order o) : order(std::move(o)) {}
  Json launchData() override {
    auto* rt = platform::Runtime::currentOrNull();
    // The label also records the scene showing at the time, for example
    // "noti.launch@scene_main_menu". Without a runtime nothing follows the @.
    order->push_back("noti.launch@" + (rt ? rt->scenes().currentSceneName() : std::string()));
    return ScriptedNotifications::launchData();
  }
  void setListener(native::Reply l) override {
    order->push_back("noti.listener");
    ScriptedNotifications::setListener(std::move(l));
  }
  void registerForPush() override {
    order->push_back("noti.registerForPush");
    ScriptedNotifications::registerForPush();
  }
  Order order;
};

// The referrer request and the link listener have separate labels, so a test can tell which came
// first.
class OrderedAppLinks : public native::ScriptedAppLinks {
 public:
  explicit OrderedAppLinks(Order o) : order(std::move(o)) {}
  void installReferrer(native::Reply r) override {
    order->push_back("links.referrer");
    ScriptedAppLinks::installReferrer(std::move(r));
  }
  void start(native::Reply l) override {
    order->push_back("links.start");
    ScriptedAppLinks::start(std::move(l));
  }
  Order order;
};

class MainTest : public testing_support::RuntimeTest {
 protected:
  // The base runs first because setNow needs its rt. The resets come before the installs, which
  // they would otherwise undo, and the order vector exists before the wrappers copy its pointer.
  void SetUp() override {
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-main");
    platform::zone::setZone("UTC");
    platform::device::reset();
    comm_device::reload();
    native::resetAll();
    platform::test_resets::runAll();
    order = std::make_shared<std::vector<std::string>>();
    remote = &native::install<native::RemoteConfig>(std::make_unique<OrderedRemoteConfig>(order));
    systemUi = &native::install<native::SystemUi>(std::make_unique<OrderedSystemUi>(order));
    crash = &native::install<native::CrashLog>(std::make_unique<OrderedCrashLog>(order));
    analytics = &native::install<native::Analytics>(std::make_unique<OrderedAnalytics>(order));
    ads = &native::install<native::Ads>(std::make_unique<OrderedAds>(order));
    purchases = &native::install<native::Purchases>(std::make_unique<OrderedPurchases>(order));
    notifications = &native::install<native::Notifications>(std::make_unique<OrderedNotifications>(order));
    links = &native::install<native::AppLinks>(std::make_unique<OrderedAppLinks>(order));
    games = &native::install<native::GameServices>(std::make_unique<native::ScriptedGameServices>());
    alert = &native::install<native::Alert>(std::make_unique<native::ScriptedAlert>());
    google = &native::install<native::GoogleSignIn>(std::make_unique<native::ScriptedGoogleSignIn>());
    // No pointer is kept for this one; a test that needs it fetches it with native::get and casts
    // it to ScriptedAuth.
    native::install<native::Auth>(std::make_unique<native::ScriptedAuth>());
    config_deployment::setForTests(Json{{"admob_entrance_unit", kEntranceUnit},
                                        {"admob_unit_p1", "unit/p1"},
                                        {"admobVideo_unitId", kVideoUnit}});
    NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
    // The default day falls in Ramadan, which InviteTest takes into account for the home scene.
    // Tests that need another day call setNow before launch.
    setNow(2026, 3, 5, 12);
  }
  void TearDown() override {
    platform::test_resets::runAll();
    native::resetAll();
    // The ad units are emptied again so that they do not carry over into the next test.
    config_deployment::setForTests(Json::object());
    platform::device::reset();
    comm_device::reload();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  // The device clock at that UTC date and hour (the zone is UTC).
  void setNow(int y, int m, int d, int hour = 12) {
    platform::zone::Fields f;
    f.year = y;
    f.month = m;
    f.day = d;
    f.hour = hour;
    // utcToInstant counts seconds and the clock takes milliseconds, so hour 13 instead of 12 moves
    // it by 3600 * 1000 = 3600000.
    rt->clock().setWallUnixMs(platform::zone::utcToInstant(f) * 1000);
  }
  void useProfile(const std::string& id) {
    // The id has to name an existing profile, because the result is dereferenced at once. The
    // reload then lets comm_device pick up the new profile.
    platform::device::setProfile(*platform::device::profileNamed(id));
    comm_device::reload();
  }
  // A remote value the configuration reads from now on.
  void remoteValue(const std::string& key, const std::string& text) {
    // A staged value counts only once a fetch has completed, hence the three calls in this order.
    remote->stage(key, text);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
    // Drops the fetch made here along with everything listed earlier, so call this before the part
    // whose order is checked. The base's own log is not cleared.
    order->clear();
  }
  Json setting(const char* key) { return app_settings::get(key); }
  void set(const char* key, Json v) { app_settings::set(key, std::move(v)); }

  // The start-up, then the platform's start event. With syncedClock the device clock stands
  // for the network time (as a time given on the command line does).
  void launch() {
    // This has to precede start, so that start-up already sees a trusted time.
    if (syncedClock) NetworkClock::trustWallClock();
    app_main::start();
    rt->dispatchSystemEvent("start");
  }
  // A new process at that date: every store is read again from its file.
  void relaunch(int y, int m, int d, int hour = 12) {
    platform::test_resets::runAll();
    // The old runtime is destroyed before the new one is created; assignment alone would have both
    // alive for a moment.
    rt.reset();
    rt = platform::Runtime::create();
    NetworkClock::setTimeSourceUrl("http://127.0.0.1:1/");
    setNow(y, m, d, hour);
    launch();
  }

  // Read at each launch, so set it beforehand; it also holds for a relaunch.
  bool syncedClock = false;
  std::string root_;
  // The wrappers share this vector, so empty it with clear(). Assigning a new one would leave them
  // writing to the old.
  Order order;
  OrderedRemoteConfig* remote = nullptr;
  OrderedSystemUi* systemUi = nullptr;
  OrderedCrashLog* crash = nullptr;
  OrderedAnalytics* analytics = nullptr;
  OrderedAds* ads = nullptr;
  OrderedPurchases* purchases = nullptr;
  OrderedNotifications* notifications = nullptr;
  OrderedAppLinks* links = nullptr;
  // These three are plain scripted services: their calls appear in their own logs and not in
  // order.
  native::ScriptedGameServices* games = nullptr;
  native::ScriptedAlert* alert = nullptr;
  native::ScriptedGoogleSignIn* google = nullptr;
};

}  // namespace maintest
