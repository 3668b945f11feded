#include "economy/iap.hpp"

#include <algorithm>
#include <map>

#include "account/current_user.hpp"
#include "account/parse_mod_base.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/purchases.hpp"
#include "platform/services/json.hpp"
#include "platform/services/signatures.hpp"

namespace iap {

using platform::Json;
using platform::native::Purchases;
using platform::native::StoreEvent;
using platform::native::StoreTransaction;

namespace {

struct State {
  bool started = false;
  std::optional<std::map<std::string, std::string>> localizedPrices;
  bool pricesAsked = false;
  // The purchase under way: its product and the buyer's callback.
  std::optional<std::string> pendingProduct;
  std::function<void(const std::string&)> pendingDone;
  platform::TimerHandle unanswered;  // ends a purchase the store never answers
  platform::Ref<platform::Image> waitImage;
  std::string developmentKey;
  int run = 0;  // counts the starts anew, so that a late backend answer of an earlier one is dropped
};
State& state() {
  static State s;
  return s;
}

void log(const std::string& line) { platform::console::print("iap: " + line); }
bool signedIn() { return CurrentUserData::isValid(); }
Purchases& store() { return platform::native::get<Purchases>(); }
bool onAndroid() { return !comm_device::isiOS(); }
std::shared_ptr<comm_datasaver> credited() { return comm_datasaver::create(kCreditedStore); }
// A transaction's id in the coin ledger.
std::string ledgerId(const std::string& transactionId) { return "iap:" + transactionId; }

void showWait() {
  State& s = state();
  if (s.waitImage) return;
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  s.waitImage = platform::display::newImage(nullptr, kWaitImage, platform::files::Dir::Resource);
  if (!s.waitImage) return;
  s.waitImage->name = "wait";
  s.waitImage->x = rt->stage().content().centerX();
  s.waitImage->y = rt->stage().content().centerY();
}

void removeWait() {
  State& s = state();
  if (s.waitImage) s.waitImage->removeSelf();
  s.waitImage = nullptr;
}

void endPurchase() {
  state().pendingProduct.reset();
  state().pendingDone = nullptr;
  state().unanswered.cancel();
}

// The key the Android store signs with: the deployment's (or, in development builds, the
// development store's).
std::string storeKey() {
#if !defined(NDEBUG)
  if (!state().developmentKey.empty()) return state().developmentKey;
#endif
  const Json key = config_deployment::value("storePublicKey");
  return key.is_string() ? key.get<std::string>() : "";
}

// What a purchased transaction really bought, after its checks; nothing when it must stay
// with the store.
struct Checked {
  std::string productId, transactionId;
};
std::optional<Checked> check(const StoreTransaction& t) {
  if (!onAndroid()) {
    if (t.identifier.empty()) {
      log("a purchase of " + t.productIdentifier + " has no transaction id; not credited");
      return std::nullopt;
    }
    return Checked{t.productIdentifier, t.identifier};
  }
  const std::string key = storeKey();
  if (key.empty()) {
    log("no storePublicKey in the deployment file; the purchase of " + t.productIdentifier +
        " stays with the store unverified");
    return std::nullopt;
  }
  if (!platform::signatures::verifyRsaSha1(key, t.receipt, t.signature)) {
    log("the purchase data of " + t.productIdentifier + " (" + t.identifier +
        ") does not verify against the store key; not credited");
    return std::nullopt;
  }
  // The signed data says what was bought; the transaction's own fields must agree with it.
  const Json data = platform::json::parse(t.receipt).value_or(Json());
  const std::string product = data.is_object() ? data.value("productId", "") : "";
  const std::string order = data.is_object() ? data.value("orderId", "") : "";
  if (product.empty() || order.empty() || product != t.productIdentifier || order != t.identifier) {
    log("the signed purchase data does not match the transaction " + t.identifier + "; not credited");
    return std::nullopt;
  }
  if (data.value("purchaseState", 0) != 0) {
    log("the purchase " + order + " is not paid yet; left with the store");
    return std::nullopt;
  }
  return Checked{product, order};
}

// Ends the purchase under way when it is of this product, without a call.
void refuseFor(const std::string& productId) {
  State& s = state();
  if (s.pendingProduct && *s.pendingProduct == productId) endPurchase();
}

// A checked purchase: credit it once (unless `creditedBefore`, the backend's word for an App
// Store transaction), store that, then finish and consume.
void creditChecked(const StoreTransaction& t, const Checked& ok, const Pack& pack, bool creditedBefore) {
  State& s = state();
  auto c = credited();
  bool creditedNow = false;
  if (!wasCredited(ok.transactionId) && !creditedBefore) {
    // The pack and its transaction id in one write of the coin stores, then the id in the
    // purchases ledger: a kill in between finds the id with the coins and credits nothing more.
    coinsManager::credit(ledgerId(ok.transactionId), record(pack));
    c->set(ok.transactionId, Json{{"product", ok.productId}});
    const Json paid = app_settings::get(app_settings::purchased);
    if (!paid.is_number() || paid.get<double>() < pack.price) app_settings::set(app_settings::purchased, pack.price);
    log("credited " + std::string(pack.key) + " (" + ok.transactionId + ")");
    creditedNow = true;
  } else {
    if (!c->has(ok.transactionId)) c->set(ok.transactionId, Json{{"product", ok.productId}});
    log("the transaction " + ok.transactionId + " was credited before; finished without a credit");
  }
  // Finished (and consumed) only once the credit is on disk; otherwise the store keeps the
  // transaction and hands it over again, at the latest at the next start.
  const bool stored = c->save() && coinsManager::lastWriteOk();
  if (!stored) log("the credit of " + ok.transactionId + " could not be stored; the transaction stays unfinished");
  if (stored) store().finishTransaction(t);
  // A signed-in player's App Store credit is kept on the backend too.
  if (creditedNow && !onAndroid() && signedIn()) {
    ParseModBase::callCloud(kCreditedFunction,
                            Json{{"receipt", t.receipt}, {"transactionId", ok.transactionId}, {"productId", ok.productId}},
                            [id = ok.transactionId](const Json& r) {
                              if (r.is_object() && r.contains("error")) log("the backend did not keep the credit of " + id);
                            });
  }
  if (s.pendingProduct && *s.pendingProduct == ok.productId) {
    auto done = std::move(s.pendingDone);
    endPurchase();
    if (done) done(ok.productId);
  }
  if (stored && onAndroid()) {
    const std::string product = ok.productId;
    if (auto* rt = platform::Runtime::currentOrNull())
      rt->timers().after(kConsumeDelayMs, [product] { consumePurchase(product); });
  }
}

// A bought (or re-delivered) purchase. On Android its signed data was checked; an App Store
// transaction is first confirmed by the backend, which asks the store's verification service
// about its receipt, and credited only on that answer.
void onPurchased(const StoreTransaction& t) {
  const auto ok = check(t);
  if (!ok) return refuseFor(t.productIdentifier);
  const Pack* pack = packOf(ok->productId);
  if (!pack) {
    log(ok->productId + " is no pack of this game; the transaction " + ok->transactionId + " stays with the store");
    return refuseFor(t.productIdentifier);
  }
  if (onAndroid() || wasCredited(ok->transactionId)) return creditChecked(t, *ok, *pack, false);
  if (t.receipt.empty()) {
    log("the purchase " + ok->transactionId + " comes without a receipt; not credited");
    return refuseFor(t.productIdentifier);
  }
  const int run = state().run;
  ParseModBase::callCloud(
      kVerifyFunction, Json{{"receipt", t.receipt}, {"transactionId", ok->transactionId}, {"productId", ok->productId}},
      [t, checked = *ok, pack, run](const Json& r) {
        if (run != state().run) return;  // an answer for a store layer started anew
        const bool valid = r.is_object() && r.value("valid", false) == true;
        if (!valid) {
          const std::string why = r.is_object() && r.contains("error") ? "the backend could not be asked"
                                                                        : "the store does not confirm its receipt";
          log("the purchase " + checked.transactionId + " is not credited: " + why + "; it stays with the store");
          return refuseFor(t.productIdentifier);
        }
        creditChecked(t, checked, *pack, r.value("credited", false) == true);
      });
}

void onTransaction(const StoreTransaction& t) {
  const std::string& st = t.state;
  if (st == "purchased" || st == "restored") return onPurchased(t);
  if (st == "cancelled" || st == "failed") {
    State& s = state();
    if (s.pendingProduct && (t.productIdentifier.empty() || t.productIdentifier == *s.pendingProduct)) endPurchase();
    if (st == "failed") log("the purchase of " + t.productIdentifier + " failed: " + t.errorString);
    store().finishTransaction(t);
    return;
  }
  // "purchasing", "pending", "consumed": nothing is final yet, or nothing is left to do.
}

void onStoreEvent(const StoreEvent& e) {
  removeWait();
  if (e.name == "productList") {
    std::map<std::string, std::string> prices;
    for (const auto& p : e.products) prices[p.productIdentifier] = p.localizedPrice;
    state().localizedPrices = std::move(prices);
    for (const auto& id : e.invalidProducts) log("the store does not sell " + id);
  }
  if (e.name == "init") refreshPrices();
  if (e.transaction) onTransaction(*e.transaction);
}

// Android: packs bought earlier and never consumed (a crash, a kill mid-purchase).
void creditOwned() {
  store().queryOwned([](std::vector<StoreTransaction> owned) {
    for (const auto& t : owned) onPurchased(t);
  });
}

}  // namespace

std::string productId(const Pack& pack) {
  const Json ids = config_deployment::value("iapProducts");
  if (ids.is_object()) {
    auto it = ids.find(pack.key);
    if (it != ids.end() && it->is_string() && !it->get<std::string>().empty()) return it->get<std::string>();
  }
  return pack.defaultId;
}

const Pack* packOf(const std::string& id) {
  for (const Pack& p : kPacks) {
    if (productId(p) == id) return &p;
  }
  return nullptr;
}

Json record(const Pack& pack) {
  Json r{{"price", pack.price}};
  if (pack.spins) r["spins"] = pack.spins;
  if (pack.coins) r["coins"] = pack.coins;
  if (*pack.size) r[pack.size] = true;
  return r;
}

void init() {
  State& s = state();
  if (s.started) return;
  s.started = true;
  store().init(comm_device::isiOS() ? "apple" : "google", onStoreEvent);
  if (comm_device::isiOS()) {
    refreshPrices();
  } else if (auto* rt = platform::Runtime::currentOrNull()) {
    rt->timers().after(kConsumeDelayMs, [] { creditOwned(); });
  }
}

bool isAvailable() { return store().isActive() && store().canMakePurchases(); }

bool purchase(const std::string& productId, std::function<void(const std::string&)> done) {
  State& s = state();
  if (!isAvailable() || s.pendingProduct) return false;
  showWait();
  s.pendingProduct = productId;
  s.pendingDone = std::move(done);
  // A store that never answers must not block every later purchase of the run; an answer that
  // comes after this is still credited once, by its transaction id.
  if (auto* rt = platform::Runtime::currentOrNull())
    s.unanswered = rt->timers().after(kUnansweredPurchaseMs, [productId] {
      log("the store has not answered the purchase of " + productId + "; another purchase may start");
      removeWait();
      endPurchase();
    });
  store().purchase(productId);
  return true;
}

bool isPurchasing() { return state().pendingProduct.has_value(); }

void consumePurchase(const std::string& productId) {
  if (onAndroid()) store().consumePurchase(productId);
}

std::optional<std::string> getPrice(const std::string& productId) {
  const auto& prices = state().localizedPrices;
  if (!prices) return std::nullopt;
  auto it = prices->find(productId);
  if (it == prices->end()) return std::nullopt;
  return it->second;
}

void refreshPrices() {
  State& s = state();
  if (s.localizedPrices || s.pricesAsked) return;
  if (!store().isActive() || !store().canLoadProducts()) return;
  s.pricesAsked = true;
  std::vector<std::string> ids;
  for (const Pack& p : kPacks) ids.push_back(productId(p));
  store().loadProducts(ids);
}

bool wasCredited(const std::string& transactionId) {
  return credited()->has(transactionId) || coinsManager::wasCredited(ledgerId(transactionId));
}

#if !defined(NDEBUG)
void useDevelopmentStoreKey(std::string publicKeyBase64) { state().developmentKey = std::move(publicKeyBase64); }
#endif

void resetForTests() {
  removeWait();
  state().unanswered.cancel();
  const int run = state().run;
  state() = State{};
  state().run = run + 1;
}
PV_TEST_RESET(resetForTests)

}  // namespace iap
