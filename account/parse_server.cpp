/*
 * Maps the player's data, score and invite link onto ParseMod's object calls, with the user id as
 * key, and turns their arguments into field records. saveEmail takes another way: it calls a cloud
 * function through ParseModBase and translates the answer into the status records its callback
 * expects.
 */
#include "account/parse_server.hpp"

#include "account/parse_mod_base.hpp"

namespace ParseServer {

using platform::Json;

Json DELETE() { return Json{{"__op", "Delete"}}; }

// The object test comes first because value() throws on other types. A missing "__op" reads as
// null and does not match.
bool IS_DELETE(const Json& value) { return value.is_object() && value.value("__op", Json()) == "Delete"; }

void setUserData(const std::string& userId, const Json& data, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kUserClass, userId, data, std::move(cb));
}

void getUserData(const std::string& userId, const std::vector<std::string>& keys, ParseMod::Reply cb) {
  ParseMod::getObjectWithUserId(kUserClass, userId, keys, std::move(cb));
}

void setUserScore(const std::string& userId, int level, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kUserClass, userId, Json{{"level", level}}, std::move(cb));
}

void getUserScore(const std::string& userId, ParseMod::Reply cb) {
  ParseMod::getObjectWithUserId(kUserClass, userId, {"level"}, std::move(cb));
}

void getDynamicLink(const std::string& userId, ParseMod::Reply cb) {
  ParseMod::getObjectWithUserId(kLinkClass, userId, {"dl"}, std::move(cb));
}

void setDynamicLink(const std::string& userId, const std::string& path, ParseMod::Reply cb) {
  ParseMod::updateObjectWithUserId(kLinkClass, userId, Json{{"dl", path}}, std::move(cb));
}

void saveEmail(const std::string& userId, const Json& record, ParseMod::Reply cb) {
  if (!cb) cb = [](const Json&) {};
  (void)userId;  // the backend files the record under the session's player
  Json fields = Json::object();
  // Only these three fields pass, and only as strings: {"e": "x", "ggsId": 5, "name": "y"} is sent
  // as {"e": "x"}. If none qualifies, the call still goes out with {}.
  for (const char* k : {"e", "oldUserId", "ggsId"})
    if (record.is_object() && record.contains(k) && record[k].is_string()) fields[k] = record[k];
  ParseModBase::callCloud("PV_saveIds", fields, [cb](const Json& answer) {
    const Json id = answer.is_object() ? answer.value("objectId", Json()) : Json();
    if (id.is_string()) return cb(Json{{"status", "SUCCESS"}, {"objectId", id}});
    const Json e = answer.is_object() ? answer.value("error", Json()) : Json();
    // An answer without "code" was not a server's error record: {"error": "status 502"} gives
    // NETWORK_ERROR, while {"code": 141, "error": "x"} gives SERVER_ERROR with "x" as msg.
    const bool network = !answer.is_object() || !answer.contains("code");
    cb(Json{{"isError", true},
            {"status", network ? "NETWORK_ERROR" : "SERVER_ERROR"},
            {"msg", e.is_string() ? e.get<std::string>() : "Unexpected response format"}});
  });
}

}  // namespace ParseServer
