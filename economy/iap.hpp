#pragma once
// The thin layer between the game and the phone's store (Google Play on Android, the App
// Store on iOS): it connects when first started, loads the packs' localized prices, runs one
// purchase at a time behind a wait image, and credits what the store reports bought.
//
// Crediting is the store layer's own business and does not depend on any screen: one store
// listener, set at start, hears every transaction, also one the store delivers again after
// a crash or a restart. A purchased transaction is credited
// - by the product id of the transaction itself (on Android: of its signed purchase data),
//   looked up in the pack table; an id that is no pack of this game is left with the store;
// - on Android only when its purchase data verifies against the store's public key (the
//   deployment value storePublicKey, RSA with SHA-1 as the store signs);
// - on iOS only when the backend confirms its receipt with the App Store (kVerifyFunction)
//   and does not know the transaction as credited already; a transaction without a receipt,
//   or while the backend cannot be asked, stays with the store. A signed-in player's credit
//   is then kept on the backend too (kCreditedFunction);
// - at most once per transaction id: the ids credited are kept in the store "purchases".
// Then, and only then, the transaction is finished, and on Android the pack is consumed
// 1000 ms later so it can be bought again. A transaction that is not final ("pending") is
// left alone. On Android, 1000 ms after start the owned purchases are asked for: each one not
// credited yet and verified is credited, and every credited one is consumed; a purchase that
// fails its check stays with the store, neither credited nor consumed.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace iap {

// The packs, in the order of the purchase dialog.
struct Pack {
  const char* key;         // the product constant: "IAP_HINTS2" ... "IAP_HINTS5"
  const char* defaultId;   // its store product id unless the deployment names another
  double price;            // list price in US dollars, shown until the store's price arrives
  int coins = 0;
  int spins = 0;
  const char* size = "";   // "small", "med", "big" (the best deal) for coin packs
};
inline constexpr Pack kPacks[] = {
    {"IAP_HINTS2", "pelorvansk.hints2", 1.99, 0, 10, ""},
    {"IAP_HINTS3", "pelorvansk.hints3", 0.99, 100, 0, "small"},
    {"IAP_HINTS4", "pelorvansk.hints4", 1.99, 250, 0, "med"},
    {"IAP_HINTS5", "pelorvansk.hints5", 3.99, 1000, 0, "big"},
};

inline constexpr const char* kCreditedStore = "purchases";
// The backend's cloud functions that confirm an App Store receipt ({receipt, transactionId,
// productId} -> {valid, credited}) and keep a signed-in player's credited transaction.
inline constexpr const char* kVerifyFunction = "PV_verifyPurchase";
inline constexpr const char* kCreditedFunction = "PV_purchaseCredited";
inline constexpr const char* kWaitImage = "res/ui/wait.png";
inline constexpr int kConsumeDelayMs = 1000;
// A purchase without any answer of the store ends after this long.
inline constexpr int kUnansweredPurchaseMs = 60000;

// The pack's store product id on this platform: the deployment value iapProducts (an object
// from product constant to id, per platform like every deployment value), else its default.
std::string productId(const Pack& pack);
// The pack sold under that product id, or nullptr.
const Pack* packOf(const std::string& productId);
// The pack as a change record of the coin balance: {price, coins | spins, small | med | big}.
platform::Json record(const Pack& pack);

// Starts the store layer (later calls do nothing): connects with the store ("apple" on iOS,
// "google" elsewhere), loads the prices on iOS at once and everywhere when the store says
// "init", and on Android checks the owned purchases 1000 ms later.
void init();
// True when the store is active and can make purchases.
bool isAvailable();

// Buys the product: nothing (false) when the store cannot sell or a purchase is under way.
// Otherwise the wait image shows until the next store event, and `done` is called once with
// the product id when that product was bought and credited. A cancelled or failed purchase
// ends the purchase without a call.
bool purchase(const std::string& productId, std::function<void(const std::string&)> done);
bool isPurchasing();
// Android: asks the store to consume the product; elsewhere nothing.
void consumePurchase(const std::string& productId);
// The store's localized price text, or nothing while no product list has arrived.
std::optional<std::string> getPrice(const std::string& productId);
// Asks once for the packs' prices, when the store is active and can load products.
void refreshPrices();
// True when that transaction id was credited.
bool wasCredited(const std::string& transactionId);

#if !defined(NDEBUG)
// Development builds: the public key of the development store, which signs what it sells;
// purchases are then verified against it in place of the deployment's storePublicKey.
void useDevelopmentStoreKey(std::string publicKeyBase64);
#endif

void resetForTests();

}  // namespace iap
