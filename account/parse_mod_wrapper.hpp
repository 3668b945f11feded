#pragma once
// The older backend: a Parse server that still holds records written by earlier versions of
// the game (the old daily-progress record "Progress", the World Cup map's "Friends" record and
// its push function). Every request goes to that server with its own credentials, the
// configuration members legacyParseServer, legacyParseAppId and legacyParseRestKey (deployment
// values, sent as configured; no session). The game holds no server secret: no other key is
// configured or sent.
//
// Replies are raw: the callback gets (ok, body, meta) and nothing is classified.
//   ok    true when an HTTP answer arrived and its body is JSON (whatever the status);
//   body  the decoded body; {"error": "network error"} when the transfer failed (no
//         connection, a time-out, no legacy server configured); null when it is not JSON;
//   meta  {"status", "headers"} of the answer; null when the transfer failed.
// A backend error comes as the body's "code" and "error" (101: the object does not exist).
// Callbacks always run later, on the loop thread. No request sets a time-out of its own.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace parse_mod_wrapper {

using Callback = std::function<void(bool ok, const platform::Json& body, const platform::Json& meta)>;

// POST /classes/<class> with data as the new object's fields.
void sendObject(const std::string& className, const platform::Json& data, Callback cb);
// GET /classes/<class>/<objectId>.
void getObject(const std::string& className, const std::string& objectId, Callback cb);
// PUT /classes/<class>/<objectId> with the fields to change.
void updateObject(const std::string& className, const std::string& objectId, const platform::Json& data, Callback cb);
// GET /classes/<class>?where=<where>&keys=<keys joined by ",">. where is a JSON text, or a
// record that is sent as its JSON text; build it with a JSON library so no value can change
// the condition. Without keys the query asks for whole objects.
void queryKeys(const std::string& className, const platform::Json& where, const std::vector<std::string>& keys,
               Callback cb);
// POST /functions/<name> with params. Without cb only its outcome (ok, the function's name and
// the status) is written to the console, never the reply.
void callCloud(const std::string& name, const platform::Json& params, Callback cb = {});

}  // namespace parse_mod_wrapper
