/*
 * Replaces the native services behind the coin store with in-memory fakes and gives tests helpers
 * to drive and inspect them. SetUp installs the fakes, starts analytics on top and picks the
 * Android profile; a test may then switch with useProfile(). Some tests call TearDown() and
 * SetUp() by hand to start afresh midway, so the pair has to stay repeatable.
 */
#pragma once
// The coin store's world: an empty documents folder, a scripted remote configuration, a
// cloud store kept in memory, analytics recorded, and a device profile of either platform.
#include <map>
#include <string>
#include <vector>

#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/native/analytics.hpp"
#include "platform/native/cloud_store.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/services/device.hpp"
#include "services/analytics.hpp"
#include "support/ui_fixture.hpp"

class CoinsTest : public UiTest {
 protected:
  using Json = platform::Json;

  void SetUp() override {
    UiTest::SetUp();
    platform::native::resetAll();
    remote = &platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    cloud = &platform::native::install<platform::native::CloudStore>(
        std::make_unique<platform::native::MemoryCloudStore>());
    analytics = &platform::native::install<platform::native::Analytics>(
        std::make_unique<platform::native::ScriptedAnalytics>());
    // Analytics starts after its scripted service is installed, so that the events land in the log
    // noCoinsReports() reads.
    comm::firebase_analytics::resetForTests();
    comm::firebase_analytics::init();
    app_configuration::resetRunCacheForTests();
    useProfile("android-phone");
  }
  void TearDown() override {
    comm::firebase_analytics::resetForTests();
    platform::native::resetAll();
    platform::device::reset();
    // The device facts are reloaded after the profile is reset, so the next test doesn't inherit
    // them.
    comm_device::reload();
    UiTest::TearDown();
  }

  void useProfile(const std::string& id) {
    // The id must name a known profile, as the result is dereferenced at once.
    platform::device::setProfile(*platform::device::profileNamed(id));
    comm_device::reload();
  }
  void setRemote(const std::map<std::string, std::string>& texts) {
    // Values are staged before the fetch completes, and the clock then moves on 1 ms so that work
    // due by then runs before the test continues.
    for (const auto& [k, v] : texts) remote->stage(k, v);
    remote->fetch(0, {});
    remote->completeFetches(true);
    rt->advance(1);
  }
  // A new run of the game: every store is read again from its file.
  static void reopen() { comm_datasaver::forgetAll(); }
  static const Json& file(const char* store) { return comm_datasaver::create(store)->document(); }

  // The counters as the three stores hold them.
  struct Counters {
    // All three are ints, so a swapped order in {coins, spins, daily} still compiles.
    int coins, spins, daily;
    bool operator==(const Counters&) const = default;
  };
  static Counters now() { return {coinsManager::coins(), coinsManager::spins(), coinsManager::dailySpins()}; }
  // The document "coins" holding these counters in its two masked copies.
  static Json maskedFile(const Counters& c) {
    using namespace coinsManager;
    return Json{{kCoins.key, mask(c.coins, kMaskA)},      {kCoins.keyB, mask(c.coins, kMaskB)},
                {kSpins.key, mask(c.spins, kMaskA)},      {kSpins.keyB, mask(c.spins, kMaskB)},
                {kDailySpins.key, mask(c.daily, kMaskA)}, {kDailySpins.keyB, mask(c.daily, kMaskB)}};
  }
  static int consoleCount(const std::string& fragment) {
    int n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    for (const auto& l : platform::console::lines()) n += l.find(fragment) != std::string::npos;
    return n;
  }
  int noCoinsReports() const {
    int n = 0;
    // An event without an "action" reads as "" and isn't counted.
    for (const auto& c : analytics->calls.calls())
      if (c.op == "logEvent" && c.args["params"].value("action", "") == "No-coins") ++n;
    return n;
  }
  std::vector<std::string> coinSounds() const {
    std::vector<std::string> out;
    // Order and repeats are kept, so the size is the number of coin sounds played.
    for (auto& f : played())
      if (f.find("correct_coin") != std::string::npos) out.push_back(f);
    return out;
  }

  // Plain pointers to services handed over at install; SetUp points them at new ones each time.
  platform::native::ScriptedRemoteConfig* remote = nullptr;
  platform::native::MemoryCloudStore* cloud = nullptr;
  platform::native::ScriptedAnalytics* analytics = nullptr;
};
