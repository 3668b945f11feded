#pragma once
// Friend requests in the realtime database. One entry per request, under the recipient and
// keyed by the sender: requests/<recipient>/<sender> = {s, t}.
//   t  milliseconds: the database server's own time for an ordinary request (written as the
//      server-time placeholder {".sv": "timestamp"}), the network clock's time less
//      linkInviteOffset seconds for one registered from an invite link;
//   s  "1" for a request registered from an invite link, absent otherwise.
// The database's rules (backend/database.rules.json) let a player write an entry only under
// its own sender key, or a link-registered one under itself, with a time not in the future,
// and read and delete only what is under itself.
//
// social::DBs builds the database objects once: reads and writes go through the native client
// on a device and through the REST client in the development simulator when the deployment
// names the database (realtimeDatabaseUrl); the listener is always the native client's.
#include <map>
#include <memory>
#include <string>

#include "account/realtime_db.hpp"
#include "foundation/helpers/promise.hpp"

namespace social {

class FirebaseServer {
 public:
  // db serves reads and writes, pluginDb the listener; restDb is kept (it may be null).
  FirebaseServer(IDatabase& db, FirebaseDbPlugin& pluginDb, FirebaseDbRest* restDb);

  // A user id that may be a key of a request path: 1 to 128 letters, digits, "-", "_" or ":".
  static bool isUserKey(const std::string& id);

  // Merges the entry into requests/<recipient>/<sender> (an `s` stored there stays); cb gets
  // the write's answer ({isError, errorMessage} on failure, also for ids that are no keys).
  void addRequest(const std::string& recipient, const std::string& sender, bool byLink, DbCallback cb = {});
  void deleteRequest(const std::string& recipient, const std::string& sender, DbCallback cb = {});

  // The requests to the player: {result = [{id, timestamp, byLink}], isError false}, newest
  // first; rejected with the failure's text. With options.limit (any value) the last 20 by
  // time. While a list for the same id is on its way, its promise is returned.
  Promise::Ptr getAllFriendRequests(const std::string& userId, const platform::Json& options = platform::Json::object());

  // The listener on requests/<userId> (the last InviteFetchCount entries by time), whose
  // events reach the runtime event bus as "invite" {data: entries by sender id}. A count
  // missing or below 1 only stops the running one.
  void startInvitesListener(const std::string& userId);
  void stopInvitesListener(const std::string& userId);

  IDatabase& db() { return db_; }
  FirebaseDbRest* restDb() { return rest_; }

 private:
  IDatabase& db_;
  FirebaseDbPlugin& plugin_;
  FirebaseDbRest* rest_;
  std::map<std::string, Promise::Ptr> pendingLists_;
};

namespace DBs {

// The database's base address from the deployment ("" when none is set).
std::string realtimeDatabaseUrl();
// Builds the objects on first use.
FirebaseDbPlugin& firebaseDatabasePlugin();
// The REST client, or null when the deployment names no database.
FirebaseDbRest* firebaseDatabaseRest();
FirebaseServer& firebaseServer();
void init();

}  // namespace DBs

}  // namespace social
