#include "services/ads.hpp"

#include <cmath>
#include <map>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/services/random.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
using platform::native::AdEvent;
using platform::native::AdKind;
using platform::native::AdPhase;
using platform::native::Ads;

std::string unitOf(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// The one start of the SDK, whose events go to the layer of their kind.
struct Sdk {
  bool started = false;
  std::function<void(const AdEvent&)> interstitial, rewardedVideo, rewardedInterstitial;
};
Sdk& sdk() {
  static Sdk s;
  return s;
}

void startSdk() {
  if (sdk().started) return;
  sdk().started = true;
  platform::native::get<Ads>().init({}, [](const AdEvent& e) {
    const Sdk& s = sdk();
    if (e.kind == AdKind::Interstitial && s.interstitial) s.interstitial(e);
    if (e.kind == AdKind::RewardedVideo && s.rewardedVideo) s.rewardedVideo(e);
    if (e.kind == AdKind::RewardedInterstitial && s.rewardedInterstitial) s.rewardedInterstitial(e);
  });
}

// A layer's events go to `handler` from now on; the SDK starts with the first layer.
void attach(std::function<void(const AdEvent&)> Sdk::*slot, void (*handler)(const AdEvent&)) {
  if (!(sdk().*slot)) sdk().*slot = handler;
  startSdk();
}

void resetSdk() { sdk() = Sdk{}; }
PV_TEST_RESET(resetSdk)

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
  using platform::native::ConsentEvent;
  platform::native::get<Ads>().updateConsent(Json::object(), [](const ConsentEvent& e) {
    auto& ads = platform::native::get<Ads>();
    if (e.phase == AdPhase::Refreshed) {
      if (e.isError) {
        platform::console::print("Consent: no consent status");
      } else if (ads.consentStatus() == platform::native::ConsentStatus::Required) {
        ads.loadConsentForm();
      }
    } else if (e.phase == AdPhase::Loaded) {
      if (e.isError) {
        platform::console::print("Consent: the consent form did not show");
      } else {
        ads.showConsentForm();
      }
    } else if (e.phase == AdPhase::Failed) {
      platform::console::print("Consent: no consent status");
    }
  });
}

bool shouldShowPrivacyButton() {
  const auto status = platform::native::get<Ads>().consentStatus();
  return status == platform::native::ConsentStatus::Required || status == platform::native::ConsentStatus::Obtained;
}

void showPrivacyOptions() { platform::native::get<Ads>().loadConsentForm(); }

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
  const double sec = app_configuration::number(app_configuration::adsFreshSec);
  if (sec == -1) return true;
  return comm_eventRecorder::hasOccurredRecently("fullscreenAdLoaded" + name, sec);
}

// The ad unit behind a placement.
std::string unitOfPlacement(std::string_view name) {
  if (name == "enterance") return unitOf(app_configuration::admob_entrance_unit);
  if (name == "P1") return unitOf(app_configuration::admob_unit_p1);
  return unitOf(app_configuration::crossBackPlacement);
}

// The placement of an ad unit (the first that has it), or "".
std::string placementOfUnit(const std::string& unit) {
  if (unit.empty()) return "";
  for (const auto& p : placements()) {
    if (unitOfPlacement(p) == unit) return p;
  }
  return "";
}

void showNow(const std::string& name) { platform::native::get<Ads>().show(AdKind::Interstitial, unitOfPlacement(name)); }

void onEvent(const AdEvent& e) {
  const std::string name = placementOfUnit(e.unitId);
  State& s = state();
  if (e.phase == AdPhase::Loaded && !name.empty()) {
    if (e.isError) {
      s.status[name] = "";
      return;
    }
    s.status[name] = "loaded";
    comm_eventRecorder::record("fullscreenAdLoaded" + name);
    if (s.toShow[name]) {
      s.toShow[name] = false;
      showNow(name);
    }
  } else if (e.phase == AdPhase::Failed) {
    if (!name.empty()) s.status[name] = "";
  } else if (e.isError) {
    return;
  } else if (e.phase == AdPhase::Displayed) {
    if (!name.empty()) s.status[name] = "";
    comm_eventRecorder::record("fullscreenAdShown");
    if (s.onShown) s.onShown(name);
  } else if (e.phase == AdPhase::Closed && !name.empty()) {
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
  attach(&Sdk::interstitial, onEvent);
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
  attach(&Sdk::interstitial, onEvent);
  platform::native::get<Ads>().load(AdKind::Interstitial, unitOfPlacement(name));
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

namespace {
bool& trackingDeclined() {
  static bool declined = false;
  return declined;
}
void resetTracking() { trackingDeclined() = false; }
PV_TEST_RESET(resetTracking)
}  // namespace

bool showIDFA(std::string_view placement) {
  if (!comm_device::isiOS() || trackingDeclined()) return false;
  const double from = app_configuration::number(app_configuration::idfaLevel);
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  const double level = (solved.is_number() ? solved.get<double>() : 0) + 1;
  if (from == -1 || level < from) return false;
  const Json names = app_configuration::get(app_configuration::idfaPlacements);
  bool listed = false;
  if (names.is_array())
    for (const Json& n : names) listed = listed || (n.is_string() && n.get<std::string>() == placement);
  if (!listed) return false;
  if (app_configuration::get(app_configuration::showMyIfdaPopup) == Json(true) &&
      comm_eventRecorder::timesOccured("idfaMyPopupShown") == 0) {
    comm_eventRecorder::record("idfaMyPopupShown");
    const bool tall = comm_device::isTall();
    PopupOptions o;
    o.title = "التحكّم في الإعلانات";
    const Json msg = app_configuration::get(app_configuration::idfaPopupMsg);
    o.text = msg.is_string() ? msg.get<std::string>() : std::string();
    o.width = 650;
    o.height = tall ? 570 : 580;
    o.titleSize = tall ? 60 : 65;
    o.buttonWidth = tall ? 420 : 470;
    o.buttonTxtSize = tall ? 46 : 50;
    o.verButtons = true;
    o.closeable = false;
    o.positiveText = "إعلانات ملائمة لك";
    o.negativeText = "إعلانات عامّة";
    o.onPositive = [] {
      app_settings::set(app_settings::myIfdaAccepted, true);
      platform::native::get<Ads>().requestTracking();
    };
    o.onNegative = [] { trackingDeclined() = true; };
    popup::show(o);
    return true;
  }
  platform::native::get<Ads>().requestTracking();
  return true;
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
bool& showing() {
  static bool s = false;
  return s;
}
std::string unit() { return unitOf(app_configuration::admob_ingame_banner); }
}  // namespace

// The SDK's banner keeps running by itself across pauses; the layer only remembers the state.
void pause() { paused() = true; }
void resume() { paused() = false; }
bool isPaused() { return paused(); }

double Height() { return platform::native::get<Ads>().bannerHeight(unit()).height; }

void load() { platform::native::get<Ads>().load(AdKind::Banner, unit()); }

void show() {
  showing() = true;
  platform::native::get<Ads>().show(AdKind::Banner, unit());
}

void hide() {
  showing() = false;
  platform::native::get<Ads>().hideBanner();
}

bool isShowing() { return showing(); }

void resetForTests() {
  paused() = false;
  showing() = false;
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

std::string unit() { return unitOf(app_configuration::admobVideo_unitId); }

void onEvent(const AdEvent& e) {
  State& s = state();
  if (e.phase == AdPhase::Loaded || e.phase == AdPhase::Failed) {
    s.loading = false;
    s.loaded = e.phase == AdPhase::Loaded && !e.isError;
    return;
  }
  if (e.isError) return;
  if (e.phase == AdPhase::Reward) {
    s.rewarded = true;
    if (s.onReward) s.onReward();
  } else if (e.phase == AdPhase::Closed) {
    auto fn = std::move(s.onClosed);
    s.onClosed = nullptr;
    if (fn) fn(s.rewarded);
  } else if (e.phase == AdPhase::Displayed) {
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
  attach(&Sdk::rewardedVideo, onEvent);
}

bool isAvailable() { return state().loaded; }

void setCloseListener(std::function<void(bool)> onClosed) { state().onClosed = std::move(onClosed); }

void show() {
  if (!isAvailable()) return;
  platform::native::get<Ads>().show(AdKind::RewardedVideo, unit());
}

void load() {
  State& s = state();
  if (s.loaded || s.loading) return;
  s.loading = true;
  attach(&Sdk::rewardedVideo, onEvent);
  platform::native::get<Ads>().load(AdKind::RewardedVideo, unit());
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
  bool toReward = false;
  bool toShow = false;  // shown while not loaded: plays as soon as it loads
  std::shared_ptr<::countDown> offerCountdown;
  platform::SceneRef<popup_scene> offerPopup;
  std::function<void(int)> rewardListener;
  std::function<void(int)> creditor;
  platform::SceneRef<popup_scene> rewardPopup;
};
State& state() {
  static State s;
  return s;
}
bool known(std::string_view name) { return name == "P1"; }

int rewardCoins() { return int(app_configuration::number(app_configuration::rewardedInterVal)); }

void appendAnswer(char digit) {
  const Json h = app_settings::get(app_settings::rewardedInterP1Answer);
  app_settings::set(app_settings::rewardedInterP1Answer, (h.is_string() ? h.get<std::string>() : std::string()) + digit);
}

void playVideo() { platform::native::get<Ads>().show(AdKind::RewardedInterstitial, unitOf(app_configuration::admobRewardInter_p1_unitId)); }

// The reward popup after a video that paid: its button hands the coins on.
void showRewardPopup() {
  appendAnswer('2');
  const int coins = rewardCoins();
  const bool tall = comm_device::isTall();
  std::string text = kRewardText;
  if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(coins));
  PopupOptions o;
  o.title = kRewardTitle;
  o.text = text;
  o.width = tall ? 640 : 600;
  o.height = 450;
  o.titleSize = tall ? 60 : 65;
  o.textFontSize = tall ? 50 : 55;
  o.buttonWidth = 380;
  o.positiveText = kRewardButton;
  o.closeable = false;
  o.sound = "tada";
  // Taken through the listener, the popup stays until the taker says the reward was given.
  auto content = std::make_shared<PopupContentGroup>();
  auto taken = std::make_shared<bool>(false);
  content->onAnswered = [coins, taken](const std::string&, const platform::TapEvent&) {
    if (*taken) return true;
    *taken = true;
    State& s = state();
    if (s.rewardListener) {
      s.rewardListener(coins);
      return true;
    }
    if (s.creditor) s.creditor(coins);
    return false;
  };
  o.contentGroup = content;
  popup::show(o);
  state().rewardPopup = dynamic_cast<popup_scene*>(platform::Runtime::current().scenes().overlay());
}
std::string unit() { return unitOf(app_configuration::admobRewardInter_p1_unitId); }
// The placement's answers so far, one digit each ("1" took a reward, "2" watched, "0" declined).
std::string history() {
  const Json h = app_settings::get(app_settings::rewardedInterP1Answer);
  return h.is_string() ? h.get<std::string>() : std::string();
}
bool hasIn(const std::string& h, std::size_t lastN, char digit) {
  const std::size_t from = h.size() > lastN ? h.size() - lastN : 0;
  return h.find(digit, from) != std::string::npos;
}

void onEvent(const AdEvent& e) {
  if (e.unitId != unit()) return;
  auto& st = state().status["P1"];
  if (e.phase == AdPhase::Loaded || e.phase == AdPhase::Failed) {
    const bool ok = e.phase == AdPhase::Loaded && !e.isError;
    st = ok ? "loaded" : "";
    if (ok) comm_eventRecorder::record("rewardedInterstitialLoadedP1");
  } else if (e.phase == AdPhase::Displayed && !e.isError) {
    st = "";
    state().toReward = false;
    comm_eventRecorder::record("fullscreenAdShown");
    appendAnswer('1');
  } else if (e.phase == AdPhase::Reward) {
    state().toReward = true;
  } else if (e.phase == AdPhase::Closed) {
    st = "closed";
    if (app_configuration::get(app_configuration::adsRecordClose) != Json(false))
      comm_eventRecorder::record("fullscreenAdShown");
    const bool reward = state().toReward;
    state().toReward = false;
    platform::Runtime::current().after(10, [reward] {
      State& s = state();
      if (reward) {
        s.offerPopup = nullptr;  // the reward popup takes its place
        showRewardPopup();
        return;
      }
      // The offer left open by its countdown goes with the video.
      if (s.offerPopup && platform::Runtime::current().scenes().overlay() == s.offerPopup.get())
        s.offerPopup->dismissPopup();
      s.offerPopup = nullptr;
    });
  }
  if (e.phase == AdPhase::Loaded && !e.isError && state().toShow) {
    state().toShow = false;
    playVideo();
  }
}
}  // namespace

void show(std::string_view placement) {
  if (!known(placement)) {
    platform::console::print("comm_rewardedInterstitial: no such placement " + std::string(placement));
    return;
  }
  platform::console::print("comm_rewardedInterstitial: show " + std::string(placement));
  if (!isLoaded(placement)) {
    state().toShow = true;
    load(placement);
    return;
  }
  preShow(placement);
}

void preShow(std::string_view placement) {
  if (!known(placement)) return;
  constexpr double kOfferTextY = -72;
  comm_eventRecorder::record("interPopupShown");
  const bool tall = comm_device::isTall();
  const int coins = rewardCoins();
  auto withNumber = [](std::string text, int n) {
    if (auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
  };

  // The message over a large faded coin that pulses.
  auto content = std::make_shared<PopupContentGroup>();
  content->name = "offerContent";
  if (auto coin = platform::display::newImage(content, "res/ui2/coin_header.png", platform::files::Dir::Resource)) {
    coin->name = "offerCoin";
    coin->alpha = 0.28;
    coin->y = kOfferTextY;
    coin->xScale = coin->yScale = 5;
    platform::tweenTo(coin, {platform::prop::xScale(5.5), platform::prop::yScale(5.5)}, 1400)
        .repeat(-1)
        .ease(platform::easing::continuousLoop);
  }
  const Json msg = app_configuration::get(app_configuration::rewardedInterMsg);
  auto text = popup::boldText(content, withNumber(msg.is_string() ? msg.get<std::string>() : std::string(), coins),
                              tall ? 46 : 50, 520, colors::textBlue);
  text->name = "offerText";
  comm::utils::fixTextSize(text, tall ? 46 : 50, 520, 200);  // between the title and the two buttons
  text->y = kOfferTextY;

  const int ticks = int(std::ceil(app_configuration::number(app_configuration::rewardedPreShowTime) * 1000 / double(kOfferTick)));
  auto face = std::make_shared<PopupButtonGroup>();
  face->color = "green";
  auto label = popup::boldText(face, withNumber(kOfferCountdown, ticks), tall ? 42 : 45, 0, colors::white);
  label->name = "offerCountdown";
  const double buttonWidth = tall ? 420 : 470;
  if (label->width() > buttonWidth - 50) label->xScale = label->yScale = (buttonWidth - 50) / label->width();

  // A tap closes the offer and stops the countdown; accepting plays at once.
  content->onAnswered = [](const std::string& id, const platform::TapEvent&) {
    State& s = state();
    if (s.offerCountdown) s.offerCountdown->cancel();
    s.offerCountdown = nullptr;
    s.offerPopup = nullptr;
    if (id == "positive") {
      playVideo();
    } else {
      appendAnswer('0');
    }
    return false;
  };

  PopupOptions o;
  o.title = kOfferTitle;
  o.titleSize = tall ? 60 : 65;
  o.width = 650;
  o.height = tall ? 570 : 580;
  o.buttonWidth = buttonWidth;
  o.buttonTxtSize = tall ? 46 : 55;
  o.verButtons = true;
  o.contentGroup = content;
  o.positiveGroup = face;
  o.negativeText = kOfferDecline;
  o.closeable = false;
  popup::show(o);
  State& s = state();
  s.offerPopup = dynamic_cast<popup_scene*>(platform::Runtime::current().scenes().overlay());

  countDown::Options c;
  c.totalTime = double(ticks) * double(kOfferTick);
  c.tickTime = double(kOfferTick);
  platform::WeakRef<platform::Text> weakLabel = label;
  c.onTick = [weakLabel, withNumber](int left) {
    if (auto l = weakLabel.lock()) l->setText(withNumber(kOfferCountdown, left));
  };
  // The countdown's end plays the video over the popup, which stays open under it.
  c.elapsedListener = [] {
    state().offerCountdown = nullptr;
    playVideo();
  };
  s.offerCountdown = countDown::create(std::move(c));
}

void setRewardListener(std::function<void(int coins)> listener) { state().rewardListener = std::move(listener); }
void setCoinsCreditor(std::function<void(int coins)> credit) { state().creditor = std::move(credit); }

void onRewardGranted() {
  auto& s = state();
  auto& scenes = platform::Runtime::current().scenes();
  if (s.rewardPopup && scenes.overlay() == s.rewardPopup.get()) s.rewardPopup->dismissPopup();
  s.rewardPopup = nullptr;
}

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
  attach(&Sdk::rewardedInterstitial, onEvent);
  platform::native::get<Ads>().load(AdKind::RewardedInterstitial, unit());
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
    platform::native::get<platform::native::OfferWall>().earnedCoins([onCoins](int coins) {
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
    platform::native::get<platform::native::OfferWall>().configure(appId.get<std::string>(), token.get<std::string>());
  }
}

namespace {
bool& loaded() {
  static bool l = false;
  return l;
}
void resetOfferWalls() { loaded() = false; }
PV_TEST_RESET(resetOfferWalls)
}  // namespace

bool isEnabled() {
  const Json names = app_configuration::get(app_configuration::offerwalls);
  if (!names.is_array()) return false;
  for (const auto& n : names)
    if (n.is_string() && n.get<std::string>() == "fyber") return true;
  return false;
}

void load() {
  if (loaded() || !isEnabled()) return;
  loaded() = true;
  configure();
}

bool show() {
  if (!isEnabled()) return false;
  load();
  platform::native::get<platform::native::OfferWall>().show([](bool opened) {
    if (!opened) platform::console::print("comm_offerwalls: the offer wall did not open");
  });
  return true;
}

}  // namespace comm_offerwalls
