/*
 * Runs callbacks by due time and then by id, moving the clock along with them. queue_ holds the
 * callables, while index_ gives an id's due time so that cancel() can rebuild the queue key;
 * entries enter and leave both together. runUntil() works in passes, which bounds chains of
 * zero-delay callbacks.
 */
#include "platform/core/scheduler.hpp"

#include <string>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"

namespace platform {

Scheduler::Id Scheduler::at(Ms due, std::function<void()> fn) {
  Id id = next_++;
  queue_.emplace(Key{due, id}, std::move(fn));
  index_.emplace(id, due);
  return id;
}

bool Scheduler::cancel(Id id) {
  auto it = index_.find(id);
  if (it == index_.end()) return false;
  queue_.erase(Key{it->second, id});
  index_.erase(it);
  return true;
}

std::optional<Ms> Scheduler::nextDue() const {
  if (queue_.empty()) return std::nullopt;
  return queue_.begin()->first.first;
}

bool Scheduler::runUntil(Ms until, Clock& clock) {
  int passesAtInstant = 0;
  Ms lastInstant = -1;
  while (!queue_.empty()) {
    Ms instant = queue_.begin()->first.first;
    if (instant > until) break;
    if (instant < clock.now()) instant = clock.now();  // late items run at the current time
    if (instant == lastInstant) {
      if (++passesAtInstant > kMaxPassesPerInstant) {
        console::print("Runtime: runaway chain of zero-delay callbacks at " + std::to_string(instant) +
                       " ms; stopped");
        return false;
      }
    } else {
      lastInstant = instant;
      passesAtInstant = 0;
    }
    // One pass: everything due now that existed when the pass began.
    const Id snapshot = next_;
    while (!queue_.empty()) {
      auto it = queue_.begin();
      if (it->first.first > instant) break;
      // Skip items made during this pass: they wait for the next one.
      auto pick = it;
      while (pick != queue_.end() && pick->first.first <= instant && pick->first.second >= snapshot) ++pick;
      if (pick == queue_.end() || pick->first.first > instant) break;
      Ms due = pick->first.first;
      // Taken out of both maps before the call, so the callback may schedule or cancel freely;
      // cancelling its own id returns false.
      auto fn = std::move(pick->second);
      index_.erase(pick->first.second);
      queue_.erase(pick);
      // An item due at 90 with the clock at 100 runs at 100.
      clock.setNow(std::max(due, clock.now()));
      ++itemsRun_;
      guarded("scheduled callback", fn);
    }
  }
  return true;
}

}  // namespace platform
