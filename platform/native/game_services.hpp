#pragma once
// The platform game services: sign-in, achievements (unlock, increment, report), leaderboard scores (submit, show, load) and the local player.
// Operations (arguments -> answer):
//   "init": {provider "gamecenter"|"google"} -> events
//   "login": {userInitiated} -> {phase, isError, errorCode, cancelled}
//   "isAuthenticated": {} -> {result}
//   "localPlayer": {} -> {playerID, alias}
//   "unlock": {id, percentComplete, showsCompletionBanner}
//   "increment": {id, steps}
//   "submitScore": {leaderboard, value, context}
//   "showLeaderboards": {}
//   "showAchievements": {}
//   "loadScores": {leaderboard, range} -> {scores [{value, rank, playerID, alias}]} or {isError, errorCode}
// The desktop answers "not available" for now: the local achievements file comes with the coins-and-achievements subsystem.
#include "platform/native/service.hpp"

namespace platform::native {

class GameServices : public OpService {
 public:
  static std::unique_ptr<GameServices> makeDesktop();
};

using DesktopGameServices = NotAvailable<GameServices>;
using ScriptedGameServices = ScriptedOps<GameServices>;

inline std::unique_ptr<GameServices> GameServices::makeDesktop() { return std::make_unique<DesktopGameServices>("game-services"); }

}  // namespace platform::native
