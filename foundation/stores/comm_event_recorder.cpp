#include "foundation/stores/comm_event_recorder.hpp"

#include <memory>
#include <string>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/stores/io_utils.hpp"
#include "foundation/stores/stored_value.hpp"

namespace comm_eventRecorder {

namespace {

std::shared_ptr<comm_datasaver> store() { return comm_datasaver::create(fileName); }

std::string countKey(std::string_view name) { return std::string(name) + "_n"; }

// Times are device seconds and counts stay far below this; a stored value outside it, or of
// another type, reads as absent (with one console line).
constexpr std::int64_t kMaxStored = 1'000'000'000'000;

// A stored whole number, or nothing when the entry is absent or not a whole number in range.
std::optional<std::int64_t> number(std::string_view key) {
  const platform::Json* v = store()->peek(key);
  if (!v) return std::nullopt;
  const auto kind = storedValue::Kind::integer(-kMaxStored, kMaxStored);
  if (!storedValue::fits(*v, kind)) {
    storedValue::report(*v, key, storedValue::describe(kind), "absent", {"comm_eventRecorder", fileName});
    return std::nullopt;
  }
  return storedValue::integer(v, key, 0, -kMaxStored, kMaxStored, {"comm_eventRecorder", fileName});
}

}  // namespace

void record(std::string_view name) {
  auto s = store();
  s->set(name, ioUtils::deviceClockSeconds(), true);
  // One write holds both the time and the count.
  s->set(countKey(name), timesOccured(name) + 1);
}

std::optional<std::int64_t> lastOccur(std::string_view name) {
  auto t = number(name);
  if (!t) return std::nullopt;
  return ioUtils::deviceClockSeconds() - *t;
}

bool hasOccurredRecently(std::string_view name, double seconds) {
  auto since = lastOccur(name);
  return since && static_cast<double>(*since) <= seconds;
}

bool hasOccured(std::string_view name) { return timesOccured(name) > 0; }

std::int64_t timesOccured(std::string_view name) { return number(countKey(name)).value_or(0); }

std::int64_t incTimesOccured(std::string_view name) {
  std::int64_t n = timesOccured(name) + 1;
  store()->set(countKey(name), n);
  return n;
}

void resetTimesOccured(std::string_view name) { store()->set(countKey(name), 0); }

}  // namespace comm_eventRecorder
