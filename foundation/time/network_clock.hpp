#pragma once
// The game's source of the current time. Dated content (daily puzzles, the calendar, event
// islands, waiting times, the rename limiter) follows the server's date, not the phone's
// setting: the clock asks a web server once per run, reads its "Date" response header (any
// status will do) and from then on advances that time with the device's up-time, which the
// player cannot set. Until the first answer it falls back to the device clock.
//
// The server is the configuration member timeSourceUrl when it is set, else the game's own
// backend (graphicsPoint); with neither configured the clock asks nobody and stays on the
// device clock.
//
// On the first answer of the run the runtime event "OnClockSynced" is dispatched with `time`,
// the server's time as a local date value in its stored form ({daynum, dayfrc}; rebuild it
// with date::create).
#include <cstdint>
#include <string>

#include "foundation/time/date.hpp"

namespace NetworkClock {

inline constexpr const char* kSyncedEvent = "OnClockSynced";

// Starts one time request, unless the clock is synced or a request is under way.
void sync();
// True once a time answer was received in this run (never goes back).
bool isSynced();
// A fresh value each call: the server's time plus the up-time since the answer; the device's
// local date-time until then.
date localTime();
// Unix seconds of localTime(); the device clock's seconds until the first answer.
std::int64_t timestamp();
// timestamp() in milliseconds (always a multiple of 1000).
std::int64_t serverTimeStamp();

// The address of the time request (above); a text set here takes its place ("" goes back to
// the configuration).
void setTimeSourceUrl(std::string url);

// Takes the runtime's wall clock for the server's time: a time given on the command line
// stands for a synced clock. From then on sync() asks no server; the clock syncs to the wall
// clock's time on the loop right after it is asked (with "OnClockSynced", as on an answer).
void trustWallClock();

// Back to the state of a fresh run: not synced, no request under way (a request still
// running is dropped), the address from the configuration, the wall clock not trusted. For tests and headless scripts
// that start over.
void reset();

}  // namespace NetworkClock
