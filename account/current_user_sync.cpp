// The upload side of the current user: the progress record, the uploads of what differs from
// the uploaded record, and the pull-and-merge on demand.
#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "account/parse_server.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/test_resets.hpp"

using platform::Json;

namespace CurrentUserData {

using namespace detail;

namespace {

ProgressSources& sources() {
  static ProgressSources s;
  return s;
}
PV_TEST_RESET([] { sources() = ProgressSources{}; })

int count(const std::function<int()>& f) { return f ? f() : 0; }

bool isText(const Json& v) { return v.is_string() && !v.get<std::string>().empty(); }

Json clientError(const char* message) { return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", message}}; }

Identity identityOf(const Json& record) {
  auto text = [&record](const char* key) {
    const Json v = record.value(key, Json());
    return v.is_string() ? v.get<std::string>() : std::string();
  };
  return Identity{text("email"), text("name"), text("photoUrl")};
}

// The daily stars' fields when they wait for an upload ({} otherwise).
Json waitingDaily() {
  const auto& s = sources();
  if (s.dailyNeedsSync && s.dailyNeedsSync() && s.dailyFields) return s.dailyFields();
  return Json::object();
}

// Sends the fields; on "SUCCESS" they join the uploaded record and waiting daily stars count
// as uploaded. Anything else changes nothing.
void send(const std::string& id, const Json& fields, std::function<void(const Json&)> onReply) {
  ParseServer::setUserData(id, fields, [id, fields, onReply = std::move(onReply)](const Json& reply) {
    if (reply.value("status", "") == "SUCCESS") {
      // Only this upload's own fields join the record: two uploads may be in flight.
      acknowledge(id, fields);
      if (fields.contains("daily") && sources().dailySynced) sources().dailySynced();
    }
    if (onReply) onReply(reply);
  });
}

}  // namespace

void setProgressSources(ProgressSources s) { sources() = std::move(s); }
const ProgressSources& progressSources() { return sources(); }

Json getProgress() {
  const auto& s = sources();
  return Json{{"level", getScore()}, {"s", count(s.spins)}, {"c", count(s.coins)}, {"stars", count(s.totalStars)}};
}

Json uploadedRecord() {
  const Json v = userStore(getId())->get(kUploaded);
  return v.is_object() ? v : Json::object();
}

void sync(std::function<void(bool, const Json&)> onDone, bool withProgress) {
  if (!onDone) onDone = [](bool, const Json&) {};
  if (!isValid()) return onDone(true, Json::object());
  const std::string id = getId();
  if (flag(id, kFailedToFetch)) {
    fetchAndSyncUserData(id, identityOf(getData()), [onDone](const MergeOutcome& o) {
      if (!o.fetched) return onDone(false, Json::object());
      onDone(o.ok, o.results);
    }, "sync");
    return;
  }
  const Json pub = getPublicData(), uploaded = uploadedRecord();
  auto differs = [&](const char* key) { return pub.value(key, Json()) != uploaded.value(key, Json()); };
  Json changes = Json::object();
  if (isText(pub["name"]) && differs("name")) changes["name"] = pub["name"];
  retrySaveEmail(pub["email"].is_string() ? pub["email"].get<std::string>() : std::string());
  if (isText(pub["country"]) && differs("country")) changes["country"] = pub["country"];
  if (isText(pub["pushToken"]) && differs("pushToken")) changes["pushToken"] = pub["pushToken"];
  // A cleared avatar is sent as a removal only when the backend has one.
  const Json& img = pub["img"];
  if ((isText(img) || ParseServer::IS_DELETE(img)) && differs("img") &&
      !(ParseServer::IS_DELETE(img) && !uploaded.contains("img")))
    changes["img"] = img;
  if (withProgress) {
    const Json progress = getProgress(), daily = waitingDaily();
    for (const auto& [k, v] : progress.items())
      if (uploaded.value(k, Json()) != v) changes[k] = v;
    for (const auto& [k, v] : daily.items()) changes[k] = v;
  }
  // The country is looked up for the next upload when none is saved yet.
  if (!isText(pub["country"])) UserCountry::getCountryCode([](std::optional<std::string>) {});
  if (changes.empty()) return onDone(true, Json::object());
  send(id, changes, [onDone](const Json& reply) {
    const bool ok = reply.value("status", "") == "SUCCESS";
    onDone(ok, Json{{"data", ok}});
  });
}

void syncProgress(const Json& fields, std::function<void(const Json&)> onDone) {
  if (!onDone) onDone = [](const Json&) {};
  const std::string id = getId();
  if (flag(id, kFailedToFetch)) {
    // The backend's record is fetched and merged first; the whole progress goes with it.
    sync([onDone](bool ok, const Json&) {
      onDone(ok ? Json{{"isError", false}, {"status", "SUCCESS"}} : clientError("The progress was not synchronised"));
    }, true);
    return;
  }
  Json all = fields;
  const Json pub = getPublicData();
  if (isText(pub.value("pushToken", Json())) && pub["pushToken"] != uploadedRecord().value("pushToken", Json()))
    all["pushToken"] = pub["pushToken"];
  send(id, all, [onDone](const Json& reply) {
    onDone(reply);
    retrySaveEmail();
  });
}

bool canSyncWithServer() {
  const double minTime = app_configuration::number(app_configuration::minTimeBetweenSyncs);
  if (minTime < 0) return false;
  const Json last = app_settings::get(app_settings::lastSyncTime);
  return nowSeconds() - (last.is_number() ? last.get<double>() : 0) >= minTime;
}

void syncWithServer(std::function<void(const Json&)> onDone, bool force) {
  if (!onDone) onDone = [](const Json&) {};
  if (!isValid()) return onDone(clientError("User is not valid"));
  if (!force && !canSyncWithServer()) return onDone(clientError("Cannot sync with server yet"));
  const std::string id = getId();
  fetchAndSyncUserData(id, identityOf(getData()), [id, onDone](const MergeOutcome& o) {
    if (!o.fetched) return onDone(fetchFailure());
    if (!o.ok) return onDone(clientError("The merged record was not uploaded"));
    app_settings::set(app_settings::lastSyncTime, nowSeconds());
    if (getId() == id) {
      announce(Json{{"phase", "signedIn"}, {"userId", id}, {"userData", getData()}});
      announce(Json{{"phase", "imageChanged"}, {"userId", id}, {"userData", getPublicData()}});
    }
    onDone(Json{{"isError", false}, {"status", "SUCCESS"}});
  }, "userSync");
}

}  // namespace CurrentUserData
