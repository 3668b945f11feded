#include "economy/iap.hpp"

#include "foundation/device/comm_device.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/purchases.hpp"

namespace iap {

using platform::Json;

namespace {
struct State {
  bool started = false;
  bool active = false;
  bool canPurchase = false;
};
State& state() {
  static State s;
  return s;
}
bool yes(const Json& r) { return r.is_object() && !r.value("isError", false) && r.value("result", false) == true; }
}  // namespace

void init() {
  State& s = state();
  if (s.started) return;
  s.started = true;
  auto& store = platform::native::get<platform::native::Purchases>();
  store.call("init", Json{{"store", comm_device::isiOS() ? "apple" : "google"}}, nullptr);
  store.call("isActive", Json::object(), [](const Json& r) { state().active = yes(r); });
  store.call("canMakePurchases", Json::object(), [](const Json& r) { state().canPurchase = yes(r); });
}

bool isAvailable() { return state().active && state().canPurchase; }

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace iap
