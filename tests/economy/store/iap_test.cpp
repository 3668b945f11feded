// The store layer against a scripted phone store: one purchase at a time, credits by the
// transaction's own product and id, finishing only in a final state after the credit is on
// disk, signatures, re-delivery after a restart, and the prices.
#include <gtest/gtest.h>

#include <algorithm>

#include "account/current_user.hpp"
#include "platform/services/files.hpp"
#include "store_fixture.hpp"

namespace {

class IapTest : public StoreTest {
 protected:
  // Buys pack `pack` and lets the store answer with `state`; the product ids the buyer was
  // called back with.
  std::vector<std::string> buy(int pack, const std::string& state) {
    std::vector<std::string> done;
    EXPECT_TRUE(iap::purchase(id(pack), [&done](const std::string& p) { done.push_back(p); }));
    rt->advance(1);
    store->complete(state);
    rt->advance(1);
    return done;
  }
  std::vector<std::string> doneCalls;
  void purchaseRecording(int pack) {
    iap::purchase(id(pack), [this](const std::string& p) { doneCalls.push_back(p); });
  }
};

TEST_F(IapTest, APurchaseCreditsItsPackOnceThenFinishesThenConsumes) {
  start();
  const int coins0 = coinsManager::coins(), spins0 = coinsManager::spins();
  std::vector<Json> changes;
  rt->bus().addListener(coinsManager::kChangedEvent, [&](const Json& e) { changes.push_back(e); });

  std::vector<std::string> done;
  ASSERT_TRUE(iap::purchase(id(3), [&](const std::string& p) { done.push_back(p); }));
  EXPECT_TRUE(waitShows());
  EXPECT_TRUE(iap::isPurchasing());
  EXPECT_FALSE(iap::purchase(id(2), [&](const std::string& p) { done.push_back(p); })) << "a second tap";
  EXPECT_EQ(store->log.count("purchase"), 1);

  store->complete("purchased");
  rt->advance(1);
  EXPECT_FALSE(waitShows());
  EXPECT_FALSE(iap::isPurchasing());
  EXPECT_EQ(done, std::vector<std::string>{id(3)});
  EXPECT_EQ(coinsManager::coins(), coins0 + 1000);
  EXPECT_EQ(coinsManager::spins(), spins0);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]["change"], (Json{{"price", 3.99}, {"coins", 1000}, {"big", true}}));
  EXPECT_FALSE(changes[0].contains("src"));
  EXPECT_EQ(app_settings::get(app_settings::purchased), 3.99);
  EXPECT_EQ(store->creditedAtFinish, std::vector<bool>{true});

  EXPECT_EQ(store->log.count("consumePurchase"), 0);
  rt->advance(iap::kConsumeDelayMs);
  EXPECT_EQ(store->log.count("consumePurchase"), 1);
  EXPECT_TRUE(store->owned().empty());

  // Consumed, so the pack sells again; the spin pack pays spins.
  EXPECT_EQ(buy(0, "purchased"), std::vector<std::string>{id(0)});
  EXPECT_EQ(coinsManager::spins(), spins0 + 10);
  EXPECT_EQ(app_settings::get(app_settings::purchased), 3.99) << "the highest price paid";
}

TEST_F(IapTest, CancelledFailedAndPendingPurchases) {
  start();
  const int coins0 = coinsManager::coins();
  for (const char* state : {"cancelled", "failed"}) {
    SCOPED_TRACE(state);
    EXPECT_TRUE(buy(1, state).empty());
    EXPECT_FALSE(waitShows());
    EXPECT_FALSE(iap::isPurchasing()) << "the callback is cleared";
    EXPECT_EQ(store->log.last("finishTransaction")->args["state"], state);
  }
  EXPECT_EQ(coinsManager::coins(), coins0);

  // A deferred payment is not final: nothing is finished or credited, the purchase goes on.
  const int finished = store->log.count("finishTransaction");
  std::vector<std::string> done;
  iap::purchase(id(1), [&](const std::string& p) { done.push_back(p); });
  rt->advance(1);
  store->complete("pending");
  rt->advance(1);
  EXPECT_EQ(store->log.count("finishTransaction"), finished);
  EXPECT_TRUE(iap::isPurchasing());
  store->complete("purchased");
  rt->advance(1);
  EXPECT_EQ(done, std::vector<std::string>{id(1)});
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
}

// A store that never answers frees the purchase after 60 s; its answer, when it comes later,
// still pays once, by its transaction id.
TEST_F(IapTest, AnUnansweredPurchaseEndsAfterAMinuteAndALateAnswerStillPaysOnce) {
  start();
  const int coins0 = coinsManager::coins();
  purchaseRecording(1);
  rt->advance(59999);
  EXPECT_TRUE(iap::isPurchasing());
  EXPECT_TRUE(waitShows());
  EXPECT_FALSE(iap::purchase(id(2), [](const std::string&) {}));
  rt->advance(1);
  EXPECT_FALSE(iap::isPurchasing());
  EXPECT_FALSE(waitShows());
  ASSERT_TRUE(iap::purchase(id(2), [](const std::string&) {})) << "the next purchase may start";
  const Transaction late = store->purchasedTransaction(id(1));
  store->deliver(late);
  store->deliver(late);
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
  EXPECT_TRUE(doneCalls.empty()) << "the first buyer was let go";
  EXPECT_TRUE(iap::isPurchasing()) << "the second purchase waits for its own answer";
}

TEST_F(IapTest, AnotherProductsTransactionIsCreditedByItsOwnIdAndLeavesThePurchaseWaiting) {
  start();
  const int coins0 = coinsManager::coins();
  purchaseRecording(3);  // asks for the 1000 coins
  rt->advance(1);
  // The store delivers a purchase of the 100-coin pack made before (or elsewhere).
  store->deliver(store->purchasedTransaction(id(1)));
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 100) << "never the product the dialog asked for";
  EXPECT_TRUE(doneCalls.empty());
  EXPECT_TRUE(iap::isPurchasing());
  store->complete("purchased");
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 1100);
  EXPECT_EQ(doneCalls, std::vector<std::string>{id(3)});
}

TEST_F(IapTest, ATransactionIdIsCreditedOnceHoweverOftenItArrives) {
  start();
  const int coins0 = coinsManager::coins();
  Transaction t = store->purchasedTransaction(id(2));
  for (int i = 0; i < 3; ++i) store->deliver(t);
  rt->advance(1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  EXPECT_EQ(store->log.count("finishTransaction"), 3);
  EXPECT_TRUE(iap::wasCredited(t.identifier));
  reopen();
  iap::resetForTests();
  start();  // a later run: the id is still known, the owned pack is consumed without credit
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  rt->advance(iap::kConsumeDelayMs);
  EXPECT_TRUE(store->owned().empty());
}

TEST_F(IapTest, PurchasesThatFailTheirChecksStayWithTheStoreUncredited) {
  start();
  const int coins0 = coinsManager::coins();
  auto other = platform::signatures::generateRsa(1024);
  struct Case {
    const char* what;
    std::function<void(Transaction&)> spoil;
  };
  const Case cases[] = {
      {"signed with another key",
       [&](Transaction& t) { t.signature = *platform::signatures::signRsaSha1(other->privateKeyPem, t.receipt); }},
      {"data changed after signing",
       [](Transaction& t) { t.receipt.replace(t.receipt.find("hints2"), 6, "hints5"); }},
      {"no signature", [](Transaction& t) { t.signature.clear(); }},
      {"the transaction names another product", [&](Transaction& t) { t.productIdentifier = id(3); }},
      {"the transaction names another order", [](Transaction& t) { t.identifier = "GPA.9999"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Transaction t = store->purchasedTransaction(id(0));
    c.spoil(t);
    store->deliver(t);
    rt->advance(iap::kConsumeDelayMs + 1);
    EXPECT_EQ(store->log.count("finishTransaction"), 0);
    EXPECT_EQ(store->log.count("consumePurchase"), 0);
  }
  // The answer to the purchase under way fails its check: the purchase ends, unpaid.
  purchaseRecording(1);
  rt->advance(1);
  Transaction t = store->purchasedTransaction(id(1));
  t.signature = *platform::signatures::signRsaSha1(other->privateKeyPem, t.receipt);
  store->deliver(t);
  rt->advance(1);
  EXPECT_FALSE(iap::isPurchasing()) << "the player may try again";
  EXPECT_TRUE(doneCalls.empty());
  EXPECT_EQ(coinsManager::coins(), coins0);
  EXPECT_EQ(coinsManager::spins(), 1);
  EXPECT_TRUE(platform::console::contains("does not verify against the store key"));

  // Without the store's key nothing can be verified, so nothing is credited or consumed.
  config_deployment::setForTests(Json::object());
  store->deliver(store->purchasedTransaction(id(1)));
  rt->advance(iap::kConsumeDelayMs + 1);
  EXPECT_EQ(coinsManager::coins(), coins0);
  EXPECT_EQ(store->log.count("consumePurchase"), 0);
  EXPECT_TRUE(platform::console::contains("no storePublicKey in the deployment file"));
}

TEST_F(IapTest, AProductThatIsNoPackIsLeftWithTheStore) {
  start();
  store->products["other.app.product"] = "$ 9";
  const int coins0 = coinsManager::coins();
  store->deliver(store->purchasedTransaction("other.app.product"));
  rt->advance(iap::kConsumeDelayMs + 1);
  EXPECT_EQ(coinsManager::coins(), coins0);
  EXPECT_EQ(store->log.count("finishTransaction"), 0);
  EXPECT_EQ(store->log.count("consumePurchase"), 0);
  EXPECT_TRUE(platform::console::contains("other.app.product is no pack of this game"));
}

TEST_F(IapTest, AndroidCreditsOwnedPurchasesAtTheNextStartThenConsumesThem) {
  start();
  const int coins0 = coinsManager::coins();
  // Killed before the consume: credited, still owned.
  buy(1, "purchased");
  // Killed before the listener ran: owned, never credited.
  store->deliver(store->purchasedTransaction(id(2)));
  store->restart();
  iap::resetForTests();
  reopen();
  EXPECT_EQ(coinsManager::coins(), coins0 + 100);
  ASSERT_EQ(store->owned().size(), 2u);

  const int queries = store->log.count("queryOwned");
  iap::init();
  rt->advance(iap::kConsumeDelayMs - 1);
  EXPECT_EQ(store->log.count("queryOwned"), queries);
  rt->advance(20);
  EXPECT_EQ(store->log.count("queryOwned"), queries + 1);
  EXPECT_EQ(coinsManager::coins(), coins0 + 350) << "only the uncredited one pays";
  rt->advance(iap::kConsumeDelayMs);
  EXPECT_TRUE(store->owned().empty());
}

TEST_F(IapTest, AppleDeliversUnfinishedTransactionsAgainAfterARestart) {
  useProfile("iphone-x");
  useAppleBackend();
  start();
  const int coins0 = coinsManager::coins();
  purchaseRecording(2);
  rt->advance(1);
  store->complete("purchased");  // killed before the answer arrived
  store->restart();
  iap::resetForTests();
  reopen();
  EXPECT_EQ(store->unfinished().size(), 1u);

  start();
  settle();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  EXPECT_TRUE(store->unfinished().empty());
  EXPECT_TRUE(doneCalls.empty()) << "the buyer of the killed run is gone";
  EXPECT_EQ(store->log.count("consumePurchase"), 0) << "iOS consumes nothing";
  restart();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
}

// An App Store transaction is credited only once the backend confirms its receipt: one with
// no receipt, one the store does not confirm, and any while the backend cannot be asked stay
// with the store uncredited; one the backend knows as credited is finished without coins; a
// signed-in player's credit is reported to the backend.
TEST_F(IapTest, AppleTransactionsWaitForTheBackendsReceiptCheck) {
  useProfile("iphone-x");
  start();
  const int coins0 = coinsManager::coins();
  // No backend at all.
  store->deliver(store->purchasedTransaction(id(1)));
  rt->advance(50);
  EXPECT_EQ(coinsManager::coins(), coins0);
  EXPECT_EQ(store->log.count("finishTransaction"), 0);

  auto& backend = useAppleBackend();
  Transaction bare = store->purchasedTransaction(id(3));
  bare.receipt.clear();  // a forged "purchased" without a receipt
  Transaction forged = store->purchasedTransaction(id(3));
  backend.forged.insert(forged.identifier);
  Transaction elsewhere = store->purchasedTransaction(id(2));
  backend.credited.insert(elsewhere.identifier);  // credited on another device of the player
  for (const auto& t : {bare, forged, elsewhere}) store->deliver(t);
  settle();
  EXPECT_EQ(coinsManager::coins(), coins0);
  EXPECT_FALSE(iap::wasCredited(bare.identifier));
  EXPECT_FALSE(iap::wasCredited(forged.identifier));
  EXPECT_TRUE(iap::wasCredited(elsewhere.identifier));
  EXPECT_EQ(store->log.count("finishTransaction"), 1) << "only the one credited elsewhere";

  CurrentUserData::setUser("buyer-1");
  Transaction good = store->purchasedTransaction(id(2));
  store->deliver(good);
  settle();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  EXPECT_TRUE(backend.credited.count(good.identifier));
  store->deliver(good);  // again: known on the device, no second question
  settle();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  std::lock_guard lock(backend.mu);
  EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "verify:" + good.identifier), 1);
  EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "credited:" + good.identifier), 1);
  EXPECT_EQ(std::count(backend.calls.begin(), backend.calls.end(), "verify:" + bare.identifier), 0);
}

TEST_F(IapTest, ACreditThatCannotBeStoredLeavesThePurchaseWithTheStoreForTheNextStart) {
  start();
  const int coins0 = coinsManager::coins();
  auto failWrites = [](bool fail) {
    platform::files::testing::setCrashBeforeRename(fail ? [](const std::string&) { return true; }
                                                        : std::function<bool(const std::string&)>());
  };
  struct Allow {
    std::function<void(bool)> set;
    ~Allow() { set(false); }
  } allow{failWrites};
  failWrites(true);
  EXPECT_EQ(buy(2, "purchased"), std::vector<std::string>{id(2)}) << "the run itself has the coins";
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  rt->advance(iap::kConsumeDelayMs + 20);
  EXPECT_EQ(store->log.count("finishTransaction"), 0);
  EXPECT_EQ(store->log.count("consumePurchase"), 0);
  EXPECT_EQ(store->owned().size(), 1u);

  // Killed with nothing of it on disk: the next start credits the owned purchase, then
  // consumes it.
  store->restart();
  iap::resetForTests();
  reopen();
  failWrites(false);
  start();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
  rt->advance(iap::kConsumeDelayMs + 20);
  EXPECT_TRUE(store->owned().empty());
  restart();
  EXPECT_EQ(coinsManager::coins(), coins0 + 250);
}

TEST_F(IapTest, PricesLoadOnceAndAnyStoreEventRemovesTheWaitImage) {
  EXPECT_EQ(iap::getPrice(id(0)), std::nullopt);
  start();
  ASSERT_EQ(store->log.count("loadProducts"), 1);
  EXPECT_EQ(store->log.last("loadProducts")->args["ids"].size(), 4u);
  EXPECT_EQ(iap::getPrice(id(3)), "SAR IAP_HINTS5");
  iap::refreshPrices();
  EXPECT_EQ(store->log.count("loadProducts"), 1);

  purchaseRecording(1);
  EXPECT_TRUE(waitShows());
  store->deliver(Transaction{"consumed", id(0), "GPA.0001", "", "", ""});
  rt->advance(1);
  EXPECT_FALSE(waitShows());
  EXPECT_TRUE(iap::isPurchasing()) << "the purchase itself still waits for its answer";
}

TEST_F(IapTest, AStoreThatCannotSellIgnoresPurchases) {
  store->canPurchase = false;
  start();
  EXPECT_FALSE(iap::isAvailable());
  EXPECT_FALSE(iap::purchase(id(0), {}));
  EXPECT_FALSE(waitShows());
  EXPECT_EQ(store->log.count("purchase"), 0);
}

TEST_F(IapTest, DeploymentNamesTheProductIds) {
  config_deployment::setForTests(Json{{"iapProducts", {{"IAP_HINTS5", "shop.coins.1000"}}}});
  EXPECT_EQ(iap::productId(iap::kPacks[3]), "shop.coins.1000");
  EXPECT_EQ(iap::productId(iap::kPacks[0]), id(0));
  EXPECT_EQ(iap::packOf("shop.coins.1000"), &iap::kPacks[3]);
  EXPECT_EQ(iap::packOf(id(3)), nullptr);
}

}  // namespace
