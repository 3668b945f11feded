// soundgen: synthesises every sound effect of the game from the sound manifest and encodes it
// as MP3 with the lame encoder, under the exact file names the game plays.
//
//   soundgen --manifest sounds.json --lame /usr/bin/lame --out <assets>/res/sounds

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "synth.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// fail() holds this for a whole line, because several workers can report at once and their pieces
// would otherwise mix on stderr.
std::mutex gPrint;

void fail(const std::string& what) {
  std::lock_guard<std::mutex> lock(gPrint);
  std::cerr << "soundgen: " << what << "\n";
}

// Writes the samples as a 16-bit mono WAV file beside the target and has lame encode it.
void encode(const std::string& lame, const std::vector<float>& samples, const fs::path& out) {
  // For a target "tap.mp3" this is ".tap.mp3.wav" in the same directory. Keeping the target's full
  // name stops workers with different targets from sharing a temporary file.
  const fs::path wav = out.parent_path() / ("." + out.filename().string() + ".wav");
  {
    // The inner block ends the stream's life, which flushes and closes the WAV before the child
    // process opens it.
    std::ofstream f(wav, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of the fmt chunk and 8
    // of the data header make 36. One second of sound is 88200 data bytes, so 88236 is written.
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(soundgen::kRate);
    u32(soundgen::kRate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(bytes);
    // Clamping comes before the conversion, since a value beyond the 16-bit range would wrap to
    // the opposite sign. A sample of 0.89 becomes 29163.
    for (float v : samples) u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
    if (!f) throw std::runtime_error("cannot write " + wav.string());
  }
  // Both strings are built before fork(): the child of a multithreaded process should not allocate
  // before exec, as another thread may have held the allocator's lock.
  const std::string in = wav.string(), target = out.string();
  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start lame");
  if (pid == 0) {
    execl(lame.c_str(), lame.c_str(), "--quiet", "-m", "m", "-b", "96", "-q", "2", "--noreplaygain", in.c_str(),
          target.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit skips the exit handlers and stdio buffers inherited
    // from the parent, and 127 is then reported as a lame failure.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Removed before the status is judged, so a failed encode leaves no WAV behind either.
  fs::remove(wav);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("lame failed on " + out.filename().string());
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  // Arguments are read as name and value pairs; a repeated option keeps its last value, and a
  // leftover single argument is ignored.
  for (int i = 1; i + 1 < argc; i += 2) opt[argv[i]] = argv[i + 1];
  if (!opt.count("--manifest") || !opt.count("--lame") || !opt.count("--out")) {
    std::cerr << "usage: soundgen --manifest sounds.json --lame LAME --out DIR\n";
    return 2;
  }
  json manifest;
  {
    std::ifstream in(opt["--manifest"]);
    if (!in) {
      fail("cannot read " + opt["--manifest"]);
      return 1;
    }
    try {
      manifest = json::parse(in);
    } catch (const json::exception& ex) {
      fail(opt["--manifest"] + ": " + ex.what());
      return 1;
    }
  }
  if (access(opt["--lame"].c_str(), X_OK) != 0) {
    fail("the MP3 encoder " + opt["--lame"] + " cannot be run");
    return 1;
  }
  const fs::path outDir = opt["--out"];
  fs::create_directories(outDir);
  const json& sounds = manifest.at("sounds");
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::vector<std::thread> threads;
  // hardware_concurrency() may return 0 when the count is unknown, so the lower bound guarantees
  // one worker.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 6u);
  for (unsigned t = 0; t < n; ++t)
    threads.emplace_back([&] {
      // The atomic increment hands each index to one worker only. A worker stops at the first
      // index past the end.
      for (size_t i; (i = next++) < sounds.size();) {
        const std::string file = sounds[i].at("file");
        try {
          encode(opt["--lame"], soundgen::render(sounds[i]), outDir / file);
        } catch (const std::exception& ex) {
          fail(file + ": " + ex.what());
          ok = false;
        }
      }
    });
  // The workers use locals of main by reference, so they must finish before `ok` is read and those
  // locals go away.
  for (auto& t : threads) t.join();
  return ok ? 0 : 1;
}
