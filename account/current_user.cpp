/*
 * Tracks which player is current and keeps that player's record in a store of its own. One lazily
 * loaded State holds the id, its open store and the sign-in under way; after loading, setUser()
 * switches id and store together. onLogin() switches the user, writes the identity into the record
 * and runs a merge, then sends "signedIn" and lets the next waiting sign-in run. The detail
 * functions open a store by id instead, so a merge can write for the player it began with, whoever
 * is current by then.
 */
#include "account/current_user.hpp"

#include <cctype>
#include <deque>
#include <memory>

#include "account/current_user_store.hpp"
#include "account/firebase_server.hpp"
#include "account/parse_server.hpp"
#include "account/user_country.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/record_fields.hpp"
#include "services/crash_report.hpp"
#include "services/notifications_handler.hpp"

namespace CurrentUserData {

using platform::Json;

namespace {
// A sign-in that came while another's merge ran: it runs when that merge has completed.
struct QueuedLogin {
  std::string uid;
  Identity identity;
  std::function<void(bool)> completion;
};
struct State {
  bool loaded = false;
  std::optional<std::string> id;
  // Belongs to id: setUser() drops it when the id changes, and store() opens it on demand.
  std::shared_ptr<comm_datasaver> store;
  // While this is empty, onLogin() runs fetchAndSyncUserData() instead.
  Merge merge;
  bool merging = false;
  std::deque<QueuedLogin> queued;
  std::function<bool(const std::string&)> hasCachedFriends;
  platform::TimerHandle listenerTimer;
};
void scheduleInvitesListener();
// The id the last run kept is current from the module's first use on.
State& state() {
  static State s;
  if (!s.loaded) {
    // Set before the id is read, because scheduleInvitesListener() calls state() again and would
    // otherwise load without end.
    s.loaded = true;
    const Json kept = app_settings::get(app_settings::userId);
    if (kept.is_string() && !kept.get<std::string>().empty()) {
      s.id = kept.get<std::string>();
      scheduleInvitesListener();
    }
  }
  return s;
}

// 10 ms after a signed-in player became current, the friend-request listener starts for it
// (while inviteListenerIfFriends is on, only for a player with friends in the store).
void scheduleInvitesListener() {
  State& s = state();
  // A timer left from the previous user is dropped even when the new state needs none.
  s.listenerTimer.cancel();
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt || !isValid()) return;
  const std::string id = getId();
  s.listenerTimer = rt->after(10, [id] {
    State& now = state();
    // The player may have signed out or changed during the 10 ms.
    if (getId() != id) return;
    // Any value but false keeps the friends check on; with no check installed, the listener then
    // does not start.
    if (app_configuration::get(app_configuration::inviteListenerIfFriends) != false &&
        !(now.hasCachedFriends && now.hasCachedFriends(id)))
      return;
    social::DBs::firebaseServer().startInvitesListener(id);
  });
}

// The id in hexadecimal: whatever an id holds, its store's file name is a plain name of its own.
std::string encoded(const std::string& id) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // Bytes are read as unsigned so that those above 127 still index the digit table correctly. The
  // id "a1" becomes "6131".
  for (unsigned char c : id) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// "nil" contains letters that are not hexadecimal digits, so no encoded id can produce the same
// name.
std::string storeName(const std::optional<std::string>& id) { return "ud_state" + (id ? encoded(*id) : std::string("nil")); }

// Stores of earlier versions were named by the raw id; an id that is a plain name keeps what
// its old store held.
bool plainName(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  for (unsigned char c : id)
    if (!std::isalnum(c) && c != '_' && c != '-') return false;
  return true;
}

std::shared_ptr<comm_datasaver> openStore(const std::optional<std::string>& id) {
  const std::string name = storeName(id);
  auto st = comm_datasaver::create(name);
  // Values are carried over only while the new store is empty and has no file, so old ones cannot
  // replace newer ones.
  if (id && plainName(*id) && st->document().empty() && !platform::files::exists(name, platform::files::Dir::Documents)) {
    const std::string old = "ud_state" + *id;
    if (platform::files::exists(old, platform::files::Dir::Documents)) {
      auto before = comm_datasaver::create(old);
      for (const auto& [k, v] : before->document().items()) st->set(k, v, true);
      st->save();
    }
  }
  return st;
}

comm_datasaver& store() {
  State& s = state();
  if (!s.store) s.store = openStore(s.id);
  return *s.store;
}

void saveData(const Json& data) { store().set("userData", data); }

// Gives "" both for a missing key and for a value that is not a string.
std::string text(const Json& record, const char* key) {
  const auto it = record.find(key);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The device's push token, or nothing while the platform has none.
std::string deviceToken() { return notifications_handler::getDeviceToken().value_or(""); }

void mergeEnded();
}  // namespace

namespace detail {

std::shared_ptr<comm_datasaver> userStore(const std::string& id) { return openStore(id); }

std::string storeNameOf(const std::string& id) { return storeName(id); }

// Only a stored true counts; a missing or different value reads as false.
bool flag(const std::string& id, const char* key) { return userStore(id)->get(key) == true; }
void setFlag(const std::string& id, const char* key, bool value) { userStore(id)->set(key, value); }

void acknowledge(const std::string& id, const Json& fields) {
  auto st = userStore(id);
  Json uploaded = st->get(kUploaded);
  if (!uploaded.is_object()) uploaded = Json::object();
  for (const auto& [k, v] : fields.items()) {
    // A deleted avatar is recorded as an absent key: {name, img} followed by a deletion of img
    // leaves {name}. Keys that fields does not mention stay as they were.
    if (k == "img" && ParseServer::IS_DELETE(v)) {
      uploaded.erase(k);
    } else {
      uploaded[k] = v;
    }
  }
  st->set(kUploaded, uploaded);
}

void announce(Json event) {
  // Without a runtime the event is dropped.
  if (auto* rt = platform::Runtime::currentOrNull()) rt->bus().dispatch("SignEvent", std::move(event));
}

double nowSeconds() {
  auto* rt = platform::Runtime::currentOrNull();
  return rt ? double(rt->clock().wallUnixSeconds()) : 0;
}

void log(const std::string& line) { platform::console::print("CurrentUserData: " + line); }

}  // namespace detail

std::string getId() {
  const auto& id = state().id;
  return id && !id->empty() ? *id : kLocalId;
}

bool isValid() { return getId() != kLocalId; }

void setUser(std::optional<std::string> id) {
  if (id && id->empty()) id.reset();
  State& s = state();
  if (s.id == id) return;
  app_settings::set(app_settings::userId, id ? Json(*id) : Json());
  // The old store is let go before the id changes, so that store() below opens the new player's
  // store at once, including any carry-over.
  s.store.reset();
  s.id = std::move(id);
  store();
  comm::crash_report::setUserId(s.id.value_or(""));
  scheduleInvitesListener();
}

void setCachedFriendsCheck(std::function<bool(const std::string& userId)> check) {
  state().hasCachedFriends = std::move(check);
}

Json getData() {
  const Json d = store().get("userData");
  // Callers rely on getting an object, since they call value() on the result and that throws on
  // other JSON types.
  return d.is_object() ? d : Json::object();
}

std::string getName() {
  const std::string name = text(getData(), "name");
  return name.empty() ? kGuestName : name;
}

void setName(const std::string& name) {
  Json d = getData();
  if (d.value("name", Json()) == name) return;
  d["name"] = name;
  saveData(d);
}

std::optional<std::string> getImage() {
  const Json img = getData().value("img", Json());
  if (!isValid() || !img.is_string()) return std::nullopt;
  return img.get<std::string>();
}

void setImage(const std::optional<std::string>& img) {
  Json d = getData();
  // Clearing stores a delete marker instead of erasing the key, so the next upload still has a
  // removal to send.
  const Json value = img ? Json(*img) : ParseServer::DELETE();
  if (d.value("img", Json()) == value) return;
  d["img"] = value;
  saveData(d);
  if (isValid()) detail::announce(Json{{"phase", "imageChanged"}, {"userId", getId()}, {"userData", getPublicData()}});
}

void onLogin(const std::string& uid, const Identity& identity, std::function<void(bool)> completion) {
  State& s = state();
  if (s.merging) {
    detail::log("a sign-in waits for the login merge under way");
    s.queued.push_back({uid, identity, std::move(completion)});
    return;
  }
  // The merge has to call back even when it fails, because mergeEnded() is what clears this and
  // lets queued sign-ins run.
  s.merging = true;
  setUser(uid);
  Json d = getData();
  auto keep = [&d](const char* key, const std::string& value) {
    // An empty value removes the key, so an e-mail, name or photo address from an earlier sign-in
    // does not linger.
    if (value.empty()) {
      d.erase(key);
    } else {
      d[key] = value;
    }
  };
  keep("email", identity.email);
  keep("name", identity.name);
  // A photo value that is no web address names one of the game's avatars.
  if (!identity.photoUrl.empty() && identity.photoUrl.find("http") == std::string::npos) {
    d["img"] = identity.photoUrl;
  } else {
    keep("photoUrl", identity.photoUrl);
  }
  saveData(d);
  Json userData{{"email", identity.email}, {"name", identity.name}, {"photoUrl", identity.photoUrl}};
  // A merge that failed (the player signed out) or whose user is gone announces nothing.
  auto finish = [uid, userData, completion = std::move(completion)](std::optional<bool> firstSignIn) {
    // Nothing stands for a failed merge, and the id is compared again because the player may have
    // changed while the merge ran. completion runs only when both tests pass. merging is still set
    // at that point, so an onLogin() made from inside completion is queued.
    if (firstSignIn && getId() == uid) {
      detail::announce(Json{{"phase", "signedIn"}, {"userId", uid}, {"userData", userData}});
      if (completion) completion(*firstSignIn);
    }
    // Runs after a failed merge too, or the queue would stall.
    mergeEnded();
  };
  if (s.merge) {
    // An installed merge reports only the first-sign-in flag, so its callback always counts as a
    // success.
    s.merge(uid, identity, [finish](bool firstSignIn) { finish(firstSignIn); });
    return;
  }
  fetchAndSyncUserData(uid, identity, [finish](const MergeOutcome& o) {
    finish(o.fetched ? std::optional<bool>(o.firstSignIn) : std::nullopt);
  }, "login");
}

namespace {
// The merge under way has completed: the next queued sign-in runs.
void mergeEnded() {
  State& s = state();
  // Cleared before onLogin() is called, which would otherwise queue the sign-in again. The entry
  // is popped first as well, since a merge may finish inside that call and come straight back
  // here.
  s.merging = false;
  if (s.queued.empty()) return;
  QueuedLogin next = std::move(s.queued.front());
  s.queued.pop_front();
  onLogin(next.uid, next.identity, std::move(next.completion));
}
}  // namespace

void logout() {
  // Has to come before setUser(), after which getId() answers "local" and the player's id is gone.
  if (isValid()) social::DBs::firebaseServer().stopInvitesListener(getId());
  setUser(std::nullopt);
  detail::announce(Json{{"phase", "signedOut"}});
}

void setLoginMerge(Merge merge) { state().merge = std::move(merge); }

Json getPublicData() {
  // Only a missing id gives null; a user whose id is "local" still gets a record.
  if (!state().id) return nullptr;
  const Json d = getData();
  const std::string lower = UserCountry::getCountrySavedCode();
  std::string token = deviceToken();
  // The device's present token wins; the stored one serves while the platform has none.
  if (token.empty()) token = text(d, "pushToken");
  const auto& sources = progressSources();
  return Json{{"name", d.value("name", Json())},
              {"level", getScore()},
              {"country", lower.empty() ? Json() : Json(lower)},
              {"userId", getId()},
              {"pushToken", token.empty() ? Json() : Json(token)},
              {"email", d.value("email", Json())},
              {"img", d.value("img", Json())},
              {"stars", sources.totalStars ? sources.totalStars() : 0}};
}

int getScore() {
  // A highest solved level of 12 gives 13; when no whole number can be read, 0 is used and the
  // result is 1.
  return int(puzzleRecord::wholeNumber(app_settings::get(app_settings::maxSolvedLevelKey)).value_or(0)) + 1;
}

// Clears loaded as well, so the next use reads the kept id from the settings again.
PV_TEST_RESET([] { state() = State{}; })

}  // namespace CurrentUserData
