#pragma once
// In-app purchases of the phone stores. The store is started once with its name ("google",
// "apple") and one listener that hears every store event from then on, later, on the loop
// thread: "init" once connected, "productList" after loadProducts, and "storeTransaction"
// for every transaction, whether the game asked for it or the store delivers it again.
//
// How the two stores keep what was bought:
// - Apple keeps every transaction until it is finished and delivers the unfinished ones again
//   after each init (also after the app was killed mid-purchase).
// - Google keeps a bought product owned until it is consumed; an owned product cannot be
//   bought again ("failed", "already owned"). queryOwned lists the owned ones. Its purchase
//   data (`receipt`) comes signed with the store's key (RSA with SHA-1, Base64 `signature`).
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/native/service.hpp"

namespace platform::native {

struct StoreProduct {
  std::string productIdentifier;
  std::string localizedPrice;  // the price text for the player's country
};

struct StoreTransaction {
  // "purchasing" and "pending" (not final: the store reports again), "purchased", "restored",
  // "cancelled", "failed" (final), "consumed" (Google, the answer to consumePurchase).
  std::string state;
  std::string productIdentifier;
  std::string identifier;  // the store's transaction or order id
  std::string receipt;     // Google: the purchase data as signed (JSON text); Apple: the app's receipt (Base64)
  std::string signature;   // Google: Base64 RSA-SHA1 signature of `receipt`
  std::string errorString;
  Json toJson() const;
};

struct StoreEvent {
  std::string name;                              // "init", "productList", "storeTransaction"
  std::vector<StoreProduct> products;            // productList
  std::vector<std::string> invalidProducts;      // productList: ids the store does not sell
  std::optional<StoreTransaction> transaction;   // storeTransaction
};

using StoreListener = std::function<void(const StoreEvent&)>;

class Purchases {
 public:
  virtual ~Purchases() = default;
  virtual void init(const std::string& storeName, StoreListener listener) = 0;
  virtual bool isActive() const = 0;
  virtual bool canMakePurchases() const = 0;
  virtual bool canLoadProducts() const = 0;
  virtual void loadProducts(const std::vector<std::string>& ids) = 0;
  virtual void purchase(const std::string& productId) = 0;
  virtual void finishTransaction(const StoreTransaction& transaction) = 0;
  // Google: makes an owned product buyable again (answers a "consumed" transaction).
  virtual void consumePurchase(const std::string& productId) = 0;
  // Google: the owned, unconsumed purchases (Apple answers none).
  virtual void queryOwned(std::function<void(std::vector<StoreTransaction>)> reply) = 0;
  static std::unique_ptr<Purchases> makeDesktop();
};

// No store: inactive, sells nothing, sends no events (one console line at init).
class DesktopPurchases : public Purchases {
 public:
  void init(const std::string& storeName, StoreListener listener) override;
  bool isActive() const override { return false; }
  bool canMakePurchases() const override { return false; }
  bool canLoadProducts() const override { return false; }
  void loadProducts(const std::vector<std::string>&) override {}
  void purchase(const std::string& productId) override;
  void finishTransaction(const StoreTransaction&) override {}
  void consumePurchase(const std::string&) override {}
  void queryOwned(std::function<void(std::vector<StoreTransaction>)> reply) override;
};

// A store kept in memory, for tests and for development builds of the desktop: a catalogue
// with prices, purchases that end as the test (or a timer) says, the Apple and Google ways of
// keeping unfinished and owned transactions, signed Google purchase data, and restart(),
// which is what the store sees when the game is killed and started again.
// What the scripted store's Apple receipts hold: this prefix and the transaction's id.
inline constexpr const char* kScriptedReceiptPrefix = "scripted-receipt:";

class ScriptedPurchases : public Purchases {
 public:
  void init(const std::string& storeName, StoreListener listener) override;
  bool isActive() const override { return active; }
  bool canMakePurchases() const override { return active && canPurchase; }
  bool canLoadProducts() const override { return active && canLoad; }
  void loadProducts(const std::vector<std::string>& ids) override;
  void purchase(const std::string& productId) override;
  void finishTransaction(const StoreTransaction& transaction) override;
  void consumePurchase(const std::string& productId) override;
  void queryOwned(std::function<void(std::vector<StoreTransaction>)> reply) override;

  // Ends the oldest purchase that waits with that state ("purchased", "cancelled", "failed",
  // or "pending", after which it waits again under the same transaction id). False when no
  // purchase waits.
  bool complete(const std::string& state, const std::string& errorString = "");
  std::size_t waiting() const { return waiting_.size(); }
  // Delivers a transaction of the store's own (a purchase made on another device, a test's
  // forged one) to the listener, and keeps it as a real one would be kept.
  void deliver(StoreTransaction transaction);
  // A purchased transaction as this store makes it (signed on Google when signingKey is set).
  StoreTransaction purchasedTransaction(const std::string& productId);
  // The game was killed: the listener is gone and waiting purchases with it; unfinished
  // (Apple) and owned (Google) transactions stay for the next run.
  void restart();

  const std::vector<StoreTransaction>& unfinished() const { return unfinished_; }
  const std::vector<StoreTransaction>& owned() const { return owned_; }

  std::map<std::string, std::string> products;  // product id -> localized price
  bool active = true, canPurchase = true, canLoad = true;
  // When set, every purchase ends by itself after this many ms with the state outcome.
  std::optional<Ms> answerAfterMs;
  std::string outcome = "purchased";
  std::string signingKey;  // PEM private key for Google's signatures; empty: unsigned
  // Part of every transaction id after the store's own prefix; a store that lives for one run
  // of the game sets a stamp of that run, so its ids never repeat those of an earlier run.
  std::string idStamp;
  CallLog log;

 private:
  void send(StoreEvent event);
  void keep(const StoreTransaction& t);
  bool isGoogle() const { return store_ == "google"; }

  std::string store_;
  StoreListener listener_;
  std::deque<StoreTransaction> waiting_;  // product and id of each purchase under way
  std::vector<StoreTransaction> unfinished_, owned_;
  int next_ = 1;
  std::shared_ptr<int> alive_ = std::make_shared<int>();  // ends with restart()
};

}  // namespace platform::native
