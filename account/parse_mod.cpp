#include "account/parse_mod.hpp"

#include "account/parse_mod_base.hpp"
#include "platform/core/console.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace ParseMod {
namespace {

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

}  // namespace

void updateObjectWithUserId(const std::string& className, const std::string& userId, const Json& data, Reply cb) {
  if (!cb) cb = [](const Json&) {};
  // The user id goes into the query as a JSON value, so no id can change the condition.
  const std::string where = Json{{"userId", userId}}.dump();
  const std::string path = "classes/" + platform::http::urlEncode(className) + "?where=" + platform::http::urlEncode(where) +
                           "&keys=objectId&limit=1";
  ParseModBase::request("GET", path, std::nullopt, [className, userId, data, cb](const ParseModBase::RawReply& r) {
    if (auto f = failureOf(r)) return cb(*f);
    const Json results = r.body.value("results", Json());
    if (!results.is_array()) return cb(failure("UNKNOWN_ERROR", "query without results"));
    std::string objectId;
    if (!results.empty() && results[0].is_object() && results[0].value("objectId", Json()).is_string())
      objectId = results[0]["objectId"].get<std::string>();
    write(className, userId, data, objectId, cb);
  });
}

}  // namespace ParseMod
