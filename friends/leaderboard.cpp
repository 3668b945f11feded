/*
 * Keeps two views of the same players in step: per level, the ids in adding order, and per id, the
 * level and stars. Insertion goes through addUserScore, which first removes the old place, so an
 * id stands on one level at most. Ranks and per-level lists are read from the level map, stars and
 * the sorted table from the id map. getInstance hands out one of two lazily made boards, which
 * clear() empties in place.
 */
#include "friends/leaderboard.hpp"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "foundation/stores/stored_value.hpp"

using platform::Json;

namespace {

std::unique_ptr<Leaderboard>& normal() {
  static std::unique_ptr<Leaderboard> b;
  return b;
}
std::unique_ptr<Leaderboard>& event() {
  static std::unique_ptr<Leaderboard> b;
  return b;
}
PV_TEST_RESET([] {
  normal().reset();
  event().reset();
})

std::optional<int> whole(const Json& v) {
  if (!v.is_number()) return std::nullopt;
  constexpr std::int64_t kMax = 1000000000;
  return int(storedValue::integer(&v, "score", 0, -kMax, kMax, {"Leaderboard", "a leaderboard row"}));
}

}  // namespace

Leaderboard& Leaderboard::getInstance(bool isEvent) {
  auto& b = isEvent ? event() : normal();
  if (!b) b = std::make_unique<Leaderboard>();
  return *b;
}

void Leaderboard::clear() {
  if (normal()) normal()->reset();
  if (event()) event()->reset();
}

void Leaderboard::reset() {
  levelsTable_.clear();
  userToData_.clear();
  maxLevel_ = -1;
  filled_ = false;
}

void Leaderboard::addUserScore(const std::string& userId, int level, int stars) {
  removeUserScore(userId);
  levelsTable_[level].push_back(userId);
  userToData_[userId] = Data{level, stars};
  // maxLevel_ only rises until reset(): removing the top player does not lower it, so it is an
  // upper bound on the occupied levels.
  maxLevel_ = std::max(maxLevel_, level);
}

void Leaderboard::updateUserScore(const std::string& userId, int level, std::optional<int> stars) {
  if (!stars) {
    // The stars are read before addUserScore, which erases the old record; an unknown user gets 0.
    auto it = userToData_.find(userId);
    stars = it == userToData_.end() ? 0 : it->second.stars;
  }
  addUserScore(userId, level, *stars);
}

void Leaderboard::removeUserScore(const std::string& userId) {
  auto it = userToData_.find(userId);
  if (it == userToData_.end()) return;
  auto& list = levelsTable_[it->second.level];
  auto at = std::find(list.rbegin(), list.rend(), userId);
  // base() of a reverse iterator points one past its element, so next(at).base() is the element
  // itself. In [a, b] with at on b, it gives b.
  if (at != list.rend()) list.erase(std::next(at).base());
  userToData_.erase(it);
}

int Leaderboard::getStarsForUser(const std::string& userId) const {
  auto it = userToData_.find(userId);
  return it == userToData_.end() ? 0 : it->second.stars;
}

void Leaderboard::refill(const Json& entries, const Json& starsById) {
  // Empty or non-array input leaves the old board and its filled flag as they were.
  if (!entries.is_array() || entries.empty()) return;
  reset();
  filled_ = true;
  for (const auto& e : entries) {
    if (!e.is_object()) continue;
    const auto score = whole(e.value("score", Json()));
    const Json user = e.value("user", Json());
    if (!score || !user.is_object() || !user.contains("id") || !user["id"].is_string()) continue;
    const std::string id = user["id"].get<std::string>();
    std::optional<int> stars;
    if (starsById.is_object() && starsById.contains(id)) stars = whole(starsById[id]);
    if (!stars) stars = whole(e.value("stars", Json()));
    // A score of 4 puts the player on level 5. An id that comes twice keeps its last entry.
    addUserScore(id, *score + 1, stars.value_or(0));
  }
}

std::vector<Leaderboard::Entry> Leaderboard::getLevelTable(bool unsorted) const {
  std::vector<Entry> out;
  for (const auto& [id, d] : userToData_) out.push_back({id, d.level, d.stars});
  if (!unsorted) {
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
      return a.level != b.level ? a.level > b.level : a.stars > b.stars;
    });
  }
  return out;
}

// Runs over the id map itself, so fn must not remove or re-add the user it is given: that erases
// the node the loop stands on.
void Leaderboard::iteratePlayers(const std::function<void(const std::string&, int, int)>& fn) const {
  for (const auto& [id, d] : userToData_) fn(id, d.level, d.stars);
}

const std::vector<std::string>& Leaderboard::getPlayers(int level) const {
  static const std::vector<std::string> none;
  auto it = levelsTable_.find(level);
  return it == levelsTable_.end() ? none : it->second;
}

std::vector<std::string> Leaderboard::getPlayersAbove(int level) const {
  std::vector<std::string> out;
  for (auto it = levelsTable_.upper_bound(level); it != levelsTable_.end() && it->first <= maxLevel_; ++it)
    out.insert(out.end(), it->second.begin(), it->second.end());
  return out;
}

// With two players on level 5 and one on level 3, level 5 ranks 1 and level 3 ranks 3. Nobody has
// to stand on the level asked about.
int Leaderboard::getRank(int level) const {
  int above = 0;
  for (auto it = levelsTable_.upper_bound(level); it != levelsTable_.end(); ++it) above += int(it->second.size());
  return 1 + above;
}

void Leaderboard::print() const {
  platform::console::print("+************ Leaderboard ************+ ");
  for (const auto& e : getLevelTable()) {
    char line[256];
    std::snprintf(line, sizeof line, "User: %s, Level: %d, Stars: %d", e.userId.c_str(), e.level, e.stars);
    platform::console::print(line);
  }
  platform::console::print("************ END (LB) ************ ");
}
