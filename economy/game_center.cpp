#include "economy/game_center.hpp"

#include <memory>

#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/game_services.hpp"

using platform::Json;

namespace {
std::unique_ptr<comm_GGGameCenter>& slot() {
  static std::unique_ptr<comm_GGGameCenter> p;
  return p;
}
}  // namespace

comm_GGGameCenter& comm_GGGameCenter::getInstance() {
  if (!slot()) slot().reset(new comm_GGGameCenter());
  return *slot();
}

void comm_GGGameCenter::resetForTests() {
  if (slot()) slot()->refreshOnResume(false);
  slot().reset();
}
PV_TEST_RESET(comm_GGGameCenter::resetForTests)

void comm_GGGameCenter::refreshOnResume(bool on) {
  auto* rt = platform::Runtime::currentOrNull();
  if (on) {
    if (systemListener_ != 0 || !rt) return;
    // The service refreshes its own state when the app comes back; the game does nothing then.
    systemListener_ = rt->bus().addListener("system", [](const Json&) {});
  } else if (systemListener_ != 0) {
    if (rt) rt->bus().removeListener(systemListener_);
    systemListener_ = 0;
  }
}

void comm_GGGameCenter::login(bool userInitiated) {
  const unsigned attempt = ++attempt_;
  platform::native::get<platform::native::GameServices>().login(
      userInitiated, [attempt](const platform::native::GameServiceEvent& e) {
        if (slot()) slot()->onLogin(e, attempt);
      });
}

void comm_GGGameCenter::onLogin(const platform::native::GameServiceEvent& e, unsigned attempt) {
  using Phase = platform::native::GameServicePhase;
  if (e.phase == Phase::SignInShown) return;  // the sheet is up; the outcome comes later
  if (e.phase == Phase::Logout) {             // signed out in the service itself
    connected_ = false;
    return;
  }
  if (attempt != attempt_) return;  // a newer attempt answers for itself
  ++attempt_;                        // one outcome per attempt
  if (!e.failed()) {
    connected_ = true;
    if (loginListener_) loginListener_();
    return;
  }
  platform::console::print("comm_GGGameCenter: fail to login");
  if (e.cancelled) {
    platform::console::print("comm_GGGameCenter: cancelled by user");
    comm_eventRecorder::record("gcWasRefused");
    if (refuseListener_) refuseListener_(Json{{"times", comm_eventRecorder::timesOccured("gcWasRefused")}});
  }
}

void comm_GGGameCenter::unlockAchievement(const std::string& id, std::optional<double> value) {
  auto& gs = platform::native::get<platform::native::GameServices>();
  if (comm_device::isiOS()) {
    gs.unlock(id, value.value_or(100), true);
  } else if (value) {
    gs.increment(id, *value);
  } else {
    gs.unlock(id, std::nullopt, true);
  }
}
