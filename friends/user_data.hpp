#pragma once
// Any player's public data and level by user id: the local player's own from the current user
// record, another player's from the players' caches (a record 48 hours, a level 1 hour) or
// else from the backend, whose answer fills the caches. Asks for the same id while a request
// is out share that request (one for data, one for the level).
//
// A reply: {isError (on a failure), data, status, fromCache}; for a level, data is the number.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace social::UserData {

using Reply = std::function<void(const platform::Json& reply)>;

// The current user id: "local" while nobody is signed in.
std::string localUserId();
// The current user's public record; nothing while no user id is set.
std::optional<platform::Json> localUserData();

// The record at hand (the own record, or a cached one with the freshest cached level), or
// nothing. With a callback: an own or cached record is answered at once (a cached one after
// its level was asked again when that level had expired); a record not at hand is fetched.
// Without a callback nothing is fetched.
std::optional<platform::Json> getUserData(const std::string& userId, bool allowExpired = false, Reply callback = {});
// The level at hand (the own level, or a fresh cached one), or nothing; a level not at hand is
// fetched, with or without a callback, so a bare ask refreshes the cache.
std::optional<int> getUserScore(const std::string& userId, Reply callback = {});

// Makes this the players' data source (social::Player::setDataSource).
void install();

}  // namespace social::UserData
