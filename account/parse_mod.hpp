#pragma once
// User-keyed objects on the backend: in each class the game uses a player has one object,
// found by its field userId. Every operation answers with a server reply:
//   {isError (on failure), status, msg (failure), data, objectId, created, fromCache}
// with the statuses of ParseResponseHandler.
//
// The objectId of each (class, user id) is kept in the persistent expiring store
// "parse_objects_id" (60 days), so a write by user id costs one request once the id is known;
// a cached id the backend no longer knows is dropped and the operation runs once more.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/parse_mod_base.hpp"
#include "platform/core/event_bus.hpp"  // platform::Json

// The status of a raw backend answer for the operation that produced it, and the payload (the
// body, the results or the update time) or the failure's message.
namespace ParseResponseHandler {

namespace Status {
inline constexpr const char* SUCCESS = "SUCCESS";
inline constexpr const char* NETWORK_ERROR = "NETWORK_ERROR";  // no answer, a time-out, a body that is not JSON
inline constexpr const char* NOT_FOUND = "NOT_FOUND";
inline constexpr const char* SERVER_ERROR = "SERVER_ERROR";
inline constexpr const char* CLIENT_ERROR = "CLIENT_ERROR";  // made by the account layer only
inline constexpr const char* UNKNOWN_ERROR = "UNKNOWN_ERROR";
inline constexpr const char* UNKNOWN_OPERATION = "UNKNOWN_OPERATION";
}  // namespace Status

using Classified = std::pair<std::string, platform::Json>;
Classified handleGetObject(const ParseModBase::RawReply& r);
Classified handleQueryKeys(const ParseModBase::RawReply& r);
Classified handleUpdateObject(const ParseModBase::RawReply& r);
Classified handleCreateObject(const ParseModBase::RawReply& r);

}  // namespace ParseResponseHandler

namespace ParseMod {

using Reply = std::function<void(const platform::Json& reply)>;

// True for an objectId the backend could have made ([A-Za-z0-9]{1,32}); no other text enters
// a request path as one.
bool isObjectId(const std::string& id);

// Update-or-create: the player's object of the class gets the fields of data; without one an
// object is created with data and the userId. The reply carries objectId, and created = true
// when the object was made. Calls for the same class and user id run one after the other, so
// two at once never make two objects.
void updateObjectWithUserId(const std::string& className, const std::string& userId, const platform::Json& data,
                            Reply cb);

// Read: the listed fields of the player's object of the class, in one request (by the cached
// objectId, else one query by userId). The reply carries objectId and data (the asked fields
// the object has); "NOT_FOUND" when the player has no object in the class.
void getObjectWithUserId(const std::string& className, const std::string& userId,
                         const std::vector<std::string>& keys, Reply cb);
// The objectId of the player's object of the class: from the cache, answered at once with
// fromCache, else a query by userId (whose answer fills the cache). The reply carries
// objectId, or is the failure ("NOT_FOUND" when the player has no object of the class).
void getObjId(const std::string& className, const std::string& userId, Reply cb);
// The cached objectId alone, without any request ("" when none is cached); setObjId keeps one
// that an answer brought, removeObjId drops it.
std::string cachedObjId(const std::string& className, const std::string& userId);
void setObjId(const std::string& className, const std::string& userId, const std::string& objectId);
void removeObjId(const std::string& className, const std::string& userId);

}  // namespace ParseMod
