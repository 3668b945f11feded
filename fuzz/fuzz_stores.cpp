// Feeds arbitrary bytes as the file of the settings, the due rewards and the coin stores, then
// opens them as a start of the game does and reads them as the game reads them: every typed
// setting by its type, the coin counters, the due rewards paid, each document copied and
// encoded. Nothing may throw or convert a value out of its range, and a counter read stays
// between 0 and the most it may hold.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "economy/add_coins.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "fuzz_support.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"
#include "platform/services/json.hpp"

namespace {

const char* const kStores[] = {app_settings::fileName, AddCoins::kDueStore, coinsManager::kMaskedStore,
                               coinsManager::kPlainStore};

const char* const kSettingKeys[] = {
    app_settings::maxSolvedLevelKey, app_settings::lastPlayedLevel, app_settings::lastOpenedLevelKey,
    app_settings::showSpProg,        app_settings::syllExplained,   app_settings::wheelDaily,
    app_settings::lastOpenedDay,     app_settings::aggregateOpens,  app_settings::awardCardNumKey,
    app_settings::soundOn,           app_settings::firstSpin,       app_settings::VidwatchedFor,
    app_settings::userId,            app_settings::coinsGiven,      app_settings::solvedSpecial};

void setUp() {
  static const bool done = [] {
    std::string templ = (std::filesystem::temp_directory_path() / "pv-fuzz-stores-XXXXXX").string();
    platform::files::setDataRoot(::mkdtemp(templ.data()));
    return true;
  }();
  (void)done;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  setUp();
  fuzz::quietConsole();
  platform::test_resets::runAll();
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char* store : kStores) {
    platform::files::remove(std::string(store) + ".unreadable");
    platform::files::writeWhole(store, text);
  }
  comm_datasaver::forgetAll();

  for (const char* key : kSettingKeys) {
    const auto n = app_settings::getInt(key);
    fuzz::check(n >= -app_settings::kMaxCount && n <= app_settings::kMaxCount);
    app_settings::getBool(key);
    app_settings::getText(key);
    platform::json::encode(app_settings::get(key));
  }
  for (int i = 0; i < 2; ++i) {
    const int coins = coinsManager::coins();
    fuzz::check(coins >= 0 && coins <= coinsManager::kMaxBalance);
    fuzz::check(coinsManager::spins() >= 0 && coinsManager::dailySpins() >= 0);
    AddCoins::creditDueRewards();
  }
  for (const char* store : kStores) {
    const platform::Json copy = comm_datasaver::create(store)->document();
    platform::json::encode(copy);
  }
  comm_datasaver::forgetAll();
  return 0;
}
