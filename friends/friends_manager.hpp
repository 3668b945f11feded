#pragma once
// The local player's friends: which user ids are friends (kept in the store "leaders", for one
// user id at a time) and the filling of the world map's leaderboard from them, with the local
// player on it too. The maps ask it for the leaderboard each time they show.
//
// The friends' records come from the players known in this run (social::Player). A fetch from
// the backend goes through the fetcher the account layer installs; without one the cache alone
// fills the board.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "foundation/helpers/promise.hpp"

#include "platform/core/event_bus.hpp"  // platform::Json

class Leaderboard;
class comm_datasaver;

namespace social {

class FriendsManager {
 public:
  inline static constexpr const char* kStore = "leaders";

  // The manager of that user id ("local" while nobody is signed in); a new one replaces the
  // current one when the id differs.
  static FriendsManager& getInstance(const std::string& userId);
  // Empties the store of the current manager and drops it (the sign-out reset).
  static void clear();

  // The local player's daily-stars total (the daily layer lies above and installs it).
  static void setOwnStars(std::function<int()> stars);
  // A fetch of the friends' records {userId, level, stars}: answers {list} or {error}.
  using Fetcher = std::function<void(const std::string& userId, bool scoresOnly,
                                     std::function<void(const platform::Json& reply)> done)>;
  static void setFetcher(Fetcher fetcher);

  const std::string& localUserId() const { return localUserId_; }
  bool signedIn() const { return signedIn_; }
  const std::set<std::string>& friends() const { return friends_; }
  Leaderboard& leaderboard() const;

  // The board holds the local player alone (not marked filled); no friends.
  void reset();
  // Fills the leaderboard (from the store and the cached players; from a fetch when one is
  // installed, the data are stale and immediate is false) and answers, a frame later at the
  // earliest, {} or {error}; the leaderboard is the manager's either way.
  void getLeaderboard(bool immediate, std::function<void(const platform::Json& reply)> done);
  // Rebuilds the friends, their players and the board from fetched records.
  void updateStoredData(const platform::Json& list, bool scoresOnly);
  // Answers, later, whether the friends hold anyone other than the player.
  void hasFriends(std::function<void(bool)> answer);
  bool hasFriendsNow() const;
  // The same test on the stored list, without a request (false when not signed in).
  bool hasCachedFriends() const;
  // Local changes after a request was accepted or a friend removed. An added friend joins the
  // friends at once and the board when its data comes (the user data's reply goes to the
  // callback); signed out, the callback gets {isError, status "not signed in"}.
  void addFriend(const std::string& userId, std::function<void(const platform::Json& reply)> callback = {});
  void removeFriend(const std::string& userId);

  // The friends' ids as a list, after the leaderboard (which may fetch); never rejects: a
  // failed fetch gives the current ones.
  Promise::Ptr getFriends();
  // true or false, from getFriends().
  Promise::Ptr isFriend(const std::string& userId);
  // The stored list, or nothing when the store has none.
  std::optional<std::set<std::string>> getCachedFriends() const;
  // The stored list, the cached records of its ids (expired ones too), and the ids without one.
  struct CachedData {
    std::optional<std::set<std::string>> friends;
    std::map<std::string, platform::Json> records;
    std::vector<std::string> missing;
  };
  CachedData getCachedData() const;
  // The fresh cached records of the current friends.
  platform::Json getAllFriendsData() const;

  // Seconds the friends' scores and data live at the player's level (rows {from level, s}).
  static double scoreLifetime();
  static double dataLifetime();
  static bool isScoreExpired();
  static bool isDataExpired();

  static void resetForTests();

 private:
  explicit FriendsManager(const std::string& userId);
  void save();
  void fetch(bool scoresOnly, std::function<void(const platform::Json&)> done);

  std::string localUserId_;
  bool signedIn_ = false;
  std::set<std::string> friends_;
  std::shared_ptr<comm_datasaver> store_;
  // The callers waiting for the fetch of each kind under way.
  std::vector<std::function<void(const platform::Json&)>> pendingAll_, pendingScores_;
};

}  // namespace social
