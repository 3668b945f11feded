#pragma once
// The backend's schema: the player's record lives in the class PV_User, keyed by userId, with
// the fields name, country, level (highest solved level + 1), c (coins), s (wheel spins), img,
// stars (daily stars total), daily (packed daily progress), ram (packed event score) and
// pushToken.
#include "account/parse_mod.hpp"

namespace ParseServer {

inline constexpr const char* kUserClass = "PV_User";

// Update-or-create the player's PV_User object with the data; cb gets the server reply.
void setUserData(const std::string& userId, const platform::Json& data, ParseMod::Reply cb);

}  // namespace ParseServer
