#pragma once
// The runtime's bus of named events. Dispatch is synchronous: listeners run inside the
// dispatch call, in registration order. Adding or removing listeners while a dispatch runs is
// safe: a listener removed during a dispatch is not called afterwards, one added is called
// from the next dispatch on.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/lifetime.hpp"

namespace platform {

using Json = nlohmann::json;

class EventBus {
 public:
  using ListenerId = std::uint64_t;
  using Listener = std::function<void(const Json& event)>;

  ListenerId addListener(const std::string& name, Listener fn);
  // A listener that is removed when `owner` ends (0 and nothing added when it has ended).
  ListenerId listen(const Owner& owner, const std::string& name, Listener fn);
  bool removeListener(ListenerId id);
  void removeAll(const std::string& name);

  // event is an object with at least "name". Returns the number of listeners called.
  int dispatchEvent(const Json& event);
  int dispatch(const std::string& name, Json fields = Json::object());

  bool hasListeners(const std::string& name) const;

 private:
  struct Entry {
    ListenerId id;
    std::shared_ptr<Listener> fn;
  };
  // Listeners bound to an owner: their registration on it, and a token the owner's ender
  // holds weakly (so an owner that outlives the bus calls nothing).
  struct Bound {
    OwnerLink link;
    std::shared_ptr<ListenerId> token;
  };
  std::unordered_map<ListenerId, Bound> bound_;
  std::unordered_map<std::string, std::vector<Entry>> listeners_;
  std::unordered_map<ListenerId, std::string> names_;
  ListenerId next_ = 1;
};

}  // namespace platform
