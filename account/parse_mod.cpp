#include "account/parse_mod.hpp"

#include <map>
#include <utility>

#include "account/parse_mod_base.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace ParseMod {
namespace {

std::map<std::pair<std::string, std::string>, std::string>& objIds() {
  static std::map<std::pair<std::string, std::string>, std::string> ids;
  return ids;
}
PV_TEST_RESET([] { objIds().clear(); })

Json failure(const char* status, std::string msg) { return Json{{"isError", true}, {"status", status}, {"msg", std::move(msg)}}; }

// The failure of a raw answer, or nothing when it is a success with a JSON object body.
std::optional<Json> failureOf(const ParseModBase::RawReply& r) {
  if (!r.ok || r.body.is_discarded()) return failure("NETWORK_ERROR", r.ok ? "reply is not JSON" : "no reply");
  if (r.status == 404) return failure("NOT_FOUND", "not found");
  if (!r.body.is_object()) return failure("UNKNOWN_ERROR", "reply of unexpected form");
  if (r.body.contains("error") || r.status < 200 || r.status >= 300) {
    const Json e = r.body.value("error", Json());
    return failure("SERVER_ERROR", e.is_string() ? e.get<std::string>() : "status " + std::to_string(r.status));
  }
  return std::nullopt;
}

void write(const std::string& className, const std::string& userId, const Json& data, const std::string& objectId,
           Reply cb) {
  const bool create = objectId.empty();
  Json body = data.is_object() ? data : Json::object();
  if (create) body["userId"] = userId;
  const std::string path = "classes/" + platform::http::urlEncode(className) +
                           (create ? "" : "/" + platform::http::urlEncode(objectId));
  ParseModBase::request(create ? "POST" : "PUT", path, body, [cb, create, objectId, className](const ParseModBase::RawReply& r) {
    if (auto f = failureOf(r)) {
      platform::console::print("ParseMod: writing " + className + " failed: " + f->value("msg", ""));
      return cb(*f);
    }
    Json reply{{"status", "SUCCESS"}, {"objectId", create ? r.body.value("objectId", "") : objectId}};
    if (create) reply["created"] = true;
    cb(reply);
  });
}

// The query path of the class for the player's object: the user id goes in as a JSON value,
// so no id can change the condition.
std::string queryPath(const std::string& className, const std::string& userId, const std::string& keys) {
  const std::string where = Json{{"userId", userId}}.dump();
  return "classes/" + platform::http::urlEncode(className) + "?where=" + platform::http::urlEncode(where) +
         "&keys=" + platform::http::urlEncode(keys) + "&limit=1";
}

// The query of the player's object of the class, answered with its objectId ("" for none).
void findObject(const std::string& className, const std::string& userId,
                std::function<void(const std::optional<Json>& failure, const std::string& objectId)> done) {
  ParseModBase::request("GET", queryPath(className, userId, "objectId"), std::nullopt, [done](const ParseModBase::RawReply& r) {
    if (auto f = failureOf(r)) return done(f, "");
    const Json results = r.body.value("results", Json());
    if (!results.is_array()) return done(failure("UNKNOWN_ERROR", "query without results"), "");
    std::string objectId;
    if (!results.empty() && results[0].is_object() && results[0].value("objectId", Json()).is_string())
      objectId = results[0]["objectId"].get<std::string>();
    done(std::nullopt, objectId);
  });
}

}  // namespace

std::string cachedObjId(const std::string& className, const std::string& userId) {
  const auto it = objIds().find({className, userId});
  return it == objIds().end() ? "" : it->second;
}

void setObjId(const std::string& className, const std::string& userId, const std::string& objectId) {
  if (!objectId.empty()) objIds()[{className, userId}] = objectId;
}

void getObjId(const std::string& className, const std::string& userId, Reply cb) {
  if (!cb) cb = [](const Json&) {};
  if (const std::string id = cachedObjId(className, userId); !id.empty()) {
    platform::Runtime::current().post([cb, id] { cb(Json{{"status", "SUCCESS"}, {"objectId", id}}); });
    return;
  }
  findObject(className, userId, [className, userId, cb](const std::optional<Json>& f, const std::string& objectId) {
    if (f) return cb(*f);
    if (objectId.empty()) return cb(failure("NOT_FOUND", "no " + className + " object of " + userId));
    setObjId(className, userId, objectId);
    cb(Json{{"status", "SUCCESS"}, {"objectId", objectId}});
  });
}

void updateObjectWithUserId(const std::string& className, const std::string& userId, const Json& data, Reply cb) {
  if (!cb) cb = [](const Json&) {};
  findObject(className, userId, [className, userId, data, cb](const std::optional<Json>& f, const std::string& objectId) {
    if (f) return cb(*f);
    write(className, userId, data, objectId, [className, userId, cb](const Json& reply) {
      if (!reply.contains("isError")) setObjId(className, userId, reply.value("objectId", ""));
      cb(reply);
    });
  });
}

void getObjectWithUserId(const std::string& className, const std::string& userId, const std::vector<std::string>& keys,
                         Reply cb) {
  if (!cb) cb = [](const Json&) {};
  std::string list = "objectId";
  for (const auto& k : keys)
    if (k != "objectId") list += "," + k;
  ParseModBase::request("GET", queryPath(className, userId, list), std::nullopt, [className, keys, cb](const ParseModBase::RawReply& r) {
    if (auto f = failureOf(r)) {
      platform::console::print("ParseMod: reading " + className + " failed: " + f->value("msg", ""));
      return cb(*f);
    }
    const Json results = r.body.value("results", Json());
    if (!results.is_array()) return cb(failure("UNKNOWN_ERROR", "query without results"));
    if (results.empty() || !results[0].is_object()) return cb(failure("NOT_FOUND", "No matching objects found"));
    const Json& found = results[0];
    // Only the asked fields: the server adds its own (createdAt, updatedAt).
    Json data = Json::object();
    for (const auto& k : keys)
      if (found.contains(k) && !found[k].is_null()) data[k] = found[k];
    cb(Json{{"status", "SUCCESS"}, {"objectId", found.value("objectId", "")}, {"data", data}});
  });
}

}  // namespace ParseMod
