#pragma once
// The backend's schema: the player's record lives in the class PV_User, keyed by userId, with
// the fields name, country, level (highest solved level + 1), c (coins), s (wheel spins), img,
// stars (daily stars total), daily (packed daily progress), ram (packed event score) and
// pushToken. The player's other identities live in PV_IDs: e (e-mail), oldUserId (an earlier
// social-network account) and ggsId (the game-service player id).
#include <string>
#include <vector>

#include "account/parse_mod.hpp"

namespace ParseServer {

inline constexpr const char* kUserClass = "PV_User";
inline constexpr const char* kIdsClass = "PV_IDs";
// The path of each player's invite short link: {dl}.
inline constexpr const char* kLinkClass = "PV_DLG";

// Named sets of PV_User fields.
namespace USER_DATA {
inline const std::vector<std::string> Score = {"userId", "level", "stars"};
inline const std::vector<std::string> All = {"userId", "level", "country", "name", "img", "stars", "ram"};
inline const std::vector<std::string> Progress = {"level", "c", "s", "stars"};
// The player's own record at sign-in.
inline const std::vector<std::string> Initial = {"name", "country", "level", "c", "s", "img", "stars", "daily", "ram"};
}  // namespace USER_DATA

// The field value that removes a field in an update (the avatar after it was cleared).
platform::Json DELETE();
bool IS_DELETE(const platform::Json& value);

// Update-or-create the player's PV_User object with the data; cb gets the server reply.
void setUserData(const std::string& userId, const platform::Json& data, ParseMod::Reply cb);
// The listed PV_User fields of the player: the reply's data holds them; "NOT_FOUND" when the
// player has no record yet.
void getUserData(const std::string& userId, const std::vector<std::string>& keys, ParseMod::Reply cb);
// The player's level alone: setUserScore writes {level}; getUserScore's reply carries
// data.level.
void setUserScore(const std::string& userId, int level, ParseMod::Reply cb);
void getUserScore(const std::string& userId, ParseMod::Reply cb);
// The player's invite-link path (PV_DLG field dl): getDynamicLink's reply carries data.dl.
void getDynamicLink(const std::string& userId, ParseMod::Reply cb);
void setDynamicLink(const std::string& userId, const std::string& path, ParseMod::Reply cb);
// The player's PV_IDs record {e, oldUserId, ggsId} (each only when known), kept by the
// backend's PV_saveIds under the session's player: no client reads or writes that class.
void saveEmail(const std::string& userId, const platform::Json& record, ParseMod::Reply cb);

}  // namespace ParseServer
