#include "services/ads.hpp"

#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "platform/services/random.hpp"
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
  std::map<std::string, bool, std::less<>> toShow;  // shows as soon as it has loaded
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

void showNow(const std::string& name) {
  platform::native::get<Ads>().call("show", Json{{"type", "interstitial"}, {"placement", name}}, nullptr);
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
                                      if (st2.toShow[name]) {
                                        st2.toShow[name] = false;
                                        showNow(name);
                                      }
                                    });
}

std::string status(std::string_view placement) {
  auto& m = state().status;
  auto it = m.find(placement);
  return it == m.end() ? "" : it->second;
}

bool isLoaded(std::string_view placement) { return status(placement) == "loaded"; }

void show(std::string_view placement, bool immediate, bool checkFresh) {
  const std::string name(placement);
  if (!known(name)) {
    platform::console::print("comm_fullscreenAds: no such placement " + name);
    return;
  }
  State& s = state();
  if (isLoaded(name)) {
    if (!checkFresh || fresh(name)) {
      showNow(name);
      return;
    }
    s.toShow[name] = true;
    s.status[name] = "";
    load(name);
    return;
  }
  if (immediate) return;
  s.toShow[name] = true;
  load(name);
}

bool showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh) {
  if (comm_eventRecorder::hasOccurredRecently("fullscreenAdShown", spanSec)) return false;
  show(placement, true, checkFresh);
  return true;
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

struct Banner {
  bool showing = false;
  double height = 0;
  bool asked = false;
};
Banner& banner() {
  static Banner b;
  return b;
}

// The SDK's banner keeps running by itself across pauses; the layer only remembers the state.
void pause() { paused() = true; }
void resume() { paused() = false; }
bool isPaused() { return paused(); }

double Height() {
  Banner& b = banner();
  if (!b.asked) {
    b.asked = true;
    platform::native::get<Ads>().call("height", Json::object(), [](const Json& r) {
      if (!isError(r) && r.is_object() && r.contains("result") && r["result"].is_number())
        banner().height = r["result"].get<double>();
    });
  }
  return b.height;
}

void show() {
  banner().showing = true;
  platform::native::get<Ads>().call("show", Json{{"type", "banner"}}, nullptr);
}

void hide() {
  banner().showing = false;
  platform::native::get<Ads>().call("hide", Json{{"type", "banner"}}, nullptr);
}

bool isShowing() { return banner().showing; }

void resetForTests() {
  paused() = false;
  banner() = Banner{};
}
PV_TEST_RESET(resetForTests)

}  // namespace comm_bannerNetworks

namespace comm_videoNetworks {
namespace {
struct State {
  bool initialised = false;
  bool loaded = false;
  bool loading = false;
  bool paused = false;
  bool rewarded = false;  // since the last video showed
  std::function<void()> onReward;
  std::function<void(bool)> onClosed;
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
    s.rewarded = true;
    if (s.onReward) s.onReward();
  } else if (type == "closed") {
    auto fn = std::move(s.onClosed);
    s.onClosed = nullptr;
    if (fn) fn(s.rewarded);
  } else if (type == "loaded") {
    s.loaded = true;
    s.loading = false;
  } else if (type == "shown") {
    s.loaded = false;
    s.rewarded = false;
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

void setCloseListener(std::function<void(bool)> onClosed) { state().onClosed = std::move(onClosed); }

void show() {
  if (!isAvailable()) return;
  platform::native::get<Ads>().call("show", Json{{"type", "rewardedVideo"}}, nullptr);
}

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

namespace comm_rewardedInterstitial {
namespace {
struct State {
  std::map<std::string, std::string, std::less<>> status;
};
State& state() {
  static State s;
  return s;
}
bool known(std::string_view name) { return name == "P1"; }
// The placement's answers so far, one digit each ("1" took a reward, "2" watched, "0" declined).
std::string history() {
  const Json h = app_settings::get(app_settings::rewardedInterP1Answer);
  return h.is_string() ? h.get<std::string>() : std::string();
}
bool hasIn(const std::string& h, std::size_t lastN, char digit) {
  const std::size_t from = h.size() > lastN ? h.size() - lastN : 0;
  return h.find(digit, from) != std::string::npos;
}
}  // namespace

void load(std::string_view placement) {
  const std::string name(placement);
  if (!known(name)) {
    platform::console::print("comm_rewardedInterstitial: no such placement " + name);
    return;
  }
  auto& st = state().status[name];
  if (st == "loading" || st == "loaded") return;
  st = "loading";
  platform::console::print("comm_rewardedInterstitial: load " + name);
  platform::native::get<Ads>().call("load", Json{{"type", "rewardedInterstitial"}, {"placement", name}},
                                    [name](const Json& r) {
                                      state().status[name] = isError(r) ? "" : "loaded";
                                      if (!isError(r)) comm_eventRecorder::record("rewardedInterstitialLoaded" + name);
                                    });
}

bool isLoaded(std::string_view placement) {
  if (!known(placement)) {
    platform::console::print("comm_rewardedInterstitial: no such placement " + std::string(placement));
    return false;
  }
  auto it = state().status.find(placement);
  return it != state().status.end() && it->second == "loaded";
}

bool shouldShow(std::string_view placement, bool fullscreenLoaded) {
  if (!known(placement)) return false;
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  const double level = (solved.is_number() ? solved.get<double>() : 0) + 1;
  if (level < app_configuration::number(app_configuration::rewardedInterLevel)) return false;
  if (comm_eventRecorder::hasOccurredRecently("interPopupShown", app_configuration::number(app_configuration::interPopupSpan)))
    return false;
  if (comm_eventRecorder::hasOccurredRecently("fullscreenAdShown",
                                              app_configuration::number(app_configuration::interPopupAfterAdSpan)))
    return false;
  if (!fullscreenLoaded) return true;
  auto& rnd = platform::random();
  if (rnd.uniformInt(1, 100) < app_configuration::number(app_configuration::rewardedInterP1Prob)) {
    const std::string h = history();
    const auto lastN = std::size_t(app_configuration::number(app_configuration::rewardedInterLastN));
    const auto lastN2 = std::size_t(app_configuration::number(app_configuration::rewardedInterLastN2));
    if (h.size() < lastN || hasIn(h, lastN, '1') || hasIn(h, lastN2, '2')) return true;
  }
  return rnd.uniformInt(1, 100) < app_configuration::number(app_configuration::rewardedInterP1Prob2);
}

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_rewardedInterstitial

namespace comm_offerwalls {

void refreshCoins(std::function<void(int)> onCoins) {
  const Json names = app_configuration::get(app_configuration::offerwalls);
  if (!names.is_array() || !onCoins) return;
  for (const auto& n : names) {
    if (!n.is_string() || n.get<std::string>() != "fyber") continue;
    platform::native::get<platform::native::OfferWall>().call("coins", Json::object(), [onCoins](const Json& r) {
      if (isError(r) || !r.is_object() || !r.contains("coins") || !r["coins"].is_number()) return;
      const int coins = int(r["coins"].get<double>());
      if (coins > 0) onCoins(coins);
    });
  }
}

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
