#pragma once
// A small stage with the real renderer, pictures made in code, and golden-image comparison
// (golden images in golden/ beside this file, see support/golden.hpp).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/render/renderer.hpp"
#include "support/golden.hpp"

namespace render_test {

using platform::render::CairoImage;

// A w x h picture whose pixel (x, y) is fn(x + 0.5, y + 0.5) as straight 0xAARRGGBB.
inline std::shared_ptr<CairoImage> picture(int w, int h, const std::function<std::uint32_t(double, double)>& fn) {
  std::vector<std::uint32_t> px(size_t(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = fn(x + 0.5, y + 0.5);
  return CairoImage::fromArgb(w, h, px);
}

// An arrow pointing right, on a blue left half and a yellow right half: shows position,
// turn and mirroring at a glance.
inline std::shared_ptr<CairoImage> arrowPicture(int w = 60, int h = 40) {
  return picture(w, h, [=](double x, double y) -> std::uint32_t {
    double u = x / w, v = y / h;
    bool shaft = u >= 0.15 && u <= 0.6 && v >= 0.35 && v <= 0.65;
    bool head = u >= 0.6 && u <= 0.9 && std::abs(v - 0.5) <= 0.35 * (0.9 - u) / 0.3;
    if (shaft || head) return 0xFFCC1A1A;
    return u < 0.5 ? 0xFF3366E6 : 0xFFF2CC33;
  });
}

inline bool writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(p, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(f);
}

inline std::vector<std::uint8_t> readFile(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

class RenderTest : public ::testing::Test {
 protected:
  void make(double w, double h, double scale = 1) {
    renderer.reset();
    rt.reset();
    platform::console::clear();
    platform::console::setEcho(false);
    platform::RuntimeOptions o;
    o.contentWidth = w;
    o.contentHeight = h;
    rt = platform::Runtime::create(o);
    renderer = platform::render::install(*rt, {scale, {1, 1, 1, 1}});
  }
  void SetUp() override { make(200, 200); }
  void TearDown() override {
    renderer.reset();
    rt.reset();
    platform::console::setEcho(true);
  }
  const platform::Ref<platform::Group>& layer() { return rt->stage().sceneLayer(); }
  std::shared_ptr<CairoImage> draw() {
    renderer->render();
    return renderer->snapshot();
  }

  // Compares the frame with golden/<name>.png (support/golden.hpp).
  void expectGolden(const std::string& name) { testing_support::expectGolden(*draw(), PV_TEST_DIR, name); }

  std::unique_ptr<platform::Runtime> rt;
  std::shared_ptr<platform::render::Renderer> renderer;
};

}  // namespace render_test
