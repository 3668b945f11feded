/*
 * Holds two stores: the desktop one prints a line and owns nothing, the scripted one plays a shop
 * in memory. In the latter purchase() puts a transaction into waiting_, complete() ends it, keep()
 * files it under owned_ (Google) or unfinished_ (any other store), and send() passes it to the
 * listener through later(). finishTransaction() and consumePurchase() take entries out of those
 * lists again. init() comes first, since it sets the name that isGoogle() tests and the listener
 * without which send() drops events.
 */
#include "platform/native/purchases.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/signatures.hpp"

namespace platform::native {

// Receipt and signature are left out, so log entries made from this carry neither.
Json StoreTransaction::toJson() const {
  Json j{{"state", state}, {"productIdentifier", productIdentifier}, {"identifier", identifier}};
  if (!errorString.empty()) j["errorString"] = errorString;
  return j;
}

std::unique_ptr<Purchases> Purchases::makeDesktop() { return std::make_unique<DesktopPurchases>(); }

void DesktopPurchases::init(const std::string& storeName, StoreListener) {
  console::print("purchases: no " + storeName + " store on this device; nothing can be bought");
}

void DesktopPurchases::purchase(const std::string& productId) {
  console::print("purchases: " + productId + " cannot be bought on this device");
}

void DesktopPurchases::queryOwned(std::function<void(std::vector<StoreTransaction>)> reply) {
  if (reply) later([reply = std::move(reply)] { reply({}); });
}

void ScriptedPurchases::init(const std::string& storeName, StoreListener listener) {
  log.record("init", Json{{"store", storeName}});
  store_ = storeName;
  listener_ = std::move(listener);
  // An inactive store still keeps the name and listener but announces nothing.
  if (!active) return;
  send(StoreEvent{"init", {}, {}, std::nullopt});
  // Entries stay in unfinished_ until finishTransaction(), so every init of an active store that
  // is not Google repeats them.
  if (!isGoogle()) {
    for (const auto& t : unfinished_) send(StoreEvent{"storeTransaction", {}, {}, t});
  }
}

void ScriptedPurchases::loadProducts(const std::vector<std::string>& ids) {
  log.record("loadProducts", Json{{"ids", ids}});
  // One event answers the whole request: with only "a" in the catalogue, asking for "a" and "b"
  // gives "a" with its price and "b" as invalid.
  StoreEvent e{"productList", {}, {}, std::nullopt};
  for (const auto& id : ids) {
    auto it = products.find(id);
    if (it == products.end()) {
      e.invalidProducts.push_back(id);
    } else {
      e.products.push_back({id, it->second});
    }
  }
  send(std::move(e));
}

void ScriptedPurchases::purchase(const std::string& productId) {
  log.record("purchase", Json{{"id", productId}});
  auto fail = [&](const std::string& why) {
    // A refused purchase has no identifier and bypasses keep(), so there is nothing to finish
    // afterwards.
    StoreTransaction t{"failed", productId, "", "", "", why};
    send(StoreEvent{"storeTransaction", {}, {}, t});
  };
  if (!canMakePurchases()) return fail("purchases are disabled");
  if (!products.count(productId)) return fail("unknown product");
  if (isGoogle() && std::any_of(owned_.begin(), owned_.end(),
                                [&](const StoreTransaction& t) { return t.productIdentifier == productId; }))
    return fail("already owned");
  // Id, receipt and signature are made now, as if the purchase had succeeded; complete() sets the
  // final state and blanks the proof if it was not bought.
  waiting_.push_back(purchasedTransaction(productId));
  if (answerAfterMs) {
    // Without a runtime there is no timer, and the purchase waits for complete().
    if (auto* rt = Runtime::currentOrNull()) {
      std::weak_ptr<int> alive = alive_;
      const std::string id = waiting_.back().identifier;
      rt->timers().after(*answerAfterMs, [this, alive, id] {
        // This test must precede any use of the object: the token expires on restart() and also
        // when the store is destroyed.
        if (alive.expired()) return;
        // Only this purchase, if it still waits first in line.
        if (!waiting_.empty() && waiting_.front().identifier == id) complete(outcome);
      });
    }
  }
}

StoreTransaction ScriptedPurchases::purchasedTransaction(const std::string& productId) {
  char number[16];
  std::snprintf(number, sizeof number, "%04d", next_++);
  // With next_ at 7 and idStamp "A", Google gets "GPA.A0007" and another store "10000A0007".
  // restart() does not reset next_, so numbers do not repeat within one object.
  const std::string id = (isGoogle() ? "GPA." + idStamp : "10000" + idStamp) + number;
  StoreTransaction t{"purchased", productId, id, "", "", ""};
  if (isGoogle()) {
    const double at = Runtime::currentOrNull() ? Runtime::current().clock().wallUnixSeconds() * 1000 : 0;
    t.receipt = Json{{"orderId", t.identifier},
                     {"productId", productId},
                     {"purchaseTime", static_cast<long long>(at)},
                     {"purchaseState", 0},
                     {"purchaseToken", std::string("token.") + t.identifier}}
                    .dump();
    // The signature covers the exact text of the receipt, so the receipt must not be changed or
    // dumped anew after this. It stays empty without a key or when signing yields nothing.
    if (!signingKey.empty()) t.signature = signatures::signRsaSha1(signingKey, t.receipt).value_or("");
  } else {
    // The stand-in's receipt names the transaction it holds.
    t.receipt = std::string(kScriptedReceiptPrefix) + t.identifier;
  }
  return t;
}

bool ScriptedPurchases::complete(const std::string& state, const std::string& errorString) {
  if (waiting_.empty()) return false;
  // Works on a copy: for "pending" the entry in waiting_ keeps its own state, and a later
  // complete() starts from it again.
  StoreTransaction t = waiting_.front();
  t.state = state;
  t.errorString = errorString;
  if (state == "pending") {
    // Google's deferred payment: the purchase stays under way with its id.
    send(StoreEvent{"storeTransaction", {}, {}, t});
    return true;
  }
  waiting_.pop_front();
  if (state != "purchased") t.receipt = t.signature = "";
  // Filed before the event goes out, so a listener that finishes, consumes or queries finds the
  // transaction.
  keep(t);
  send(StoreEvent{"storeTransaction", {}, {}, t});
  return true;
}

// Does not touch waiting_, so no purchase needs to be under way.
void ScriptedPurchases::deliver(StoreTransaction transaction) {
  keep(transaction);
  send(StoreEvent{"storeTransaction", {}, {}, std::move(transaction)});
}

void ScriptedPurchases::keep(const StoreTransaction& t) {
  // Google keeps only what was bought; the other stores keep cancelled and failed transactions
  // too, until they are finished.
  if (isGoogle()) {
    if (t.state == "purchased") owned_.push_back(t);
  } else {
    unfinished_.push_back(t);
  }
}

void ScriptedPurchases::finishTransaction(const StoreTransaction& transaction) {
  log.record("finishTransaction", transaction.toJson());
  auto& u = unfinished_;
  // Matches by identifier alone; an unknown one removes nothing.
  u.erase(std::remove_if(u.begin(), u.end(),
                         [&](const StoreTransaction& t) { return t.identifier == transaction.identifier; }),
          u.end());
}

void ScriptedPurchases::consumePurchase(const std::string& productId) {
  log.record("consumePurchase", Json{{"id", productId}});
  if (!isGoogle()) return;
  auto it = std::find_if(owned_.begin(), owned_.end(),
                         [&](const StoreTransaction& t) { return t.productIdentifier == productId; });
  if (it == owned_.end()) return;
  // Copied first, because erase() invalidates the iterator and the event still needs the data.
  StoreTransaction t = *it;
  owned_.erase(it);
  t.state = "consumed";
  t.receipt = t.signature = "";
  send(StoreEvent{"storeTransaction", {}, {}, t});
}

void ScriptedPurchases::queryOwned(std::function<void(std::vector<StoreTransaction>)> reply) {
  log.record("queryOwned");
  std::vector<StoreTransaction> list = isGoogle() ? owned_ : std::vector<StoreTransaction>{};
  if (reply) later([reply = std::move(reply), list = std::move(list)] { reply(list); });
}

void ScriptedPurchases::restart() {
  listener_ = nullptr;
  waiting_.clear();
  // Replacing the token expires the weak pointers held by running timers and queued events. The
  // store name and the kept lists remain; a new init() supplies the listener.
  alive_ = std::make_shared<int>();
}

void ScriptedPurchases::send(StoreEvent event) {
  if (!listener_) return;
  // What was on its way when the game was killed never arrives.
  later([l = listener_, e = std::move(event), alive = std::weak_ptr<int>(alive_)] {
    if (!alive.expired()) l(e);
  });
}

}  // namespace platform::native
