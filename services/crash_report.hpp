#pragma once
// The crash log of the game: the platform's crash reporter when the configuration member
// useCrashLog is on, otherwise a log that records nothing.
#include <string_view>

namespace comm::crash_report {

// Starts the crash reporter (later calls do nothing).
void configure();
// Adds one line to the crash log; nothing before configure or while the log records nothing.
void log(std::string_view text);
// Key values sent with later crash reports ("level": the level just finished or the current
// one); nothing before configure or while the log records nothing.
void setIntValue(std::string_view key, long long value);
void setStringValue(std::string_view key, std::string_view value);
// True when configure chose the platform's crash reporter.
bool isRecording();

// Tests only: back to the state before configure.
void resetForTests();

}  // namespace comm::crash_report
