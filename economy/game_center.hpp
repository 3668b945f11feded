#pragma once
// The one object through which the game talks to the phone's game service (Game Center on
// iOS, Google Play games services on Android): sign-in with its refusal memory, achievements,
// leaderboard scores, the service's own screens, and the player's service id and own
// leaderboard entry. Every other module reaches the service through it.
//
// Sign-in: each attempt acts on one outcome only, the first one it accepts; a second success
// of the same attempt calls neither the login listener nor the attempt's callback again. A
// cancelled sign-in is remembered in the event recorder ("gcWasRefused": its time and count),
// which the automatic sign-in at start reads.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/core/lifetime.hpp"

namespace platform::native {
struct GameServiceEvent;
}

class comm_GGGameCenter {
 public:
  using Json = platform::Json;

  // The instance of the process, made on first use. On Android making it initialises the
  // service (the result only goes to the console).
  static comm_GGGameCenter& getInstance();

  // Called with no arguments after every successful sign-in, before the attempt's own callback.
  void setLoginListener(std::function<void()> listener) { loginListener_ = std::move(listener); }
  // Called with {times} (the refusals recorded so far) when the player cancels a sign-in.
  void setRefuseListener(std::function<void(const Json&)> listener) { refuseListener_ = std::move(listener); }
  // Registers the wrapper for system events (true) or removes it (false).
  void refreshOnResume(bool on);
  bool isRefreshingOnResume() const { return systemListener_ != 0; }

  // Starts a sign-in attempt. userInitiated matters on Android only. onLoggedIn runs after a
  // success of this attempt (never after a failure).
  void login(bool userInitiated = false, std::function<void(comm_GGGameCenter&)> onLoggedIn = {});
  // Android: the service's own answer, so a sign-out in the service is seen at once; iOS: the
  // wrapper's record of a successful sign-in (it stays for the run).
  bool isConnected() const;
  // Android asks the service and keeps its answer; iOS answers the record 1 ms later.
  void isConnected(std::function<void(bool)> cb);

  // Android: with a value, increments the achievement by that many steps; without, unlocks it.
  // iOS: reports the value as its percent complete (none: complete), with the service's banner
  // unless banner is false.
  void unlockAchievement(const std::string& id, std::optional<double> value = std::nullopt, bool banner = true);
  // Submits the score with its tag (the signed-in account's id, or "") to that leaderboard.
  void setHighScore(const std::string& leaderboardId, long long value, const std::string& tag = "");
  // iOS: the service's screen of that leaderboard; Android: of all the game's leaderboards.
  void showLeaderboards(const std::string& leaderboardId);
  void showAchievements();

  // The player's own entry of a leaderboard, as the record localPlayerScore: {score, rank, id,
  // name, tag} (Android; always answered, empty when nothing was ever loaded) or {leaderBoardId,
  // score, rank, id, name} (iOS). iOS errors: not signed in (code 6) answers {errorType} with
  // the Arabic message to show, no score yet (code 17) {leaderBoardId, score 0}; any other
  // failure, or an answer without the player's score, an empty record.
  void loadLocalPlayerScore(const std::string& leaderboardId, std::function<void(const Json&)> cb);

  // The player's service id, in two explicit phases. onAnswer runs exactly once: with the id,
  // or with an error ("Timeout" when ms (above 0) pass first, the service's message or "Failed
  // to get player ID" when the load fails). When the time-out came first, the service's answer
  // that arrives later goes to onLateAnswer (when given), so no caller acts on both by accident.
  struct PlayerIdAnswer {
    std::optional<std::string> id;
    std::string error;
  };
  using PlayerIdCallback = std::function<void(const PlayerIdAnswer&)>;
  void getPlayerIDWithTimeout(platform::Ms ms, PlayerIdCallback onAnswer, PlayerIdCallback onLateAnswer = {});

  // "Game Center" or "Google Play".
  std::string getServiceName() const;
  // The name the service is given: "gamecenter" or "google".
  const std::string& serviceName() const { return serviceName_; }

  // The service's record of the signed-in player {id, name}, and the last own leaderboard
  // entry read; both null until known, cleared when the service signs out.
  Json localPlayer;
  Json localPlayerScore;

  // Tests only: a fresh instance.
  static void resetForTests();

 private:
  struct Attempt;
  comm_GGGameCenter();
  void onEvent(const std::shared_ptr<Attempt>& attempt, const platform::native::GameServiceEvent& e);
  void outcome(const std::shared_ptr<Attempt>& attempt, const platform::native::GameServiceEvent& e);
  void signedOut();

  std::string serviceName_;
  bool connected_ = false;
  std::uint64_t systemListener_ = 0;
  std::function<void()> loginListener_;
  std::function<void(const Json&)> refuseListener_;
};

// What a screen holds to open the game service's own screens (achievements, leaderboards),
// signing in first when needed. Android (and, with signInFirst, every platform): at once when
// connected, else after a successful sign-in started by the player. iOS: nothing while the
// network clock has no time; at once when connected; else a sign-in and the screen 2000 ms
// later whatever its outcome, unless such a wait is already running. Nothing runs once the
// holder is gone.
class GameServiceScreens {
 public:
  static constexpr platform::Ms kAppleWaitMs = 2000;

  explicit GameServiceScreens(bool signInFirst = false) : signInFirst_(signInFirst) {}
  void open(std::function<void()> show);
  void showAchievements();
  void showLeaderboards(const std::string& leaderboardId = "");
  bool pending() const { return pending_; }
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  bool signInFirst_;
  bool pending_ = false;
  platform::Lifetime lifetime_;
};
