// Every credit is made exactly once: due rewards over processes killed at random moments and
// over writes that fail, and purchases whose transaction arrives again after such a failure.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <optional>
#include <string>
#include <thread>

#include "economy/add_coins.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/services/files.hpp"
#include "store_fixture.hpp"

namespace {

using Clock = std::chrono::steady_clock;

class PaidOnce : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    app_settings::set(app_settings::lastPlayedLevel, 3);  // no starting coins
    coinsManager::setValues(Json{{"coins", 100}});
    comm_datasaver::flushAll();
  }
  void TearDown() override {
    platform::files::testing::setCrashBeforeRename(nullptr);
    StoreTest::TearDown();
  }
  // Writes to the named file fail (as when its fsync fails) until cleared.
  static void failWritesOf(const std::string& name) {
    platform::files::testing::setCrashBeforeRename(
        [name](const std::string& path) { return path.size() >= name.size() + 1 && path.substr(path.size() - name.size() - 1) == "/" + name; });
  }
  static void noFaults() { platform::files::testing::setCrashBeforeRename(nullptr); }
  // A start of the game: the stores read anew, then the due rewards paid.
  static void startAndPay() {
    reopen();
    AddCoins::creditDueRewards();
  }
  // A start in a child process, killed after `delay` (or left to finish when nullopt); true
  // when it was killed before it ended.
  static bool startInAChildKilledAfter(std::optional<std::chrono::microseconds> delay) {
    comm_datasaver::flushAll();
    const pid_t pid = ::fork();
    if (pid == 0) {
      startAndPay();
      ::_exit(0);
    }
    if (delay) {
      std::this_thread::sleep_for(*delay);
      ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
  }
};

// 200 starts, each with a new due reward of 5 coins and killed at a random moment of its
// start (spread over the time a whole start takes): 200 rewards paid, no more, no fewer.
TEST_F(PaidOnce, TwoHundredKilledStartsPayTwoHundredRewards) {
  // How long a start that pays one reward takes here.
  Clock::duration whole{};
  for (int i = 0; i < 5; ++i) {
    AddCoins::payLater("rate", 5, 600000);
    const auto t0 = Clock::now();
    startInAChildKilledAfter(std::nullopt);
    whole += Clock::now() - t0;
    reopen();
  }
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(whole / 5) * 3 / 2;
  startAndPay();
  ASSERT_EQ(coinsManager::coins(), 100 + 5 * 5);

  std::mt19937 rng(63);
  int killed = 0;
  for (int i = 0; i < 200; ++i) {
    AddCoins::payLater("rate", 5, 600000);
    const std::chrono::microseconds delay(std::uniform_int_distribution<long>(0, span.count())(rng));
    killed += startInAChildKilledAfter(delay);
    reopen();  // the parent reads what the child left
  }
  EXPECT_GT(killed, 0);
  startAndPay();
  startAndPay();
  EXPECT_EQ(coinsManager::coins(), 100 + 5 * 5 + 200 * 5);
  EXPECT_TRUE(comm_datasaver::create(AddCoins::kDueStore)->document().empty());
  EXPECT_LE(coinsManager::ledger().size(), 1u);
}

// A write that fails at the credit (the coins, the plain copy) or at the removal of the due
// reward, once or at every start: the reward is paid once all the same.
TEST_F(PaidOnce, AFailedWriteNeverPaysARewardTwice) {
  struct Case {
    const char* file;
    int faultyStarts;
  };
  const Case cases[] = {{"coins", 1}, {"plainS", 1}, {"rewardsDue", 1}, {"rewardsDue", 4}, {"coins", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " x" + std::to_string(c.faultyStarts));
    TearDown();
    SetUp();
    AddCoins::payLater("share", 5, 600000);
    for (int i = 0; i < c.faultyStarts; ++i) {
      failWritesOf(c.file);
      startAndPay();
      reopen();  // killed: what did not reach the disk is lost
    }
    noFaults();
    startAndPay();
    startAndPay();
    EXPECT_EQ(coinsManager::coins(), 105);
    EXPECT_TRUE(comm_datasaver::create(AddCoins::kDueStore)->document().empty());
  }
}

// A purchase whose ledger write fails is delivered again at the next start and credited once;
// a damaged purchases file does not let the same transaction pay again either.
TEST_F(PaidOnce, APurchaseIsCreditedOnceWhenItsLedgerIsLostOrDamaged) {
  start();
  const int coins0 = coinsManager::coins();
  const Transaction t = store->purchasedTransaction(id(1));
  failWritesOf(iap::kCreditedStore);
  store->deliver(t);
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
  EXPECT_EQ(store->log.count("finishTransaction"), 0) << "finished only once stored";
  reopen();  // killed
  noFaults();
  store->restart();
  iap::resetForTests();
  start();
  rt->advance(iap::kConsumeDelayMs + 20);
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
  EXPECT_EQ(store->log.count("finishTransaction"), 1);

  ASSERT_TRUE(platform::files::writeWhole(iap::kCreditedStore, std::string("{broken")));
  reopen();
  iap::resetForTests();
  start();
  store->deliver(t);
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
}

}  // namespace
