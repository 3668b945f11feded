#pragma once
// Short sound effects through SDL2_mixer. Each file is loaded whole from "res/sounds/" the
// first time its name is played and kept for the process; a play takes any free channel, so
// sounds overlap. Without an audio device (CI sets SDL_AUDIODRIVER=dummy, or there is no
// sound card) or with a missing file, play() is a silent no-op; the missing file is named
// once on the console.
//
// Every play is recorded as (time, file) for tests, whether it sounded or not.
#include <map>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"

struct Mix_Chunk;

namespace platform::audio {

struct PlayRecord {
  Ms time = 0;  // the runtime's now() at the play
  std::string file;
};

class Sounds {
 public:
  // The process's sound player; the device opens on the first play.
  static Sounds& get();
  ~Sounds();

  // Plays "res/sounds/<file>" once. False when nothing sounded (no device, missing file).
  bool play(const std::string& file);

  bool hasDevice();
  // How many files were read from disk since the device opened (each name at most once).
  int loads() const { return loads_; }

  const std::vector<PlayRecord>& recorded() const { return records_; }
  void clearRecord() { records_.clear(); }

  // Closes the device and forgets every loaded sound (tests; the next play opens again).
  void shutdown();

 private:
  Sounds() = default;
  bool open();
  enum class Device { Unknown, Open, Absent };
  Device device_ = Device::Unknown;
  std::map<std::string, Mix_Chunk*> chunks_;  // nullptr: could not load, tried once
  std::vector<PlayRecord> records_;
  int loads_ = 0;
};

// Shorthand for Sounds::get().play(file).
bool play(const std::string& file);

}  // namespace platform::audio
