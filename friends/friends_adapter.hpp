#pragma once
// The friends' leaderboard in the older score form some screens were written for:
// {data = [{user = {id, name}, score}], stars = {user id: count}}, a score being the level
// reached (current level - 1).
#include <functional>

#include "platform/core/event_bus.hpp"  // platform::Json

class Leaderboard;

namespace FriendsAdapter {

using Callback = std::function<void(const platform::Json& reply)>;

// The current player's friends' leaderboard (from the cache alone with immediate), in the older
// form; {isError = true} when it could not be had.
void getScoresRequest(Callback callback, bool immediate = false, bool event = false);
// Every player of the board with a score and a name (the own record for the current player,
// else the players' caches; "ضيف" without a name). The stars, while shown (RamadanShowStars for
// an event, else mapShowStars): the event's packed score's stars, or the daily-stars total; 0
// without cached data. Highest score first unless unsorted.
platform::Json transformToOldFormat(const Leaderboard& board, bool event = false, bool unsorted = false);
// Sends nothing; answers the number of entries of the list.
void uploadFriends(const platform::Json& list, std::function<void(int count)> callback);

}  // namespace FriendsAdapter
