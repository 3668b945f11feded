// The upload side of the current user: the progress record, the uploads of what differs from
// the uploaded record, and the pull-and-merge on demand.
#include "account/current_user.hpp"
#include "account/current_user_store.hpp"
#include "account/facebook_utils.hpp"
#include "account/image_uploader.hpp"
#include "account/parse_server.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/helpers/image_util.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/http.hpp"

using platform::Json;

namespace CurrentUserData {

using namespace detail;

namespace {

// Holds the one set of progress callbacks this code reads. It starts out empty and the test reset
// empties it again, so a reader has to test a member before calling it.
ProgressSources& sources() {
  static ProgressSources s;
  return s;
}
PV_TEST_RESET([] { sources() = ProgressSources{}; })

constexpr double kPhotoTimeoutSeconds = 20;
// Side in pixels of the square photo, used both for the size asked of the graph address and for
// the resize before an upload.
constexpr int kPhotoSide = 256;

// The single listener told that a player's photo file is in place. It may be empty, which
// tellPhotoSaved checks.
std::function<void(const std::string&)>& photoSaved() {
  static std::function<void(const std::string&)> f;
  return f;
}
PV_TEST_RESET([] { photoSaved() = nullptr; })

void tellPhotoSaved(const std::string& id) {
  if (photoSaved()) photoSaved()(id);
}

std::string photoUrlOf(const Json& record) {
  const Json v = record.value("photoUrl", Json());
  return v.is_string() ? v.get<std::string>() : std::string();
}

// The photo address last marked as uploaded for this id, "" when there is none. sync compares it
// with the record's photoUrl to decide whether the photo still has to go up.
std::string uploadedPhoto(const std::string& id) {
  const Json v = userStore(id)->get(kUploadedPhoto);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// Uploads the photo file and, on success, remembers that address as uploaded.
void uploadPhotoOf(const std::string& id, const std::string& url) {
  // A failed upload leaves the mark as it was, so the next sync still finds the photo pending and
  // tries again.
  uploadImage([id, url](bool ok) {
    if (!ok) return log("the sign-in photo was not uploaded");
    auto store = userStore(id);
    store->set(kUploadedPhoto, url);
    store->save();
  });
}

// A source that was not set counts as 0 rather than being called empty.
int count(const std::function<int()>& f) { return f ? f() : 0; }

bool isText(const Json& v) { return v.is_string() && !v.get<std::string>().empty(); }

Json clientError(const char* message) { return Json{{"isError", true}, {"status", "CLIENT_ERROR"}, {"message", message}}; }

// A missing or non-text field becomes "", so the merge gets three strings whatever the record
// holds.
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
  // Both callbacks must be set: one says whether something waits, the other supplies the fields.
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
      // Runs only when this very upload carried "daily", so a reply to a name change cannot mark
      // the stars as uploaded.
      if (fields.contains("daily") && sources().dailySynced) sources().dailySynced();
    }
    if (onReply) onReply(reply);
  });
}

}  // namespace

// Replaces the whole set: a callback left empty in the new one is gone, not kept from the old one.
void setProgressSources(ProgressSources s) { sources() = std::move(s); }
const ProgressSources& progressSources() { return sources(); }

Json getProgress() {
  const auto& s = sources();
  return Json{{"level", getScore()}, {"s", count(s.spins)}, {"c", count(s.coins)}, {"stars", count(s.totalStars)}};
}

// With nothing stored the result is {}, which makes each filled field count as changed and so go
// up in the next sync.
Json uploadedRecord() {
  const Json v = userStore(getId())->get(kUploaded);
  return v.is_object() ? v : Json::object();
}

// Sends only the fields that differ from the uploaded record, plus the photo when its address is
// new. An invalid user and an empty set of changes both end at once with true and {}, since
// nothing had to be sent.
void sync(std::function<void(bool, const Json&)> onDone, bool withProgress) {
  if (!onDone) onDone = [](bool, const Json&) {};
  if (!isValid()) return onDone(true, Json::object());
  const std::string id = getId();
  // After a failed fetch the backend's record has to be merged before a comparison means
  // something, so this path hands over to fetchAndSyncUserData and skips the field uploads below.
  if (flag(id, kFailedToFetch)) {
    fetchAndSyncUserData(id, identityOf(getData()), [onDone](const MergeOutcome& o) {
      if (!o.fetched) return onDone(false, Json::object());
      onDone(o.ok, o.results);
    }, "sync");
    return;
  }
  const Json pub = getPublicData(), uploaded = uploadedRecord();
  const std::string photoUrl = photoUrlOf(getData());
  const bool photoPending = !photoUrl.empty() && photoUrl != uploadedPhoto(id);
  // The photo is already uploaded, so only the local file matters: announce it, or fetch it again
  // if it has disappeared. This download is not part of the completion below.
  if (!photoPending && !photoUrl.empty()) {
    if (platform::files::exists(id, platform::files::Dir::Documents)) {
      tellPhotoSaved(id);
    } else {
      downloadImage(photoUrl, [id](bool ok) {
        if (ok) tellPhotoSaved(id);
      });
    }
  }
  // A field missing on both sides compares null with null and does not differ. With "Ann" here and
  // nothing uploaded, it does.
  auto differs = [&](const char* key) { return pub.value(key, Json()) != uploaded.value(key, Json()); };
  Json changes = Json::object();
  // Empty texts are left out, so a blank local name cannot overwrite the one the backend holds.
  if (isText(pub["name"]) && differs("name")) changes["name"] = pub["name"];
  // The email travels by its own route and does not enter the changes; a non-text value is passed
  // as "".
  retrySaveEmail(pub["email"].is_string() ? pub["email"].get<std::string>() : std::string());
  if (isText(pub["country"]) && differs("country")) changes["country"] = pub["country"];
  if (isText(pub["pushToken"]) && differs("pushToken")) changes["pushToken"] = pub["pushToken"];
  // A cleared avatar is sent as a removal only when the backend has one.
  const Json& img = pub["img"];
  // An acknowledged removal takes img out of the uploaded record, after which the marker would
  // differ from null in each later sync. The second test stops that repeat.
  if ((isText(img) || ParseServer::IS_DELETE(img)) && differs("img") &&
      !(ParseServer::IS_DELETE(img) && !uploaded.contains("img")))
    changes["img"] = img;
  if (withProgress) {
    // Progress is compared field by field, while the daily fields go in without comparison because
    // waitingDaily has already decided that they need an upload.
    const Json progress = getProgress(), daily = waitingDaily();
    for (const auto& [k, v] : progress.items())
      if (uploaded.value(k, Json()) != v) changes[k] = v;
    for (const auto& [k, v] : daily.items()) changes[k] = v;
  }
  // The country is looked up for the next upload when none is saved yet.
  if (!isText(pub["country"])) UserCountry::getCountryCode([](std::optional<std::string>) {});
  if (changes.empty() && !photoPending) return onDone(true, Json::object());
  // Both parts answer into one record; the completion runs once, when the last has ended.
  struct Parts {
    // Shared by both callbacks, which keep it alive until the last has run. With a changed name
    // and a new photo, waiting starts at 2; the first end makes it 1 and returns, the second makes
    // it 0 and calls onDone.
    int waiting = 0;
    Json results = Json::object();
    std::function<void(bool, const Json&)> onDone;
  };
  auto parts = std::make_shared<Parts>();
  // Set in full before either part starts, so a part that answers early cannot complete the sync
  // alone.
  parts->waiting = (changes.empty() ? 0 : 1) + (photoPending ? 1 : 0);
  parts->onDone = onDone;
  auto ended = [parts](const char* part, bool ok) {
    parts->results[part] = ok;
    if (--parts->waiting > 0) return;
    // The overall result is that of the data part. A failed photo shows only in results, and a
    // sync with a photo alone reports true.
    parts->onDone(parts->results.value("data", true), parts->results);
  };
  if (photoPending) {
    downloadImage(photoUrl, [id, photoUrl, ended](bool ok) {
      if (ok) {
        tellPhotoSaved(id);
        // The upload is started but not waited for: "photo" in the results tells whether the
        // download worked.
        uploadPhotoOf(id, photoUrl);
      }
      ended("photo", ok);
    });
  }
  if (!changes.empty()) {
    send(id, changes, [ended](const Json& reply) { ended("data", reply.value("status", "") == "SUCCESS"); });
  }
}

// Sends the given fields without comparing them to the uploaded record, adding the push token if
// that has changed.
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
  // The caller hears the reply first; the email retry follows whatever the reply was.
  send(id, all, [onDone](const Json& reply) {
    onDone(reply);
    retrySaveEmail();
  });
}

// The file name is the player's id itself, which is why other methods here can compare it with
// getId() to notice a change of player.
PhotoFile getPhotoPath() { return PhotoFile{getId(), platform::files::Dir::Documents}; }

void setPhotoSavedListener(std::function<void(const std::string&)> listener) { photoSaved() = std::move(listener); }

// The target file is fixed when the call is made, so a change of player during the request does
// not redirect the photo to the new player's file.
void downloadImage(const std::string& url, std::function<void(bool)> onDone) {
  if (!onDone) onDone = [](bool) {};
  const PhotoFile file = getPhotoPath();
  // The id serves as a file name, so one that is not a bare name is refused, as is the local
  // player's. The refusal is posted to the runtime, so onDone does not run inside the call.
  if (url.empty() || !platform::files::isBareName(file.filename) || file.filename == kLocalId) {
    return platform::Runtime::current().post([onDone] { onDone(false); });
  }
  std::string address = url;
  // Only graph addresses take a size: one without a query gains "?width=256&height=256". Others
  // are fetched as they are.
  if (app_configuration::getOnce(app_configuration::useFbSDK) == true && url.find("graph.") != std::string::npos)
    address = facebookUtils::getFacebookGraphURL(url, kPhotoSide, kPhotoSide);
  // Fetched under a name of its own and put in place only for a 2xx answer: an error page
  // never replaces the photo.
  const std::string part = file.filename + ".download";
  platform::http::Options o;
  o.response = platform::http::FileRef{part, file.baseDirectory};
  o.timeout = kPhotoTimeoutSeconds;
  platform::http::request(address, "GET", [file, part, onDone](const platform::http::Event& e) {
    // The order of the tests matters: the rename comes last, so it is tried only after a good
    // answer.
    const bool good = !e.isError && e.status >= 200 && e.status <= 299 &&
                      platform::files::rename(part, file.filename, file.baseDirectory);
    // Clears the partial file after a failure; after a successful rename there is none left under
    // that name.
    if (platform::files::exists(part, file.baseDirectory)) platform::files::remove(part, file.baseDirectory);
    onDone(good && platform::files::exists(file.filename, file.baseDirectory));
  }, std::move(o));
}

void uploadImage(std::function<void(bool)> onDone) {
  if (!onDone) onDone = [](bool) {};
  const PhotoFile file = getPhotoPath();
  // Resizes the saved photo in place, so the file uploaded below is the 256 by 256 one.
  imageUtil::resizeToFillAndSave(file.filename, kPhotoSide, kPhotoSide, file.baseDirectory);
  platform::Runtime::current().timers().after(10, [file, onDone] {
    if (getId() != file.filename) return onDone(false);  // the player changed meanwhile
    ImageUploader::uploadProfileImage(file.filename, file.baseDirectory,
                                      [onDone](bool ok, const std::optional<std::string>&) { onDone(ok); });
  });
}

// Returns a file only if it is already on disk. Otherwise it starts a download and returns
// nothing; the photo-saved listener tells when the file has arrived.
std::optional<PhotoFile> getLocalPlayerRemoteImage() {
  if (!isValid()) return std::nullopt;
  const PhotoFile file = getPhotoPath();
  if (platform::files::exists(file.filename, file.baseDirectory)) return file;
  const std::string url = photoUrlOf(getData());
  if (url.empty()) return std::nullopt;
  const std::string id = file.filename;
  downloadImage(url, [id, url](bool ok) {
    // If the player changed meanwhile, the new one must not be told about, or upload, the former
    // player's photo.
    if (!ok || getId() != id) return;
    tellPhotoSaved(id);
    if (uploadedPhoto(id) != url) uploadPhotoOf(id, url);
  });
  return std::nullopt;
}

bool canSyncWithServer() {
  // A negative interval turns timed syncs off. With 60 and a last sync at 1000, second 1059 is
  // refused and 1060 allowed; without a stored time the last sync counts as 0.
  const double minTime = app_configuration::number(app_configuration::minTimeBetweenSyncs);
  if (minTime < 0) return false;
  const Json last = app_settings::get(app_settings::lastSyncTime);
  return nowSeconds() - (last.is_number() ? last.get<double>() : 0) >= minTime;
}

// Fetches, merges and uploads the record. force skips the waiting time but not the validity check.
void syncWithServer(std::function<void(const Json&)> onDone, bool force) {
  if (!onDone) onDone = [](const Json&) {};
  if (!isValid()) return onDone(clientError("User is not valid"));
  if (!force && !canSyncWithServer()) return onDone(clientError("Cannot sync with server yet"));
  const std::string id = getId();
  fetchAndSyncUserData(id, identityOf(getData()), [id, onDone](const MergeOutcome& o) {
    if (!o.fetched) return onDone(fetchFailure());
    if (!o.ok) return onDone(clientError("The merged record was not uploaded"));
    // Stored only after the merged record went up, so a failed attempt does not make the next one
    // wait.
    app_settings::set(app_settings::lastSyncTime, nowSeconds());
    // The events describe the current player, so they are left out after a switch; the caller
    // still gets its success.
    if (getId() == id) {
      announce(Json{{"phase", "signedIn"}, {"userId", id}, {"userData", getData()}});
      announce(Json{{"phase", "imageChanged"}, {"userId", id}, {"userData", getPublicData()}});
    }
    onDone(Json{{"isError", false}, {"status", "SUCCESS"}});
  }, "userSync");
}

}  // namespace CurrentUserData
