#pragma once
// The crash log of the game: the platform's crash reporter when the configuration member
// useCrashLog is on, otherwise a printing substitute that writes every record to the console.
// From its first use the module also records every unhandled error (its message and trace,
// code 0) and then lets the platform's own handling go on.
#include <string>
#include <string_view>

#include "platform/core/event_bus.hpp"  // platform::Json

namespace comm::crash_report {

// Starts the crash reporter (later calls do nothing); its start is written to the console as
// "fbCrash.init" with the event.
void configure();
// Adds one line to the crash log.
void log(std::string_view text);
void setUserId(std::string_view id);
// Key values sent with later crash reports ("level": the level just finished or the current
// one).
void setIntValue(std::string_view key, long long value);
void setStringValue(std::string_view key, std::string_view value);
void setBoolValue(std::string_view key, bool value);
// Records a non-fatal error with the frames of the current call stack.
void recordError(std::string_view message, int code = 0);
// Records a non-fatal error with the given frames ([{methodName, fileName, lineNumber,
// declaringClass}]).
void recordError(std::string_view message, int code, const platform::Json& frames);
// True when configure chose the platform's crash reporter.
bool isRecording();

// The frames of a stack-trace text, innermost first, at most `depth` (stackDepth); none for a
// depth of 0 or less, the single frame {"unknown", "unknown", 0} when no line could be read.
// Lines read: "file:line: in function name" (the name quoted or not), "?: in function 'name'"
// (or '?' or <name>), and the lines of the platform's own call stack ("path(symbol+off)
// [address]").
platform::Json framesOf(std::string_view trace, int depth);
// The fixed declaringClass of every frame.
inline constexpr const char* kDeclaringClass = "pelorvansk";

// Tests only: back to the state before configure.
void resetForTests();

}  // namespace comm::crash_report
