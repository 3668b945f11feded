/*
 * Answers game service calls for the desktop and for tests. The desktop class keeps no state and
 * turns down sign-in, player and score requests with an answer that arrives later. The scripted
 * one logs a request, then keeps its listener or reply until a test answers: sign-in events go
 * through the sinks init_ and login_, other answers through one queue per kind of request. Its
 * authenticated flag is updated by the events passed to answerLogin().
 */
#include "platform/native/game_services.hpp"

namespace platform::native {

const char* nameOf(GameServicePhase phase) {
  switch (phase) {
    case GameServicePhase::Init: return "init";
    case GameServicePhase::SignInShown: return "showSignIn";
    case GameServicePhase::Login: return "login";
    case GameServicePhase::LoggedIn: return "logged in";
    case GameServicePhase::Logout: return "logout";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers that warn
  // about unhandled enumerators point here when a phase is added.
  return "?";
}

namespace {
constexpr const char* kDesktop = "game-services";
GameServiceEvent notAvailableEvent(GameServicePhase phase) {
  // isError alone makes failed() true; there is no error code, and cancelled stays false because
  // the player closed nothing.
  return GameServiceEvent{phase, true, std::nullopt, "not available", false};
}
}  // namespace

std::unique_ptr<GameServices> GameServices::makeDesktop() { return std::make_unique<DesktopGameServices>(); }

void DesktopGameServices::init(const std::string& provider, GameServiceListener listener) {
  notAvailable(kDesktop, provider);
  EventSink<GameServiceEvent> sink;
  sink.set(std::move(listener));
  sink.send(notAvailableEvent(GameServicePhase::Init));
}

void DesktopGameServices::login(bool userInitiated, GameServiceListener listener) {
  // The player's own sign-in (to open the service's screens) is answered on the screen too.
  if (userInitiated)
    notAvailableToPlayer(kDesktop, "sign-in");
  else
    notAvailable(kDesktop, "sign-in");
  EventSink<GameServiceEvent> sink;
  sink.set(std::move(listener));
  sink.send(notAvailableEvent(GameServicePhase::Login));
}

void DesktopGameServices::checkAuthenticated(std::function<void(bool)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(false); });
}

void DesktopGameServices::loadLocalPlayer(std::function<void(const GamePlayerAnswer&)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(GamePlayerAnswer{std::nullopt, "not available"}); });
}

void DesktopGameServices::showLeaderboards(const std::string&) { notAvailableToPlayer(kDesktop, "the leaderboards"); }

void DesktopGameServices::showAchievements() { notAvailableToPlayer(kDesktop, "the achievements"); }

void DesktopGameServices::loadScores(const ScoresQuery&, std::function<void(const ScoresAnswer&)> reply) {
  if (reply) later([reply = std::move(reply)] { reply(ScoresAnswer{{}, std::nullopt, true, std::nullopt, "not available"}); });
}

void ScriptedGameServices::init(const std::string& provider, GameServiceListener listener) {
  log.record("init", Json{{"provider", provider}});
  init_.set(std::move(listener));
}

void ScriptedGameServices::login(bool userInitiated, GameServiceListener listener) {
  log.record("login", Json{{"userInitiated", userInitiated}});
  login_.set(std::move(listener));
}

bool ScriptedGameServices::answerLogin(GameServiceEvent event) {
  // LoggedIn sets the flag by itself, Login only when it did not fail: a Login with error code 4
  // makes failed() true even with isError false, and the flag keeps its old value. The flag is
  // updated before sending, so the listener sees the new state.
  if (event.phase == GameServicePhase::LoggedIn || (event.phase == GameServicePhase::Login && !event.failed()))
    authenticated = true;
  if (event.phase == GameServicePhase::Logout) authenticated = false;
  // A listener from login() takes precedence; init_ serves a service that signs in while it is
  // initialised.
  return login_.isSet() ? login_.send(std::move(event)) : init_.send(std::move(event));
}

void ScriptedGameServices::checkAuthenticated(std::function<void(bool)> reply) {
  log.record("checkAuthenticated");
  // The reply gets whatever answerAuthenticated() is given; neither method reads or changes the
  // authenticated flag.
  authenticatedWaiting_.add(std::move(reply));
}

void ScriptedGameServices::loadLocalPlayer(std::function<void(const GamePlayerAnswer&)> reply) {
  log.record("loadLocalPlayer");
  players_.add(std::move(reply));
}

void ScriptedGameServices::unlock(const std::string& id, std::optional<double> percentComplete, bool banner) {
  Json args{{"id", id}, {"showsCompletionBanner", banner}};
  // The key is left out when no percentage was given, so the log tells that apart from an explicit
  // 100.
  if (percentComplete) args["percentComplete"] = *percentComplete;
  log.record("unlock", std::move(args));
}

void ScriptedGameServices::increment(const std::string& id, double steps) {
  log.record("increment", Json{{"id", id}, {"steps", steps}});
}

void ScriptedGameServices::submitScore(const std::string& leaderboard, long long value, const std::string& tag) {
  log.record("submitScore", Json{{"leaderboard", leaderboard}, {"value", value}, {"tag", tag}});
}

void ScriptedGameServices::showLeaderboards(const std::string& leaderboard) {
  log.record("showLeaderboards", Json{{"leaderboard", leaderboard}});
}

void ScriptedGameServices::loadScores(const ScoresQuery& query, std::function<void(const ScoresAnswer&)> reply) {
  log.record("loadScores", Json{{"leaderboard", query.leaderboard},
                                {"playerCentered", query.playerCentered},
                                {"from", query.from},
                                {"to", query.to},
                                {"reload", query.reload}});
  scores_.add(std::move(reply));
}

}  // namespace platform::native
