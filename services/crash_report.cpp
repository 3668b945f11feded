#include "services/crash_report.hpp"

#include <string>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/crash_log.hpp"

namespace comm::crash_report {
namespace {
struct State {
  bool configured = false;
  bool recording = false;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void configure() {
  State& s = state();
  if (s.configured) return;
  s.configured = true;
  s.recording = app_configuration::get(app_configuration::useCrashLog) == true;
  if (s.recording) platform::native::get<platform::native::CrashLog>().start({});
}

void log(std::string_view text) {
  if (!state().recording) return;
  platform::native::get<platform::native::CrashLog>().log(std::string(text));
}

void setIntValue(std::string_view key, long long value) {
  if (!state().recording) return;
  platform::native::get<platform::native::CrashLog>().setValue(std::string(key), value);
}

void setStringValue(std::string_view key, std::string_view value) {
  if (!state().recording) return;
  platform::native::get<platform::native::CrashLog>().setValue(std::string(key), std::string(value));
}

bool isRecording() { return state().recording; }

void resetForTests() { state() = State{}; }
PV_TEST_RESET(resetForTests)

}  // namespace comm::crash_report
