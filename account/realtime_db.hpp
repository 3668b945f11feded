#pragma once
// The realtime database's clients, behind one interface: the native client over the device's
// plugin (platform::native::RealtimeDb: offline persistence and the one listener that feeds the
// runtime event "invite") and the REST client over the database's REST interface, authorised
// with a token from the authentication service (the development simulator's path).
//
// Paths are keys joined by "/" without a leading "/" (requests/<recipient>/<sender>). Reads
// answer a database reply:
//   {result, empty (no data: result is then an empty record), isError, errorMessage,
//    error ("no Token" when the REST client had no token)}
// Writes and deletions answer {isError, errorMessage} on failure and a record without isError
// once the database took them; without a callback the answer is printed as "defaultListener".
// A path that is not one (a key with ".", "#", "$", "[", "]" or a control character) is
// refused with isError and nothing is sent.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/time/timed_variable.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/native/realtime_db.hpp"

namespace social {

using DbCallback = std::function<void(const platform::Json& reply)>;
using DbQuery = platform::native::DbQuery;

class IDatabase {
 public:
  virtual ~IDatabase() = default;
  // Replaces the value at path with data.
  virtual void set(const std::string& path, const platform::Json& data, DbCallback cb) = 0;
  // Merges the fields of data into the value at path (fields not named stay).
  virtual void update(const std::string& path, const platform::Json& data, DbCallback cb) = 0;
  virtual void get(const std::string& path, DbCallback cb) = 0;
  // Removes the value at path (the database's delete).
  virtual void remove(const std::string& path, DbCallback cb) = 0;
  // The children of path, ordered and limited by the query.
  virtual void query(const std::string& path, const DbQuery& options, DbCallback cb) = 0;
};

// The native client. The plugin is initialised once per process, before the first operation;
// on a device (not in the simulator) offline persistence is enabled then.
class FirebaseDbPlugin : public IDatabase {
 public:
  FirebaseDbPlugin();
  void set(const std::string& path, const platform::Json& data, DbCallback cb) override;
  void update(const std::string& path, const platform::Json& data, DbCallback cb) override;
  void get(const std::string& path, DbCallback cb) override;
  void remove(const std::string& path, DbCallback cb) override;
  void query(const std::string& path, const DbQuery& options, DbCallback cb) override;

  // A plugin read event as a database reply: "no data" and an event without data are an
  // empty result, an error event {isError}.
  static platform::Json handleDatabaseResponse(const platform::native::DbEvent& event);

  // Starts the client's one listener on path (no path: stops it). Each event that is not an
  // error goes to the listener ({isError false, data}); without one it is sent on the runtime
  // event bus as "invite" {data}. In the simulator the path is kept and nothing listens.
  using Listener = std::function<void(const platform::Json& event)>;
  void setListener(const std::optional<std::string>& path, const DbQuery& options = {}, Listener listener = {});
  const std::optional<std::string>& listenedPath() const { return listenPath_; }

  // The once-per-process initialisation is made again by the next operation (tests).
  static void forgetInitialisation();

  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  static platform::native::RealtimeDb& plugin();
  std::optional<std::string> listenPath_;
  platform::Lifetime lifetime_;
};

// The REST client on the database's base address. Every request carries the token as `auth`
// in its query, so no request address is ever printed.
class FirebaseDbRest : public IDatabase {
 public:
  // How long a fetched token is used before a new one is asked for.
  static constexpr platform::Ms kTokenLifetimeMs = 50000;

  explicit FirebaseDbRest(std::string baseAddress);
  void set(const std::string& path, const platform::Json& data, DbCallback cb) override;
  void update(const std::string& path, const platform::Json& data, DbCallback cb) override;
  void get(const std::string& path, DbCallback cb) override;
  void remove(const std::string& path, DbCallback cb) override;
  void query(const std::string& path, const DbQuery& options, DbCallback cb) override;

  // One authorised request; cb gets the HTTP answer mapped by `map`. query is "" or a text
  // that begins with "?".
  struct Answer {
    bool transferFailed = false;
    int status = -1;
    std::string body;
  };
  void request(const std::string& path, const std::string& method, std::function<void(const Answer&)> cb,
               const std::optional<platform::Json>& body = std::nullopt, const std::string& query = "");

  // The query text of the options: "?limitToLast=N&orderBy=%22child%22" (the parts present).
  static std::string queryText(const DbQuery& options);
  // The token as the `auth` value: letters, digits and spaces ("+") stay, line feeds become
  // CR LF, every other byte is "%" and two upper-case hexadecimal digits.
  static std::string formEncode(const std::string& text);

  const std::string& baseAddress() const { return base_; }
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  void withToken(std::function<void(std::optional<std::string>)> go);
  void write(const std::string& path, const std::string& method, const std::optional<platform::Json>& body,
             DbCallback cb);

  std::string base_;
  std::shared_ptr<TimedVariable<platform::Json>> token_;  // {uid, token}
  platform::Lifetime lifetime_;
};

}  // namespace social
