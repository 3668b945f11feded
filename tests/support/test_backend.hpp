#pragma once
// The tests' Parse server, started by tools/start-test-servers: its address and keys come from
// the environment (tests that need it skip when it is not running), and what it holds is read
// back with the master key, around the game's own client.
#include <cstdlib>
#include <string>

#include "platform/core/event_bus.hpp"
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

}  // namespace testing_support::test_backend
