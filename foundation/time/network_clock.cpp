/*
 * Turns a single HTTP Date header into a running local clock. sync() starts the request,
 * answered() checks and parses the reply, and syncedAt() stores the time beside the up-time
 * reading of that moment; localTime() then adds the up-time passed since. All of them share one
 * State, whose generation number ties a pending callback to the run that started it. A failed
 * answer leaves the clock unsynced but free to ask again, and nothing here retries on its own, so
 * a caller has to call sync() once more.
 */
#include "foundation/time/network_clock.hpp"

#include <optional>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/device.hpp"
#include "platform/services/http.hpp"

namespace NetworkClock {
namespace {

struct State {
  bool synced = false;
  bool syncing = false;
  // A placeholder until synced is true; localTime() does not read it before then.
  date base{1, 1, 1};
  double uptimeAtSync = 0;  // ms
  // Zero means there is no request to cancel, which is also the case while a trusted wall clock
  // sync is pending.
  platform::http::RequestId request = 0;
  std::uint64_t generation = 0;  // answers of an earlier run (before reset) are ignored
  std::string urlOverride;
  bool trustWallClock = false;
};

State& state() {
  static State s;
  return s;
}

// The device up-time in milliseconds. Apple devices report seconds; the simulator and
// Android report milliseconds.
double uptimeMs(platform::Runtime& rt) {
  const double reading = platform::device::uptimeReading(rt.clock());
  return comm_device::isiOS() && !comm_device::isSimulator() ? reading * 1000.0 : reading;
}

// A configured address: a non-empty text other than "xxx".
std::optional<std::string> configuredText(std::string_view member) {
  const platform::Json v = app_configuration::get(member);
  if (v.is_string() && !v.get<std::string>().empty() && v.get<std::string>() != "xxx")
    return v.get<std::string>();
  return std::nullopt;
}

// The configured timeSourceUrl, else the game's own backend (graphicsPoint); none while
// neither is configured.
std::optional<std::string> timeSourceUrl() {
  const State& s = state();
  if (!s.urlOverride.empty()) return s.urlOverride;
  if (auto url = configuredText(app_configuration::timeSourceUrl)) return url;
  return configuredText(app_configuration::graphicsPoint);
}

// The first time of the run: from here on the clock counts from `now`.
void syncedAt(platform::Runtime& rt, date now) {
  State& s = state();
  // The state is filled in before the event is dispatched, so a listener that calls localTime() or
  // timestamp() already gets the synced time.
  s.base = now;
  s.synced = true;
  s.uptimeAtSync = uptimeMs(rt);
  rt.bus().dispatch(kSyncedEvent, platform::Json{{"time", s.base}});
}

void answered(std::uint64_t generation, const platform::http::Event& e) {
  State& s = state();
  // This check comes before any change to the state, because syncing and request may by now belong
  // to a newer run.
  if (generation != s.generation) return;
  // Cleared ahead of the checks below, so that every early return leaves the way open for another
  // sync().
  s.syncing = false;
  s.request = 0;
  if (e.isError) {
    platform::console::print("NetworkClock: Sync Network error!");
    return;
  }
  const std::optional<std::string> header = e.responseHeaders.get("Date");
  if (!header) {
    platform::console::print("dateString is NIL !!!");
    return;
  }
  std::optional<date> parsed = date::parse(*header);
  if (!parsed) {
    platform::console::print("NetworkClock: the Date header cannot be read, not synced");
    return;
  }
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  // The parsed header is UTC wall time, while getUnixTimestamp() reads a value as local time. On a
  // device three hours ahead of UTC, 20:00:00 GMT becomes 23:00:00 here, and timestamp() leads
  // back to the same instant.
  parsed->tolocal();
  syncedAt(*rt, *parsed);
}

}  // namespace

void sync() {
  State& s = state();
  if (s.synced || s.syncing) return;
  auto* rt = platform::Runtime::currentOrNull();
  if (!rt) return;
  if (s.trustWallClock) {
    // Delivered on the loop like an answer, never inside the call that asked.
    s.syncing = true;
    rt->after(0, [generation = s.generation] {
      State& st = state();
      auto* r = platform::Runtime::currentOrNull();
      if (generation != st.generation || st.synced || !r) return;
      st.syncing = false;
      syncedAt(*r, date());
    });
    return;
  }
  const std::optional<std::string> url = timeSourceUrl();
  if (!url) {
    platform::console::print("NetworkClock: no time source (neither timeSourceUrl nor a backend address is configured)");
    return;
  }
  s.syncing = true;
  const std::uint64_t generation = s.generation;
  s.request = platform::http::request(
      *url, "GET", [generation](const platform::http::Event& e) {
        // Other phases of the request are ignored, so syncing stays true until it has ended.
        if (e.phase == platform::http::Phase::Ended) answered(generation, e);
      });
}

bool isSynced() { return state().synced; }

date localTime() {
  const State& s = state();
  auto* rt = platform::Runtime::currentOrNull();
  if (!s.synced || !rt) return date();
  date now = s.base;
  // Both readings are in milliseconds, so 1500 of them add 1.5 seconds to the copy; base itself
  // stays unchanged, and repeated calls do not build up error.
  now.addseconds((uptimeMs(*rt) - s.uptimeAtSync) / 1000.0);
  return now;
}

// The result can jump forwards or backwards when the first answer arrives, since the source
// changes from the device clock to the server's time. Code that compares stored timestamps has to
// cope with that.
std::int64_t timestamp() {
  auto* rt = platform::Runtime::currentOrNull();
  if (state().synced && rt) return localTime().getUnixTimestamp();
  if (rt) return rt->clock().wallUnixSeconds();
  return date().getUnixTimestamp();
}

std::int64_t serverTimeStamp() { return timestamp() * 1000; }

void setTimeSourceUrl(std::string url) { state().urlOverride = std::move(url); }

// Only sync() reads this flag, so setting it does not sync the clock by itself and does not affect
// a request already under way.
void trustWallClock() { state().trustWallClock = true; }

void reset() {
  State& s = state();
  if (s.syncing && s.request != 0 && platform::Runtime::currentOrNull())
    platform::http::cancel(s.request);
  // The counter has to outlive the fresh State. If it went back to 0, a late callback from the
  // first run would match again and sync the new run with an old answer.
  const std::uint64_t generation = s.generation + 1;
  s = State{};
  s.generation = generation;
}
PV_TEST_RESET(reset)

}  // namespace NetworkClock
