#pragma once
// A persisted sliding-window limit: at most maxEvents events in any timeWindow seconds, on
// network time (NetworkClock::timestamp, the device clock until the clock has synced). The
// event times live in the document store of the limiter's name under "events", oldest
// first, so the limit holds across restarts. The profile limits renaming with one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"

namespace comm {

// A span of seconds in words, in its largest whole unit ("3 أيام", "ساعتين", "يوم").
std::string durationWording(std::int64_t seconds);

class EventLimiter {
 public:
  struct Recorded {
    bool ok = false;
    std::string message;  // "Event limit reached" when refused
    explicit operator bool() const { return ok; }
  };

  static std::shared_ptr<EventLimiter> create(std::string name, std::int64_t timeWindow,
                                              int maxEvents);
  // The rename limiter: "rename", the window renameLimitTime and the count renameLimitCount
  // of the configuration.
  static std::shared_ptr<EventLimiter> createRenameLimiter();

  // Records an event at the current network time, unless the window is full (then false
  // and "Event limit reached", and nothing changes).
  Recorded record();
  // True when fewer than maxEvents events lie within the window.
  bool hasSlot();
  // Seconds until the next slot frees; 0 when one is free.
  std::int64_t timeUntilNextSlot();
  // "يمكنك الآن " + action when a slot is free, else "يمكنك " + action + " بعد " and the
  // wait in words ("يمكنك تغيير الاسم بعد 5 ساعات").
  std::string timeToNextSlotString(std::string_view action);

  const std::string& name() const { return name_; }
  std::int64_t timeWindow() const { return timeWindow_; }
  int maxEvents() const { return maxEvents_; }

 private:
  EventLimiter(std::string name, std::int64_t timeWindow, int maxEvents);
  std::vector<std::int64_t> events() const;
  void store(const std::vector<std::int64_t>& events);
  // Drops events older than the window (saving only when one was dropped).
  std::vector<std::int64_t> flush();

  std::string name_;
  std::int64_t timeWindow_;
  int maxEvents_;
  std::shared_ptr<comm_datasaver> store_;
};

}  // namespace comm
