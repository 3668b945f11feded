#pragma once
// A fresh virtual-time runtime with the game's resources, an empty documents folder (sound on
// by default), the level-asset registry reset and a cleared play log of the audio player.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "puzzle/sheets/level_assets.hpp"
#include "support/runtime_fixture.hpp"

class ScriptsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-scripts");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    levelAssets::testing::reset();
    platform::audio::Sounds::get().clearRecord();
    t0_ = rt->now();
  }
  void TearDown() override {
    levelAssets::testing::reset();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  void withPictures() { rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>()); }

  // Moves the virtual clock to t ms after the test's start and samples the tweens there.
  void at(platform::Ms t) {
    if (t0_ + t > rt->now()) rt->advance(t0_ + t - rt->now());
    rt->tweens().sample(rt->now());
  }
  platform::Ms elapsed() const { return rt->now() - t0_; }

  // (time, sound id) of the plays since the last clear, for ids of single files.
  static std::vector<std::pair<platform::Ms, std::string>> played() {
    std::vector<std::pair<platform::Ms, std::string>> out;
    for (auto& r : platform::audio::Sounds::get().recorded()) out.emplace_back(r.time - t0_, r.file);
    return out;
  }
  inline static platform::Ms t0_ = 0;
  static std::string fileOf(std::string_view id) { return Sounds::files(id)->front(); }

  std::string root_;
};
