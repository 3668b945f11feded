#pragma once
// The in-memory index that tells the maps where to stand the players' heads: for each current
// level (highest solved level + 1) the players standing on it, in the order they were added,
// with each player's stars. It holds no files and talks to no server; others fill it.
//
// Two instances live for the whole run: the world map's, filled by the friends manager and
// raised by the board after a first solve, and the event maps' one.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

class Leaderboard {
 public:
  struct Entry {
    std::string userId;
    int level = 0;
    int stars = 0;
  };

  // The event instance for true, else the world map's; each made empty on first request.
  static Leaderboard& getInstance(bool event = false);
  // Empties both instances (holders keep a valid, now empty, board).
  static void clear();

  void reset();
  // Moves the user to the level with these stars (level 1 and 0 stars by default).
  void addUserScore(const std::string& userId, int level = 1, int stars = 0);
  // As addUserScore; without stars a user already on the board keeps the stars stored.
  void updateUserScore(const std::string& userId, int level, std::optional<int> stars = std::nullopt);
  void removeUserScore(const std::string& userId);
  int getStarsForUser(const std::string& userId) const;
  bool hasUser(const std::string& userId) const { return userToData_.count(userId) > 0; }
  // Nothing for no entries; else a fresh board from entries {score, user {id}, stars}: each
  // user at score + 1, with the stars of `starsById` when it has the id.
  void refill(const platform::Json& entries, const platform::Json& starsById = nullptr);
  // One entry per player; by level then stars, highest first, unless unsorted.
  std::vector<Entry> getLevelTable(bool unsorted = false) const;
  void iteratePlayers(const std::function<void(const std::string&, int, int)>& fn) const;
  bool hasData() const { return filled_; }
  void setFilled() { filled_ = true; }
  // The ids on that level in adding order (the board's own list).
  const std::vector<std::string>& getPlayers(int level) const;
  // The ids on every level above this one up to maxLevel, lowest level first.
  std::vector<std::string> getPlayersAbove(int level) const;
  // 1 plus the number of players on levels strictly above.
  int getRank(int level) const;
  int maxLevel() const { return maxLevel_; }
  void print() const;

 private:
  struct Data {
    int level = 0;
    int stars = 0;
  };
  std::map<int, std::vector<std::string>> levelsTable_;
  std::map<std::string, Data> userToData_;
  int maxLevel_ = -1;
  bool filled_ = false;
};
