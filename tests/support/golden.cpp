/*
 * Compares a rendered frame with its stored PNG pixel by pixel, or rewrites that PNG when
 * PV_UPDATE_GOLDEN is set, in which case nothing is compared. A mismatch saves the frame to the
 * test's temporary folder and adds a non-fatal failure.
 */
#include "support/golden.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace testing_support {
namespace {

namespace fs = std::filesystem;

bool writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

// A file that can't be opened gives an empty vector, not an error.
std::vector<std::uint8_t> readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

}  // namespace

void expectGolden(const platform::render::CairoImage& frame, const std::string& testDir, const std::string& name) {
  const fs::path golden = fs::path(testDir) / "golden" / (name + ".png");
  if (std::getenv("PV_UPDATE_GOLDEN")) {
    fs::create_directories(golden.parent_path());
    ASSERT_TRUE(writeFile(golden, platform::render::encodePng(frame.surface())));
    return;
  }
  auto want = platform::render::decodePng(readFile(golden));
  // A failed ASSERT leaves only this function; the calling test runs on.
  ASSERT_TRUE(want) << "no golden image " << golden << " (run with PV_UPDATE_GOLDEN=1)";
  const int w = frame.pixelWidth, h = frame.pixelHeight;
  // Equal sizes must hold before the loop, which reads both images at the same coordinates.
  ASSERT_EQ(want->pixelWidth, w);
  ASSERT_EQ(want->pixelHeight, h);
  long bad = 0;
  double total = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto a = frame.pixel(x, y), b = want->pixel(x, y);
      // A pixel's difference is that of its worst channel: 3, 50, 0 and 0 give 50, which counts as
      // bad.
      int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
      total += d;
      if (d > 40) ++bad;
    }
  const double mean = total / (double(w) * h);
  // Integer division: a 100 x 50 frame passes with 50 bad pixels and fails with 51.
  if (bad > w * h / 100 || mean > 2.0) {
    fs::path out = fs::path(::testing::TempDir()) / (name + ".actual.png");
    writeFile(out, platform::render::encodePng(frame.surface()));
    ADD_FAILURE() << name << ": " << bad << " pixels differ strongly, mean difference " << mean
                  << "; the frame is in " << out;
  }
}

}  // namespace testing_support
