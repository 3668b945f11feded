#pragma once
// Shared pieces of the native-service stand-ins. Every service has one interface, a desktop
// (headless) implementation and a scripted test double that records its calls and lets the
// test answer. Answers always arrive later on the loop thread (native::later), never inside
// the call that asked; a caller that may be gone by then passes owner.bind(fn) as its
// callback, which drops the answer once the owner ended.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// What a scripted double keeps of the calls that wait for the test's answer: the callbacks of
// one operation, oldest first. answer() hands the oldest its arguments later, on the loop.
template <class... A>
class Waiting {
 public:
  using Fn = std::function<void(const A&...)>;
  void add(Fn fn) { queue_.push_back(std::move(fn)); }
  // False when no call waits.
  bool answer(A... args) {
    if (queue_.empty()) return false;
    Fn fn = std::move(queue_.front());
    queue_.pop_front();
    if (fn) later([fn = std::move(fn), ... args = std::move(args)] { fn(args...); });
    return true;
  }
  std::size_t size() const { return queue_.size(); }
  bool empty() const { return queue_.empty(); }
  void clear() { queue_.clear(); }

 private:
  std::deque<Fn> queue_;
};

// A listener a service keeps for the events it sends on its own (ad events, sign-in
// events): send() delivers later, on the loop, to the listener set at that moment.
template <class E>
class EventSink {
 public:
  using Fn = std::function<void(const E&)>;
  void set(Fn fn) { fn_ = std::move(fn); }
  bool isSet() const { return static_cast<bool>(fn_); }
  // False when no listener is set (the event is dropped).
  bool send(E event) const {
    if (!fn_) return false;
    later([fn = fn_, event = std::move(event)] { fn(event); });
    return true;
  }

 private:
  Fn fn_;
};

// Writes a file into the "shared" folder of the data root, where the desktop puts what a
// phone would hand to another app (shares, mails). False when it could not.
bool writeSharedFile(const std::string& name, std::string_view bytes);

// The console line of a service that this device does not have.
void notAvailable(const std::string& service, const std::string& op);
// What the player sees when a screen or sheet they asked for does not exist on this device
// (the desktop's stand-ins for the game service's screens): the UI kit installs a visible
// answer at start; without one it is the console line alone. nullptr removes it.
void setUnavailableNotice(std::function<void(const std::string& what)> notice);
// notAvailable(), and then the notice with what was asked for.
void notAvailableToPlayer(const std::string& service, const std::string& op);
// notAvailable(), then reply gets {isError: true, errorMessage: "not available"} later.
void notAvailableReply(const std::string& service, const std::string& op, Reply reply);

}  // namespace platform::native
