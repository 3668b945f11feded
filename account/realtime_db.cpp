/*
 * Turns every outcome of a database operation, from a native plugin event or an HTTP answer, into
 * one Json reply handed to the caller's callback. Native operations pass through plugin(), which
 * prepares the plugin on first use, and the event is then mapped by writeReply or
 * handleDatabaseResponse. REST operations check the path, then go through request, which obtains a
 * token from withToken before it builds the address. The native side shares one process-wide
 * initialisation flag, while each REST client holds its own token.
 */
#include "account/realtime_db.hpp"

#include <cstdio>

#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/auth.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"

namespace social {

using platform::Json;
namespace native = platform::native;

namespace {

// The flag belongs to the process and not to a client, so constructing a second native client does
// not initialise the plugin again. It is returned by reference because plugin(),
// forgetInitialisation and the test reset all write it.
bool& initialised() {
  static bool done = false;
  return done;
}
PV_TEST_RESET([] { initialised() = false; })

// Without a callback the answer is printed.
DbCallback orDefault(DbCallback cb) {
  // Used for writes only; the reads put an empty function in place of a missing callback. Either
  // way the code further down can call cb without testing it.
  if (cb) return cb;
  return [](const Json& reply) { platform::console::print("defaultListener " + platform::json::encode(reply)); };
}

// An answer that did not come from the database, delivered later like every answer.
void answerLater(const DbCallback& cb, Json reply) {
  platform::Runtime::current().post([cb, reply = std::move(reply)] { cb(reply); });
}

// encodedPath dereferences the result of keysOf without a test, so write, get and query must check
// the path here before they call request.
bool validPath(const std::string& path) { return native::RealtimeDb::keysOf(path).has_value(); }

// Both clients' callers look for isError, so a refused path has the same shape as a failed write.
Json invalidPath() { return Json{{"isError", true}, {"errorMessage", "Invalid path"}}; }

// Success is an empty object with no isError key at all, so a caller has to allow for the key
// being absent.
Json writeReply(const native::DbEvent& e) {
  if (!e.isError) return Json::object();
  return Json{{"isError", true}, {"errorMessage", e.error}};
}

// The status is always in the text and two of them get a hint: 401 gives "HTTP error: 401
// (Permission denied)", 500 gives just "HTTP error: 500".
std::string httpError(int status) {
  std::string m = "HTTP error: " + std::to_string(status);
  if (status == 401) m += " (Permission denied)";
  if (status == 404) m += " (Not found)";
  return m;
}

// Each key of the path percent-encoded (keys of the game's own paths are plain already).
std::string encodedPath(const std::string& path) {
  std::string out;
  const auto keys = native::RealtimeDb::keysOf(path);
  for (const auto& key : *keys) {
    // The slash is added between keys that are already encoded, so it stays a separator while
    // special characters inside a key cannot split the path.
    if (!out.empty()) out += '/';
    out += platform::http::urlEncode(key);
  }
  return out;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// The native client.

FirebaseDbPlugin::FirebaseDbPlugin() { plugin(); }

// Each native operation fetches the database through here, which guarantees that init has run
// before the first read, write or listen.
native::RealtimeDb& FirebaseDbPlugin::plugin() {
  auto& db = native::get<native::RealtimeDb>();
  if (!initialised()) {
    initialised() = true;
    db.init();
    if (!comm_device::isSimulator()) {
      // Firebase accepts the persistence setting only before the database is otherwise used, hence
      // its place straight after init. A refusal is printed and the operation goes on.
      if (auto error = db.enablePersistence()) {
        platform::console::print("Note: Persistence set too late or already active: " + *error);
      }
    }
  }
  return db;
}

void FirebaseDbPlugin::forgetInitialisation() { initialised() = false; }

void FirebaseDbPlugin::set(const std::string& path, const Json& data, DbCallback cb) {
  cb = orDefault(std::move(cb));
  plugin().set(path, data, [cb](const native::DbEvent& e) { cb(writeReply(e)); });
}

void FirebaseDbPlugin::update(const std::string& path, const Json& data, DbCallback cb) {
  cb = orDefault(std::move(cb));
  plugin().update(path, data, [cb](const native::DbEvent& e) { cb(writeReply(e)); });
}

void FirebaseDbPlugin::remove(const std::string& path, DbCallback cb) {
  cb = orDefault(std::move(cb));
  platform::console::print("fb plugin delete " + path);
  plugin().remove(path, [cb](const native::DbEvent& e) { cb(writeReply(e)); });
}

void FirebaseDbPlugin::get(const std::string& path, DbCallback cb) {
  if (!cb) cb = [](const Json&) {};
  plugin().get(path, [cb](const native::DbEvent& e) { cb(handleDatabaseResponse(e)); });
}

void FirebaseDbPlugin::query(const std::string& path, const DbQuery& options, DbCallback cb) {
  if (!cb) cb = [](const Json&) {};
  plugin().query(path, options, [cb](const native::DbEvent& e) { cb(handleDatabaseResponse(e)); });
}

Json FirebaseDbPlugin::handleDatabaseResponse(const native::DbEvent& event) {
  // Must come before the isError test: an event can carry the text "no data" as its error, and a
  // missing record is to be reported as an empty result and not as a failure.
  if (event.error == "no data") return Json{{"result", Json::object()}, {"empty", true}};
  // The plugin's error text is not passed on for reads, whereas writeReply does pass it on for
  // writes.
  if (event.isError) return Json{{"isError", true}};
  if (event.data.is_null()) return Json{{"result", Json::object()}, {"empty", true}};
  return Json{{"result", event.data}};
}

void FirebaseDbPlugin::setListener(const std::optional<std::string>& path, const DbQuery& options, Listener listener) {
  if (!path) {
    listenPath_.reset();
    plugin().stopListening();
    return;
  }
  // Only a warning: the new path replaces the remembered one and listening goes ahead.
  if (listenPath_ && *listenPath_ != *path) platform::console::print("Warning already listening on another path");
  listenPath_ = path;
  if (comm_device::isSimulator()) return;
  plugin().listen(*path, options, platform::Owner(*this).bind([listener](const native::DbEvent& e) {
    if (e.isError) return;  // error events are dropped
    if (listener) return listener(Json{{"isError", false}, {"data", e.data}});
    platform::Runtime::current().bus().dispatch("invite", Json{{"data", e.data}});
  }));
}

// ------------------------------------------------------------------------------------------
// The REST client.

FirebaseDbRest::FirebaseDbRest(std::string baseAddress)
    : base_(std::move(baseAddress)), token_(TimedVariable<Json>::create(kTokenLifetimeMs)) {
  while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

// The loop variable is an unsigned char so that bytes of 0x80 and above format as two digits; a
// negative char would be widened and print more. The buffer holds "%", two digits and the
// terminator. Example: "a-b c" becomes "a%2Db+c".
std::string FirebaseDbRest::formEncode(const std::string& text) {
  std::string out;
  char hex[4];
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "%0D%0A";
    } else if (c == ' ') {
      out += '+';
    } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
      out += char(c);
    } else {
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// A limit of 20 sorted by child "time" gives "?limitToLast=20&orderBy=%22time%22"; the quotes are
// part of the value the REST interface expects. With neither option set the result is empty, and a
// sort other than ByChild adds nothing.
std::string FirebaseDbRest::queryText(const DbQuery& options) {
  std::string q;
  auto add = [&q](const std::string& part) { q += (q.empty() ? "?" : "&") + part; };
  if (options.limitedToLast) add("limitToLast=" + std::to_string(*options.limitedToLast));
  if (options.sort == platform::native::DbSort::ByChild && !options.sortChild.empty())
    add("orderBy=" + platform::http::urlEncode("\"" + options.sortChild + "\""));
  return q;
}

// A held token is the signed-in account's: another account (after a sign-out and a sign-in
// within the 50 s) asks for its own.
void FirebaseDbRest::withToken(std::function<void(std::optional<std::string>)> go) {
  auto& auth = native::get<native::Auth>();
  const auto user = auth.currentUser();
  const std::string uid = user ? user->uid : "";
  auto held = [this, uid]() -> std::optional<std::string> {
    const auto& t = token_->get();
    if (!t || t->value("uid", "") != uid || !(*t)["token"].is_string()) return std::nullopt;
    return (*t)["token"].get<std::string>();
  };
  // With a usable token, go runs before withToken returns; otherwise it runs when the
  // authentication service answers.
  if (auto t = held()) return go(t);
  auth.idToken(platform::Owner(*this).bind([this, uid, held, go](const native::TokenAnswer& a) {
    if (a.token && !a.token->empty()) token_->set(Json{{"uid", uid}, {"token", *a.token}});
    // The answer is read back through held, so a missing or empty token ends as nullopt and go is
    // still called.
    go(held());
  }));
}

void FirebaseDbRest::request(const std::string& path, const std::string& method, std::function<void(const Answer&)> cb,
                             const std::optional<Json>& body, const std::string& query) {
  // Everything is captured by value because the token may arrive after the caller's arguments are
  // gone.
  withToken([this, path, method, cb, body, query](std::optional<std::string> token) {
    if (!token) {
      Answer none;
      // This pair of values is the mark that noToken recognises, which keeps a missing token apart
      // from a network failure.
      none.transferFailed = true;
      none.status = 0;  // no request was made
      return cb(none);
    }
    std::string url = base_ + "/" + encodedPath(path) + ".json?auth=" + formEncode(*token);
    // The address already has its "?" before auth, so the query's own one is dropped:
    // "?limitToLast=5" is appended as "&limitToLast=5".
    if (!query.empty()) url += "&" + query.substr(query[0] == '?' ? 1 : 0);
    platform::http::Options o;
    if (body) {
      o.body = platform::json::encode(*body);
      o.headers.add("Content-Type", "application/json");
    }
    platform::http::request(*this, url, method, [cb](const platform::http::Event& e) {
      Answer a;
      a.transferFailed = e.isError;
      a.status = e.status;
      a.body = e.response;
      cb(a);
    }, std::move(o));
  });
}

namespace {
// A request that found no token answers this, and nothing was sent.
bool noToken(const FirebaseDbRest::Answer& a) { return a.transferFailed && a.status == 0; }
// The text sits under "error" and not "errorMessage", so callers can tell this case from the other
// failures.
Json noTokenReply() { return Json{{"isError", true}, {"error", "no Token"}}; }
}  // namespace

// Common path of set, update and remove. The tests run from the outside in: path, token, transfer,
// then status, and only 200 counts as success.
void FirebaseDbRest::write(const std::string& path, const std::string& method, const std::optional<Json>& body,
                           DbCallback cb) {
  cb = orDefault(std::move(cb));
  if (!validPath(path)) return answerLater(cb, invalidPath());
  request(path, method, [cb](const Answer& a) {
    if (noToken(a)) return cb(noTokenReply());
    if (a.transferFailed) return cb(Json{{"isError", true}, {"errorMessage", "Network error occurred"}});
    if (a.status != 200) return cb(Json{{"isError", true}, {"status", a.status}, {"errorMessage", httpError(a.status)}});
    cb(Json{{"status", a.status}});
  }, body);
}

void FirebaseDbRest::set(const std::string& path, const Json& data, DbCallback cb) { write(path, "PUT", data, std::move(cb)); }

void FirebaseDbRest::update(const std::string& path, const Json& data, DbCallback cb) {
  write(path, "PATCH", data, std::move(cb));
}

void FirebaseDbRest::remove(const std::string& path, DbCallback cb) { write(path, "DELETE", std::nullopt, std::move(cb)); }

void FirebaseDbRest::get(const std::string& path, DbCallback cb) {
  if (!cb) cb = [](const Json&) {};
  if (!validPath(path)) return answerLater(cb, invalidPath());
  request(path, "GET", [cb](const Answer& a) {
    if (noToken(a)) return cb(noTokenReply());
    if (a.transferFailed) return cb(Json{{"isError", true}, {"errorMessage", "Network error occurred"}});
    if (a.status != 200) return cb(Json{{"isError", true}, {"errorMessage", httpError(a.status)}});
    // The database answers the literal null for a path without a value. That is valid JSON, so it
    // has to be caught before parsing to be reported as empty.
    if (a.body == "null") return cb(Json{{"result", Json::object()}, {"empty", true}});
    auto value = platform::json::parse(a.body);
    if (a.body.empty() || !value) return cb(Json{{"isError", true}, {"errorMessage", "Failed to parse response"}});
    cb(Json{{"result", *value}});
  });
}

void FirebaseDbRest::query(const std::string& path, const DbQuery& options, DbCallback cb) {
  if (!cb) cb = [](const Json&) {};
  if (!validPath(path)) return answerLater(cb, invalidPath());
  request(path, "GET", [cb](const Answer& a) {
    if (noToken(a)) return cb(noTokenReply());
    if (a.transferFailed) return cb(Json{{"isError", true}, {"errorMessage", "Network error occurred"}});
    if (a.status != 200 || a.body.empty()) return cb(Json{{"isError", true}, {"errorMessage", httpError(a.status)}});
    if (a.body == "null") return cb(Json{{"result", Json::object()}, {"empty", true}});
    auto value = platform::json::parse(a.body);
    if (!value) return cb(Json{{"isError", true}, {"errorMessage", "Failed to parse response"}});
    if (value->is_object() && value->contains("error")) {
      const Json& e = (*value)["error"];
      return cb(Json{{"isError", true}, {"errorMessage", "Firebase error: " + (e.is_string() ? e.get<std::string>() : e.dump())}});
    }
    if (!value->is_object()) return cb(Json{{"isError", true}, {"errorMessage", "Unexpected data format"}});
    Json children = Json::array();
    // Children become an array and their keys would be lost, so each object child receives its key
    // as "id", replacing a field of that name. Example: {"k1":{"n":1},"k2":5} becomes
    // [{"n":1,"id":"k1"},5]; a plain value has no place for its key.
    for (auto it = value->begin(); it != value->end(); ++it) {
      Json child = it.value();
      if (child.is_object()) child["id"] = it.key();
      children.push_back(std::move(child));
    }
    cb(Json{{"result", std::move(children)}});
  }, std::nullopt, queryText(options));
}

}  // namespace social
