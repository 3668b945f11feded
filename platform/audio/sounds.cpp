#include "platform/audio/sounds.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"

namespace platform::audio {

namespace {

// ALSA's own library prints its failures on the console where no sound card is; on such a
// machine the ALSA driver is left out (the other drivers fail quietly), so a start prints only
// the game's one line. A driver the player chose (SDL_AUDIODRIVER) is left alone.
void skipAlsaWithoutACard() {
#if defined(__linux__)
  if (std::getenv("SDL_AUDIODRIVER") || SDL_GetHint(SDL_HINT_AUDIODRIVER)) return;
  std::error_code ec;
  if (std::filesystem::exists("/dev/snd", ec)) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) {
    const std::string d = SDL_GetAudioDriver(i);
    // sndio plays through ALSA on Linux; disk and dummy play nowhere.
    if (d == "alsa" || d == "sndio" || d == "disk" || d == "dummy") continue;
    others += (others.empty() ? "" : ",") + d;
  }
  SDL_SetHint(SDL_HINT_AUDIODRIVER, others.empty() ? "none" : others.c_str());
#endif
}

}  // namespace

Sounds& Sounds::get() {
  static Sounds* s = new Sounds();  // chunks stay loaded for the process
  return *s;
}

Sounds::~Sounds() { shutdown(); }

bool Sounds::open() {
  if (device_ != Device::Unknown) return device_ == Device::Open;
  device_ = Device::Absent;
  skipAlsaWithoutACard();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    console::print(std::string("audio: no audio (") + SDL_GetError() + "); sounds are silent");
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    console::print(std::string("audio: no audio device (") + Mix_GetError() + "); sounds are silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_MP3);
  Mix_AllocateChannels(16);
  device_ = Device::Open;
  return true;
}

bool Sounds::hasDevice() { return open(); }

bool Sounds::play(const std::string& file) {
  auto* rt = Runtime::currentOrNull();
  records_.push_back({rt ? rt->now() : 0, file});
  if (!open()) return false;
  auto it = chunks_.find(file);
  if (it == chunks_.end()) {
    Mix_Chunk* chunk = nullptr;
    std::string name = "res/sounds/" + file;
    auto path = files::pathFor(name, files::Dir::Resource);
    if (!path || !files::exists(name, files::Dir::Resource)) {
      console::print("audio: sound \"" + file + "\" is missing");
    } else {
      ++loads_;
      chunk = Mix_LoadWAV(path->c_str());
      if (!chunk) console::print("audio: sound \"" + file + "\" does not load (" + Mix_GetError() + ")");
    }
    it = chunks_.emplace(file, chunk).first;
  }
  if (!it->second) return false;
  return Mix_PlayChannel(-1, it->second, 0) >= 0;  // -1 when every channel is busy: skipped
}

void Sounds::shutdown() {
  if (device_ == Device::Open) {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  chunks_.clear();
  loads_ = 0;
  device_ = Device::Unknown;
}

bool play(const std::string& file) { return Sounds::get().play(file); }

}  // namespace platform::audio
