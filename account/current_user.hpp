#pragma once
// The current user of the game: "local" while nobody is signed in.
#include <optional>
#include <string>

namespace CurrentUserData {

inline constexpr const char* kLocalId = "local";

// The signed-in user's id, "local" while nobody is signed in.
std::string getId();
// A player is signed in (the id is not "local").
bool isValid();
// Makes the user of that id the current one; nothing (or "") clears it.
void setUser(std::optional<std::string> id);

}  // namespace CurrentUserData
