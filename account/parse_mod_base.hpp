#pragma once
// Calls of the backend's cloud functions: a POST of the fields as JSON to the backend's
// "functions/<name>" with the application id and, while a player is signed in, the session
// token, so the backend knows who calls; a caller never names the sender itself.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/services/http.hpp"

namespace ParseModBase {

// The reply reaches the callback later, on the loop thread: the function's "result" when the
// backend answered with one, else {error} (no backend configured, no answer, an error status
// or a body that is not JSON).
void callCloud(const std::string& function, const platform::Json& fields,
               std::function<void(const platform::Json& reply)> callback);

// A reply's body through the depth-limited decoder (platform::json::decode); discarded, with
// one console line, when it does not decode or is nested deeper than its limit. Every reply
// of the backend is read through it.
platform::Json decodeReply(std::string_view text);

// A raw answer of the backend's REST interface: ok when an HTTP answer arrived (any status),
// its status, its headers and its body read as JSON (discarded when it is not JSON).
struct RawReply {
  bool ok = false;
  int status = -1;
  platform::Json body;
  platform::http::Headers headers;
};

// A server of its own for a set of endpoints, with its credentials as configured: the
// address (scheme, host and path, e.g. "https://host/parse"), the application id and the REST
// key. An empty key is not sent. No session travels with such requests.
struct EndpointConfig {
  std::string serverAddress;
  std::string applicationId;
  std::string restApiKey;
};

// A REST request to the backend: method on "<server>/<path>" (path already encoded, a query
// included), with the application id, the session while one is set, and body as JSON when it
// is given. The answer reaches the callback later, on the loop thread; without a backend it
// is a RawReply that is not ok.
// timeoutSeconds above 0 bounds the whole request; otherwise the HTTP layer's default holds.
void request(const std::string& method, const std::string& path, const std::optional<platform::Json>& body,
             std::function<void(const RawReply&)> callback, double timeoutSeconds = 0);
// The same request sent to an endpoint's own server with its own credentials. Without a
// server address nothing is sent and the reply is not ok.
void request(const EndpointConfig& endpoint, const std::string& method, const std::string& path,
             const std::optional<platform::Json>& body, std::function<void(const RawReply&)> callback);

// The session of the signed-in player (empty: none). It comes only from openSession and
// travels as X-Parse-Session-Token with every request to the backend.
void setSessionToken(std::string token);
const std::string& sessionToken();

// The sign-in exchange: the authentication service's identity token for a session of the
// player (the cloud function PV_signIn). done(true) once the session is held; a failure keeps
// no session and says so on the console. The token itself is never printed.
// holdForSession, called when a sign-in starts asking for the identity token, makes the
// requests of the meantime wait for the exchange (10 s at most).
void holdForSession();
void openSession(const std::string& idToken, std::function<void(bool ok)> done);
// Sign-out: the backend ends the session (not awaited) and it is forgotten at once.
void closeSession();

}  // namespace ParseModBase
