// Sound effects: each file loads once, plays overlap, and with no device or no file every
// play is a silent no-op that is still recorded.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/audio/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

namespace {

using namespace platform;
namespace fs = std::filesystem;

// A tenth of a second of a quiet tone as a WAV file (the mixer reads files by content).
void writeTone(const fs::path& p) {
  // 2205 samples of two bytes each, so 4410 bytes of sound.
  const int rate = 22050, n = rate / 10;
  std::vector<std::int16_t> samples(n);
  // The sign changes every 25 samples, so a full wave takes 50 and sounds at 22050 / 50 = 441 Hz.
  for (int i = 0; i < n; ++i) samples[size_t(i)] = std::int16_t((i / 25 % 2) ? 2000 : -2000);
  // Writes the bytes as they lie in memory, which is the order WAV wants on a little-endian
  // machine.
  auto u32 = [](std::ofstream& f, std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& f, std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream f(p, std::ios::binary);
  f.write("RIFF", 4);
  // The size counts what follows this field: 36 bytes of headers and 4410 of samples, 4446 in all.
  u32(f, 36 + n * 2);
  f.write("WAVEfmt ", 8);
  u32(f, 16);
  // Uncompressed PCM, then one channel; with 16-bit samples that makes 2 bytes a frame and 44100
  // bytes a second.
  u16(f, 1);
  u16(f, 1);
  u32(f, rate);
  u32(f, rate * 2);
  u16(f, 2);
  u16(f, 16);
  f.write("data", 4);
  u32(f, n * 2);
  f.write(reinterpret_cast<const char*>(samples.data()), n * 2);
}

class Sounds : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    oldRoot_ = files::resourceRoot();
    // The process id keeps test processes that run side by side out of each other's folder.
    dir_ = fs::path(::testing::TempDir()) / ("sounds_" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "res/sounds");
    writeTone(dir_ / "res/sounds/click.mp3");
    files::setResourceRoot(dir_.string());
    // The sound player is shared by the whole process. Shutting it down lets each test name its
    // audio driver before a device is asked for, and clearing the record makes the counts start at
    // zero.
    audio::Sounds::get().shutdown();
    audio::Sounds::get().clearRecord();
  }
  // The player stops before its files are deleted. The dummy driver is named again because the
  // environment outlives a test, and one test names a driver that does not exist.
  void TearDown() override {
    audio::Sounds::get().shutdown();
    files::setResourceRoot(oldRoot_);
    fs::remove_all(dir_);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    RuntimeTest::TearDown();
  }
  fs::path dir_;
  std::string oldRoot_;
};

TEST_F(Sounds, EachFileLoadsOnceAndPlaysOverlap) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto& s = audio::Sounds::get();
  if (!s.hasDevice()) GTEST_SKIP() << "SDL has no dummy audio driver here";
  EXPECT_TRUE(audio::play("click.mp3"));
  rt->advance(40);
  EXPECT_TRUE(audio::play("click.mp3"));  // the first still sounds: another channel
  EXPECT_TRUE(audio::play("click.mp3"));
  EXPECT_EQ(s.loads(), 1);
  console::clear();
  EXPECT_FALSE(audio::play("gone.mp3"));
  EXPECT_FALSE(audio::play("gone.mp3"));
  int missing = 0;
  // Two plays of the missing file may leave just one line on the console.
  for (auto& l : console::lines()) missing += l.find("\"gone.mp3\" is missing") != std::string::npos;
  EXPECT_EQ(missing, 1);
  // Three plays of the click and two of the missing file. The times come from the runtime's clock,
  // so the 40 ms step above shows up exactly.
  ASSERT_EQ(s.recorded().size(), 5u);
  EXPECT_EQ(s.recorded()[0].time, 0);
  EXPECT_EQ(s.recorded()[1].time, 40);
  EXPECT_EQ(s.recorded()[4].file, "gone.mp3");
}

TEST_F(Sounds, WithoutADeviceEveryPlayIsSilentButRecorded) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto& s = audio::Sounds::get();
  EXPECT_FALSE(s.hasDevice());
  EXPECT_FALSE(audio::play("click.mp3"));
  EXPECT_FALSE(audio::play("click.mp3"));
  EXPECT_EQ(s.loads(), 0);  // nothing is even read without a device
  ASSERT_EQ(s.recorded().size(), 2u);
  EXPECT_EQ(s.recorded()[0].file, "click.mp3");
}

}  // namespace
