/*
 * Files each registration under its event name in listeners_ and under its id in names_, with a
 * bound_ entry as well when an owner is involved. An id present in names_ is what makes a listener
 * live: removal erases it, and a running dispatch looks it up before each call. Removing by id or
 * by name therefore has to keep all three maps in step.
 */
#include "platform/core/event_bus.hpp"

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"

namespace platform {

EventBus::ListenerId EventBus::addListener(const std::string& name, Listener fn) {
  ListenerId id = next_++;
  // Shared ownership lets a dispatch snapshot copy pointers, and keeps a listener that removes
  // itself allocated until its call returns.
  listeners_[name].push_back({id, std::make_shared<Listener>(std::move(fn))});
  names_[id] = name;
  return id;
}

EventBus::ListenerId EventBus::listen(const Owner& owner, const std::string& name, Listener fn) {
  if (!owner.alive()) return 0;
  ListenerId id = addListener(name, std::move(fn));
  auto token = std::make_shared<ListenerId>(id);
  std::weak_ptr<ListenerId> weak = token;
  Bound b;
  b.token = token;
  // bound_ keeps the token's only lasting strong reference, so once that entry is gone lock()
  // fails and the captured bus is not touched.
  b.link = owner.onEnd([this, weak] {
    if (auto t = weak.lock()) removeListener(*t);
  });
  bound_.emplace(id, std::move(b));
  return id;
}

bool EventBus::removeListener(ListenerId id) {
  auto n = names_.find(id);
  if (n == names_.end()) return false;
  if (auto b = bound_.find(id); b != bound_.end()) {
    auto entry = std::move(b->second);
    bound_.erase(b);
    entry.link.release();
  }
  auto& list = listeners_[n->second];
  std::erase_if(list, [id](const Entry& e) { return e.id == id; });
  names_.erase(n);
  return true;
}

void EventBus::removeAll(const std::string& name) {
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return;
  auto entries = std::move(it->second);
  listeners_.erase(it);
  for (auto& e : entries) {
    names_.erase(e.id);
    if (auto b = bound_.find(e.id); b != bound_.end()) {
      auto entry = std::move(b->second);
      bound_.erase(b);
      entry.link.release();
    }
  }
}

int EventBus::dispatchEvent(const Json& event) {
  if (!event.is_object() || !event.contains("name") || !event["name"].is_string()) {
    console::print("Runtime: dispatch of an event without a name");
    return 0;
  }
  const std::string name = event["name"];
  auto it = listeners_.find(name);
  if (it == listeners_.end()) return 0;
  // Snapshot: listeners added during the dispatch wait for the next one; removed ones are
  // skipped because their id is gone.
  std::vector<Entry> snapshot = it->second;
  int called = 0;
  for (auto& e : snapshot) {
    if (!names_.count(e.id)) continue;
    // Counted before the call, so a listener that throws is included in the result.
    ++called;
    guarded("event listener", [&] { (*e.fn)(event); });
  }
  return called;
}

int EventBus::dispatch(const std::string& name, Json fields) {
  // Fields that are not an object are replaced by an empty one, and a "name" among them gives way
  // to the argument.
  if (!fields.is_object()) fields = Json::object();
  fields["name"] = name;
  return dispatchEvent(fields);
}

bool EventBus::hasListeners(const std::string& name) const {
  auto it = listeners_.find(name);
  // Removing the last listener by id leaves an empty list under the name, so finding the key is
  // not enough.
  return it != listeners_.end() && !it->second.empty();
}

}  // namespace platform
