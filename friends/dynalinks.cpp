#include "friends/dynalinks.hpp"

#include "account/parse_mod_base.hpp"
#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/services/http.hpp"
#include "platform/services/json.hpp"

using platform::Json;

namespace comm::dynalinks {

namespace {

constexpr double kTimeoutSeconds = 10;

std::string textOf(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
// A member that is exactly true (a reply of another type reads as not).
bool isTrue(const Json& o, const char* key) { return o.is_object() && o.contains(key) && o[key] == true; }

std::string prefix() {
  const std::string p = textOf(app_configuration::get(app_configuration::DlgPrefix));
  return p == "xxx" ? "" : p;
}

void fail(const Callback& cb, const std::string& error, bool exists = false) {
  platform::console::print("comm.dynalinks: " + error);
  Json r{{"success", false}, {"error", error}};
  if (exists) r["exists"] = true;
  if (cb) cb(r);
}

std::string errorOf(const Json& body, const char* fallback) {
  if (body.is_object()) {
    if (body.contains("error") && body["error"].is_string()) return body["error"];
    if (body.contains("message") && body["message"].is_string()) return body["message"];
  }
  return fallback;
}

}  // namespace

std::string domainUrl() {
  const std::string d = textOf(app_configuration::get(app_configuration::DlgDomain));
  if (d.empty()) return "";
  return d.starts_with("http://") || d.starts_with("https://") ? d : "https://" + d;
}

std::string urlEncodeKeeping(const std::string& text, std::string_view marks) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' && (i == 0 || text[i - 1] != '\r')) {
      out += "%0D%0A";
    } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               (c != 0 && marks.find(static_cast<char>(c)) != std::string_view::npos)) {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string urlEncode(const std::string& text) { return urlEncodeKeeping(text, "-._~"); }

Builder& Builder::setPath(const std::string& path) {
  path_ = prefix() + path;
  return *this;
}
Builder& Builder::setTitle(std::string v) { title_ = std::move(v); return *this; }
Builder& Builder::setDesc(std::string v) { desc_ = std::move(v); return *this; }
Builder& Builder::setImageUrl(std::string v) { image_ = std::move(v); return *this; }
Builder& Builder::setShorten(bool v) { shorten_ = v; return *this; }
Builder& Builder::setName(std::string v) { name_ = std::move(v); return *this; }
Builder& Builder::setDefaultUrl(std::string v) { defaultUrl_ = std::move(v); return *this; }
Builder& Builder::setAndroidFallbackUrl(std::string v) { androidFallback_ = std::move(v); return *this; }
Builder& Builder::setIosFallbackUrl(std::string v) { iosFallback_ = std::move(v); return *this; }
Builder& Builder::setForcedRedirect(bool v) { forcedRedirect_ = v; return *this; }
Builder& Builder::setReferrer(std::string v) { referrer_ = std::move(v); return *this; }
Builder& Builder::setIosDeferredDeepLinking(bool v) { iosDeferred_ = v; return *this; }

std::shared_ptr<Builder> create() {
  auto b = std::make_shared<Builder>();
  const Json shorten = app_configuration::get(app_configuration::DlgShorten);
  b->setShorten(shorten.is_boolean() && shorten.get<bool>());
  const std::string dflt = textOf(app_configuration::get(app_configuration::DlgDefaultUrl));
  if (!dflt.empty()) b->setDefaultUrl(dflt);
  return b;
}

void Builder::buildUrl(Callback callback) const {
  if (path_.empty()) return fail(callback, "Link is required");
  Json fields{{"path", path_}, {"shorten", shorten_.value_or(false)}, {"forcedRedirect", forcedRedirect_},
              {"iosDeferredDeepLinking", iosDeferred_}};
  auto put = [&fields](const char* k, const std::optional<std::string>& v) {
    if (v && !v->empty()) fields[k] = *v;
  };
  put("title", title_);
  put("desc", desc_);
  put("imageUrl", image_);
  put("name", name_);
  put("url", defaultUrl_);
  put("androidFallbackUrl", androidFallback_);
  put("iosFallbackUrl", iosFallback_);
  put("referrer", referrer_);
  ParseModBase::callCloud("PV_createShortLink", fields, [callback](const Json& reply) {
    if (!reply.is_object()) return fail(callback, "Failed to create link");
    if (isTrue(reply, "exists")) return fail(callback, "path already taken", true);
    if (!isTrue(reply, "success")) return fail(callback, errorOf(reply, "Failed to create link"));
    const std::string domain = domainUrl();
    const std::string path = textOf(reply.value("path", Json())), shortPath = textOf(reply.value("shortened_path", Json()));
    if (path.empty() && shortPath.empty()) return fail(callback, "Failed to create link");
    Json r{{"success", true}, {"path", path}, {"response", reply}};
    if (!shortPath.empty()) {
      r["url"] = domain + "/" + shortPath;
      r["shorten"] = true;
      r["shortened_path"] = shortPath;
      r["fullUrl"] = domain + "/" + path;
    } else {
      r["url"] = r["fullUrl"] = domain + "/" + path;
      r["shorten"] = false;
    }
    if (callback) callback(r);
  });
}

void resolveShortLink(const std::string& url, Callback callback) {
  if (url.empty()) return fail(callback, "URL is required");
  const std::string endpoint = textOf(app_configuration::get(app_configuration::DlgApiEndpoint));
  if (endpoint.empty()) return fail(callback, "Network error: no short-link service is set up");
  platform::http::Options o;
  o.headers.add("Content-Type", "application/json");
  o.headers.add("Accept", "application/json");
  o.body = Json{{"url", url}}.dump();
  o.timeout = kTimeoutSeconds;
  platform::http::request(endpoint + "short_links/resolve", "POST", [callback](const platform::http::Event& e) {
    if (e.isError) return fail(callback, "Network error: " + (e.errorMessage.empty() ? "unknown" : e.errorMessage));
    const Json body = platform::json::decode(e.response).value.value_or(Json());
    if (e.status < 200 || e.status > 299 || !body.is_object() || body.contains("error"))
      return fail(callback, errorOf(body, "Failed to resolve link"));
    const std::string path = textOf(body.value("path", Json()));
    Json r{{"success", true}, {"fullUrl", domainUrl() + (path.empty() ? "" : "/" + path)}, {"path", path}, {"response", body}};
    for (const char* k : {"android_app", "ios_app", "social_title", "social_description", "social_image_url"})
      if (body.contains(k)) r[k] = body[k];
    if (callback) callback(r);
  }, std::move(o));
}

}  // namespace comm::dynalinks
