#include "startup/main.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

#include "account/comm_parse.hpp"
#include "account/current_user.hpp"
#include "account/sign_in.hpp"
#include "account/sync_manager.hpp"
#include "account/user_country.hpp"
#include "account/user_data_cache.hpp"
#include "board/scene_board.hpp"
#include "daily/daily.hpp"
#include "daily/daily_progress.hpp"
#include "economy/aches.hpp"
#include "economy/coins_manager.hpp"
#include "economy/game_center.hpp"
#include "economy/add_coins.hpp"
#include "economy/iap.hpp"
#include "events/home_dressing.hpp"
#include "events/moon.hpp"
#include "events/ramadan_map_friends.hpp"
#include "events/scene_ramadan_map.hpp"
#include "events/scene_worldcup_map.hpp"
#include "events/ramadan_utils.hpp"
#include "events/worldcup_utils.hpp"
#include "economy/popup_get_hints.hpp"
#include "economy/scene_wheel.hpp"
#include "platform/native/purchases.hpp"
#include "platform/services/signatures.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "startup/remote_conf_setup.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/date.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/time/timed_variable.hpp"
#include "friends/friends_ui.hpp"
#include "friends/popup_friends_table.hpp"
#include "friends/dynamic_link_handler.hpp"
#include "friends/friends_manager.hpp"
#include "friends/friends_server.hpp"
#include "friends/user_data.hpp"
#include "friends/leaderboard.hpp"
#include "friends/notification_center.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/scene_defeat_friend.hpp"
#include "friends/share_links.hpp"
#include "map/scene_main_menu.hpp"
#include "map/decor/map_decor.hpp"
#include "map/map_scenery.hpp"
#include "map/map_top_edge.hpp"
#include "map/map_flows.hpp"
#include "map/home_services.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/console.hpp"
#include "platform/core/event_bus.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/app_links.hpp"
#include "platform/native/notifications.hpp"
#include "platform/native/test_identity.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "screens/register_all.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/crash_report.hpp"
#include "services/notifications_handler.hpp"
#include "services/share_dialog.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup_scene.hpp"
#include "ui/dialogs/toast.hpp"

namespace app_main {

using platform::Json;

namespace {

constexpr platform::Ms kFriendRequestGuardMs = 20000;
constexpr platform::Ms kSignInInitDelayMs = 100;
constexpr platform::Ms kStreakAchievementDelayMs = 3000;
constexpr platform::Ms kBackSlideMs = 150;

struct State {
  std::shared_ptr<TimedVariable<std::string>> friendRequestGuard;
  platform::TimerHandle gameServiceTimer;
  platform::EventBus::ListenerId clockListener = 0;  // the start's wait for the network time
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] {
  state().gameServiceTimer.cancel();
  state() = State{};
})

double number(const Json& v, double dflt) { return v.is_number() ? v.get<double>() : dflt; }
double member(std::string_view key, double dflt) { return number(app_configuration::get(key), dflt); }
double setting(std::string_view key) { return double(app_settings::getInt(key)); }

double maxSolved() { return setting(app_settings::maxSolvedLevelKey); }
double currentLevel() { return maxSolved() + 1; }

// --- Rewarded video -----------------------------------------------------------------------

void videoReward() {
  const Json watchedFor = app_settings::get(app_settings::VidwatchedFor);
  if (watchedFor == "dailyLevel") {
    // A past day of the calendar: the day itself is the video's reward (the calendar opens it
    // when the video closes), no coins.
  } else if (watchedFor == "spins") {
    coinsManager::update(Json{{"spins", 1}}, "video");
  } else {
    coinsManager::update(Json{{"coins", member(app_configuration::videoAward, 10)}}, "video");
  }
  comm_videoNetworks::isAvailable();
  comm_videoNetworks::load();
}

// --- Game-service sign-in -----------------------------------------------------------------

void onGameServiceLogin() {
  platform::console::print("main: signed in to the game service");
  LevelsAch::solvedLevels(maxSolved(), false);
  LevelsAch::solvedLevels(Daily::getTotalStars(), true);
  Aches::submit();
}

bool gameServiceSignInDue() {
  if (comm::utils::withReviewGuy(2)) return true;
  if (maxSolved() < member(app_configuration::gcAutoLoginLevel, 20)) return false;
  if (comm_eventRecorder::hasOccurredRecently("gcWasRefused", member(app_configuration::gcRefuseMemorySec, 300)))
    return false;
  return comm_eventRecorder::timesOccured("gcWasRefused") < 3;
}

void scheduleGameServiceSignIn(platform::Runtime& rt) {
  if (!gameServiceSignInDue()) return;
  const double wait = member(app_configuration::gcWaitTime, comm_device::isiOS() ? 1000 : 2500);
  state().gameServiceTimer = rt.after(static_cast<platform::Ms>(wait), [] {
    auto& gc = comm_GGGameCenter::getInstance();
    gc.setLoginListener(onGameServiceLogin);
    if (comm_device::isiOS()) gc.refreshOnResume(true);
    gc.login(false);
  });
}

// --- Entrance ad and daily-open bookkeeping -----------------------------------------------

void entranceAdPreload() {
  if (member(app_configuration::adsFsSpanSec, 45) == -1) return;
  const double minLevel =
      std::min(member(app_configuration::adsFsHomeLevel, 5), member(app_configuration::adsFsinGameLevel, 700));
  if (currentLevel() < minLevel) return;
  if (comm_eventRecorder::hasOccurredRecently("appSuspended", member(app_configuration::adsFsResumeSpanSec, 300)))
    return;
  comm_fullscreenAds::load("enterance");
}

void dailyOpenBookkeeping(platform::Runtime& rt) {
  const date now = NetworkClock::localTime();
  const int day = now.getyearday();

  const int oldWheelDay = static_cast<int>(setting(app_settings::wheelDaily));
  if (day != oldWheelDay) {
    app_settings::set(app_settings::wheelDaily, day);
    if (oldWheelDay != 0 && coinsManager::dailySpins() == 0) {
      coinsManager::update(Json{{"dailySpins", 1}}, "daily");
    }
  }

  const int lastDay = static_cast<int>(setting(app_settings::lastOpenedDay));
  int streak = static_cast<int>(setting(app_settings::aggregateOpens));
  if (lastDay == day) return;
  if (lastDay == 0) {
    streak = 0;
  } else if ((day + 365 - lastDay) % 365 == 1) {
    ++streak;
  } else {
    streak = 1;
  }
  if (streak >= 5) rt.after(kStreakAchievementDelayMs, [streak] { Aches::aggregateOpens(streak); });
  app_settings::set(app_settings::lastOpenedDay, day);
  app_settings::set(app_settings::aggregateOpens, streak);

  const Json first = app_settings::get(app_settings::firstOpenDay);
  if (!first.is_string() || first.get<std::string>().empty()) {
    app_settings::set(app_settings::firstOpenDay, now.fmt("%F"));
    return;
  }
  const auto firstDate = date::parse(first.get<std::string>());
  if (!firstDate) {
    platform::console::print("main: firstOpenDay does not read as a date: " + first.get<std::string>());
    return;
  }
  if (date::diff(now, *firstDate).spandays() >= 30) Aches::unlock("vansked");
}

// The daily spin and the opening days follow the server's date, never the device's: they
// run once the network clock has its first time of the run (at once when it has it already).
void dailyOpenBookkeepingOnceSynced(platform::Runtime& rt) {
  if (NetworkClock::isSynced()) return dailyOpenBookkeeping(rt);
  if (state().clockListener) return;
  state().clockListener = rt.bus().addListener(NetworkClock::kSyncedEvent, [](const Json&) {
    auto& now = platform::Runtime::current();
    now.bus().removeListener(state().clockListener);
    state().clockListener = 0;
    dailyOpenBookkeeping(now);
  });
}

// --- System events ------------------------------------------------------------------------

scene_board* currentBoard(platform::Runtime& rt) {
  if (rt.scenes().currentSceneName() != scene_board::kName) return nullptr;
  return dynamic_cast<scene_board*>(rt.scenes().currentScene());
}

// A sign-out leaves no friend of the account behind: the friends' store and both leaderboards
// are emptied, and the players' caches are opened afresh.
void onSignEvent(const Json& event) {
  if (event.value("phase", "") != "signedOut") return;
  social::FriendsManager::clear();
  UserDataCache::clear();
  Leaderboard::clear();
}

void onSystemEvent(const Json& event) {
  auto& rt = platform::Runtime::current();
  const std::string type = event.value("type", std::string());
  if (type == "start") {
    comm_videoNetworks::resume();
    comm_bannerNetworks::resume();
    comm_fullscreenAds::resume();
    comm_videoNetworks::load();
    rt.after(kSignInInitDelayMs, [] { social::SignIn::init(); });
    if (comm_device::isAndroid()) {
      platform::native::get<platform::native::SystemUi>().setImmersiveSticky();
      comm_offerwalls::configure();
    }
    entranceAdPreload();
    dailyOpenBookkeepingOnceSynced(rt);
    // A first start stores what its exit stores with the rest of the start, so the exit has
    // nothing new to write (each store is written once).
    if (app_settings::inc(app_settings::appLaunchCount) == Json(1)) app_settings::set(app_settings::fbSessionValid, false);
  } else if (type == "resume") {
    app_configuration::refresh();
    NetworkClock::sync();
    comm_fullscreenAds::resume();
    comm_videoNetworks::resume();
    comm_bannerNetworks::resume();
    comm_videoNetworks::load();
    entranceAdPreload();
    if (comm_device::isAndroid()) platform::native::get<platform::native::SystemUi>().setImmersiveSticky();
    if (auto* board = currentBoard(rt)) board->resume();
  } else if (type == "suspend") {
    comm_eventRecorder::record("appSuspended");
    comm_bannerNetworks::pause();
    comm_fullscreenAds::pause();
    comm_videoNetworks::pause();
    if (auto* board = currentBoard(rt)) board->pause();
    // The system may end a suspended app without another frame.
    comm_datasaver::flushAll();
  } else if (type == "exit") {
    if (auto* board = currentBoard(rt)) board->stop();
    comm::crash_report::log("app event " + type);
    // Set only when it reads otherwise: a set of the value held would also write what waits
    // for the settings' next write (the ads' consent cache), which is not worth an exit's write.
    if (app_settings::get(app_settings::fbSessionValid) != Json(false)) app_settings::set(app_settings::fbSessionValid, false);
    comm_datasaver::flushAll();
  }
}

// --- Back key -----------------------------------------------------------------------------

void back() {
  auto& rt = platform::Runtime::current();
  auto& scenes = rt.scenes();
  if (comm_fullscreenAds::onBackPressed()) return;
  if (!scenes.popupBack.empty()) {
    auto newest = scenes.popupBack.back();  // a copy: the handler may close its popup
    if (newest && newest()) return;
  }
  if (scenes.overlayOnBack) {
    auto handler = scenes.overlayOnBack;
    if (handler()) return;
  }
  if (scenes.onBack) {
    auto handler = scenes.onBack;
    if (handler()) return;
    scenes.onBack = nullptr;
  }
  if (scenes.returnTo.empty()) {
    rt.requestExit();
    return;
  }
  platform::SceneOptions options;
  options.effect = platform::SceneEffect::SlideRight;
  options.time = kBackSlideMs;
  options.params = scenes.returnParams.is_object() ? scenes.returnParams : Json::object();
  scenes.returnParams = nullptr;
  const std::string target = scenes.returnTo;
  scenes.go(target, options);
}

bool onKey(const platform::KeyEvent& key) {
  if (key.keyName != "back" && key.keyName != "escape") return false;
  if (key.phase != platform::KeyPhase::Down) return false;
  back();
  return true;
}

// --- Notifications, links and friend requests ---------------------------------------------

void onNotification(const Json& n) {
  if (!n.is_object()) return;
  const Json type = n.value("type", Json());
  if (type != "remote" && type != "local") return;
  if (!n.contains("custom") || n["custom"].is_null()) return;
  notifications_handler::handleMsg(n["custom"]);
}

void pushPermissionPrompt() {
  const double level = currentLevel();
  const Json levels = app_configuration::get(app_configuration::notiAskOpenLevels);
  const Json last = app_settings::get(app_settings::notiAskOpenLastLevel);
  std::optional<double> lastLevel;
  if (last.is_number()) lastLevel = last.get<double>();
  if (!comm::utils::shouldAct(level, levels, lastLevel)) return;
  const bool isLast = levels.is_array() && !levels.empty() && levels.back().is_number() &&
                      levels.back().get<double>() <= level;
  NotificationManager::askForPushNotificaiton(NotificationManager::OPEN, isLast);
  app_settings::set(app_settings::notiAskOpenLastLevel, level);
}

double timeOf(const Json& entry) {
  const Json t = entry.value("t", Json());
  return t.is_number() ? t.get<double>() : 0;
}

void onInvite(const Json& event) {
  if (!event.is_object() || !event.contains("data") || !event["data"].is_object()) return;
  const std::string me = CurrentUserData::getId();
  auto guard = state().friendRequestGuard;
  const std::string shown = guard && guard->get() ? *guard->get() : "";
  std::vector<Json> entries;
  for (const auto& [sender, request] : event["data"].items()) {
    if (sender == me || sender == shown) continue;
    Json entry = request.is_object() ? request : Json::object();
    entry["userId"] = sender;
    entries.push_back(std::move(entry));
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Json& a, const Json& b) { return timeOf(a) > timeOf(b); });
  auto chosen = std::find_if(entries.begin(), entries.end(), [](const Json& e) {
    return !e.contains("s") || e["s"].is_null();
  });
  if (chosen == entries.end()) return;
  const std::string sender = (*chosen)["userId"].get<std::string>();
  social::Player::getPlayerWithData(sender, true, [guard, sender](const std::shared_ptr<social::Player>& player,
                                                                  const std::string&) {
    if (!player) return;
    if (guard) guard->set(sender);
    NotificationCenter::create({NotificationCenter::FriendRequest, player, false});
  });
}

#if !defined(NDEBUG)
// Development and test builds only, never the release build: a store kept in memory that sells
// the packs at their list prices and completes every purchase a second later. On Android
// profiles it signs what it sells with a key of its own, made at its first sale, against
// which the store layer then verifies; its transaction ids carry the start time and a random
// number, so they never repeat those a data folder has credited in earlier runs.
class DevelopmentStore : public platform::native::ScriptedPurchases {
 public:
  void purchase(const std::string& productId) override {
    if (signingKey.empty()) {
      if (auto pair = platform::signatures::generateRsa()) {
        signingKey = pair->privateKeyPem;
        iap::useDevelopmentStoreKey(pair->publicKeyBase64);
      }
    }
    ScriptedPurchases::purchase(productId);
  }
};

void installDevelopmentStore() {
  namespace native = platform::native;
  auto store = std::make_unique<DevelopmentStore>();
  for (const auto& pack : iap::kPacks) {
    char price[32];
    std::snprintf(price, sizeof price, "US$ %.2f", pack.price);
    store->products[iap::productId(pack)] = price;
  }
  store->answerAfterMs = 1000;
  store->idStamp = std::to_string(static_cast<long long>(std::time(nullptr))) + "." +
                   std::to_string(std::random_device{}() % 10000) + ".";
  native::install<native::Purchases>(std::move(store));
}
#endif

// The progress the account layer uploads and merges: the coin store's counters and the daily
// stars; the game service's player id for the ids record; the friends the sync policy weighs.
// The sync manager listens to the coin changes from here on.
void installProgressSources() {
  CurrentUserData::ProgressSources s;
  s.coins = [] { return coinsManager::coins(); };
  s.spins = [] { return coinsManager::spins(); };
  s.totalStars = [] { return dailyProgress::getTotalStars(); };
  s.dailyNeedsSync = [] { return dailyProgress::needsSync(); };
  s.dailyFields = [] {
    Json f{{"daily", dailyProgress::getDataForSync()}, {"stars", dailyProgress::getTotalStars()}};
    const auto ram = dailyProgress::getRamadanData();
    if (ram) f["ram"] = *ram;
    return f;
  };
  s.dailySynced = [] { dailyProgress::markSynced(); };
  s.setCounters = [](const Json& values) { coinsManager::setValues(values); };
  s.mergeDaily = [](const Json& daily) { dailyProgress::updateFromServer(daily); };
  CurrentUserData::setProgressSources(std::move(s));
  CurrentUserData::setPlayerIdSource([](int ms, CurrentUserData::PlayerIdAnswer first, CurrentUserData::PlayerIdAnswer late) {
    auto pass = [](CurrentUserData::PlayerIdAnswer to) {
      return [to = std::move(to)](const comm_GGGameCenter::PlayerIdAnswer& a) { to(a.id); };
    };
    comm_GGGameCenter::getInstance().getPlayerIDWithTimeout(ms, pass(std::move(first)), pass(std::move(late)));
  });
  UserDataSyncManager::getInstance().setHasFriends(
      [] { return social::FriendsManager::getInstance(CurrentUserData::getId()).hasFriendsNow(); });
  // The packed event score of the event running (Ramadan first), which friends see on its map.
  dailyProgress::setEventScoreMaker(ramadan_map_friends::eventScore);
  UserDataSyncManager::getInstance();
}

// The deployment's desktopTestIdentity {uid, name, email, keyFile, kid, issuer, audience}: a
// desktop account that signs in through a locally started backend's session exchange, its
// tokens signed with that backend's test key. Without it the desktop signs nobody in.
void installTestIdentity() {
  const Json v = config_deployment::value("desktopTestIdentity");
  if (!v.is_object()) return;
  namespace native = platform::native;
  native::TestIdentity id;
  id.uid = v.value("uid", "");
  id.displayName = v.value("name", "");
  id.email = v.value("email", "");
  id.kid = v.value("kid", "");
  id.issuer = v.value("issuer", "");
  id.audience = v.value("audience", "");
  const std::string keyFile = v.value("keyFile", "");
  std::ifstream in(keyFile, std::ios::binary);
  id.keyPem.assign(std::istreambuf_iterator<char>(in), {});
  if (id.uid.empty() || id.keyPem.empty() || !native::TestIdentityAuth::makeToken(id, 0)) {
    platform::console::print("startup: desktopTestIdentity wants a uid and a readable keyFile; nobody signs in");
    return;
  }
  native::install<native::Auth>(std::make_unique<native::TestIdentityAuth>(std::move(id)));
  native::install<native::GoogleSignIn>(std::make_unique<native::TestIdentityGoogleSignIn>());
  platform::console::print("startup: the desktop signs in the deployment's test identity");
}

void placeBackdrop(platform::Runtime& rt) {
  const auto& ca = rt.stage().content();
  auto sea = platform::display::newRect(rt.stage().behindLayer(), ca.centerX(), ca.centerY(), ca.width, ca.height);
  sea->name = "oceanBackdrop";
  if (auto c = colors::toRGB(colors::oceanColor)) sea->setFillColor(c->r, c->g, c->b);
}

}  // namespace

platform::RuntimeOptions prepare(int argc, const char* const* argv) {
  platform::files::initDataRoot(argc, argv);
  platform::device::initFromArgs(argc, argv);
  comm_device::reload();
  namespace native = platform::native;
  native::install<native::Notifications>(
      std::make_unique<native::DesktopNotifications>(native::DesktopNotifications::launchFromArgs(argc, argv)));
  native::install<native::AppLinks>(
      std::make_unique<native::DesktopAppLinks>(native::DesktopAppLinks::linkFromArgs(argc, argv)));
#if !defined(NDEBUG)
  installDevelopmentStore();
#endif
  installTestIdentity();
  const auto& area = comm_device::contentArea();
  platform::RuntimeOptions options;
  options.contentWidth = area.width;
  options.contentHeight = area.height;
  options.fps = area.fps;
  return options;
}

void start() {
  auto& rt = platform::Runtime::current();
  namespace native = platform::native;

  // 1-2. Device flags, then the settings store; the backend client's constants from the
  // deployment file before the client starts.
  comm_device::isTall();
  app_settings::get(app_settings::maxSolvedLevelKey);
  app_consts::loadDeploymentValues();
  // 3-4. Remote configuration (remote source, backend client, fetch), then the configuration.
  comm::remoteConfSetup::run();
  // 5. Status bar and safe area.
  native::get<native::SystemUi>().hideStatusBar();
  comm_device::calcSafeArea();
  // 6. The random generator, from whole seconds.
  platform::random().seed(static_cast<std::uint64_t>(rt.clock().wallUnixSeconds()));
  // 7. Crash log and analytics.
  comm::crash_report::configure();
  if (app_configuration::get(app_configuration::fbAnalyInit) != false) comm::firebase_analytics::init();
  // 8. Recorder, ad layers, coin store; the first clock sync.
  comm_eventRecorder::timesOccured("appSuspended");
  coinsManager::openSpins();
  AddCoins::creditDueRewards();
  Aches::installSettingsListener();
  shareDialog::setFeatReporter([](const std::string& id) { Aches::unlock(id); });
  ShareLinks::install();
  CurrentUserData::setPhotoSavedListener(PlayerImageHandler::setLocalPlayerCachedImage);
  installProgressSources();
  social::FriendsServer::install();
  social::UserData::install();
  UserCountry::installChain();
  NetworkClock::sync();
  // 9. The store connects on every platform, so that a purchase the store delivers again
  // (Apple) or an owned one left unconsumed (Android) is credited whatever screen opens; on
  // iOS it is also asked whether it can sell (the answer is not used).
  iap::init();
  if (comm_device::isiOS()) iap::isAvailable();
  // 10. The sea behind everything.
  placeBackdrop(rt);
  // 11. Consent, full-screen ads, rewarded video.
  Consent::init();
  comm_fullscreenAds::init([](const std::string&) {});
  comm_videoNetworks::init(videoReward);
  comm_rewardedInterstitial::setCoinsCreditor(
      [](int coins) { coinsManager::update(Json{{"coins", coins}}, "rewardedInterstitial"); });
  // 12. Automatic game-service sign-in.
  scheduleGameServiceSignIn(rt);
  // 13-14. System events, then the back key.
  rt.bus().addListener("system", onSystemEvent);
  rt.bus().addListener("SignEvent", onSignEvent);
  rt.scenes().popupBack.clear();
  rt.input().addKeyListener(onKey);
  // 15. Home (and the modal dialog scene every screen may open).
  popup_scene::registerScene(rt.scenes());
  // A screen this device does not have answers the tap that asked for it.
  platform::native::setUnavailableNotice([](const std::string&) { Toast::show(Toast::kNotOnThisDevice); });
  // An alert where the device shows none (the sign-in failure on the desktop) is the UI kit's dialog.
  platform::native::setAlertStandIn(popup::showAlert);
  if (!rt.scenes().isRegistered(scene_main_menu::kName)) {
    rt.scenes().registerScene(scene_main_menu::kName, [] { return std::make_unique<scene_main_menu>(); });
  }
  scene_map::registerScene();
  map_decor::install();
  map_scenery::install();
  map_top_edge::install();
  map_flows::install();
  home_services::install();
  home_dressing::install();
  scene_ramadan_map::install();
  scene_worldcup_map::install();
  scene_reference::registerScene();
  scene_board::registerScene();
  popup_GetHints::registerScene(rt.scenes());
  scene_wheel::registerScene(rt.scenes());
  scene_defeatFriend::registerScene(rt.scenes());
  popup_FriendsTable::registerScene(rt.scenes());
  scene_defeatFriend::setMoonMaker([]() -> platform::Ref<platform::Group> {
    const auto day = RamadanUtils::ramadanDay(true);
    return day ? Moon::getMoon(*day) : nullptr;
  });
  screens::registerAll();
  rt.scenes().go(scene_main_menu::kName);
  // 16-19. Notifications.
  auto& notifications = native::get<native::Notifications>();
  Json launch = rt.launchArgs().value("notification", Json());
  if (launch.is_null()) launch = notifications.launchData();
  if (!launch.is_null()) onNotification(launch);
  pushPermissionPrompt();
  notifications.setListener(onNotification);
  if (currentLevel() >= member(app_configuration::showOpenNotiLevel, 3)) {
    notifications_handler::setupNotifications("open");
  }
  // 20. Install referrer and app links.
  auto& links = native::get<native::AppLinks>();
  links.installReferrer([](const Json& e) { DynamicLinkHandler::handleReferrer(e); });
  links.start([](const Json& e) { DynamicLinkHandler::handleUniversalLink(e); });
  // 21-22. Friend requests.
  state().friendRequestGuard = TimedVariable<std::string>::create(kFriendRequestGuardMs);
  rt.bus().addListener("invite", onInvite);
  // No frame has run yet: what start-up stored is written now, once per store.
  rt.runFrameEnd();
}

bool openLevel(int level) {
  if (level < 1 || std::size_t(level) > puzzles::count()) {
    platform::console::print("main: there is no map level " + std::to_string(level));
    return false;
  }
  platform::SceneOptions o;
  o.params = Json{{"puzzleIndex", level}};
  return platform::Runtime::current().scenes().go(scene_board::kName, o);
}

void openFriends(const std::string& what) {
  auto& rt = platform::Runtime::current();
  rt.timers().after(1000, [what] {
    if (what == "list") {
      platform::Runtime::current().scenes().showOverlay(popup_FriendsTable::kName);
      return;
    }
    FriendsUI::create({});
  });
}

bool openEventDay(const std::string& event, int day) {
  const bool ramadan = event == "ramadan";
  if (!ramadan && event != "worldcup") {
    platform::console::print("main: no event named " + event + " (ramadan or worldcup)");
    return false;
  }
  const auto which = ramadan ? eventPuzzles::Event::Ramadan : eventPuzzles::Event::Worldcup;
  // Level N keeps its stars under the date the calendar gives it.
  const auto dayDate = ramadan ? RamadanUtils::ramadanDayToDate(day) : WorldcupUtils::worldcupDayToDate(day);
  if (!dayDate) {
    platform::console::print("main: the " + event + " start date cannot be read");
    return false;
  }
  Json* record = day >= 1 ? eventPuzzles::at(which, std::size_t(day)) : nullptr;
  if (!record) {
    platform::console::print("main: the " + event + " list has no day " + std::to_string(day));
    return false;
  }
  Json entry = *record;
  entry["id"] = dayDate->fmt("%Y-%m-%d");
  Json params{{"daily", true}, {"localDaily", true}, {"puzzData", entry}, {"monthlyLevel", day}};
  params[ramadan ? "ramadanLevel" : "worldcupLevel"] = day;
  platform::SceneOptions o;
  o.params = params;
  return platform::Runtime::current().scenes().go(scene_board::kName, o);
}

}  // namespace app_main
