#pragma once
// Shared pieces of the native-service stand-ins. Every service has one interface, a desktop
// (headless) implementation and a scripted test double that records its calls and lets the
// test answer. Answers always arrive later on the loop thread (Runtime::post), never inside
// the call that asked.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/services/files.hpp"

namespace platform::native {

using Reply = std::function<void(const Json&)>;

struct FileRef {
  std::string filename;
  files::Dir dir = files::Dir::Documents;
};

// Queues fn on the current runtime's loop. Without a runtime it is dropped with a line.
void later(std::function<void()> fn);

// What a test double saw.
struct Call {
  std::string op;
  Json args;
};

class CallLog {
 public:
  void record(std::string op, Json args = Json::object()) { calls_.push_back({std::move(op), std::move(args)}); }
  const std::vector<Call>& calls() const { return calls_; }
  int count(const std::string& op) const;
  // The newest call of that name, or nullptr.
  const Call* last(const std::string& op) const;
  std::vector<std::string> ops() const;
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
};

// The installed implementation of each service interface T (T::makeDesktop() until a test
// or the app installs another).
namespace detail {
void registerReset(std::function<void()> reset);
}

template <class T>
class Registry {
 public:
  static T& get() {
    auto& p = slot();
    if (!p) p = T::makeDesktop();
    return *p;
  }
  static void install(std::unique_ptr<T> impl) { slot() = std::move(impl); }
  static void reset() { slot().reset(); }

 private:
  static std::unique_ptr<T>& slot() {
    static std::unique_ptr<T> p;
    static bool registered = (detail::registerReset([] { slot().reset(); }), true);
    (void)registered;
    return p;
  }
};

template <class T>
T& get() { return Registry<T>::get(); }
// Installs impl for T and returns it (handy for doubles: auto& d = install<T>(...)).
template <class T, class Impl>
Impl& install(std::unique_ptr<Impl> impl) {
  Impl& ref = *impl;
  Registry<T>::install(std::move(impl));
  return ref;
}
// Back to the desktop implementations of every service used so far.
void resetAll();

// The shape of the services whose subsystem comes later: asynchronous operations by name,
// with JSON arguments and a JSON answer. Each service lists its operation names.
class OpService {
 public:
  virtual ~OpService() = default;
  virtual bool isAvailable() const = 0;
  // The reply gets the operation's answer; {isError: true, errorMessage} on failure.
  virtual void call(const std::string& op, Json args, Reply reply) = 0;
};

// Answers every operation with {isError: true, errorMessage: "not available"}.
template <class Base>
class NotAvailable : public Base {
 public:
  explicit NotAvailable(std::string name) : name_(std::move(name)) {}
  bool isAvailable() const override { return false; }
  void call(const std::string& op, Json, Reply reply) override;

 private:
  std::string name_;
};

// Records the calls; the test answers the oldest pending call of an operation.
template <class Base>
class ScriptedOps : public Base {
 public:
  bool isAvailable() const override { return available; }
  void call(const std::string& op, Json args, Reply reply) override {
    log.record(op, args);
    pending_[op].push_back(std::move(reply));
  }
  // False when no call of that operation waits for an answer.
  bool answer(const std::string& op, Json result) {
    auto it = pending_.find(op);
    if (it == pending_.end() || it->second.empty()) return false;
    Reply r = std::move(it->second.front());
    it->second.pop_front();
    if (r) later([r = std::move(r), result = std::move(result)] { r(result); });
    return true;
  }
  std::size_t pendingCount(const std::string& op) const {
    auto it = pending_.find(op);
    return it == pending_.end() ? 0 : it->second.size();
  }

  CallLog log;
  bool available = true;

 private:
  std::map<std::string, std::deque<Reply>> pending_;
};

void notAvailableReply(const std::string& service, const std::string& op, Reply reply);

template <class Base>
void NotAvailable<Base>::call(const std::string& op, Json, Reply reply) {
  notAvailableReply(name_, op, std::move(reply));
}

}  // namespace platform::native
