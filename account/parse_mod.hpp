#pragma once
// User-keyed objects on the backend: in each class the game uses a player has one object,
// found by its field userId. Every operation answers with a server reply:
//   {isError (on failure), status, msg (failure), data, objectId, created}
// status "SUCCESS", "NETWORK_ERROR" (no answer, or a body that is not JSON), "NOT_FOUND",
// "SERVER_ERROR" (an error body or status) or "UNKNOWN_ERROR" (an answer of unexpected form).
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace ParseMod {

using Reply = std::function<void(const platform::Json& reply)>;

// Update-or-create: the player's object of the class gets the fields of data; without one an
// object is created with data and the userId. The reply carries objectId, and created = true
// when the object was made.
void updateObjectWithUserId(const std::string& className, const std::string& userId, const platform::Json& data,
                            Reply cb);

// Read: the listed fields of the player's object of the class. The reply carries objectId and
// data (the fields the object has); "NOT_FOUND" when the player has no object in the class.
void getObjectWithUserId(const std::string& className, const std::string& userId,
                         const std::vector<std::string>& keys, Reply cb);
// The objectId of the player's object of the class: from the cache of this run, else a
// query by userId (whose answer fills the cache). The reply carries objectId, or is the
// failure ("NOT_FOUND" when the player has no object of the class).
void getObjId(const std::string& className, const std::string& userId, Reply cb);
// The cached objectId alone, without any request ("" when none is cached); setObjId keeps one
// that an answer brought.
std::string cachedObjId(const std::string& className, const std::string& userId);
void setObjId(const std::string& className, const std::string& userId, const std::string& objectId);

}  // namespace ParseMod
