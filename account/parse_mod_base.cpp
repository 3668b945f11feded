#include "account/parse_mod_base.hpp"

#include "account/comm_parse.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace ParseModBase {
namespace {

std::string& token() {
  static std::string t;
  return t;
}
void resetToken() { token().clear(); }
PV_TEST_RESET(resetToken)

void answerLater(std::function<void(const Json&)> callback, Json reply) {
  platform::Runtime::current().post([callback = std::move(callback), reply = std::move(reply)] { callback(reply); });
}

std::string joinPath(std::string url, const std::string& path) {
  if (!url.empty() && url.back() != '/') url += '/';
  return url + path;
}

std::string serverPath(const std::string& path) { return joinPath(comm_parse::settings().serverUrl, path); }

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
    r.ok = !e.isError && e.status > 0;
    r.status = e.status;
    r.body = Json::parse(e.response, nullptr, false);
    r.headers = e.responseHeaders;
    callback(r);
  }, std::move(o));
}

void answerNotOk(std::function<void(const RawReply&)> callback) {
  platform::Runtime::current().post([callback = std::move(callback)] { callback(RawReply{}); });
}

}  // namespace

void request(const std::string& method, const std::string& path, const std::optional<Json>& body,
             std::function<void(const RawReply&)> callback) {
  if (!callback) callback = [](const RawReply&) {};
  comm_parse::init();
  if (!comm_parse::isConfigured()) {
    platform::console::print("ParseModBase: no backend for " + method + " " + path.substr(0, path.find('?')));
    return answerNotOk(std::move(callback));
  }
  send(serverPath(path), method, backendOptions(), body, std::move(callback));
}

void request(const EndpointConfig& endpoint, const std::string& method, const std::string& path,
             const std::optional<Json>& body, std::function<void(const RawReply&)> callback) {
  if (!callback) callback = [](const RawReply&) {};
  if (endpoint.serverAddress.empty()) return answerNotOk(std::move(callback));
  platform::http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.headers.add("Accept", "application/json");
  o.headers.add("X-Parse-Application-Id", endpoint.applicationId);
  if (!endpoint.restApiKey.empty()) o.headers.add("X-Parse-REST-API-Key", endpoint.restApiKey);
  if (!endpoint.masterKey.empty()) o.headers.add("X-Parse-Master-Key", endpoint.masterKey);
  send(joinPath(endpoint.serverAddress, path), method, std::move(o), body, std::move(callback));
}

void setSessionToken(std::string t) { token() = std::move(t); }
const std::string& sessionToken() { return token(); }

void callCloud(const std::string& function, const Json& fields, std::function<void(const Json&)> callback) {
  if (!callback) callback = [](const Json&) {};
  comm_parse::init();
  if (!comm_parse::isConfigured()) {
    platform::console::print("ParseModBase: no backend for " + function);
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
      callback(Json{{"error", e.isError ? e.errorMessage : "status " + std::to_string(e.status)}});
      return;
    }
    Json body = Json::parse(e.response, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
      platform::console::print("ParseModBase: " + function + " answered something that is not JSON");
      callback(Json{{"error", "bad reply"}});
      return;
    }
    callback(body.contains("result") ? body["result"] : body);
  }, std::move(o));
}

}  // namespace ParseModBase
