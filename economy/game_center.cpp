/*
 * Wraps the platform's game service in one shared object for sign-in, achievements, leaderboards
 * and the player's id, with one path for iOS and one for the rest. Sign-in events pass from login
 * through onEvent, which picks the one that settles the attempt, to outcome, which sets connected_
 * and calls the listeners. Scores and player records are cached on the way, and
 * getPlayerIDWithTimeout answers from them before it asks the service. GameServiceScreens sits on
 * top and decides whether a screen opens at once, after a sign-in or after a fixed wait.
 */
#include "economy/game_center.hpp"

#include <memory>

#include "foundation/device/comm_device.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/game_services.hpp"

using platform::Json;
namespace native = platform::native;
using Phase = native::GameServicePhase;

namespace {

// Owns the single instance. Callbacks that may arrive late compare their saved pointer with this
// slot before they touch the object.
std::unique_ptr<comm_GGGameCenter>& slot() {
  static std::unique_ptr<comm_GGGameCenter> p;
  return p;
}

void log(const std::string& line) { platform::console::print("comm_GGGameCenter: " + line); }

native::GameServices& service() { return native::get<native::GameServices>(); }

Json playerRecord(const native::GamePlayer& p) { return Json{{"id", p.id}, {"name", p.alias}}; }

bool contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

}  // namespace

// One sign-in attempt: its callback, whether it has taken its outcome, and (iOS) whether the
// service showed its sign-in sheet during it.
struct comm_GGGameCenter::Attempt {
  std::function<void(comm_GGGameCenter&)> onLoggedIn;
  bool answered = false;
  bool loginWasShown = false;
};

comm_GGGameCenter& comm_GGGameCenter::getInstance() {
  if (!slot()) slot().reset(new comm_GGGameCenter());
  return *slot();
}

comm_GGGameCenter::comm_GGGameCenter() : serviceName_(comm_device::isiOS() ? "gamecenter" : "google") {
  // On iOS initialising the service is itself the sign-in, so it is left to login.
  if (comm_device::isiOS()) return;
  service().init(serviceName_, [](const native::GameServiceEvent& e) {
    log(std::string("initialised: ") + (e.failed() ? "error " + e.errorMessage : std::string("ok")));
  });
}

void comm_GGGameCenter::resetForTests() {
  // The bus listener has to go first, since its handle is lost with the instance.
  if (slot()) slot()->refreshOnResume(false);
  slot().reset();
}
PV_TEST_RESET(comm_GGGameCenter::resetForTests)

std::string comm_GGGameCenter::getServiceName() const { return comm_device::isiOS() ? "Game Center" : "Google Play"; }

void comm_GGGameCenter::refreshOnResume(bool on) {
  auto* rt = platform::Runtime::currentOrNull();
  if (on) {
    // Handle 0 means no listener, so switching on twice registers only one.
    if (systemListener_ != 0 || !rt) return;
    // The service refreshes its own state when the app comes back; the game does nothing then.
    systemListener_ = rt->bus().addListener("system", [](const Json&) {});
  } else if (systemListener_ != 0) {
    if (rt) rt->bus().removeListener(systemListener_);
    systemListener_ = 0;
  }
}

// --- Sign-in ----------------------------------------------------------------------------------

void comm_GGGameCenter::login(bool userInitiated, std::function<void(comm_GGGameCenter&)> onLoggedIn) {
  auto attempt = std::make_shared<Attempt>();
  attempt->onLoggedIn = std::move(onLoggedIn);
  // The service may answer after the instance was replaced (tests): the answer then goes nowhere.
  auto listener = [attempt, self = this](const native::GameServiceEvent& e) {
    if (slot().get() == self) self->onEvent(attempt, e);
  };
  if (comm_device::isiOS()) {
    service().init(serviceName_, listener);  // Game Center signs in as it is initialised
  } else if (service().canSignIn()) {
    service().login(userInitiated, listener);
  } else {
    // Nobody is called back here: onLoggedIn runs on success only.
    log("the service offers no sign-in");
  }
}

void comm_GGGameCenter::onEvent(const std::shared_ptr<Attempt>& attempt, const native::GameServiceEvent& e) {
  // Both services may sign the player out; what comes next is reported while not connected.
  if (e.phase == Phase::Logout) {
    signedOut();
    attempt->answered = false;  // a sign-in after the sign-out is an outcome of its own
    attempt->loginWasShown = false;
    return;
  }
  if (comm_device::isiOS()) {
    // Showing the sheet is no outcome; it is noted because outcome needs it to tell a refusal from
    // other failures.
    if (e.phase == Phase::SignInShown) {
      attempt->loginWasShown = true;
      return;
    }
    if (attempt->answered) return;
    attempt->answered = true;
    outcome(attempt, e);
    attempt->loginWasShown = false;
    return;
  }
  if (attempt->answered) return;
  // Other events without an error are passed over and leave the attempt open for its real outcome.
  if (e.phase != Phase::Login && e.phase != Phase::LoggedIn && !e.failed()) return;
  attempt->answered = true;
  outcome(attempt, e);
}

void comm_GGGameCenter::outcome(const std::shared_ptr<Attempt>& attempt, const native::GameServiceEvent& e) {
  // Off iOS the LoggedIn phase is a success even if the event carries an error; any other event
  // must be free of one.
  const bool success = (!comm_device::isiOS() && e.phase == Phase::LoggedIn) || !e.failed();
  if (success) {
    connected_ = true;
    if (loginListener_) loginListener_();
    if (attempt->onLoggedIn) attempt->onLoggedIn(*this);
    return;
  }
  log("fail to login");
  // On iOS a refusal is read from the error text, which must hold both words in this exact
  // spelling, and only counts if the sheet was shown. Elsewhere the event says so itself.
  const bool cancelled =
      comm_device::isiOS()
          ? attempt->loginWasShown && contains(e.errorMessage, "user") && contains(e.errorMessage, "canceled")
          : e.cancelled;
  if (!cancelled) return;
  log("cancelled by user");
  // Recorded before the count is read, so that the listener's "times" includes this refusal.
  comm_eventRecorder::record("gcWasRefused");
  if (refuseListener_) refuseListener_(Json{{"times", comm_eventRecorder::timesOccured("gcWasRefused")}});
}

// The cached records go too, or getPlayerIDWithTimeout would go on answering with the id of the
// player who left.
void comm_GGGameCenter::signedOut() {
  connected_ = false;
  localPlayer = nullptr;
  localPlayerScore = nullptr;
}

// iOS relies on the flag kept by the sign-in events; elsewhere the service is asked each time.
bool comm_GGGameCenter::isConnected() const {
  return comm_device::isiOS() ? connected_ : service().isAuthenticated();
}

void comm_GGGameCenter::isConnected(std::function<void(bool)> cb) {
  if (comm_device::isiOS()) {
    // The timer keeps cb from running inside this call, and the flag is read when it fires, not
    // now.
    platform::Runtime::current().after(1, [cb = std::move(cb), self = this] {
      if (slot().get() == self && cb) cb(self->connected_);
    });
    return;
  }
  service().checkAuthenticated([cb = std::move(cb), self = this](bool yes) {
    if (slot().get() != self) return;
    self->connected_ = yes;
    if (cb) cb(yes);
  });
}

// --- Achievements, scores and the service's screens -------------------------------------------

void comm_GGGameCenter::unlockAchievement(const std::string& id, std::optional<double> value, bool banner) {
  // The value has two meanings: on iOS it is the progress handed to unlock, 100 if absent;
  // elsewhere it is an amount to increment by, and only a call without it unlocks outright.
  if (comm_device::isiOS()) {
    service().unlock(id, value.value_or(100), banner);
  } else if (value) {
    service().increment(id, *value);
  } else {
    service().unlock(id, std::nullopt, banner);
  }
}

void comm_GGGameCenter::setHighScore(const std::string& leaderboardId, long long value, const std::string& tag) {
  service().submitScore(leaderboardId, value, tag);
}

void comm_GGGameCenter::showLeaderboards(const std::string& leaderboardId) {
  service().showLeaderboards(comm_device::isiOS() ? leaderboardId : std::string());
}

void comm_GGGameCenter::showAchievements() { service().showAchievements(); }

void comm_GGGameCenter::loadLocalPlayerScore(const std::string& leaderboardId, std::function<void(const Json&)> cb) {
  native::ScoresQuery q;
  q.leaderboard = leaderboardId;
  auto self = this;
  if (!comm_device::isiOS()) {
    q.playerCentered = true;
    q.reload = true;
    service().loadScores(q, [self, cb = std::move(cb)](const native::ScoresAnswer& a) {
      if (slot().get() != self) return;
      // The player's own entry is preferred; failing that, the first entry of the player-centred
      // list is taken as theirs.
      const auto& own = a.localPlayerScore ? a.localPlayerScore : (a.scores.empty() ? std::nullopt : std::optional(a.scores.front()));
      if (own) {
        self->localPlayerScore = Json{{"score", own->value}, {"rank", own->rank}, {"name", own->player.alias},
                                      {"id", own->player.id},  {"tag", own->tag}};
        self->localPlayer = playerRecord(own->player);
      }
      // If this load brought no entry, a score cached earlier is answered, and an empty object
      // only when there is none.
      if (cb) cb(self->localPlayerScore.is_null() ? Json::object() : self->localPlayerScore);
    });
    return;
  }
  // One row is enough, because the player's own score comes in a separate field of the answer.
  q.from = 1;
  q.to = 1;
  service().loadScores(q, [self, leaderboardId, cb = std::move(cb)](const native::ScoresAnswer& a) {
    if (slot().get() != self || !cb) return;
    // Codes 6 and 17 must be tested before the general failure below, which would answer both with
    // an empty object.
    if (a.errorCode == 6) {
      cb(Json{{"errorType", "فشل في تسجيل الدخول لل" + self->getServiceName() + "\nحاول لاحقاً"}});
      return;
    }
    if (a.errorCode == 17) {
      cb(Json{{"leaderBoardId", leaderboardId}, {"score", 0}});
      return;
    }
    if (a.isError || a.errorCode || !a.localPlayerScore) {
      // The caller would otherwise wait for ever; an empty record shows nothing.
      if (a.isError || a.errorCode) log("scores of " + leaderboardId + " not loaded: " + a.errorMessage);
      cb(Json::object());
      return;
    }
    const auto& own = *a.localPlayerScore;
    // The id kept here also serves getPlayerIDWithTimeout, as this path does not fill localPlayer.
    self->localPlayerScore = Json{{"leaderBoardId", leaderboardId}, {"score", own.value}, {"rank", own.rank},
                                  {"id", own.player.id},           {"name", own.player.alias}};
    cb(self->localPlayerScore);
  });
}

// --- The player's service id -----------------------------------------------------------------

void comm_GGGameCenter::getPlayerIDWithTimeout(platform::Ms ms, PlayerIdCallback onAnswer, PlayerIdCallback onLateAnswer) {
  // Shared by the timer and the service's answer, whichever comes first. With ms = 3000, an answer
  // after 2000 goes to onAnswer; one after 5000 goes to onLateAnswer, onAnswer having received
  // "Timeout" at 3000.
  struct Ask {
    bool timedOut = false, answered = false;
    platform::TimerHandle timer;
    PlayerIdCallback onAnswer, onLateAnswer;
  };
  auto ask = std::make_shared<Ask>();
  ask->onAnswer = std::move(onAnswer);
  ask->onLateAnswer = std::move(onLateAnswer);
  auto& rt = platform::Runtime::current();
  // With ms at 0 or below there is no time limit, and onAnswer waits for the service.
  if (ms > 0) {
    ask->timer = rt.after(ms, [ask] {
      if (ask->answered || ask->timedOut) return;
      ask->timedOut = true;
      if (ask->onAnswer) ask->onAnswer(PlayerIdAnswer{std::nullopt, "Timeout"});
    });
  }
  auto answer = [ask](const PlayerIdAnswer& a) {
    if (ask->answered) return;
    ask->answered = true;
    ask->timer.cancel();
    if (!ask->timedOut) {
      if (ask->onAnswer) ask->onAnswer(a);
    } else if (ask->onLateAnswer) {
      ask->onLateAnswer(a);
    }
  };
  std::string cached;
  if (localPlayer.is_object() && localPlayer.value("id", std::string()) != "") {
    cached = localPlayer["id"].get<std::string>();
  } else if (localPlayerScore.is_object() && localPlayerScore.value("id", std::string()) != "") {
    cached = localPlayerScore["id"].get<std::string>();
  }
  if (!cached.empty()) {
    // Goes through native::later so that a cached id is not answered from within this call.
    native::later([answer, cached] { answer(PlayerIdAnswer{cached, ""}); });
    return;
  }
  service().loadLocalPlayer([answer, self = this](const native::GamePlayerAnswer& a) {
    // If the instance was replaced, the caller still gets an answer, but a failure, and nothing is
    // cached.
    if (slot().get() == self && a.player && !a.player->id.empty()) {
      self->localPlayer = playerRecord(*a.player);
      answer(PlayerIdAnswer{a.player->id, ""});
      return;
    }
    answer(PlayerIdAnswer{std::nullopt, a.errorMessage.empty() ? "Failed to get player ID" : a.errorMessage});
  });
}

// --- Screens that open the service's screens ---------------------------------------------------

void GameServiceScreens::open(std::function<void()> show) {
  auto& gc = comm_GGGameCenter::getInstance();
  // Ties the callbacks below to this object's lifetime; the timer's one uses its members.
  const platform::Owner owner(lifetime_);
  // On this path the screen opens only once the player is signed in; a failed sign-in shows
  // nothing.
  if (signInFirst_ || !comm_device::isiOS()) {
    if (gc.isConnected()) {
      show();
    } else {
      gc.login(true, owner.bind([show](comm_GGGameCenter&) { show(); }));
    }
    return;
  }
  // Without a synced clock the request is dropped silently.
  if (!NetworkClock::isSynced()) return;
  if (gc.isConnected()) {
    show();
    return;
  }
  // Further requests during the wait are dropped, so one wait opens one screen.
  if (pending_) return;
  pending_ = true;
  gc.login(true);
  // The screen opens after the wait whether or not the sign-in succeeded.
  platform::Runtime::current().after(owner, kAppleWaitMs, [this, show] {
    pending_ = false;
    show();
  });
}

void GameServiceScreens::showAchievements() {
  // The instance is looked up when the screen opens, which may be well after this call.
  open([] { comm_GGGameCenter::getInstance().showAchievements(); });
}

void GameServiceScreens::showLeaderboards(const std::string& leaderboardId) {
  open([leaderboardId] { comm_GGGameCenter::getInstance().showLeaderboards(leaderboardId); });
}
