/*
 * Finds, reads, updates and creates one backend object per class and user id, keeping its objectId
 * in a cache so that later requests can address it directly. The handle functions turn a raw reply
 * into a status and a payload, and the request functions choose their next step by that status. An
 * operation tries the cached id first and otherwise looks the object up by userId, which fills the
 * cache. A cached id answered with NOT_FOUND is dropped and the operation runs once more. Updates
 * of the same object wait in a queue, and each one's answer starts the next.
 */
#include "account/parse_mod.hpp"

#include <deque>
#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/data_cache.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"

using platform::Json;
namespace S = ParseResponseHandler::Status;

namespace ParseResponseHandler {
namespace {

// No answer, or one without a JSON body.
bool network(const ParseModBase::RawReply& r) { return !r.ok || r.body.is_discarded() || r.body.is_null(); }
constexpr const char* kNetwork = "Network error or server unreachable";
constexpr const char* kUnexpected = "Unexpected response format";

bool hasError(const Json& body) { return body.is_object() && body.contains("error"); }
// Call only after hasError: Json::value throws when the body is not an object. An error that is
// not a string is turned into its JSON text.
Json errorOf(const Json& body) {
  const Json e = body.value("error", Json());
  return e.is_string() ? e : Json(e.dump());
}

}  // namespace

// The order of the tests matters. A 404 with an error must become NOT_FOUND before the general
// error test, since read() drops a stale cached id on that status alone. An error in the body
// outranks a 200.
Classified handleGetObject(const ParseModBase::RawReply& r) {
  if (network(r)) return {S::NETWORK_ERROR, kNetwork};
  if (hasError(r.body) && r.status == 404) return {S::NOT_FOUND, "Object not found"};
  if (hasError(r.body)) return {S::SERVER_ERROR, errorOf(r.body)};
  if (r.status == 200 && r.body.is_object() && r.body.contains("objectId")) return {S::SUCCESS, r.body};
  return {S::UNKNOWN_ERROR, kUnexpected};
}

Classified handleQueryKeys(const ParseModBase::RawReply& r) {
  if (network(r)) return {S::NETWORK_ERROR, kNetwork};
  if (r.status != 200) return {S::SERVER_ERROR, hasError(r.body) ? errorOf(r.body) : Json("Server error")};
  // A 200 whose body has no results array still counts as SUCCESS, with whatever was found or null
  // as payload; lookUp then rejects it because it holds no usable id. Only an empty array means
  // that the player has no object.
  const Json results = r.body.is_object() ? r.body.value("results", Json()) : Json();
  if (results.is_array() && results.empty()) return {S::NOT_FOUND, "No matching objects found"};
  return {S::SUCCESS, results};
}

Classified handleUpdateObject(const ParseModBase::RawReply& r) {
  if (network(r)) return {S::NETWORK_ERROR, kNetwork};
  // Here the status alone decides, whether or not the JSON body holds an error, so update() can
  // recognise a stale id.
  if (r.status == 404) return {S::NOT_FOUND, "Object not found"};
  if (r.status == 200 && r.body.is_object() && r.body.contains("updatedAt")) return {S::SUCCESS, r.body["updatedAt"]};
  if (hasError(r.body)) return {S::SERVER_ERROR, errorOf(r.body)};
  return {S::UNKNOWN_ERROR, kUnexpected};
}

Classified handleCreateObject(const ParseModBase::RawReply& r) {
  if (network(r)) return {S::NETWORK_ERROR, kNetwork};
  if (hasError(r.body)) return {S::SERVER_ERROR, errorOf(r.body)};
  if (r.status >= 200 && r.status <= 299 && r.body.is_object() && r.body.contains("objectId")) return {S::SUCCESS, r.body};
  return {S::UNKNOWN_ERROR, kUnexpected};
}

}  // namespace ParseResponseHandler

namespace ParseMod {
namespace {

namespace cfg = app_configuration;
namespace H = ParseResponseHandler;

// 1440 / 24 = 60 days.
constexpr double kCacheHours = 1440;

std::shared_ptr<DataCache>& idStore() {
  static std::shared_ptr<DataCache> store;
  return store;
}
// Created at first use, and again after resetState has dropped it.
DataCache& ids() {
  auto& s = idStore();
  if (!s) s = DataCache::create({"parse_objects_id", kCacheHours, true});
  return *s;
}

// Class "Player" and user "u1" give "Player_u1". The id store and the update chains share this
// key.
std::string cacheKey(const std::string& className, const std::string& userId) { return className + "_" + userId; }

// The running update-or-create chain of each (class, user id) and the calls waiting for it.
std::map<std::string, std::deque<std::function<void()>>>& chains() {
  static std::map<std::string, std::deque<std::function<void()>>> c;
  return c;
}

void resetState() {
  idStore().reset();
  chains().clear();
}
PV_TEST_RESET(resetState)

Json failure(const std::string& status, const Json& msg) {
  return Json{{"isError", true}, {"status", status}, {"msg", msg.is_string() ? msg : Json(msg.dump())}};
}

// The request's time-out: the configuration member's seconds when it is a number above 0.
double timeoutOf(std::string_view member) {
  const Json v = cfg::get(member);
  return v.is_number() && v.get<double>() > 0 ? v.get<double>() : 0;
}
double getTimeout() { return timeoutOf(cfg::parseGetTimeout); }
double setTimeout() { return timeoutOf(cfg::parseSetTimeout); }

std::string classPath(const std::string& className) { return "classes/" + platform::http::urlEncode(className); }
std::string objectPath(const std::string& className, const std::string& objectId) {
  return classPath(className) + "/" + objectId;  // checked by isObjectId: nothing to encode
}
// objectId always comes first and only once: {"name", "objectId"} gives "objectId,name", and an
// empty list gives "objectId". lookUp and handleGetObject both depend on that field being in the
// answer.
std::string joined(const std::vector<std::string>& keys) {
  std::string list = "objectId";
  for (const auto& k : keys)
    if (k != "objectId") list += "," + k;
  return list;
}

// The query of the player's object: the user id goes in as a JSON value, so no id can change
// the condition.
std::string queryPath(const std::string& className, const std::string& userId, const std::vector<std::string>& keys) {
  // The replace handler puts U+FFFD in place of invalid UTF-8, where the default dump would throw.
  // A quote in the id is escaped, so it stays inside the string value.
  const std::string where = Json{{"userId", userId}}.dump(-1, ' ', false, Json::error_handler_t::replace);
  return classPath(className) + "?where=" + platform::http::urlEncode(where) + "&keys=" + platform::http::urlEncode(joined(keys));
}

// Only the asked fields: the server adds its own (createdAt, updatedAt, ACL).
Json askedFields(const Json& found, const std::vector<std::string>& keys) {
  // The result is an object in every case, empty when nothing fits. For the keys score and name,
  // {"objectId": "x1", "score": 5, "name": null} gives {"score": 5}.
  Json data = Json::object();
  if (!found.is_object()) return data;
  for (const auto& k : keys)
    if (found.contains(k) && !found[k].is_null()) data[k] = found[k];
  return data;
}

// The lookup by user id with the asked keys: the first result of the backend's order.
void lookUp(const std::string& className, const std::string& userId, const std::vector<std::string>& keys,
            std::function<void(const Json& reply, const Json& found)> done) {
  ParseModBase::request("GET", queryPath(className, userId, keys), std::nullopt,
      [className, userId, done](const ParseModBase::RawReply& r) {
        const auto [status, payload] = H::handleQueryKeys(r);
        if (status != S::SUCCESS) {
          platform::console::print("ParseMod: userId " + Json(userId).dump() + " not found in " + className + " (" + status + ")");
          return done(failure(status, payload), Json());
        }
        // The payload can be something other than an array even on SUCCESS, so both steps fall
        // back to null and the id test below catches it.
        const Json first = payload.is_array() && !payload.empty() ? payload[0] : Json();
        const Json id = first.is_object() ? first.value("objectId", Json()) : Json();
        if (!id.is_string() || !isObjectId(id.get<std::string>()))
          return done(failure(S::UNKNOWN_ERROR, "Unexpected response format"), Json());
        // Cached before done runs, so whatever done starts can already use the id.
        setObjId(className, userId, id.get<std::string>());
        done(Json{{"objectId", id}, {"status", S::SUCCESS}}, first);
      }, getTimeout());
}

void create(const std::string& className, const std::string& userId, const Json& data, Reply cb) {
  Json body = data.is_object() ? data : Json::object();
  // Set after the copy, so a userId inside data cannot replace the one the object is looked up by.
  body["userId"] = userId;
  ParseModBase::request("POST", classPath(className), body, [className, userId, cb](const ParseModBase::RawReply& r) {
    const auto [status, payload] = H::handleCreateObject(r);
    // On SUCCESS handleCreateObject guarantees an object that has an objectId, but not that it is
    // a string of the right form. An unusable id therefore turns SUCCESS into UNKNOWN_ERROR below.
    const Json id = status == S::SUCCESS ? payload.value("objectId", Json()) : Json();
    if (!id.is_string() || !isObjectId(id.get<std::string>())) {
      platform::console::print("ParseMod: creating the " + className + " object failed (" + status + ")");
      return cb(status == S::SUCCESS ? failure(S::UNKNOWN_ERROR, "Unexpected response format") : failure(status, payload));
    }
    setObjId(className, userId, id.get<std::string>());
    cb(Json{{"objectId", id}, {"status", S::SUCCESS}, {"created", true}});
  }, setTimeout());
}

// Sends a PUT to the cached id if there is one, else to the id a lookup finds, else creates the
// object. `retried` limits the repeat after a stale id to one, even if another call caches an id
// again in the meantime.
void update(const std::string& className, const std::string& userId, const Json& data, bool retried, Reply cb) {
  auto withId = [className, userId, data, retried, cb](const std::string& objectId, bool fromCache) {
    // Data that is not an object is sent as {}, so the body is always a JSON object.
    ParseModBase::request("PUT", objectPath(className, objectId), data.is_object() ? data : Json::object(),
        [className, userId, data, retried, cb, objectId, fromCache](const ParseModBase::RawReply& r) {
          const auto [status, payload] = H::handleUpdateObject(r);
          if (status == S::SUCCESS) return cb(Json{{"objectId", objectId}, {"status", S::SUCCESS}});
          // Only a cached id can be stale in this sense. A NOT_FOUND for an id that was just
          // looked up goes to the caller as a failure.
          if (status == S::NOT_FOUND && fromCache && !retried) {
            // Must come before the second run, which would otherwise take the same id from the
            // cache again.
            removeObjId(className, userId);
            return update(className, userId, data, true, cb);
          }
          platform::console::print("ParseMod: updating the " + className + " object failed (" + status + ")");
          cb(failure(status, payload));
        }, setTimeout());
  };
  if (const std::string cached = cachedObjId(className, userId); !cached.empty()) return withId(cached, true);
  // No keys are needed: the query then asks for objectId alone.
  lookUp(className, userId, {}, [className, userId, data, cb, withId](const Json& reply, const Json&) {
    const Json id = reply.value("objectId", Json());
    if (id.is_string()) return withId(id.get<std::string>(), false);
    create(className, userId, data, cb);  // nothing found, or the lookup failed
  });
}

// With no cached id, one query brings both the id and the fields. With one, the object is fetched
// directly, and a NOT_FOUND drops the id so that the second run takes the query path.
void read(const std::string& className, const std::string& userId, const std::vector<std::string>& keys, bool retried,
          Reply cb) {
  const std::string cached = cachedObjId(className, userId);
  if (cached.empty()) {
    return lookUp(className, userId, keys, [keys, cb](const Json& reply, const Json& found) {
      // A failed lookup is already a complete reply, NOT_FOUND included, and goes out unchanged.
      if (reply.contains("isError")) return cb(reply);
      cb(Json{{"objectId", reply["objectId"]}, {"status", S::SUCCESS}, {"data", askedFields(found, keys)}});
    });
  }
  ParseModBase::request("GET", objectPath(className, cached) + "?keys=" + platform::http::urlEncode(joined(keys)),
      std::nullopt, [className, userId, keys, retried, cb, cached](const ParseModBase::RawReply& r) {
        const auto [status, payload] = H::handleGetObject(r);
        if (status == S::SUCCESS) {
          return cb(Json{{"objectId", cached}, {"status", S::SUCCESS}, {"fromCache", true}, {"data", askedFields(payload, keys)}});
        }
        if (status == S::NOT_FOUND && !retried) {
          platform::console::print("ParseMod: the cached " + className + " object is gone; looking it up again");
          removeObjId(className, userId);
          return read(className, userId, keys, true, cb);
        }
        platform::console::print("ParseMod: reading the " + className + " object failed (" + status + ")");
        cb(failure(status, payload));
      }, getTimeout());
}

}  // namespace

// Accepts only ASCII letters and digits, so no '/', '?' or '.' can get through, and objectPath can
// append the id without encoding it. An id of 32 characters passes; an empty one or one of 33 does
// not.
bool isObjectId(const std::string& id) {
  if (id.empty() || id.size() > 32) return false;
  for (const char c : id)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::string cachedObjId(const std::string& className, const std::string& userId) {
  const auto v = ids().get(cacheKey(className, userId));
  if (!v || !v->is_string()) return "";
  const std::string id = v->get<std::string>();
  // Checked again on the way out, because the stored value goes straight into a request path.
  if (isObjectId(id)) return id;
  ids().remove(cacheKey(className, userId));  // a corrupt entry is dropped
  return "";
}

// An id of the wrong form is ignored without notice, and an entry already cached stays.
void setObjId(const std::string& className, const std::string& userId, const std::string& objectId) {
  if (isObjectId(objectId)) ids().add(cacheKey(className, userId), objectId);
}

void removeObjId(const std::string& className, const std::string& userId) { ids().remove(cacheKey(className, userId)); }

void getObjId(const std::string& className, const std::string& userId, Reply cb) {
  if (!cb) cb = [](const Json&) {};
  // On this path cb runs before getObjId returns, and the backend is not asked whether the object
  // still exists.
  if (const std::string id = cachedObjId(className, userId); !id.empty()) {
    return cb(Json{{"objectId", id}, {"status", S::SUCCESS}, {"fromCache", true}});
  }
  lookUp(className, userId, {}, [cb](const Json& reply, const Json&) { cb(reply); });
}

// With calls A and B for one player, A finds the queue empty and starts, while B only joins it.
// A's answer removes A and starts B, which finds the id A cached and needs just a PUT.
void updateObjectWithUserId(const std::string& className, const std::string& userId, const Json& data, Reply cb) {
  if (!cb) cb = [](const Json&) {};
  const std::string key = cacheKey(className, userId);
  auto& queue = chains()[key];
  auto run = [className, userId, data, cb, key] {
    // cb and key are copied into this handler because pop_front destroys the queued function that
    // held them.
    update(className, userId, data, false, [cb, key](const Json& reply) {
      // The next call of the chain starts once this one has its answer (and its id is cached).
      auto it = chains().find(key);
      // The queue is looked up afresh, since resetState may have cleared the map while the request
      // was running; then only cb is left to call.
      if (it != chains().end()) {
        it->second.pop_front();
        // Erasing an empty queue keeps the map down to the objects with an update in progress.
        if (it->second.empty()) chains().erase(it);
        else it->second.front()();
      }
      // Called last, so a new update made from inside cb finds the chain already moved on.
      cb(reply);
    });
  };
  // The entry stays at the front while its request runs. A size of 1 after the push therefore
  // means nothing was running and this call must start itself.
  queue.push_back(run);
  if (queue.size() == 1) queue.front()();
}

// Reads do not join the update chains, so one started during an update does not wait for it.
void getObjectWithUserId(const std::string& className, const std::string& userId, const std::vector<std::string>& keys,
                         Reply cb) {
  if (!cb) cb = [](const Json&) {};
  read(className, userId, keys, false, std::move(cb));
}

}  // namespace ParseMod
