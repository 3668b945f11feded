/*
 * Writes, deletes and lists friend requests in the realtime database and keeps a listener on the
 * latest ones. User ids are checked before they become part of a request path; writes and deletes
 * answer through a callback, lists through a promise that overlapping calls for one id share.
 * Stored entries are reshaped and sorted before the promise resolves. The DBs part builds the
 * plugin, the optional REST client and the server together on first access and picks the client
 * that serves reads and writes.
 */
#include "account/firebase_server.hpp"

#include <algorithm>

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/config_deployment.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"

namespace social {

using platform::Json;

namespace {

void log(const std::string& line) { platform::console::print("FirebaseServer: " + line); }

std::string requestPath(const std::string& recipient, const std::string& sender) {
  return "requests/" + recipient + "/" + sender;
}

// Gives a bad id the same answer shape as a failed write, so callers need one error path. The
// answer is posted to the runtime rather than called from here.
void refuse(const DbCallback& cb, const std::string& recipient, const std::string& sender) {
  log("not a request path: " + Json(recipient).dump() + " / " + Json(sender).dump());
  if (!cb) return;
  platform::Runtime::current().post([cb] { cb(Json{{"isError", true}, {"errorMessage", "Invalid user id"}}); });
}

double timeOf(const Json& request) {
  const Json& t = request["timestamp"];
  return t.is_number() ? t.get<double>() : 0;
}

// One friend request of the list from an entry and its key.
Json requestOf(const Json& entry, const std::string& key) {
  Json r{{"id", key}};
  if (entry.is_object()) {
    // A string id stored in the entry wins over its key: key "u7" with {"id": "u9"} gives "u9".
    if (const Json id = entry.value("id", Json()); id.is_string()) r["id"] = id;
    if (entry.contains("t")) r["timestamp"] = entry["t"];
    if (entry.contains("s") && !entry["s"].is_null()) r["byLink"] = entry["s"];
  }
  return r;
}

std::int64_t deviceSeconds() {
  auto* rt = platform::Runtime::currentOrNull();
  return rt ? rt->clock().wallUnixSeconds() : 0;
}

}  // namespace

FirebaseServer::FirebaseServer(IDatabase& db, FirebaseDbPlugin& pluginDb, FirebaseDbRest* restDb)
    : db_(db), plugin_(pluginDb), rest_(restDb) {}

// Ids are pasted into slash-separated paths, so "/" must stay out: "a/b" as recipient would put
// the entry one level deeper than the lists read.
bool FirebaseServer::isUserKey(const std::string& id) {
  if (id.empty() || id.size() > 128) return false;
  return std::all_of(id.begin(), id.end(), [](unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':';
  });
}

void FirebaseServer::addRequest(const std::string& recipient, const std::string& sender, bool byLink, DbCallback cb) {
  if (!isUserKey(recipient) || !isUserKey(sender)) return refuse(cb, recipient, sender);
  Json entry;
  if (byLink) {
    // Without a configured number the entry is dated 864000 seconds, ten days, back: a server time
    // of 1700000000000 ms is stored as 1699136000000, which ranks it below newer requests.
    const double offset = app_configuration::get(app_configuration::linkInviteOffset).is_number()
                              ? app_configuration::get(app_configuration::linkInviteOffset).get<double>()
                              : 864000.0;
    entry = Json{{"s", "1"}, {"t", NetworkClock::serverTimeStamp() - std::int64_t(offset * 1000)}};
  } else {
    // The doubled braces make {".sv": "timestamp"} an object; a single pair would make an array of
    // two strings, which is no placeholder.
    entry = Json{{"t", {{".sv", "timestamp"}}}};
  }
  db_.update(requestPath(recipient, sender), entry, [cb](const Json& reply) {
    if (reply.contains("isError")) log("a friend request was not written: " + reply.value("errorMessage", reply.value("error", "")));
    if (cb) cb(reply);
  });
}

void FirebaseServer::deleteRequest(const std::string& recipient, const std::string& sender, DbCallback cb) {
  if (!isUserKey(recipient) || !isUserKey(sender)) return refuse(cb, recipient, sender);
  db_.remove(requestPath(recipient, sender), [cb](const Json& reply) {
    if (reply.contains("isError")) log("a friend request was not deleted: " + reply.value("errorMessage", reply.value("error", "")));
    if (cb) cb(reply);
  });
}

Promise::Ptr FirebaseServer::getAllFriendRequests(const std::string& userId, const Json& options) {
  // This comes before the options are looked at, so a call that overlaps another for the same id
  // gets that one's list, with or without a limit.
  if (auto it = pendingLists_.find(userId); it != pendingLists_.end()) return it->second;
  auto promise = Promise::create();
  if (!isUserKey(userId)) {
    log("no request list for the user id " + Json(userId).dump());
    promise->rejectWith("Error fetching friend requests: Invalid user id");
    return promise;
  }
  // Registered before the database is asked, because settle erases the entry; a reply arriving
  // during the call would otherwise leave a settled promise behind for later callers.
  pendingLists_[userId] = promise;
  auto settle = [this, userId, promise](const Json& reply) {
    // Erased before the promise settles, on success and failure alike, so a later call asks the
    // database again. The lambda holds this, so the server has to outlive the reply.
    pendingLists_.erase(userId);
    if (reply.value("isError", false)) {
      const Json m = reply.value("errorMessage", Json());
      return promise->rejectWith(std::string("Error fetching friend requests: ") +
                                 (m.is_string() && !m.get<std::string>().empty() ? m.get<std::string>() : "Unknown error"));
    }
    const Json result = reply.value("result", Json());
    Json list = Json::array();
    if (result.is_object()) {
      for (auto it = result.begin(); it != result.end(); ++it) list.push_back(requestOf(it.value(), it.key()));
    } else if (result.is_array()) {
      // The database may return children with small integer keys as an array. The sender key is
      // not passed on then, so the id is "" unless the entry holds one.
      for (const auto& entry : result) list.push_back(requestOf(entry, ""));
    } else {
      // Other types, null included, reject instead of giving an empty list.
      return promise->rejectWith("Unexpected data type returned from query");
    }
    std::stable_sort(list.begin(), list.end(), [](const Json& a, const Json& b) { return timeOf(a) > timeOf(b); });
    promise->resolveWith(Json{{"result", std::move(list)}, {"isError", false}});
  };
  const std::string path = "requests/" + userId;
  if (options.is_object() && options.contains("limit")) {
    DbQuery q;
    q.sort = platform::native::DbSort::ByChild;
    q.sortChild = "t";
    q.limitedToLast = 20;
    // The bound is in milliseconds like "t" and lies one day past the device clock, which leaves
    // room for a clock running up to a day slow.
    q.endingAtValue = (deviceSeconds() + 86400) * 1000;
    db_.query(path, q, settle);
  } else {
    db_.get(path, settle);
  }
  return promise;
}

void FirebaseServer::startInvitesListener(const std::string& userId) {
  // Stopping first means that the early returns below leave no earlier listener running.
  stopInvitesListener(userId);
  const Json count = app_configuration::get(app_configuration::InviteFetchCount);
  if (!count.is_number() || count.get<double>() < 1) return;
  if (!isUserKey(userId)) return log("no invites listener for the user id " + Json(userId).dump());
  DbQuery q;
  q.sort = platform::native::DbSort::ByChild;
  q.sortChild = "t";
  q.limitedToLast = int(count.get<double>());
  plugin_.setListener("requests/" + userId, q);
}

// The id plays no part: the plugin's listener is cleared whichever user it was started for.
void FirebaseServer::stopInvitesListener(const std::string&) { plugin_.setListener(std::nullopt); }

namespace DBs {
namespace {

// The server refers to the other two objects, so they have to live as long as it is in use.
struct Objects {
  std::unique_ptr<FirebaseDbPlugin> plugin;
  std::unique_ptr<FirebaseDbRest> rest;
  std::unique_ptr<FirebaseServer> server;
};

Objects& objects() {
  static Objects o;
  return o;
}
PV_TEST_RESET([] { objects() = Objects{}; })

}  // namespace

std::string realtimeDatabaseUrl() {
  const Json v = config_deployment::value("realtimeDatabaseUrl");
  return v.is_string() ? v.get<std::string>() : "";
}

void init() {
  Objects& o = objects();
  // The server is built last and doubles as the mark that everything is ready.
  if (o.server) return;
  if (const std::string base = realtimeDatabaseUrl(); !base.empty()) o.rest = std::make_unique<FirebaseDbRest>(base);
  o.plugin = std::make_unique<FirebaseDbPlugin>();
  // The simulator has no plugin to read and write through: the REST interface serves it.
  IDatabase& db = comm_device::isSimulator() && o.rest ? static_cast<IDatabase&>(*o.rest) : *o.plugin;
  o.server = std::make_unique<FirebaseServer>(db, *o.plugin, o.rest.get());
}

FirebaseDbPlugin& firebaseDatabasePlugin() {
  init();
  return *objects().plugin;
}

FirebaseDbRest* firebaseDatabaseRest() {
  init();
  return objects().rest.get();
}

FirebaseServer& firebaseServer() {
  init();
  return *objects().server;
}

}  // namespace DBs

}  // namespace social
