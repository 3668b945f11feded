#pragma once
// The tests' Parse server, started by tools/start-test-servers: its address and keys come from
// the environment (tests that need it skip when it is not running), and what it holds is read
// back with the master key, around the game's own client.
#include <stdio.h>

#include <utility>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/core/event_bus.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/http.hpp"

namespace testing_support::test_backend {

inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// True while the test server runs.
inline bool available() { return !env("PV_TEST_PARSE_URL").empty(); }

// A port nothing listens on: the backend of tests that want every request to fail.
inline constexpr const char* kClosedPort = "http://127.0.0.1:9/parse";

// The test server's address, or the closed port when it is not running.
inline std::string urlOrClosedPort() { return available() ? env("PV_TEST_PARSE_URL") : kClosedPort; }

// Headers of a request made with the master key, past the game's own client.
inline platform::http::Options masterOptions() {
  platform::http::Options o;
  o.headers.add("X-Parse-Application-Id", env("PV_TEST_PARSE_APP_ID"));
  o.headers.add("X-Parse-Master-Key", env("PV_TEST_PARSE_MASTER_KEY"));
  o.headers.add("Content-Type", "application/json");
  return o;
}

// The player's objects of a class as the server holds them: the "results" list, or null when
// the answer has none.
inline platform::Json objectsOf(const std::string& className, const std::string& userId) {
  const std::string where = platform::http::urlEncode(platform::Json{{"userId", userId}}.dump());
  const auto e = platform::http::requestBlocking(env("PV_TEST_PARSE_URL") + "/classes/" + className + "?where=" + where,
                                                 "GET", masterOptions());
  const platform::Json body = platform::Json::parse(e.response, nullptr, false);
  if (!body.is_object() || !body.contains("results") || !body["results"].is_array()) return platform::Json();
  return body["results"];
}

// Runs an asynchronous call, call(done), and waits for its answer: the loop's virtual clock
// moves while real time passes for the real server (10 s at most). Null when none came.
template <class F>
platform::Json await(platform::Runtime& rt, F&& call) {
  platform::Json got;
  bool answered = false;
  call([&](const platform::Json& r) {
    got = r;
    answered = true;
  });
  for (int i = 0; i < 2000 && !answered; ++i) {
    rt.advance(5);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return got;
}

// An identity token for the player uid, signed with the tests' key as the authentication
// service signs its own ("" when the key is not there).
inline std::string identityToken(const std::string& uid) {
  if (env("PV_TEST_AUTH_KEY").empty()) return "";
  setenv("PV_TOKEN_UID", uid.c_str(), 1);  // any id, untouched by the shell
  FILE* p = popen("node '" PV_SOURCE_DIR "/backend/test/token.js'", "r");
  if (!p) return "";
  std::string out;
  char buf[512];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  return pclose(p) == 0 ? out : "";
}

// A session of the player uid on the test server, as the game's sign-in gets one: its
// identity token exchanged by the cloud function PV_signIn ("" when that fails).
inline std::string sessionFor(const std::string& uid) {
  platform::http::Options o;
  o.headers.add("X-Parse-Application-Id", env("PV_TEST_PARSE_APP_ID"));
  o.headers.add("Content-Type", "application/json");
  o.body = platform::Json{{"idToken", identityToken(uid)}}.dump();
  const auto e = platform::http::requestBlocking(env("PV_TEST_PARSE_URL") + "/functions/PV_signIn", "POST", o);
  const platform::Json body = platform::Json::parse(e.response, nullptr, false);
  if (!body.is_object() || !body.contains("result") || !body["result"].is_object()) return "";
  return body["result"].value("sessionToken", "");
}

// A request as a client under that session, past the game's own client: status and body.
inline std::pair<int, platform::Json> asPlayer(const std::string& session, const std::string& method,
                                               const std::string& path, const platform::Json& body = nullptr) {
  platform::http::Options o;
  o.headers.add("X-Parse-Application-Id", env("PV_TEST_PARSE_APP_ID"));
  o.headers.add("Content-Type", "application/json");
  if (!session.empty()) o.headers.add("X-Parse-Session-Token", session);
  if (!body.is_null()) o.body = body.dump();
  const auto e = platform::http::requestBlocking(env("PV_TEST_PARSE_URL") + "/" + path, method, o);
  return {e.status, platform::Json::parse(e.response, nullptr, false)};
}

// A player of the test server with its record (the fields and userId = uid): {uid, session,
// objectId}, the objectId empty when the record could not be made.
inline platform::Json newPlayer(const std::string& uid, const platform::Json& fields) {
  const std::string session = sessionFor(uid);
  platform::Json body = fields;
  body["userId"] = uid;
  const auto [status, reply] = asPlayer(session, "POST", "classes/PV_User", body);
  const std::string id = status == 201 && reply.is_object() ? reply.value("objectId", "") : "";
  return platform::Json{{"uid", uid}, {"session", session}, {"objectId", id}};
}

// Puts player b (of newPlayer) on a's friends list; false when the server refused.
inline bool befriend(const platform::Json& a, const platform::Json& b) {
  const platform::Json pointer{{"__type", "Pointer"}, {"className", "PV_User"}, {"objectId", b["objectId"]}};
  const platform::Json change{{"userId", a["uid"]}, {"friends", {{"__op", "AddUnique"}, {"objects", {pointer}}}}};
  return asPlayer(a["session"], "POST", "classes/PV_Friends", change).first == 201;
}

// Every push the test server has sent so far, oldest first ({userIds, data} each).
inline platform::Json pushes() {
  auto o = masterOptions();
  o.body = "{}";
  const auto e = platform::http::requestBlocking(env("PV_TEST_PARSE_URL") + "/functions/testPushes", "POST", o);
  const platform::Json body = platform::Json::parse(e.response, nullptr, false);
  return body.is_object() && body.contains("result") ? body["result"] : platform::Json::array();
}

}  // namespace testing_support::test_backend
