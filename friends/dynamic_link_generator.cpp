#include "friends/dynamic_link_generator.hpp"

#include <regex>

#include "account/current_user.hpp"
#include "account/parse_mod.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_event_recorder.hpp"
#include "friends/dynalinks.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;
namespace cfg = app_configuration;

namespace DynamicLinkGenerator {

namespace {

constexpr const char* kRecorded = "dlgLocalSet";
constexpr const char* kLinkClass = "PV_DLG";
// A Google account photo's host; its size suffix "=s<n>[-c]" is replaced by the preview's.
constexpr const char* kGooglePhotoMarker = "googleusercontent.com";

struct Lock {
  bool held = false;
  platform::TimerHandle release;
};
Lock& lock() {
  static Lock l;
  return l;
}
PV_TEST_RESET([] { lock() = Lock{}; })

void unlock() {
  lock().held = false;
  lock().release.cancel();
}

std::string text(const Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
bool isSet(const std::string& s) { return !s.empty() && s != "xxx"; }

// The template with the name put where "%s" stands, as plain text.
std::string fill(std::string templ, const std::string& name) {
  const auto at = templ.find("%s");
  if (at != std::string::npos) templ.replace(at, 2, name);
  return templ;
}

std::string previewImageOf(const Json& record) {
  std::string photo = text(record.value("photoUrl", Json()));
  if (photo.empty()) photo = text(record.value("img", Json()));
  if (photo.empty()) return "";
  if (photo.find("http") == std::string::npos) return text(cfg::get(cfg::DlgLocalImgsUrl)) + photo;
  if (photo.find(kGooglePhotoMarker) != std::string::npos) {
    photo = std::regex_replace(photo, std::regex("=s[0-9]+(-c)?$"), "");
    photo += "=s" + std::to_string(static_cast<int>(cfg::number(cfg::DlgInviteImgSize))) + "-c";
  }
  return photo;
}

void remember(const std::string& userId, const std::string& path) {
  app_settings::set(app_settings::DlgUserPath, Json{{"userId", userId}, {"path", path}});
  comm_eventRecorder::record(kRecorded);
}

void makeLink(const std::string& userId, const std::optional<std::string>& date, Callback done) {
  std::string path = "friendrequest?senderId=" + urlEncode(userId);
  if (date) path += "&date=" + urlEncode(*date);
  auto b = comm::dynalinks::create();
  b->setPath(path)
      .setName(userId)
      .setReferrer("action=friendrequest&senderId=" + urlEncode(userId))
      .setShorten(true)
      .setTitle(text(cfg::get(cfg::DlgInviteDfltTitle)))
      .setDesc(text(cfg::get(cfg::DlgInviteDfltText)))
      .setImageUrl(text(cfg::get(cfg::DlgInviteDfltImg)));
  if (CurrentUserData::isValid()) {
    const Json record = CurrentUserData::getData();
    const std::string page = text(cfg::get(cfg::DlgInvitePage));
    if (isSet(page)) {
      std::string name = text(record.value("name", Json()));
      const std::string fallback = page + "?inviter=" + urlEncode(name.empty() ? "صديقك" : name) +
                                   "&senderId=" + urlEncode(userId);
      b->setAndroidFallbackUrl(fallback).setIosFallbackUrl(fallback).setForcedRedirect(true);
    }
    if (const std::string image = previewImageOf(record); !image.empty()) b->setImageUrl(image);
    if (const std::string name = text(record.value("name", Json())); !name.empty()) {
      b->setTitle(fill(text(cfg::get(cfg::DlgInviteTitle)), name));
      b->setDesc(fill(text(cfg::get(cfg::DlgInviteText)), name));
    }
  }
  b->buildUrl([userId, done](const Json& r) {
    if (r.value("success", false) == true) {
      std::string path = text(r.value("shortened_path", Json()));
      if (path.empty()) path = text(r.value("path", Json()));
      remember(userId, path);
      if (cfg::get(cfg::DlgStoreParse) != false)
        ParseMod::updateObjectWithUserId(kLinkClass, userId, Json{{"dl", path}}, [](const Json&) {});
    }
    done(r);
  });
}

std::string nowSeconds() {
  return std::to_string(platform::Runtime::current().clock().wallUnixMs() / 1000);
}

}  // namespace

std::string urlEncode(const std::string& s) { return comm::dynalinks::urlEncodeKeeping(s, ""); }

std::string urlDecode(const std::string& s) {
  auto hexval = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && hexval(s[i + 1]) >= 0 && hexval(s[i + 2]) >= 0) {
      out += static_cast<char>(hexval(s[i + 1]) * 16 + hexval(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  std::string lf;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '\r' && i + 1 < out.size() && out[i + 1] == '\n') continue;
    lf += out[i];
  }
  return lf;
}

Json parseUrl(const std::string& url) {
  Json r = Json::object();
  auto after = [&url](const std::string& key) -> std::optional<std::string> {
    const auto at = url.find(key);
    if (at == std::string::npos) return std::nullopt;
    const auto start = at + key.size();
    const auto end = url.find('&', start);
    return url.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  if (auto s = after("senderId=")) r["senderId"] = urlDecode(*s);
  if (auto d = after("date=")) r["date"] = *d;
  const auto q = url.find('?');
  const std::string before = url.substr(0, q);
  const auto slash = before.find_last_of('/');
  const std::string action = slash == std::string::npos ? before : before.substr(slash + 1);
  if (!action.empty()) r["action"] = action;
  return r;
}

void createInviteLink(const std::string& userId, std::optional<std::string> date, Callback callback) {
  if (userId.empty() || userId == CurrentUserData::kLocalId) return;
  if (!callback) callback = [](const Json&) {};
  if (lock().held) {
    platform::console::print("DynamicLinkGenerator: Another invite link is being generated");
    return callback(Json{{"success", false}, {"busy", true}, {"error", "Another invite link is being generated"}});
  }
  lock().held = true;
  lock().release = platform::Runtime::current().timers().after(static_cast<platform::Ms>(kLockMs), [] { lock().held = false; });
  auto done = [callback](const Json& r) {
    unlock();
    callback(r);
  };
  const std::string domain = comm::dynalinks::domainUrl();
  const Json kept = app_settings::get(app_settings::DlgUserPath);
  if (kept.is_object() && text(kept.value("userId", Json())) == userId && !text(kept.value("path", Json())).empty() &&
      comm_eventRecorder::hasOccurredRecently(kRecorded, cfg::number(cfg::DlgExpTimeSec))) {
    return done(Json{{"url", domain + "/" + text(kept["path"])}});
  }
  makeLink(userId, date, [userId, domain, done](const Json& r) {
    if (r.value("exists", false) != true) return done(r);
    // The path is taken: the link kept on the backend, or a path of its own with today's time.
    if (cfg::get(cfg::DlgCheckParse) == false) return makeLink(userId, nowSeconds(), done);
    ParseMod::getObjectWithUserId(kLinkClass, userId, {"dl"}, [userId, domain, done](const Json& reply) {
      const std::string dl = reply.is_object() && reply.value("data", Json()).is_object()
                                 ? text(reply["data"].value("dl", Json()))
                                 : std::string();
      if (!dl.empty()) {
        remember(userId, dl);
        return done(Json{{"url", domain + "/" + dl}});
      }
      makeLink(userId, nowSeconds(), done);
    });
  });
}

}  // namespace DynamicLinkGenerator
