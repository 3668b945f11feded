/*
 * Sends REST requests and cloud calls over HTTP and turns each answer into a RawReply or a JSON
 * reply. The session token and the sign-in state sit in two function-local statics shared by all
 * of the code here. While a sign-in is open, backend calls are queued as closures and replayed by
 * release(), so their headers are built only when they really go out. The order for a sign-in is
 * holdForSession, then openSession; closeSession makes both stale.
 */
#include "account/parse_mod_base.hpp"

#include "account/comm_parse.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"

using platform::Json;

namespace ParseModBase {
namespace {

std::string& token() {
  static std::string t;
  return t;
}

// Requests made while a sign-in's session is being opened wait for it (at most
// kSessionWaitMs), so the player's first writes already go under the new session.
constexpr platform::Ms kSessionWaitMs = 10000;
// generation identifies one sign-in: holdForSession and closeSession raise it, and the timer and
// the sign-in reply compare the value they captured with the current one before they act.
struct Opening {
  bool active = false;
  unsigned generation = 0;
  std::vector<std::function<void()>> waiting;
};
Opening& opening() {
  static Opening o;
  return o;
}
// active goes false before the queue runs, or each retry would meet held() again and queue itself
// anew. The list is moved out first because a retry may start another hold, which then fills a
// fresh list instead of the one being walked.
void release() {
  Opening& o = opening();
  o.active = false;
  auto waiting = std::move(o.waiting);
  o.waiting.clear();
  for (auto& f : waiting) f();
}
// True means the closure is queued and the caller must return at once; false means the caller goes
// on and sends the request itself. The closure repeats the caller's whole call, so it must own
// copies of its arguments.
bool held(std::function<void()> retry) {
  if (!opening().active) return false;
  opening().waiting.push_back(std::move(retry));
  return true;
}

void resetToken() {
  token().clear();
  opening() = Opening{};
}
PV_TEST_RESET(resetToken)

void answerLater(std::function<void(const Json&)> callback, Json reply) {
  platform::Runtime::current().post([callback = std::move(callback), reply = std::move(reply)] { callback(reply); });
}

std::string joinPath(std::string url, const std::string& path) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url + path;
}

std::string serverPath(const std::string& path) { return joinPath(comm_parse::settings().serverUrl, path); }

// The token is read when the options are built, so a request replayed after a sign-in carries the
// new session, and a logout must be built before the token is cleared.
platform::http::Options backendOptions() {
  platform::http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.headers.add("X-Parse-Application-Id", comm_parse::settings().renderToken);
  if (!token().empty()) o.headers.add("X-Parse-Session-Token", token());
  return o;
}

void send(const std::string& url, const std::string& method, platform::http::Options o, const std::optional<Json>& body,
          std::function<void(const RawReply&)> callback) {
  if (body) o.body = body->dump();
  platform::http::request(url, method, [callback = std::move(callback)](const platform::http::Event& e) {
    if (e.phase != platform::http::Phase::Ended) return;
    RawReply r;
    // ok speaks of the transfer alone: a 404 with an error body is ok with status 404, while a
    // failed transfer is not ok.
    r.ok = !e.isError && e.status > 0;
    r.status = e.status;
    r.body = decodeReply(e.response);
    r.headers = e.responseHeaders;
    callback(r);
  }, std::move(o));
}

void callCloudNow(const std::string& function, const Json& fields, std::function<void(const Json&)> callback);

// Posted rather than called directly, so the callback does not run inside the caller's own request
// call. The default RawReply has ok false and status -1.
void answerNotOk(std::function<void(const RawReply&)> callback) {
  platform::Runtime::current().post([callback = std::move(callback)] { callback(RawReply{}); });
}

}  // namespace

Json decodeReply(std::string_view text) {
  if (text.empty()) return Json(Json::value_t::discarded);
  auto decoded = platform::json::decode(text);
  if (decoded.ok()) return std::move(*decoded.value);
  platform::console::print("ParseModBase: a reply does not decode (" + decoded.where() + ")");
  return Json(Json::value_t::discarded);
}

void request(const std::string& method, const std::string& path, const std::optional<Json>& body,
             std::function<void(const RawReply&)> callback, double timeoutSeconds) {
  if (!callback) callback = [](const RawReply&) {};
  // The closure copies the callback, since the original is still needed below when nothing is
  // held.
  if (held([method, path, body, callback, timeoutSeconds] { request(method, path, body, callback, timeoutSeconds); })) return;
  comm_parse::init();
  if (!comm_parse::isConfigured()) {
    platform::console::print("ParseModBase: no backend is configured; a " + method + " request was not sent");
    return answerNotOk(std::move(callback));
  }
  platform::http::Options o = backendOptions();
  o.timeout = timeoutSeconds > 0 ? timeoutSeconds : 0;
  send(serverPath(path), method, std::move(o), body, std::move(callback));
}

// This overload skips held() and backendOptions(): such a request neither waits for a sign-in nor
// carries the session token.
void request(const EndpointConfig& endpoint, const std::string& method, const std::string& path,
             const std::optional<Json>& body, std::function<void(const RawReply&)> callback) {
  if (!callback) callback = [](const RawReply&) {};
  if (endpoint.serverAddress.empty()) return answerNotOk(std::move(callback));
  platform::http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.headers.add("Accept", "application/json");
  o.headers.add("X-Parse-Application-Id", endpoint.applicationId);
  if (!endpoint.restApiKey.empty()) o.headers.add("X-Parse-REST-API-Key", endpoint.restApiKey);
  send(joinPath(endpoint.serverAddress, path), method, std::move(o), body, std::move(callback));
}

void setSessionToken(std::string t) { token() = std::move(t); }
const std::string& sessionToken() { return token(); }

// Each call starts a new generation, so an older timer does nothing. With holds at 0 s and 5 s,
// the timer at 10 s sees generation 2 instead of its own 1 and returns; the one at 15 s may
// release. A release by time-out leaves the generation as it is, so a sign-in reply that comes
// later can still set the token.
void holdForSession() {
  Opening& o = opening();
  o.active = true;
  const unsigned generation = ++o.generation;
  platform::Runtime::current().after(kSessionWaitMs, [generation] {
    if (opening().generation != generation || !opening().active) return;
    platform::console::print("ParseModBase: no backend session in time; requests go on without one");
    release();
  });
}

void openSession(const std::string& idToken, std::function<void(bool ok)> done) {
  if (!done) done = [](bool) {};
  const unsigned generation = opening().generation;
  token().clear();  // a new sign-in never goes under an older session
  if (idToken.empty()) {
    platform::console::print("ParseModBase: no identity token; the backend session stays closed");
    if (opening().generation == generation) release();
    return platform::Runtime::current().post([done] { done(false); });
  }
  // Uses callCloudNow because callCloud would queue the sign-in behind the very hold it has to
  // end.
  callCloudNow("PV_signIn", Json{{"idToken", idToken}}, [done, generation](const Json& reply) {
    // A newer hold also changes the generation, so the reply to an older sign-in neither sets the
    // token nor releases the newer queue.
    if (opening().generation != generation) return done(false);  // signed out meanwhile
    const Json t = reply.is_object() ? reply.value("sessionToken", Json()) : Json();
    const bool ok = t.is_string() && !t.get<std::string>().empty();
    if (ok) token() = t.get<std::string>();
    else platform::console::print("ParseModBase: the backend refused the sign-in");
    // Comes after the token is set, so the replayed requests carry it. A refused sign-in releases
    // them too, without a session.
    release();
    done(ok);
  });
}

// Raising the generation first makes a pending sign-in reply and the timer stale. Held requests
// then go out, and the logout is sent while the token is still set, because its header names the
// session to end; only then is the token cleared.
void closeSession() {
  ++opening().generation;
  release();
  if (token().empty()) return;
  request("POST", "logout", Json::object(), [](const RawReply&) {});
  token().clear();
}

void callCloud(const std::string& function, const Json& fields, std::function<void(const Json&)> callback) {
  if (!callback) callback = [](const Json&) {};
  if (held([function, fields, callback] { callCloud(function, fields, callback); })) return;
  callCloudNow(function, fields, std::move(callback));
}

namespace {
// Bypasses the hold. Fields that are not an object are sent as {}, so the body is a JSON object in
// every case.
void callCloudNow(const std::string& function, const Json& fields, std::function<void(const Json&)> callback) {
  comm_parse::init();
  if (!comm_parse::isConfigured()) {
    platform::console::print("ParseModBase: no backend is configured; " + function + " was not called");
    answerLater(std::move(callback), Json{{"error", "no backend"}});
    return;
  }
  const std::string url = serverPath("functions/" + platform::http::urlEncode(function));
  platform::http::Options o = backendOptions();
  o.body = (fields.is_object() ? fields : Json::object()).dump();
  platform::http::request(url, "POST", [function, callback](const platform::http::Event& e) {
    if (e.phase != platform::http::Phase::Ended) return;
    if (e.isError || e.status < 200 || e.status >= 300) {
      platform::console::print("ParseModBase: " + function + " failed (" + std::to_string(e.status) + ")");
      // The server's own error body ({code, error}) when it sent one.
      const Json body = e.isError ? Json() : decodeReply(e.response);
      // An error body from the server is passed on whole, so its code reaches the caller; the
      // errors made up here carry no code, which saveEmail uses to tell the two apart.
      if (body.is_object() && body.contains("error")) return callback(body);
      callback(Json{{"error", e.isError ? e.errorMessage : "status " + std::to_string(e.status)}});
      return;
    }
    Json body = decodeReply(e.response);
    if (body.is_discarded() || !body.is_object()) {
      platform::console::print("ParseModBase: " + function + " answered something that is not JSON");
      callback(Json{{"error", "bad reply"}});
      return;
    }
    // {"result": {"a": 1}} reaches the callback as {"a": 1}; an object without "result" is passed
    // on as it is.
    callback(body.contains("result") ? body["result"] : body);
  }, std::move(o));
}

}  // namespace

}  // namespace ParseModBase
