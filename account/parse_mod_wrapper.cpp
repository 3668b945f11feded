/*
 * Builds Parse REST paths for classes, objects, queries and functions and sends them to the legacy
 * server through ParseModBase's endpoint request. The public functions only shape the path and
 * body; send() reads the configuration, and turns the RawReply into the callback's ok, body and
 * meta. Nothing is kept between calls.
 */
#include "account/parse_mod_wrapper.hpp"

#include <optional>

#include "account/parse_mod_base.hpp"
#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace parse_mod_wrapper {
namespace {

namespace cfg = app_configuration;

// Read at every request, so a configuration fetch reaches the next one.
ParseModBase::EndpointConfig legacyServer() {
  return {cfg::text(cfg::legacyParseServer), cfg::text(cfg::legacyParseAppId), cfg::text(cfg::legacyParseRestKey)};
}

// Headers become one JSON object, so if a name occurs twice the later value replaces the earlier
// one.
Json metaOf(const ParseModBase::RawReply& r) {
  Json headers = Json::object();
  for (const auto& [name, value] : r.headers.items()) headers[name] = value;
  return Json{{"status", r.status}, {"headers", std::move(headers)}};
}

void send(const std::string& method, const std::string& path, const std::optional<Json>& body, Callback cb) {
  if (!cb) cb = [](bool, const Json&, const Json&) {};
  const ParseModBase::EndpointConfig server = legacyServer();
  // There is no return after the message: the request below answers an empty address with a reply
  // that is not ok, so the callback still gets its "network error".
  if (server.serverAddress.empty())
    platform::console::print("parse_mod_wrapper: no legacy server is configured (legacyParseServer); nothing sent");
  ParseModBase::request(server, method, path, body, [cb = std::move(cb)](const ParseModBase::RawReply& r) {
    if (!r.ok) return cb(false, Json{{"error", "network error"}}, Json());
    // An HTML error page with status 502 gives ok false, a null body and a meta with status 502,
    // so the caller can tell it from a failed transfer, whose meta is null. A 404 with a JSON body
    // gives ok true.
    if (r.body.is_discarded()) return cb(false, Json(), metaOf(r));
    cb(true, r.body, metaOf(r));
  });
}

// JSON text that never throws: a text that is not UTF-8 is written with replacement characters.
std::string textOf(const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Names and ids are encoded one segment at a time, so a slash inside one cannot add a path
// segment.
std::string classPath(const std::string& className) { return "classes/" + platform::http::urlEncode(className); }

std::string objectPath(const std::string& className, const std::string& objectId) {
  return classPath(className) + "/" + platform::http::urlEncode(objectId);
}

// Null, arrays and plain values become {}, so a POST or PUT body is an object in every case.
Json objectOr(const Json& data) { return data.is_object() ? data : Json::object(); }

}  // namespace

void sendObject(const std::string& className, const Json& data, Callback cb) {
  send("POST", classPath(className), objectOr(data), std::move(cb));
}

void getObject(const std::string& className, const std::string& objectId, Callback cb) {
  send("GET", objectPath(className, objectId), std::nullopt, std::move(cb));
}

void updateObject(const std::string& className, const std::string& objectId, const Json& data, Callback cb) {
  send("PUT", objectPath(className, objectId), objectOr(data), std::move(cb));
}

void queryKeys(const std::string& className, const Json& where, const std::vector<std::string>& keys, Callback cb) {
  // A string is taken as finished JSON text and not quoted again; any other value is serialised
  // here.
  const std::string condition = where.is_string() ? where.get<std::string>() : textOf(where);
  std::string path = classPath(className) + "?where=" + platform::http::urlEncode(condition);
  if (!keys.empty()) {
    std::string joined;
    for (const auto& k : keys) joined += (joined.empty() ? "" : ",") + k;
    // The keys are joined first and encoded as one value: {"a", "b"} becomes "a,b" before
    // encoding. With no keys the parameter is left out.
    path += "&keys=" + platform::http::urlEncode(joined);
  }
  send("GET", path, std::nullopt, std::move(cb));
}

void callCloud(const std::string& name, const Json& params, Callback cb) {
  if (!cb) {
    // The outcome only: a reply is never printed.
    cb = [name](bool ok, const Json&, const Json& meta) {
      const Json status = meta.is_object() ? meta.value("status", Json()) : Json();
      platform::console::print(std::string("callCloud ") + (ok ? "true" : "false") + " " + name + " " + textOf(status));
    };
  }
  send("POST", "functions/" + platform::http::urlEncode(name), objectOr(params), std::move(cb));
}

}  // namespace parse_mod_wrapper
