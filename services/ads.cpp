#include "services/ads.hpp"

#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/offer_wall.hpp"

namespace {

using platform::Json;
using platform::native::Ads;

bool isError(const Json& r) { return r.is_object() && r.value("isError", false); }
std::string typeOf(const Json& r) {
  return r.is_object() && r.contains("type") && r["type"].is_string() ? r["type"].get<std::string>() : "";
}

}  // namespace

namespace Consent {
namespace {
bool& started() {
  static bool s = false;
  return s;
}
}  // namespace

void init() {
  if (started()) return;
  started() = true;
  auto& ads = platform::native::get<Ads>();
  ads.call("consentUpdate", Json{{"options", Json::object()}}, [](const Json& r) {
    if (isError(r)) {
      platform::console::print("Consent: no consent status: " + r.value("errorMessage", std::string("error")));
      return;
    }
    if (r.is_object() && r.value("status", std::string()) == "required") {
      auto& a = platform::native::get<Ads>();
      a.call("consentLoadForm", Json::object(), nullptr);
      a.call("consentShowForm", Json::object(), [](const Json& f) {
        if (isError(f)) platform::console::print("Consent: the consent form did not show");
      });
    }
  });
}

void resetForTests() { started() = false; }
PV_TEST_RESET(resetForTests)

}  // namespace Consent

namespace comm_fullscreenAds {
namespace {

// The networks behind the placements; the SDK's own network never takes the back key.
class SdkNetwork : public Network {
 public:
  std::string name() const override { return "Comm_AdMob"; }
};

struct State {
  bool initialised = false;
  bool paused = false;
  std::function<void(const std::string&)> onShown;
  std::map<std::string, std::string, std::less<>> status;
  std::vector<std::shared_ptr<Network>> networks{std::make_shared<SdkNetwork>()};
};
State& state() {
  static State s;
  return s;
}

bool known(std::string_view name) {
  for (const auto& p : placements()) {
    if (p == name) return true;
  }
  return false;
}

bool fresh(const std::string& name) {
  const Json span = app_configuration::get(app_configuration::adsFreshSec);
  const double sec = span.is_number() ? span.get<double>() : 3500;
  if (sec == -1) return true;
  return comm_eventRecorder::hasOccurredRecently("fullscreenAdLoaded" + name, sec);
}

void onEvent(const Json& e) {
  if (!e.is_object() || isError(e)) return;
  const std::string type = typeOf(e);
  const std::string name = e.value("placement", std::string());
  State& s = state();
  if (type == "shown") {
    if (!name.empty()) s.status[name] = "";
    comm_eventRecorder::record("fullscreenAdShown");
    if (s.onShown) s.onShown(name);
  } else if (type == "closed" && known(name)) {
    s.status[name] = "";
  }
}

}  // namespace

std::vector<std::string> placements() {
  std::vector<std::string> p{"enterance", "P1"};
  if (comm_device::isAndroid()) p.push_back("BACK");
  return p;
}

void init(std::function<void(const std::string&)> onShown) {
  State& s = state();
  s.onShown = std::move(onShown);
  if (s.initialised) return;
  s.initialised = true;
  platform::native::get<Ads>().call("init", Json{{"options", Json{{"kind", "interstitial"}}}}, onEvent);
}

void load(std::string_view placement) {
  const std::string name(placement);
  if (!known(name)) {
    platform::console::print("comm_fullscreenAds: no such placement " + name);
    return;
  }
  State& s = state();
  const std::string st = s.status[name];
  if (st == "loading") return;
  if (st == "loaded" && fresh(name)) return;
  s.status[name] = "loading";
  platform::native::get<Ads>().call("load", Json{{"type", "interstitial"}, {"placement", name}},
                                    [name](const Json& r) {
                                      State& st2 = state();
                                      if (isError(r)) {
                                        st2.status[name] = "";
                                        return;
                                      }
                                      st2.status[name] = "loaded";
                                      comm_eventRecorder::record("fullscreenAdLoaded" + name);
                                    });
}

std::string status(std::string_view placement) {
  auto& m = state().status;
  auto it = m.find(placement);
  return it == m.end() ? "" : it->second;
}

void pause() {
  state().paused = true;
  for (auto& n : state().networks) n->pauseFullscreen();
}

void resume() {
  state().paused = false;
  for (auto& n : state().networks) n->resumeFullscreen();
}

bool isPaused() { return state().paused; }

bool onBackPressed() {
  auto networks = state().networks;  // a network may change the list while it answers
  for (auto& n : networks) {
    if (n->onBackPressed()) return true;
  }
  return false;
}

void addNetwork(std::shared_ptr<Network> network) {
  if (network) state().networks.push_back(std::move(network));
}

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_fullscreenAds

namespace comm_bannerNetworks {
namespace {
bool& paused() {
  static bool p = false;
  return p;
}
}  // namespace

// The SDK's banner keeps running by itself across pauses; the layer only remembers the state.
void pause() { paused() = true; }
void resume() { paused() = false; }
bool isPaused() { return paused(); }
void resetForTests() { paused() = false; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_bannerNetworks

namespace comm_videoNetworks {
namespace {
struct State {
  bool initialised = false;
  bool loaded = false;
  bool loading = false;
  bool paused = false;
  std::function<void()> onReward;
};
State& state() {
  static State s;
  return s;
}

void onEvent(const Json& e) {
  if (!e.is_object() || isError(e)) return;
  const std::string type = typeOf(e);
  State& s = state();
  if (type == "reward") {
    if (s.onReward) s.onReward();
  } else if (type == "loaded") {
    s.loaded = true;
    s.loading = false;
  } else if (type == "shown") {
    s.loaded = false;
    load();  // the next video is fetched while this one plays
  }
}
}  // namespace

void init(std::function<void()> onReward) {
  State& s = state();
  if (s.initialised) return;
  s.initialised = true;
  s.onReward = std::move(onReward);
  platform::native::get<Ads>().call("init", Json{{"options", Json{{"kind", "rewardedVideo"}}}}, onEvent);
}

bool isAvailable() { return state().loaded; }

void load() {
  State& s = state();
  if (s.loaded || s.loading) return;
  s.loading = true;
  platform::native::get<Ads>().call("load", Json{{"type", "rewardedVideo"}}, [](const Json& r) {
    State& st = state();
    st.loading = false;
    st.loaded = !isError(r);
  });
}

// The SDK's rewarded video needs no pausing; the layer only remembers the state.
void pause() { state().paused = true; }
void resume() { state().paused = false; }
bool isPaused() { return state().paused; }

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_videoNetworks

namespace comm_offerwalls {

void configure() {
  const Json names = app_configuration::get(app_configuration::offerwalls);
  if (!names.is_array()) return;
  for (const auto& n : names) {
    if (!n.is_string()) continue;
    const std::string name = n.get<std::string>();
    if (name != "fyber") {
      platform::console::print("comm_offerwalls: unknown offer wall " + name);
      continue;
    }
    const Json appId = app_configuration::get("fyber_app_id");
    const Json token = app_configuration::get("fyber_token");
    if (!appId.is_string() || !token.is_string()) {
      platform::console::print("comm_offerwalls: fyber is not configured");
      continue;
    }
    platform::native::get<platform::native::OfferWall>().call(
        "configure", Json{{"appId", appId}, {"token", token}}, nullptr);
  }
}

}  // namespace comm_offerwalls
