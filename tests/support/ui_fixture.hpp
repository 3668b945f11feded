#pragma once
// A fresh virtual-time runtime with the generated art, an empty documents folder (sound on by
// default) and a cleared play log of the audio player.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

class UiTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-ui");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    platform::audio::Sounds::get().clearRecord();
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  // Files played since the last clear, in order.
  static std::vector<std::string> played() {
    std::vector<std::string> out;
    for (auto& r : platform::audio::Sounds::get().recorded()) out.push_back(r.file);
    return out;
  }
  static void clearPlayed() { platform::audio::Sounds::get().clearRecord(); }
  static void soundOn(bool on) { app_settings::set(app_settings::soundOn, on); }

  std::string root_;
};
