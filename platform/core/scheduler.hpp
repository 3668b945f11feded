#pragma once
// One queue of scheduled work keyed by (due time, sequence): timers, tween starts and ends,
// delayed calls, scene-effect ends and faked answers all go through it, so everything that
// is due at the same instant runs in the order it was scheduled.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

#include "platform/core/clock.hpp"

namespace platform {

class Scheduler {
 public:
  using Id = std::uint64_t;

  // Enqueues fn at `due`. Never runs it here, even when due is in the past.
  Id at(Ms due, std::function<void()> fn);
  bool cancel(Id id);
  bool isPending(Id id) const { return index_.count(id) != 0; }
  std::optional<Ms> nextDue() const;
  bool empty() const { return queue_.empty(); }

  // Runs every item due at or before `until`, earliest first, setting the clock to each
  // item's due time while it runs. A pass takes the items that are due when it starts;
  // items enqueued during a pass wait for the next pass, even when already due.
  // Returns false when a runaway chain of zero-delay items kept one instant busy.
  bool runUntil(Ms until, Clock& clock);

  std::size_t itemsRun() const { return itemsRun_; }

  static constexpr int kMaxPassesPerInstant = 100000;

 private:
  using Key = std::pair<Ms, Id>;
  std::map<Key, std::function<void()>> queue_;
  std::unordered_map<Id, Ms> index_;
  Id next_ = 1;
  std::size_t itemsRun_ = 0;
};

}  // namespace platform
