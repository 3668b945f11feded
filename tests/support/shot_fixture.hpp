#pragma once
// Screens drawn from the generated art as the player sees them: a fresh data folder, the
// state of every module as in a fresh process (so no test depends on the ones before it), a
// runtime with the renderer installed, and shots written to $PV_SHOT_DIR, else to the given
// folder of this run's shot folder (testing_support::shotFolder), for a look.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "foundation/stores/comm_datasaver.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/render/renderer.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"

class ShotTest : public ::testing::Test {
 protected:
  explicit ShotTest(std::string folder) : folder_(std::move(folder)) {}

  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::test_resets::runAll();
    platform::console::clear();
    platform::console::setEcho(false);
    root_ = testing_support::useFreshDataRoot("pv-" + folder_);
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
  }
  void TearDown() override {
    renderer_.reset();
    rt_.reset();
    platform::test_resets::runAll();
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    platform::console::setEcho(true);
  }

  // A new runtime of that content size with a renderer (replacing the one before).
  void startRuntime(double width, double height, double pixelScale = 1) {
    renderer_.reset();
    rt_.reset();
    rt_ = platform::Runtime::create({.contentWidth = width, .contentHeight = height});
    renderer_ = platform::render::install(*rt_, {pixelScale, {0, 0, 0, 1}});
  }

  // Draws the screen and writes it; every picture must have come from a real file.
  void shoot(const std::string& name) {
    renderer_->render();
    auto out = (std::filesystem::path(testing_support::shotFolder(folder_)) / name).string();
    EXPECT_TRUE(renderer_->writePng(out)) << out;
    std::cout << "[ shot ] " << out << std::endl;
    EXPECT_FALSE(platform::console::contains("render: picture")) << name;
  }

  std::string folder_, root_;
  std::unique_ptr<platform::Runtime> rt_;
  std::shared_ptr<platform::render::Renderer> renderer_;
};
