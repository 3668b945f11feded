#pragma once
// A fresh virtual-time runtime that loads the generated art from the build tree. Texts are
// measured with the fixed model (every character 0.5 x size wide, lines 1.2 x size high).
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

class WidgetsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    layer = platform::display::newGroup(rt->stage().sceneLayer());
  }
  platform::Ref<platform::Group> layer;
};

// The digits of the generated level sheet (frame digit + 1), as the map hands them to
// NumberImage.
inline platform::Ref<platform::Image> levelSheetDigit(const platform::Ref<platform::Group>& parent, int digit,
                                                      double, double) {
  namespace files = platform::files;
  auto table = files::readText("res/ui2/levels/levels.json", files::Dir::Resource);
  if (!table) return nullptr;
  auto sheet = platform::ImageSheet::create("res/ui2/levels/levels.png", files::Dir::Resource,
                                            platform::Json::parse(*table, nullptr, false));
  return sheet ? platform::display::newImage(parent, sheet, digit + 1) : nullptr;
}

// The box an object covers in its parent's space (scale, mirroring and turns applied).
inline platform::Bounds boxInParent(const platform::DisplayObject& o) {
  const auto b = o.localBounds();
  const auto t = o.localTransform();
  platform::Point c[4] = {t.apply({b.xMin, b.yMin}), t.apply({b.xMax, b.yMin}), t.apply({b.xMin, b.yMax}),
                          t.apply({b.xMax, b.yMax})};
  platform::Bounds r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (auto& p : c) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}
