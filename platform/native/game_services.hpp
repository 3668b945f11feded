#pragma once
// The phone's game service (Game Center on Apple platforms, Google Play games elsewhere):
// sign-in, the local player, achievements, leaderboard scores and the service's own screens.
//
// Sign-in answers with events on the listener given to login() (Google) or to init()
// (Game Center, which signs in as it is initialised): SignInShown while the service shows its
// sign-in sheet, then one outcome (Login or LoggedIn, or an event with isError or an error
// code; cancelled when the player closed the sheet); Google also sends Logout when the player
// signs out in the service. All answers arrive later, on the loop thread.
//
// The desktop has no game service: every sign-in fails ("not available"), nothing is
// reported. Tests install ScriptedGameServices and answer for the service.
#include <optional>
#include <string>
#include <vector>

#include "platform/native/service.hpp"

namespace platform::native {

enum class GameServicePhase { Init, SignInShown, Login, LoggedIn, Logout };
// "init", "showSignIn", "login", "logged in", "logout".
const char* nameOf(GameServicePhase phase);

struct GameServiceEvent {
  GameServicePhase phase = GameServicePhase::Login;
  bool isError = false;
  std::optional<int> errorCode;
  std::string errorMessage;
  bool cancelled = false;  // the player closed the sign-in sheet (Google)
  bool failed() const { return isError || errorCode.has_value(); }
};

struct GamePlayer {
  std::string id;
  std::string alias;
};

struct GamePlayerAnswer {
  std::optional<GamePlayer> player;
  std::string errorMessage;  // when there is no player
};

struct LeaderboardScore {
  double value = 0;
  int rank = 0;
  GamePlayer player;
  std::string tag;
};

// Which scores to load: the player's own neighbourhood (Google, `playerCentered`) or a range
// of ranks of the global all-time list (Game Center, from..to).
struct ScoresQuery {
  std::string leaderboard;
  bool playerCentered = false;
  int from = 1, to = 1;
  bool reload = true;
};

struct ScoresAnswer {
  std::vector<LeaderboardScore> scores;
  std::optional<LeaderboardScore> localPlayerScore;
  bool isError = false;
  std::optional<int> errorCode;  // Game Center: 6 not signed in, 17 no score yet
  std::string errorMessage;
};

using GameServiceListener = std::function<void(const GameServiceEvent&)>;

class GameServices {
 public:
  virtual ~GameServices() = default;
  // provider "gamecenter" or "google".
  virtual void init(const std::string& provider, GameServiceListener listener) = 0;
  // Whether the service offers a sign-in at all (Google).
  virtual bool canSignIn() const = 0;
  virtual void login(bool userInitiated, GameServiceListener listener) = 0;
  // The service's own knowledge whether the player is signed in, now or later.
  virtual bool isAuthenticated() const = 0;
  virtual void checkAuthenticated(std::function<void(bool)> reply) = 0;
  virtual void loadLocalPlayer(std::function<void(const GamePlayerAnswer&)> reply) = 0;
  // Game Center: reports the achievement this far complete (100 when none), with the
  // service's banner when `banner`. Google: unlocks it.
  virtual void unlock(const std::string& id, std::optional<double> percentComplete, bool banner) = 0;
  virtual void increment(const std::string& id, double steps) = 0;
  virtual void submitScore(const std::string& leaderboard, long long value, const std::string& tag) = 0;
  // The service's screen of one leaderboard; an empty id: of all the game's leaderboards.
  virtual void showLeaderboards(const std::string& leaderboard) = 0;
  virtual void showAchievements() = 0;
  virtual void loadScores(const ScoresQuery& query, std::function<void(const ScoresAnswer&)> reply) = 0;
  static std::unique_ptr<GameServices> makeDesktop();
};

class DesktopGameServices : public GameServices {
 public:
  void init(const std::string& provider, GameServiceListener listener) override;
  bool canSignIn() const override { return true; }
  void login(bool userInitiated, GameServiceListener listener) override;
  bool isAuthenticated() const override { return false; }
  void checkAuthenticated(std::function<void(bool)> reply) override;
  void loadLocalPlayer(std::function<void(const GamePlayerAnswer&)> reply) override;
  void unlock(const std::string&, std::optional<double>, bool) override {}
  void increment(const std::string&, double) override {}
  void submitScore(const std::string&, long long, const std::string&) override {}
  void showLeaderboards(const std::string& leaderboard) override;
  void showAchievements() override;
  void loadScores(const ScoresQuery& query, std::function<void(const ScoresAnswer&)> reply) override;
};

// Records every call in `log`: "init" {provider}, "login" {userInitiated},
// "checkAuthenticated", "loadLocalPlayer", "unlock" {id, percentComplete (when given),
// showsCompletionBanner}, "increment" {id, steps}, "submitScore" {leaderboard, value, tag},
// "showLeaderboards" {leaderboard}, "showAchievements", "loadScores" {leaderboard, ...}.
class ScriptedGameServices : public GameServices {
 public:
  void init(const std::string& provider, GameServiceListener listener) override;
  bool canSignIn() const override { return signInOffered; }
  void login(bool userInitiated, GameServiceListener listener) override;
  bool isAuthenticated() const override { return authenticated; }
  void checkAuthenticated(std::function<void(bool)> reply) override;
  void loadLocalPlayer(std::function<void(const GamePlayerAnswer&)> reply) override;
  void unlock(const std::string& id, std::optional<double> percentComplete, bool banner) override;
  void increment(const std::string& id, double steps) override;
  void submitScore(const std::string& leaderboard, long long value, const std::string& tag) override;
  void showLeaderboards(const std::string& leaderboard) override;
  void showAchievements() override { log.record("showAchievements"); }
  void loadScores(const ScoresQuery& query, std::function<void(const ScoresAnswer&)> reply) override;

  // Sends a sign-in event to the listener of the newest login (or, with none, of init);
  // false when there is neither.
  bool answerLogin(GameServiceEvent event);
  bool answerAuthenticated(bool yes) { return authenticatedWaiting_.answer(yes); }
  bool answerPlayer(GamePlayerAnswer answer) { return players_.answer(std::move(answer)); }
  bool answerScores(ScoresAnswer answer) { return scores_.answer(std::move(answer)); }

  CallLog log;
  bool signInOffered = true;
  bool authenticated = false;

 private:
  EventSink<GameServiceEvent> init_, login_;
  Waiting<bool> authenticatedWaiting_;
  Waiting<GamePlayerAnswer> players_;
  Waiting<ScoresAnswer> scores_;
};

}  // namespace platform::native
