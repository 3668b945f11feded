#pragma once
// Remembers, across runs, when a named event last happened and how often. One recorder for
// the whole process, kept in the document store "EventRecorder": under the event's name the
// device clock time in whole seconds of its last record, under the name followed by "_n" its
// count. Nothing expires. Moving the device clock back makes an event look more recent.
#include <cstdint>
#include <optional>
#include <string_view>

namespace comm_eventRecorder {

inline constexpr const char* fileName = "EventRecorder";

// Stores the current time under the name and adds 1 to its count.
void record(std::string_view name);
// Seconds since the name was last recorded, nothing when it never was.
std::optional<std::int64_t> lastOccur(std::string_view name);
// True when the name was recorded no more than that many seconds ago.
bool hasOccurredRecently(std::string_view name, double seconds);
// True when its count is above 0.
bool hasOccured(std::string_view name);
// Its count, 0 when never recorded.
std::int64_t timesOccured(std::string_view name);
// Adds 1 to the count without touching the time; gives the new count.
std::int64_t incTimesOccured(std::string_view name);
// Sets the count to 0; the time stays.
void resetTimesOccured(std::string_view name);

}  // namespace comm_eventRecorder
