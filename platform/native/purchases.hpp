#pragma once
// In-app purchases of the phone stores: events "init", "productList" {products [{productIdentifier, localizedPrice}]} and transactions {transaction {state, productIdentifier}}.
// Operations (arguments -> answer):
//   "init": {store "google"|"apple"} -> events
//   "isActive": {} -> {result}
//   "canMakePurchases": {} -> {result}
//   "canLoadProducts": {} -> {result}
//   "loadProducts": {ids [..]} -> {products}
//   "purchase": {id} -> {transaction}
//   "finishTransaction": {transaction}
//   "consumePurchase": {id} -> {transaction}
// The desktop answers "not available" for now: the simulated store asks for confirmation, which needs the display.
#include "platform/native/service.hpp"

namespace platform::native {

class Purchases : public OpService {
 public:
  static std::unique_ptr<Purchases> makeDesktop();
};

using DesktopPurchases = NotAvailable<Purchases>;
using ScriptedPurchases = ScriptedOps<Purchases>;

inline std::unique_ptr<Purchases> Purchases::makeDesktop() { return std::make_unique<DesktopPurchases>("purchases"); }

}  // namespace platform::native
