/*
 * Sends log lines, values and errors to the native crash log, or prints them to the console while
 * recording is off. The public reporting calls pass through firstUse, which installs the
 * unhandled-error listener, and then branch on the recording flag that configure() sets once per
 * run. Errors carry a JSON list of frames, which framesOf parses from a stack text, either the one
 * that came with the error or one taken on the spot.
 */
#include "services/crash_report.hpp"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>

#include "foundation/config/app_configuration.hpp"
#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/native/crash_log.hpp"

namespace comm::crash_report {

using platform::Json;

namespace {

struct State {
  bool configured = false;
  bool recording = false;
  bool listening = false;
};
State& state() {
  static State s;
  return s;
}

platform::native::CrashLog& service() { return platform::native::get<platform::native::CrashLog>(); }
void print(const std::string& line) { platform::console::print("crash_dummy: " + line); }

std::string currentStack() {
  void* frames[64];
  const int n = backtrace(frames, 64);
  std::string out;
  if (char** names = backtrace_symbols(frames, n)) {
    for (int i = 2; i < n; ++i) {  // not this function nor recordError
      out += names[i];
      out += "\n";
    }
    // backtrace_symbols allocates the array and its strings as one block, so a single free
    // releases them all.
    std::free(names);
  }
  return out;
}

void onUnhandled(const platform::UnhandledError& e) {
  // An error that brings no trace gets the stack of this listener call instead.
  const std::string trace = e.trace.empty() ? currentStack() : e.trace;
  recordError(e.message, 0, framesOf(trace, int(app_configuration::number(app_configuration::stackDepth))));
}

// Every use of the module starts listening to unhandled errors.
void firstUse() {
  State& s = state();
  // The flag keeps the listener from being installed again on each call, and tells resetState
  // whether there is one to remove.
  if (s.listening) return;
  s.listening = true;
  platform::setUnhandledErrorListener(onUnhandled);
}

std::string lastPart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string demangled(const std::string& symbol) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. A name it cannot
  // decode, such as "main", comes back unchanged.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && d ? std::string(d.get()) : symbol;
}

Json frame(std::string name, std::string file, long long line) {
  // An empty name, as from a native line holding only an offset, is reported as "unknown" so that
  // the field is never blank.
  if (name.empty() || name == "?") name = "unknown";
  file = file.empty() ? "unknown" : lastPart(file);
  return Json{{"methodName", name}, {"fileName", file}, {"lineNumber", line}, {"declaringClass", kDeclaringClass}};
}

void resetState() {
  if (state().listening) platform::setUnhandledErrorListener(nullptr);
  state() = State{};
}

}  // namespace

// Turns a stack text into at most depth frames, trying three line shapes in turn. Lines that fit
// none are skipped and do not use up the depth. A depth of 0 or less gives an empty list, while a
// text with no usable line gives one "unknown" frame.
Json framesOf(std::string_view trace, int depth) {
  Json frames = Json::array();
  if (depth <= 0) return frames;
  static const std::regex located(R"(^\s*([^\s?][^:]*):(\d+): in function '?([^']*?)'?\s*$)");
  // A line starting with "?:" has no file; the name comes from the quotes or, failing that, from
  // the angle brackets.
  static const std::regex anonymous(R"(^\s*\?: in function (?:'([^']*)'|<([^>]*)>))");
  static const std::regex native(R"(^\s*(\S*?)\(([^)+]*)(?:\+[^)]*)?\)\s*\[[^\]]*\]\s*$)");
  std::size_t from = 0;
  const std::string text(trace);
  while (from <= text.size() && int(frames.size()) < depth) {
    const auto end = text.find('\n', from);
    const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    // Going one past the size after the last line is what ends the loop, whose test still admits
    // from equal to the size.
    from = end == std::string::npos ? text.size() + 1 : end + 1;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line.find("stack traceback:") != std::string::npos)
      continue;
    std::smatch m;
    if (std::regex_match(line, m, located)) {
      frames.push_back(frame(m[3], m[1], std::stoll(m[2])));
    } else if (std::regex_search(line, m, anonymous)) {
      frames.push_back(frame(m[1].matched ? m[1].str() : m[2].str(), "", 0));
    } else if (std::regex_match(line, m, native)) {
      frames.push_back(frame(demangled(m[2]), m[1], 0));
    }
  }
  if (frames.empty()) frames.push_back(frame("", "", 0));
  return frames;
}

void configure() {
  firstUse();
  State& s = state();
  if (s.configured) return;
  s.configured = true;
  // Read once: a later change of the member has no effect in this run, and calls made before
  // configure() go to the console.
  s.recording = app_configuration::get(app_configuration::useCrashLog) == true;
  if (s.recording) {
    service().start([] { platform::console::print("fbCrash.init " + Json{{"name", "init"}, {"isError", false}}.dump()); });
  }
}

void log(std::string_view text) {
  firstUse();
  if (state().recording) {
    service().log(std::string(text));
  } else {
    print("log " + std::string(text));
  }
}

void setUserId(std::string_view id) {
  firstUse();
  if (state().recording) {
    service().setUserId(std::string(id));
  } else {
    print("userId " + std::string(id));
  }
}

namespace {
// Takes Json so that numbers, texts and booleans share one path; on the console a text therefore
// appears in quotes.
void setValue(std::string_view key, Json value) {
  firstUse();
  if (state().recording) {
    service().setValue(std::string(key), std::move(value));
  } else {
    print("value " + std::string(key) + " = " + value.dump());
  }
}
}  // namespace

void setIntValue(std::string_view key, long long value) { setValue(key, value); }
void setStringValue(std::string_view key, std::string_view value) { setValue(key, std::string(value)); }
void setBoolValue(std::string_view key, bool value) { setValue(key, value); }

void recordError(std::string_view message, int code) {
  // The stack is taken here, in the caller's context, and the overload below does the reporting.
  recordError(message, code, framesOf(currentStack(), int(app_configuration::number(app_configuration::stackDepth))));
}

void recordError(std::string_view message, int code, const Json& frames) {
  firstUse();
  if (state().recording) {
    service().recordError(std::string(message), code, frames);
  } else {
    print("error: " + std::string(message) + " " + std::to_string(code) + " " + frames.dump());
  }
}

bool isRecording() { return state().recording; }

// Also removes the error listener, so the next use installs it afresh.
void resetForTests() { resetState(); }
PV_TEST_RESET(resetForTests)

}  // namespace comm::crash_report
