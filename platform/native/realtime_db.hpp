#pragma once
// The realtime database's native client: values in one tree addressed by paths (keys joined
// by "/", no leading "/"), written with set, update (merging fields) and remove, read with
// get and with ordered, limited queries of a path's children, and one child listener that
// hears the entries under its path at once and after every change there. Offline
// persistence keeps a copy on the device. Every answer arrives later, on the loop thread.
//
// A read of a path without data answers error "no data" (not isError); a failure answers
// isError with the error's text. A key holding ".", "#", "$", "[", "]" or a control
// character is not a path: it answers isError "invalid path" and touches nothing. A written
// {".sv": "timestamp"} stands for the database's time of the write, in milliseconds.
//
// The desktop keeps the tree in memory for the run (MemoryRealtimeDb), so the game's own
// reads see its writes and the listener hears them. Tests install ScriptedRealtimeDb and
// answer the reads themselves, or a MemoryRealtimeDb filled as they need.
#include <optional>
#include <string>
#include <vector>

#include "platform/native/service.hpp"

namespace platform::native {

enum class DbSort { None, ByChild };

struct DbQuery {
  DbSort sort = DbSort::None;
  std::string sortChild;              // the child key ByChild orders by
  std::optional<int> limitedToLast;   // the last entries in that order
  Json endingAtValue = nullptr;       // the highest order value included; null: no end
  Json toJson() const;
};

struct DbEvent {
  bool isError = false;
  std::string error;  // "no data" for a read of nothing; the failure's text
  Json data = nullptr;  // the value read; for a query or the listener, the entries by key
};

using DbReply = std::function<void(const DbEvent&)>;

class RealtimeDb {
 public:
  virtual ~RealtimeDb() = default;
  virtual void init() = 0;
  // The error when persistence cannot be enabled (set too late, already active).
  virtual std::optional<std::string> enablePersistence() = 0;
  virtual void set(const std::string& path, const Json& value, DbReply done) = 0;
  // Each field of `fields` replaces that child of path (a field may itself be a path).
  virtual void update(const std::string& path, const Json& fields, DbReply done) = 0;
  virtual void remove(const std::string& path, DbReply done) = 0;
  virtual void get(const std::string& path, DbReply reply) = 0;
  virtual void query(const std::string& path, const DbQuery& query, DbReply reply) = 0;
  // The one listener: a second listen() replaces the first.
  virtual void listen(const std::string& path, const DbQuery& query, DbReply listener) = 0;
  virtual void stopListening() = 0;
  static std::unique_ptr<RealtimeDb> makeDesktop();

  // The keys of a path, or none when it is not a valid path ("" is the root).
  static std::optional<std::vector<std::string>> keysOf(const std::string& path);
  // The children of `value` that the query selects, by key.
  static Json select(const Json& value, const DbQuery& query);
};

class MemoryRealtimeDb : public RealtimeDb {
 public:
  void init() override {}
  std::optional<std::string> enablePersistence() override;
  void set(const std::string& path, const Json& value, DbReply done) override;
  void update(const std::string& path, const Json& fields, DbReply done) override;
  void remove(const std::string& path, DbReply done) override;
  void get(const std::string& path, DbReply reply) override;
  void query(const std::string& path, const DbQuery& query, DbReply reply) override;
  void listen(const std::string& path, const DbQuery& query, DbReply listener) override;
  void stopListening() override;

  // The whole tree (null when empty).
  const Json& tree() const { return root_; }

 private:
  bool write(const std::vector<std::string>& keys, const Json& value);
  const Json* find(const std::vector<std::string>& keys) const;
  void notify(const std::vector<std::vector<std::string>>& changed);
  void sendListened();

  Json root_ = nullptr;
  bool persistent_ = false;
  std::optional<std::vector<std::string>> listenKeys_;
  DbQuery listenQuery_;
  EventSink<DbEvent> listener_;
};

// Records "init", "enablePersistence", "set" {path, value}, "update" {path, value}, "remove"
// {path}, "get" {path}, "query" {path, query}, "listen" {path, query} and "stopListening".
// Writes answer done at once (later); reads wait for answerRead(); emit() sends a listener
// event.
class ScriptedRealtimeDb : public RealtimeDb {
 public:
  void init() override { log.record("init"); }
  std::optional<std::string> enablePersistence() override {
    log.record("enablePersistence");
    return persistenceError;
  }
  void set(const std::string& path, const Json& value, DbReply done) override;
  void update(const std::string& path, const Json& fields, DbReply done) override;
  void remove(const std::string& path, DbReply done) override;
  void get(const std::string& path, DbReply reply) override;
  void query(const std::string& path, const DbQuery& query, DbReply reply) override;
  void listen(const std::string& path, const DbQuery& query, DbReply listener) override;
  void stopListening() override;

  // Answers the oldest waiting get or query.
  bool answerRead(DbEvent event) { return reads_.answer(std::move(event)); }
  bool emit(DbEvent event) { return listener_.send(std::move(event)); }
  bool isListening() const { return listener_.isSet(); }

  CallLog log;
  std::optional<std::string> persistenceError;
  DbEvent writeAnswer;  // what every write answers

 private:
  void answerWrite(DbReply done);
  Waiting<DbEvent> reads_;
  EventSink<DbEvent> listener_;
};

}  // namespace platform::native
