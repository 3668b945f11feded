/*
 * Chooses, loads and shows full-screen ads, rewarded interstitials, banners, rewarded videos and
 * offer walls, and runs the consent flow that releases the held-back loads. The configuration
 * names the networks and ad units; placements list them in the order they are tried, and a failed
 * load moves on to the next. Full-screen ads and rewarded interstitials share the Facade logic,
 * each with its own flags and queue, and work on Placement objects whose status and toShow are
 * changed by calls and SDK events alike. The SDK itself is started through the full-screen init,
 * so the other kinds' loads wait for it.
 */
#include "services/ads.hpp"

#include <cmath>
#include <map>
#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/count_down.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/native/ads.hpp"
#include "platform/native/offer_wall.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "services/crash_report.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace {

using platform::Json;
using platform::native::AdEvent;
using platform::native::AdKind;
using platform::native::AdPhase;
using platform::native::ConsentStatus;

// A value that isn't a text gives an empty unit, which Facade::findByUnit refuses to match.
std::string unitOf(std::string_view member) {
  const Json v = app_configuration::get(member);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// One above the highest solved level: 1 when no number is stored, 8 when 7 is stored.
double currentLevel() {
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? solved.get<double>() : 0) + 1;
}

// The names of a network list member, read through the run's percentage pick.
std::vector<std::string> networkNames(std::string_view member) {
  std::vector<std::string> out;
  const Json names = app_configuration::pick(member);
  if (!names.is_array()) return out;
  for (const Json& n : names)
    if (n.is_string()) out.push_back(n.get<std::string>());
  return out;
}

// A failed load: the SDK's failure, or a load event that carries an error.
bool isFail(const AdEvent& e) { return e.phase == AdPhase::Failed || (e.phase == AdPhase::Loaded && e.isError); }

}  // namespace

namespace Consent {
namespace {

constexpr platform::Ms kRefreshTimeout = 15000;
constexpr platform::Ms kFormLoadTimeout = 15000;
constexpr platform::Ms kFormDismissTimeout = 60000;
// Counts from init across all the steps, so enableAds is called after 30 seconds at the latest,
// even with the form still open.
constexpr platform::Ms kWatchdog = 30000;

struct State {
  bool started = false;
  bool formShown = false;
  platform::TimerHandle refresh, formLoad, formDismiss, watchdog;
  platform::Lifetime lifetime_;  // last: the timers end with the state
};
std::unique_ptr<State>& slot() {
  static std::unique_ptr<State> s;
  return s;
}
State& state() {
  auto& s = slot();
  if (!s) s = std::make_unique<State>();
  return *s;
}

platform::TimerHandle arm(platform::Ms ms, std::function<void()> fn) {
  return platform::Runtime::current().after(platform::Owner(state().lifetime_), ms, std::move(fn));
}

// Every way the flow ends; a second end only cancels timers (enableAds acts once).
void finish() {
  State& s = state();
  for (auto* t : {&s.refresh, &s.formLoad, &s.formDismiss, &s.watchdog}) t->cancel();
  // What this releases still depends on canRequestAds: a flow ended by a time-out or a refusal
  // loads nothing unless ads are allowed.
  comm_admobWrapper::enableAds();
}

// consentConsiderStatus sets how far a known status spares the player the form. Below 1 an
// available form is needed whatever the status; from 1 on NotRequired skips it, from 2 on Obtained
// does too. With the value 1 and the status Obtained, the form is still loaded.
bool formNeeded() {
  const auto [form, status] = comm_admobWrapper::getConsentFormStatus();
  if (form != platform::native::ConsentFormStatus::Available) return false;
  const double consider = app_configuration::number(app_configuration::consentConsiderStatus);
  if (consider >= 1 && status == ConsentStatus::NotRequired) return false;
  if (consider >= 2 && status == ConsentStatus::Obtained) return false;
  return true;
}

// Steps the flow: Refreshed leads to the form's load or to the end, Loaded to its display, and a
// dismissal, hide or failure to the end. A step's own time limit is cancelled before the next one
// is armed, so a late timer can't end a flow that has moved on.
void onEvent(const platform::native::ConsentEvent& e) {
  State& s = state();
  switch (e.phase) {
    case AdPhase::Refreshed:
      s.refresh.cancel();
      if (!e.isError && formNeeded()) {
        s.formLoad = arm(kFormLoadTimeout, finish);
        comm_admobWrapper::loadConsentForm();
      } else {
        // A failed status update ends the flow as well, rather than keeping the loads waiting for
        // a form that won't come.
        finish();
      }
      break;
    case AdPhase::Loaded:
      s.formLoad.cancel();
      if (e.isError) {
        platform::console::print("Consent: the consent form did not load");
        finish();
      } else if (!s.formShown) {
        // Stops a second Loaded event from opening the form twice; showPrivacyOptions clears the
        // flag so that the form can open again.
        s.formShown = true;
        s.formDismiss.cancel();
        s.formDismiss = arm(kFormDismissTimeout, finish);
        comm_admobWrapper::showConsentForm();
      }
      break;
    case AdPhase::Dismissed:
    case AdPhase::Hidden:
    case AdPhase::Failed: finish(); break;
    default: break;
  }
}

}  // namespace

void init() {
  State& s = state();
  if (s.started) return;
  s.started = true;
  // Both timers are armed before umpInit, so that an event raised inside the call finds the
  // refresh timer to cancel. If the SDK hasn't started, umpInit only stores the request, and these
  // limits are already counting meanwhile.
  s.watchdog = arm(kWatchdog, finish);
  s.refresh = arm(kRefreshTimeout, finish);
  comm_admobWrapper::umpInit(Json::object(), onEvent);
}

bool shouldShowPrivacyButton() {
  const auto status = comm_admobWrapper::getConsentFormStatus().second;
  return status == ConsentStatus::Required || status == ConsentStatus::Obtained;
}

// Opens the form through the flow's Loaded step, so init has to have registered onEvent first.
void showPrivacyOptions() {
  state().formShown = false;
  comm_admobWrapper::loadConsentForm();
}

void resetForTests() { slot().reset(); }
PV_TEST_RESET(resetForTests)

}  // namespace Consent

namespace comm_admobNetwork {
namespace {

// Fits the wrapper's free functions to the AdNetwork interface, through which the placements and
// the banner waterfall make their calls.
class AdMob : public AdNetwork {
 public:
  std::string name() const override { return "Comm_AdMob"; }
  void init(comm_admobWrapper::AdListener listener) override {
    // A second init returns before the wrapper sees its listener, so the first listener stays.
    if (inited_) return;
    inited_ = true;
    bannerShown_ = false;
    comm_admobWrapper::initFullscreen(std::move(listener), platform::native::AdsOptions{.testMode = false});
  }
  void loadBanner(const std::string& unitId) override { comm_admobWrapper::loadBanner(unitId); }
  void showBanner(const std::string& unitId, OnFail onFail, const std::string&) override {
    bannerShown_ = true;
    comm_admobWrapper::showBanner(
        unitId,
        [onFail = std::move(onFail)](const AdEvent& e) {
          // Only failures are passed on, to move the banner waterfall forward; other banner events
          // end here.
          if (e.provider == "admob" && isFail(e) && onFail) onFail("Comm_AdMob");
        },
        "bottom");
  }
  void hideBanner() override {
    // Without a show through this object the wrapper isn't touched: its hideBanner would also
    // throw away the state of a banner that is only being loaded ahead.
    if (!bannerShown_) return;
    bannerShown_ = false;
    comm_admobWrapper::hideBanner();
  }
  platform::native::BannerHeight heightInPixels(const std::string& unitId) override {
    return comm_admobWrapper::bannerHeight(unitId);
  }
  void showIDFA(const std::string&) override { comm_admobWrapper::showIDFA(); }
  void showFullscreen(const std::string& unitId) override { comm_admobWrapper::showFullscreen(unitId); }
  void loadFullscreen(const std::string& unitId) override { comm_admobWrapper::loadFullscreen(unitId); }
  bool isloadedFullscreen(const std::string& unitId) override { return comm_admobWrapper::isLoadedInterstitial(unitId); }
  void initRewardedInterstitial(comm_admobWrapper::AdListener listener) override {
    comm_admobWrapper::initRewardedInterstitial(std::move(listener));
  }
  void loadRewardedInterstitial(const std::string& unitId) override {
    comm_admobWrapper::loadRewardedInterstitial(unitId);
  }
  bool isLoadedRewardedInterstitial(const std::string& unitId) override {
    return comm_admobWrapper::isLoadedRewardedInterstitial(unitId);
  }
  void showRewardedInterstitial(const std::string& unitId) override {
    comm_admobWrapper::showRewardedInterstitial(unitId);
  }

 private:
  bool inited_ = false;
  bool bannerShown_ = false;
};

// The placements and the waterfall share this one object, so its inited_ and bannerShown_ flags
// hold for all of them.
std::shared_ptr<AdNetwork>& instance() {
  static std::shared_ptr<AdNetwork> a;
  return a;
}
void reset() { instance().reset(); }
PV_TEST_RESET(reset)

}  // namespace

std::shared_ptr<AdNetwork> get() {
  auto& a = instance();
  if (!a) a = std::make_shared<AdMob>();
  return a;
}

}  // namespace comm_admobNetwork

namespace comm_placement {

// index counts from 1. With two entries, 2 gives the second and 3 gives null, which is how
// fallThrough notices that no network is left. The pointer leads into the vector and holds only
// while interstitials isn't changed.
const Entry* Placement::getCurrent() const {
  if (index < 1 || index > interstitials.size()) return nullptr;
  return &interstitials[index - 1];
}

bool Placement::includes(const std::string& unitId) const {
  for (const auto& e : interstitials)
    if (e.id == unitId) return true;
  return false;
}

// Gives one network per entry, so a network with two units appears twice; Facade::networks removes
// the doubles.
std::vector<std::shared_ptr<AdNetwork>> Placement::getNetworks() const {
  std::vector<std::shared_ptr<AdNetwork>> out;
  for (const auto& e : interstitials) out.push_back(e.network);
  return out;
}

// Keeps the list's order, which is the order of the tries. An empty list gives a placement that
// can be found by name but has no current entry.
std::shared_ptr<Placement> create(std::string name, std::vector<std::pair<std::shared_ptr<AdNetwork>, std::string>> list) {
  auto p = std::make_shared<Placement>();
  p->name = std::move(name);
  for (auto& [network, id] : list) p->interstitials.push_back({std::move(network), std::move(id), ""});
  return p;
}

}  // namespace comm_placement

namespace config_placements {
namespace {

struct Built {
  Table fs, rewarded;
};
std::unique_ptr<Built>& slot() {
  static std::unique_ptr<Built> b;
  return b;
}

// Reads the configuration on the first request and keeps the tables until a reset, so later
// configuration changes don't reach them. The raw Placement pointers that Facade::find hands out
// rely on the tables staying in place.
const Built& built() {
  auto& b = slot();
  if (b) return *b;
  b = std::make_unique<Built>();
  using List = std::vector<std::pair<std::shared_ptr<AdNetwork>, std::string>>;
  List entrance, p1, rewardedP1;
  for (const std::string& name : networkNames(app_configuration::interstitialNetworks)) {
    // Other names are skipped. A list without "admob" still leaves "enterance" and "P1" in the
    // tables, but with no entries.
    if (name != "admob") continue;
    auto admob = comm_admobNetwork::get();
    entrance.emplace_back(admob, unitOf(app_configuration::admob_entrance_unit));
    p1.emplace_back(admob, unitOf(app_configuration::admob_unit_p1));
    rewardedP1.emplace_back(admob, unitOf(app_configuration::admobRewardInter_p1_unitId));
  }
  b->fs["enterance"] = comm_placement::create("enterance", std::move(entrance));
  b->fs["P1"] = comm_placement::create("P1", std::move(p1));
  // "BACK" doesn't depend on interstitialNetworks; off Android it isn't in the table and a lookup
  // finds nothing.
  if (comm_device::isAndroid())
    b->fs["BACK"] = comm_placement::create("BACK", {{comm_admobNetwork::get(), unitOf(app_configuration::crossBackPlacement)}});
  b->rewarded["P1"] = comm_placement::create("P1", std::move(rewardedP1));
  return *b;
}

}  // namespace

const Table& fsPlacements() { return built().fs; }
const Table& rewardInterPlacements() { return built().rewarded; }

// Gives the name of a configuration value, not the value itself; the caller reads it. An empty
// result means the placement has no such setting, so callers test for it first.
std::string remoteConfParam(std::string_view placement, std::string_view param) {
  if (placement != "P1") return "";
  if (param == "prob") return std::string(app_configuration::rewardedInterP1Prob);
  if (param == "prob2") return std::string(app_configuration::rewardedInterP1Prob2);
  return "";
}

// Gives the settings key of the answer history, or an empty text for a placement that keeps none.
std::string settingParam(std::string_view placement, std::string_view param) {
  if (placement == "P1" && param == "answer") return app_settings::rewardedInterP1Answer;
  return "";
}

void resetForTests() { slot().reset(); }
PV_TEST_RESET(resetForTests)

}  // namespace config_placements

namespace {

// What the full-screen and the rewarded-interstitial facades share: the placements, the show
// waiting for its load and the queue behind it, the load with its fall-through.
struct Facade {
  const char* module;
  AdKind kind;
  const config_placements::Table& (*table)();
  // These two member pointers select the network calls of the ad kind, so the same load and check
  // code serves both facades.
  void (AdNetwork::*loadOp)(const std::string&);
  bool (AdNetwork::*isLoadedOp)(const std::string&);
  const char* loadedEvent;  // recorded, with the placement's name, when a loaded ad is kept
  std::string_view freshMember;

  // True from a show that has to wait for a load until an ad is displayed or a placement is given
  // up.
  bool inFlight = false;
  // The shows that came meanwhile, oldest first. They are tried only after a failure; once an ad
  // has been displayed, shown() drops them.
  std::vector<std::string> queue;

  comm_placement::Placement* find(std::string_view name) const {
    const auto& t = table();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
  }
  comm_placement::Placement* findByUnit(const std::string& unitId) const {
    // Entries without a configured unit hold an empty text too and would match an event that
    // carries none.
    if (unitId.empty()) return nullptr;
    // The search stops at the first match, so of two placements with the same unit only the first
    // in the table gets the events.
    for (const auto& [name, p] : table())
      if (p->includes(unitId)) return p.get();
    return nullptr;
  }
  comm_placement::Placement* named(std::string_view name) const {
    auto* p = find(name);
    if (!p) platform::console::print(std::string(module) + ": no such placement " + std::string(name));
    return p;
  }
  // The distinct networks of the placements, by name.
  std::vector<std::shared_ptr<AdNetwork>> networks() const {
    std::vector<std::shared_ptr<AdNetwork>> out;
    for (const auto& [name, p] : table())
      for (const auto& n : p->getNetworks()) {
        bool seen = false;
        // Compared by name, so that a loop over the result reaches a network once, however many
        // placements use it.
        for (const auto& o : out) seen = seen || o->name() == n->name();
        if (!seen) out.push_back(n);
      }
    return out;
  }
  // A loaded ad is fresh while its load was recorded within the configured number of seconds; -1
  // turns the check off. The event name is made of two parts, as in "fullscreenAdLoadedP1", and
  // has to match the one that loaded() records.
  bool fresh(const comm_placement::Placement& p) const {
    const double sec = app_configuration::number(freshMember);
    return sec == -1 || comm_eventRecorder::hasOccurredRecently(loadedEvent + p.name, sec);
  }
  void loadCurrent(comm_placement::Placement& p) const {
    // The ->* operator needs a raw pointer on its left, hence get().
    if (const auto* e = p.getCurrent()) (e->network.get()->*loadOp)(e->id);
  }
  // Starts a load from the first network, unless one is under way or a fresh ad is waiting. An ad
  // that is loaded but stale is requested again.
  void load(std::string_view name) {
    auto* p = named(name);
    if (!p) return;
    if (p->status == "loading") return;
    if (p->status == "loaded" && fresh(*p)) return;
    // An earlier fall-through may have left the index further down the list or past its end.
    p->moveToFirst();
    // Set before the request goes out; set afterwards, it would overwrite the result of a load
    // that fails within the call.
    p->status = "loading";
    loadCurrent(*p);
  }
  bool isLoaded(const comm_placement::Placement& p) const {
    // The network's own answer counts while there is a current entry; the stored status is only
    // the fallback.
    if (const auto* e = p.getCurrent()) return (e->network.get()->*isLoadedOp)(e->id);
    return p.status == "loaded";
  }
  // The fall-through after a failed load; at its end the placement is given up (its show
  // request with it) and the first queued show is tried. Gives that name, or "".
  std::string fallThrough(comm_placement::Placement& p) {
    // With networks A and B, a failure of A requests B and the status stays "loading", so no
    // second load starts beside it. A failure of B leaves no current entry, and the placement is
    // given up.
    p.moveToNext();
    if (p.getCurrent()) {
      loadCurrent(p);
      return "";
    }
    p.status = "";
    p.toShow = false;
    inFlight = false;
    if (queue.empty()) return "";
    // Copied and taken off the queue first, since the show it leads to may add to or clear the
    // same queue.
    std::string next = queue.front();
    queue.erase(queue.begin());
    return next;
  }
  // The placement of an event that its facade handles further: none for a unit no placement
  // holds, nor for a failed load, which falls through here (showing the next queued request
  // through `show` when the placement is given up), nor for another error.
  comm_placement::Placement* route(const AdEvent& e, void (*show)(const std::string&)) {
    comm_placement::Placement* p = findByUnit(e.unitId);
    if (!p) return nullptr;
    if (isFail(e)) {
      const std::string next = fallThrough(*p);
      if (!next.empty()) show(next);
      return nullptr;
    }
    return e.isError ? nullptr : p;
  }
  void shown(comm_placement::Placement& p) {
    inFlight = false;
    queue.clear();
    // A displayed ad is used up, so the next show has to find a newly loaded one.
    p.status = "";
    // Both facades record the same event, so the time spans kept between ads count full-screen ads
    // and rewarded interstitials together.
    comm_eventRecorder::record("fullscreenAdShown");
  }
  void loaded(comm_placement::Placement& p, const std::function<void()>& showNow) {
    p.status = "loaded";
    if (p.toShow) {
      // Cleared before the ad is shown, so that a repeated Loaded event doesn't show it twice.
      p.toShow = false;
      showNow();
    } else {
      // Only an ad that is kept gets its load time recorded, as only a kept ad can go stale.
      comm_eventRecorder::record(loadedEvent + p.name);
    }
  }
  // The show's steps before the facade's own: true when the facade should show a loaded ad.
  bool prepareShow(comm_placement::Placement& p, bool immediate, bool checkFresh) {
    comm::crash_report::log("show " + p.name);
    // One show waits at a time. A further one joins the queue, but an immediate one is dropped,
    // since it is meant for this moment only.
    if (inFlight) {
      if (!immediate) queue.push_back(p.name);
      return false;
    }
    if (p.status == "loaded") {
      if (!checkFresh || fresh(p)) return true;
      comm::crash_report::log("refresh Ad" + p.name);
      // A stale ad is replaced instead of shown: the request now waits like one for an ad not
      // loaded yet, and loaded() shows the new ad when it arrives. This holds for an immediate
      // show too.
      inFlight = true;
      p.toShow = true;
      p.status = "";
      load(p.name);
      return false;
    }
    // An immediate show starts no load when nothing is ready.
    if (immediate) return false;
    inFlight = true;
    p.toShow = true;
    // If a load is already running, this call returns without another one, and toShow makes the
    // running load's result serve the show.
    load(p.name);
    return false;
  }
  void reset() {
    inFlight = false;
    queue.clear();
  }
};

// Only an explicit false switches this off; null or a value of another type counts as on. With it
// on, the span to the next ad is measured from the close rather than from the display.
bool recordClose() { return app_configuration::get(app_configuration::adsRecordClose) != Json(false); }

}  // namespace

namespace comm_fullscreenAds {
namespace {

struct State {
  bool initialised = false;
  bool paused = false;
  bool trackingDeclined = false;
  // The values follow the order of Facade's fields, so a field added between them has to be added
  // here and in comm_rewardedInterstitial at the same position.
  Facade facade{"comm_fullscreenAds",
                AdKind::Interstitial,
                config_placements::fsPlacements,
                &AdNetwork::loadFullscreen,
                &AdNetwork::isloadedFullscreen,
                "fullscreenAdLoaded",
                app_configuration::adsFreshSec,
                false,
                {}};
  std::function<void(const std::string&)> onShown;
  std::function<void(const comm_placement::Placement&)> onAdClosed;
  std::vector<std::shared_ptr<Network>> extra;  // added by addNetwork
};
State& state() {
  static State s;
  return s;
}

std::vector<std::shared_ptr<Network>> allNetworks() {
  auto out = state().facade.networks();
  for (const auto& n : state().extra) out.push_back(n);
  return out;
}

// Only hands the ad to its network; the facade's flags change when the Displayed event comes back.
void showNow(const comm_placement::Placement& p) {
  if (const auto* e = p.getCurrent()) e->network->showFullscreen(e->id);
}

void onEvent(const AdEvent& e) {
  State& s = state();
  Facade& f = s.facade;
  // The lambda fits show, with its further parameters, to the plain function pointer that route
  // takes.
  comm_placement::Placement* p = f.route(e, [](const std::string& next) { show(next); });
  if (!p) return;
  switch (e.phase) {
    case AdPhase::Displayed:
      // The flags are settled before the hook runs, so a show called from inside onShown isn't
      // held back by the old inFlight.
      f.shown(*p);
      if (s.onShown) s.onShown(p->name);
      break;
    case AdPhase::Loaded: f.loaded(*p, [p] { showNow(*p); }); break;
    case AdPhase::Closed: {
      p->status = "closed";
      if (recordClose()) comm_eventRecorder::record("fullscreenAdShown");
      platform::console::print("comm_fullscreenAds: reload " + p->name);
      // The next ad is requested as soon as one closes, so that a later show can find it ready.
      // The close hook runs after this request.
      f.load(p->name);
      if (s.onAdClosed) s.onAdClosed(*p);
      break;
    }
    default: break;
  }
}

}  // namespace

std::vector<std::string> placements() {
  std::vector<std::string> out;
  for (const auto& [name, p] : config_placements::fsPlacements()) out.push_back(name);
  return out;
}

void init(std::function<void(const std::string&)> onShown) {
  State& s = state();
  // A repeated call still replaces this callback, though the networks are initialised once.
  s.onShown = std::move(onShown);
  if (s.initialised) return;
  s.initialised = true;
  // Reaches the networks of the placements and those given to addNetwork before this call; one
  // added later isn't initialised here.
  for (const auto& n : allNetworks()) n->init(onEvent);
}

void load(std::string_view placement) { state().facade.load(placement); }

std::string status(std::string_view placement) {
  auto* p = state().facade.find(placement);
  return p ? p->status : "";
}

bool isLoaded(std::string_view placement) {
  auto* p = state().facade.named(placement);
  return p && state().facade.isLoaded(*p);
}

void show(std::string_view placement, bool immediate, bool checkFresh) {
  auto* p = state().facade.named(placement);
  if (!p) return;
  if (state().facade.prepareShow(*p, immediate, checkFresh)) showNow(*p);
}

// True means that the span had passed and a show was tried, not that an ad appeared. With a span
// of 60, an ad recorded 40 seconds ago gives false; without a recent one the result is true even
// if nothing was loaded.
bool showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh) {
  if (comm_eventRecorder::hasOccurredRecently("fullscreenAdShown", spanSec)) return false;
  show(placement, true, checkFresh);
  return true;
}

bool inFlight() { return state().facade.inFlight; }
std::vector<std::string> queue() { return state().facade.queue; }

void pause() {
  state().paused = true;
  for (auto& n : allNetworks()) n->pauseFullscreen();
}

void resume() {
  state().paused = false;
  for (auto& n : allNetworks()) n->resumeFullscreen();
}

bool isPaused() { return state().paused; }

bool onBackPressed() {
  for (auto& n : allNetworks()) {  // a copy: a network may change the list while it answers
    if (n->onBackPressed()) return true;
  }
  return false;
}

void setOnAdClosed(std::function<void(const comm_placement::Placement&)> hook) { state().onAdClosed = std::move(hook); }

void addNetwork(std::shared_ptr<Network> network) { state().extra.push_back(std::move(network)); }

// Asks for the iOS tracking permission, directly or after the game's own popup, when the platform,
// the level and the placement list agree. True means that the popup or the request was started.
bool showIDFA(std::string_view placement) {
  State& s = state();
  if (!comm_device::isiOS() || s.trackingDeclined) return false;
  const double from = app_configuration::number(app_configuration::idfaLevel);
  // -1 turns the request off. With 5, it becomes possible once level 4 is solved, because
  // currentLevel then gives 5.
  if (from == -1 || currentLevel() < from) return false;
  const Json names = app_configuration::get(app_configuration::idfaPlacements);
  bool listed = false;
  if (names.is_array())
    for (const Json& n : names) listed = listed || (n.is_string() && n.get<std::string>() == placement);
  if (!listed) return false;
  // Kept as a string of its own: the popup's button runs later, when the text behind the
  // string_view may be gone.
  const std::string name(placement);
  auto ask = [name] {
    auto* p = state().facade.find(name);
    if (const auto* e = p ? p->getCurrent() : nullptr) e->network->showIDFA(e->id);
  };
  if (app_configuration::get(app_configuration::showMyIfdaPopup) == Json(true) &&
      comm_eventRecorder::timesOccured("idfaMyPopupShown") == 0) {
    // Recorded before the popup opens, which limits it to one showing; later calls go straight to
    // the request.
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
    o.onPositive = [ask] {
      app_settings::set(app_settings::myIfdaAccepted, true);
      ask();
    };
    // Kept in memory only: for the rest of this run showIDFA returns false.
    o.onNegative = [] { state().trackingDeclined = true; };
    popup::show(o);
    return true;
  }
  ask();
  return true;
}

void resetForTests() {
  State& s = state();
  // This state is a plain static whose fields are put back one by one. The placements' statuses
  // aren't among them; they go with the tables that config_placements resets.
  s.initialised = s.paused = s.trackingDeclined = false;
  s.facade.reset();
  s.onShown = nullptr;
  s.onAdClosed = nullptr;
  s.extra.clear();
}
PV_TEST_RESET(resetForTests)

}  // namespace comm_fullscreenAds

namespace comm_bannerNetworks {
namespace {

struct Entry {
  std::shared_ptr<AdNetwork> network;
  std::string unitID;
};
struct State {
  // No value means the configuration hasn't been read yet; an empty vector means it was read and
  // names no usable network.
  std::optional<std::vector<Entry>> waterfall;
  // The network in use, counted from 1 as in Placement.
  std::size_t index = 1;
  std::string position = "bottom";
  bool called = false;
  bool visible = false;
  bool paused = false;
};
State& state() {
  static State s;
  return s;
}

const std::vector<Entry>& waterfall() {
  auto& w = state().waterfall;
  if (!w) {
    w.emplace();
    for (const std::string& name : networkNames(app_configuration::bannerNetworks))
      if (name == "admob") w->push_back({comm_admobNetwork::get(), unitOf(app_configuration::admob_ingame_banner)});
  }
  return *w;
}

const Entry* current() {
  const auto& w = waterfall();
  const std::size_t i = state().index;
  return i >= 1 && i <= w.size() ? &w[i - 1] : nullptr;
}

// Moves the show to the next network and passes itself on as the callback, so the chain runs to
// the waterfall's end. With two networks, the first failure raises the index from 1 to 2; at the
// second, 2 < 2 fails, both flags drop and show() is possible again.
void onFail(const std::string& failed) {
  State& s = state();
  const auto& w = waterfall();
  if (s.index < w.size()) {
    platform::console::print("comm_bannerNetworks: " + failed + " failed");
    ++s.index;
    // Can't be null: the index was below the size before it was raised by one.
    const Entry* next = current();
    platform::console::print("comm_bannerNetworks: moving to " + next->network->name());
    next->network->showBanner(next->unitID, onFail, s.position);
    return;
  }
  s.called = false;
  s.visible = false;
}

}  // namespace

bool calledShowBanner() { return state().called; }

// Gives the height in content units by the method adsBannerCalc names: a configured pixel height
// for exactly this screen size, fixed iOS heights, or what the current network reports plus a
// margin.
double Height() {
  std::string method = app_configuration::text(app_configuration::adsBannerCalc);
  if (method == "screen") {
    const int pw = comm_device::pixelWidth(), ph = comm_device::pixelHeight();
    const Json v = app_configuration::get("banner_h_" + std::to_string(pw) + "_" + std::to_string(ph));
    // Turns pixels into content units. A configured 150 on a screen 2400 pixels high, with a
    // content height of 1200, gives 150 / 2400 * 1200 = 75.
    if (v.is_number() && ph > 0) return v.get<double>() / ph * comm_device::contentArea().height;
    // A screen size without a value of its own goes on with the second method.
    method = app_configuration::text(app_configuration::adsBannerCalc2);
  }
  if (comm_device::isiOS() && method == "legacy") {
    if (comm_device::isIphoneX()) return app_configuration::number(app_configuration::iphoneXBannerH);
    if (comm_device::is_iPad()) return 122;
    if (comm_device::isIphone4Size()) return 100;
    return 105;
  }
  const Entry* e = current();
  platform::native::BannerHeight h;
  if (e) h = e->network->heightInPixels(e->unitID);
  // extra counts only when positive: a height of 100, a margin of 10 and an extra of -1 give 110.
  return h.height + app_configuration::number(app_configuration::adsBannerMargin) + (h.extra > 0 ? h.extra : 0);
}

void load() {
  state().index = 1;
  if (const Entry* e = current()) e->network->loadBanner(e->unitID);
}

void show(const std::string& position) {
  State& s = state();
  // A second request is ignored until hide() or the end of the waterfall clears the flag.
  if (s.called) return;
  s.position = position;
  s.index = 1;
  const Entry* e = current();
  if (!e) return;
  platform::console::print("comm_bannerNetworks: requesting banner from " + e->network->name());
  // The flags are set before the call because onFail may run inside it and clear them; set
  // afterwards, they would report a banner that has already failed.
  s.called = true;
  s.visible = true;
  e->network->showBanner(e->unitID, onFail, s.position);
}

void hide() {
  State& s = state();
  // Goes to the network the waterfall has reached, which need not be the first one.
  if (const Entry* e = current()) e->network->hideBanner();
  s.called = false;
  s.visible = false;
}

bool isVisible() { return state().visible; }

void pause() {
  state().paused = true;
  for (const auto& e : waterfall()) e.network->pauseBanner();
}
void resume() {
  state().paused = false;
  for (const auto& e : waterfall()) e.network->resumeBanner();
}
bool isPaused() { return state().paused; }

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_bannerNetworks

namespace comm_videoNetworks {
namespace {

constexpr int kRetries = 3;  // errors since the last shown video that still retry the load

struct State {
  bool initialised = false;
  bool loading = false;
  bool paused = false;
  bool rewarded = false;  // since the last video showed
  int errors = 0;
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
  // Cleared before the retry below, since load() returns at once while it is set.
  if (e.phase == AdPhase::Loaded || e.phase == AdPhase::Failed) s.loading = false;
  if (e.isError || e.phase == AdPhase::Failed) {
    // With kRetries at 3, the first and second error load again and the third doesn't. The count
    // starts over when a video is displayed.
    ++s.errors;
    if (s.errors < kRetries) {
      platform::console::print("admob: retry " + std::to_string(s.errors));
      load();
    }
    return;
  }
  if (e.phase == AdPhase::Reward) {
    // Kept until the close, so that the close listener learns whether the video paid. The reward
    // event has to arrive before the Closed event to count there.
    s.rewarded = true;
    if (s.onReward) s.onReward();
  } else if (e.phase == AdPhase::Closed) {
    // The listener serves one video. It is taken out of the state before it runs, so it can set a
    // new one for the next video without losing it.
    auto fn = std::move(s.onClosed);
    s.onClosed = nullptr;
    if (fn) fn(s.rewarded);
  } else if (e.phase == AdPhase::Displayed) {
    s.errors = 0;
    s.rewarded = false;
    load();  // the next video is fetched while this one plays
  }
}
}  // namespace

void init(std::function<void()> onReward) {
  State& s = state();
  // A later call is ignored together with its onReward, unlike in comm_fullscreenAds::init, which
  // takes the new callback.
  if (s.initialised) return;
  s.initialised = true;
  s.onReward = std::move(onReward);
  comm_admobWrapper::initVideo(onEvent);
}

bool isAvailable() { return comm_admobWrapper::isAvailable(unit()); }

void setCloseListener(std::function<void(bool)> onClosed) { state().onClosed = std::move(onClosed); }

void show() {
  if (!isAvailable()) return;
  comm_admobWrapper::showVideo(unit());
}

void load() {
  State& s = state();
  if (isAvailable() || s.loading) return;
  // Stays set while the wrapper holds the load back, so repeated calls don't queue it again.
  s.loading = true;
  comm_admobWrapper::loadVideo(unit());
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
  bool initialised = false;
  Facade facade{"comm_rewardedInterstitial",
                AdKind::RewardedInterstitial,
                config_placements::rewardInterPlacements,
                &AdNetwork::loadRewardedInterstitial,
                &AdNetwork::isLoadedRewardedInterstitial,
                "rewardedInterstitialLoaded",
                app_configuration::rewardedInterstitialFreshSec,
                false,
                {}};
  bool toReward = false;
  std::shared_ptr<::countDown> offerCountdown;
  platform::SceneRef<popup_scene> offerPopup;
  std::function<void(int)> rewardListener;
  // Used only when no rewardListener is set; a listener takes the coins over entirely.
  std::function<void(int)> creditor;
  platform::SceneRef<popup_scene> rewardPopup;
};
State& state() {
  static State s;
  return s;
}

int rewardCoins() { return int(app_configuration::number(app_configuration::rewardedInterVal)); }

// The placement's answers so far, one digit each ("0" declined, "1" shown, "2" rewarded).
std::string history(const comm_placement::Placement& p) {
  const std::string key = config_placements::settingParam(p.name, "answer");
  if (key.empty()) return "";
  const Json h = app_settings::get(key);
  return h.is_string() ? h.get<std::string>() : std::string();
}
void appendAnswer(const comm_placement::Placement& p, char digit) {
  const std::string key = config_placements::settingParam(p.name, "answer");
  // A decline adds "0"; a video adds "1" when displayed and "2" when it has paid. A player who
  // declined once and then earned a reward has "012".
  if (!key.empty()) app_settings::set(key, history(p) + digit);
}
// Searches the last lastN answers. For "01200" and 2 the search starts at 3 and sees "00", so '2'
// isn't found. A shorter history is searched whole, and a lastN of 0 finds nothing.
bool hasIn(const std::string& h, std::size_t lastN, char digit) {
  const std::size_t from = h.size() > lastN ? h.size() - lastN : 0;
  return h.find(digit, from) != std::string::npos;
}

void playVideo(const comm_placement::Placement& p) {
  if (const auto* e = p.getCurrent()) e->network->showRewardedInterstitial(e->id);
}

// load and show both come through here, so the networks know onEvent before a request goes out.
void initOnce() {
  State& s = state();
  if (s.initialised) return;
  s.initialised = true;
  init([](const std::string&) {});
}

void onEvent(const AdEvent& e);

// The reward popup after a video that paid: its button hands the coins on.
void showRewardPopup(const comm_placement::Placement& p) {
  appendAnswer(p, '2');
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
  // Shared, because a std::function copies its lambda along with itself; the copies then agree on
  // whether the reward was handed out.
  auto taken = std::make_shared<bool>(false);
  content->onAnswered = [coins, taken](const std::string&, const platform::TapEvent&) {
    // While the popup waits for the taker, a second tap stops here and doesn't hand the coins out
    // again.
    if (*taken) return true;
    *taken = true;
    State& s = state();
    if (s.rewardListener) {
      s.rewardListener(coins);
      return true;
    }
    // Without a listener the coins are credited at once, and false lets the popup close.
    if (s.creditor) s.creditor(coins);
    return false;
  };
  o.contentGroup = content;
  popup::show(o);
  // The popup just shown is read back as the current overlay; the cast gives null if that is
  // another kind of scene.
  state().rewardPopup = dynamic_cast<popup_scene*>(platform::Runtime::current().scenes().overlay());
}

void onEvent(const AdEvent& e) {
  State& s = state();
  Facade& f = s.facade;
  comm_placement::Placement* p = f.route(e, [](const std::string& next) { show(next); });
  if (!p) return;
  switch (e.phase) {
    case AdPhase::Displayed:
      // Cleared at the start of each video, so that an earlier video's reward isn't paid for this
      // one.
      s.toReward = false;
      f.shown(*p);
      appendAnswer(*p, '1');
      break;
    case AdPhase::Reward:
      s.toReward = true;
      Sounds::play(Sounds::coinCollect);
      break;
    // An ad that a show was waiting for plays as soon as it arrives, without the offer popup that
    // show() puts before one already loaded.
    case AdPhase::Loaded: f.loaded(*p, [p] { playVideo(*p); }); break;
    case AdPhase::Closed: {
      p->status = "closed";
      if (recordClose()) comm_eventRecorder::record("fullscreenAdShown");
      // Copied and cleared now, since the work below runs later, when another ad may have changed
      // the flag. The lambda takes the name for the same reason and looks the placement up again.
      const bool reward = s.toReward;
      s.toReward = false;
      const std::string name = p->name;
      platform::Runtime::current().after(10, [reward, name] {
        State& s = state();
        if (reward) {
          s.offerPopup = nullptr;  // the reward popup takes its place
          if (auto* p = s.facade.find(name)) showRewardPopup(*p);
          return;
        }
        // The offer left open by its countdown goes with the video.
        if (s.offerPopup && platform::Runtime::current().scenes().overlay() == s.offerPopup.get())
          s.offerPopup->dismissPopup();
        s.offerPopup = nullptr;
      });
      break;
    }
    default: break;
  }
}
}  // namespace

void init(std::function<void(const std::string&)>) {
  for (const auto& n : state().facade.networks()) n->initRewardedInterstitial(onEvent);
}

void show(std::string_view placement, bool immediate, bool checkFresh) {
  initOnce();
  auto* p = state().facade.named(placement);
  if (!p) return;
  // A loaded ad isn't played yet: the offer popup comes first, and the player's answer or the
  // countdown starts the video.
  if (state().facade.prepareShow(*p, immediate, checkFresh)) preShow(placement);
}

void showImmediateWithSpan(std::string_view placement, double spanSec, bool checkFresh) {
  if (comm_eventRecorder::hasOccurredRecently("fullscreenAdShown", spanSec)) return;
  show(placement, true, checkFresh);
}

// Builds the offer popup and then starts the countdown shown on its accept button. The callbacks
// keep the placement's name, not a pointer, and look it up again when they run.
void preShow(std::string_view placement) {
  auto* p = state().facade.find(placement);
  if (!p) return;
  const std::string name = p->name;
  constexpr double kOfferTextY = -72;
  // Recorded for the offer, not the video, so that shouldShow keeps its distance from a declined
  // offer as well.
  comm_eventRecorder::record("interPopupShown");
  const bool tall = comm_device::isTall();
  const int coins = rewardCoins();
  // Replaces the first %d only; a text without one comes back unchanged, so the configured message
  // need not name the number.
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

  // Turns the configured seconds into whole ticks, rounded up. If a tick were 1000 ms, 4.5 seconds
  // would give ceil(4500 / 1000) = 5.
  const int ticks = int(std::ceil(app_configuration::number(app_configuration::rewardedPreShowTime) * 1000 / double(kOfferTick)));
  auto face = std::make_shared<PopupButtonGroup>();
  face->color = "green";
  auto label = popup::boldText(face, withNumber(kOfferCountdown, ticks), tall ? 42 : 45, 0, colors::white);
  label->name = "offerCountdown";
  const double buttonWidth = tall ? 420 : 470;
  // Shrinks a wide label so that 50 units of the button's width stay free. On a button of 470 the
  // limit is 420, so a label 525 wide is scaled by 420 / 525 = 0.8.
  if (label->width() > buttonWidth - 50) label->xScale = label->yScale = (buttonWidth - 50) / label->width();

  // A tap closes the offer and stops the countdown; accepting plays at once.
  content->onAnswered = [name](const std::string& id, const platform::TapEvent&) {
    State& s = state();
    // Cancelled before the video starts, because the countdown's end would play it a second time.
    if (s.offerCountdown) s.offerCountdown->cancel();
    s.offerCountdown = nullptr;
    s.offerPopup = nullptr;
    auto* p = s.facade.find(name);
    if (!p) return false;
    if (id == "positive") {
      playVideo(*p);
    } else {
      appendAnswer(*p, '0');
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
  // Made from the rounded ticks, not from the configured seconds, so that the number on the label
  // and the timer end together.
  c.totalTime = double(ticks) * double(kOfferTick);
  c.tickTime = double(kOfferTick);
  // Held weakly, so the countdown doesn't keep the label alive; once the popup's text is gone, a
  // tick does nothing.
  platform::WeakRef<platform::Text> weakLabel = label;
  c.onTick = [weakLabel, withNumber](int left) {
    if (auto l = weakLabel.lock()) l->setText(withNumber(kOfferCountdown, left));
  };
  // The countdown's end plays the video over the popup, which stays open under it.
  c.elapsedListener = [name] {
    // offerPopup stays set here, so that the Closed event can find the popup and dismiss it.
    state().offerCountdown = nullptr;
    if (auto* p = state().facade.find(name)) playVideo(*p);
  };
  s.offerCountdown = countDown::create(std::move(c));
}

void setRewardListener(std::function<void(int coins)> listener) { state().rewardListener = std::move(listener); }
void setCoinsCreditor(std::function<void(int coins)> credit) { state().creditor = std::move(credit); }

// Ends the wait of a reward popup whose coins went through rewardListener. It is dismissed only
// while it is still the current overlay, so another popup that has taken its place isn't closed;
// the pointer is dropped either way.
void onRewardGranted() {
  auto& s = state();
  auto& scenes = platform::Runtime::current().scenes();
  if (s.rewardPopup && scenes.overlay() == s.rewardPopup.get()) s.rewardPopup->dismissPopup();
  s.rewardPopup = nullptr;
}

void load(std::string_view placement) {
  initOnce();
  if (!state().facade.named(placement)) return;
  platform::console::print("comm_rewardedInterstitial: load " + std::string(placement));
  state().facade.load(placement);
}

bool isLoaded(std::string_view placement) {
  auto* p = state().facade.named(placement);
  // Asks for a current entry first, so the stored status alone doesn't count as loaded here.
  return p && p->getCurrent() && state().facade.isLoaded(*p);
}

// Decides whether to offer a rewarded interstitial. The level and the two time spans can only
// refuse. Past them, the answer is yes at once when no full-screen ad is loaded; otherwise the
// player's history and chance decide.
bool shouldShow(std::string_view placement, bool fullscreenLoaded) {
  auto* p = state().facade.find(placement);
  if (!p) return false;
  if (currentLevel() < app_configuration::number(app_configuration::rewardedInterLevel)) return false;
  if (comm_eventRecorder::hasOccurredRecently("interPopupShown", app_configuration::number(app_configuration::interPopupSpan)))
    return false;
  if (comm_eventRecorder::hasOccurredRecently("fullscreenAdShown",
                                              app_configuration::number(app_configuration::interPopupAfterAdSpan)))
    return false;
  if (!fullscreenLoaded) return true;
  auto& rnd = platform::random();
  const std::string prob = config_placements::remoteConfParam(p->name, "prob");
  const std::string prob2 = config_placements::remoteConfParam(p->name, "prob2");
  const bool hasAnswer = !config_placements::settingParam(p->name, "answer").empty();
  // The first draw opens the history test; when the draw or the test fails, prob2 gives a second
  // chance that ignores the history.
  if (!prob.empty() && rnd.uniformInt(1, 100) < app_configuration::number(prob) && hasAnswer) {
    const std::string h = history(*p);
    const auto lastN = std::size_t(app_configuration::number(app_configuration::rewardedInterLastN));
    const auto lastN2 = std::size_t(app_configuration::number(app_configuration::rewardedInterLastN2));
    // Passes for a player with fewer than lastN answers, with a displayed video among the last
    // lastN, or with a reward among the last lastN2. With both at 3, "0012" passes through its
    // '1', while "000" goes on to the second draw.
    if (h.size() < lastN || hasIn(h, lastN, '1') || hasIn(h, lastN2, '2')) return true;
  }
  return !prob2.empty() && rnd.uniformInt(1, 100) < app_configuration::number(prob2);
}

void resetForTests() {
  State& s = state();
  s.initialised = false;
  s.facade.reset();
  s.toReward = false;
  s.offerCountdown = nullptr;
  s.offerPopup = nullptr;
  s.rewardListener = nullptr;
  s.creditor = nullptr;
  s.rewardPopup = nullptr;
}
PV_TEST_RESET(resetForTests)

}  // namespace comm_rewardedInterstitial

namespace comm_fyber {
namespace {

// The offer wall behind the native OfferWall service. It works on Android only; elsewhere
// configure and refreshCoins return without effect and show gives false.
class Fyber : public OfferWallNetwork {
 public:
  std::string name() const override { return "Fyber"; }
  void configure() override {
    if (!comm_device::isAndroid()) return;
    const Json appId = app_configuration::get("fyber_app_id");
    const Json token = app_configuration::get("fyber_token");
    // Both values have to be texts; with either lacking, the service isn't configured.
    if (!appId.is_string() || !token.is_string()) {
      platform::console::print("comm_fyber: the offer wall is not configured");
      return;
    }
    platform::native::get<platform::native::OfferWall>().configure(appId.get<std::string>(), token.get<std::string>());
  }
  bool show() override {
    if (!comm_device::isAndroid()) return false;
    platform::native::get<platform::native::OfferWall>().show([](bool opened) {
      if (!opened) platform::console::print("comm_fyber: the offer wall did not open");
    });
    // True says that the request went out; whether the wall opened is known only later, in the
    // callback.
    return true;
  }
  void refreshCoins(std::function<void(int)> callback) override {
    if (!comm_device::isAndroid() || !callback) return;
    platform::native::get<platform::native::OfferWall>().earnedCoins(std::move(callback));
  }
};

}  // namespace

std::shared_ptr<OfferWallNetwork> get() {
  static std::shared_ptr<OfferWallNetwork> f = std::make_shared<Fyber>();
  return f;
}

}  // namespace comm_fyber

namespace comm_offerwalls {
namespace {

struct State {
  std::optional<std::vector<std::shared_ptr<OfferWallNetwork>>> walls;
  bool loaded = false;
};
State& state() {
  static State s;
  return s;
}

// Built once from the configuration and kept, an empty list included, so unknown entries are
// reported once and not on each call.
const std::vector<std::shared_ptr<OfferWallNetwork>>& walls() {
  auto& w = state().walls;
  if (!w) {
    w.emplace();
    const Json names = app_configuration::get(app_configuration::offerwalls);
    if (names.is_array())
      for (const Json& n : names) {
        if (n.is_string() && n.get<std::string>() == "fyber") {
          w->push_back(comm_fyber::get());
        } else {
          // dump() can print an entry of whatever type, as n need not be a text here.
          platform::console::print("comm_offerwalls: unknown offer wall " + n.dump());
        }
      }
  }
  return *w;
}

void print(const char* op) { platform::console::print(std::string("offerwall ") + op); }

// The wall of a draw in [0, 1): the first whose cumulative weight reaches it.
std::shared_ptr<OfferWallNetwork> choose() {
  const auto& w = walls();
  // A single wall needs no draw and no weight.
  if (w.size() <= 1) return w.empty() ? nullptr : w.front();
  const Json weights = app_configuration::get(app_configuration::offerwallProb);
  const double r = platform::random().real01();
  for (std::size_t i = 0; i < w.size(); ++i) {
    if (!weights.is_array() || i >= weights.size() || !weights[i].is_number()) break;
    // The weights are running totals: with [0.3, 1], a draw of 0.2 takes the first wall and 0.5
    // the second. With [0.3, 0.9], a draw of 0.95 takes none, and the same goes for a weight that
    // is absent or not a number.
    if (weights[i].get<double>() >= r) return w[i];
  }
  return nullptr;
}

}  // namespace

void refreshCoins(std::function<void(int)> onCoins) {
  print("refreshCoins");
  if (!onCoins) return;
  for (const auto& w : walls())
    w->refreshCoins([onCoins](int coins) {
      // Each wall reports by itself, so onCoins may run several times, or not at all when no wall
      // has a positive amount.
      if (coins > 0) onCoins(coins);
    });
}

void configure() {
  print("configure");
  for (const auto& w : walls()) w->configure();
}

bool isEnabled() { return !walls().empty(); }

void load() {
  print("load");
  if (!state().loaded && isEnabled()) {
    // Set before configure() and only when there is a wall, so the walls are configured by the
    // first load alone.
    state().loaded = true;
    configure();
  }
  for (const auto& w : walls()) w->load();
}

bool show() {
  print("show");
  if (!isEnabled()) return false;
  // A show without a load before it does the load first, so that the walls are configured when one
  // is opened.
  if (!state().loaded) load();
  auto wall = choose();
  // False when the draw picks no wall or when the chosen wall refuses.
  return wall && wall->show();
}

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm_offerwalls
