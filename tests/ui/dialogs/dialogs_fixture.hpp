#pragma once
// A fresh virtual-time runtime with the generated art, an empty data folder (sound on), an
// empty current scene for in-scene dialogs, and the modal dialog scene registered. Texts are
// measured with the fixed model (every character 0.5 x size wide, lines 1.2 x size high).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

class DialogsTest : public testing_support::RuntimeTest {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    RuntimeTest::SetUp();
    root_ = testing_support::useFreshDataRoot("pv-dialogs");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    prepare();
  }
  void TearDown() override {
    comm_datasaver::forgetAll();
    testing_support::removeDataRoot(root_);
    RuntimeTest::TearDown();
  }

  // A new runtime with another content width.
  void restart(double contentWidth, double contentHeight = 1422) {
    rt.reset();
    rt = platform::Runtime::create({.contentWidth = contentWidth, .contentHeight = contentHeight});
    prepare();
  }

  // The back-key chain as far as dialogs take part in it: the newest popup handler, then the
  // overlay's handler. False when nobody handled the key.
  bool back() {
    auto& s = rt->scenes();
    if (!s.popupBack.empty()) {
      auto h = s.popupBack.back();
      if (h && h()) return true;
    }
    if (s.overlayOnBack) {
      auto h = s.overlayOnBack;
      if (h()) return true;
    }
    return false;
  }

  // A tap on the centre of an object, through the input layer's hit test.
  void tap(const platform::Ref<platform::DisplayObject>& o) {
    auto p = o->localToContent(0, 0);
    rt->input().tapAt(p.x, p.y);
  }

  popup_scene* modal() const { return dynamic_cast<popup_scene*>(rt->scenes().overlay()); }

  static std::vector<std::string> played() {
    std::vector<std::string> out;
    for (auto& r : platform::audio::Sounds::get().recorded()) out.push_back(r.file);
    return out;
  }

  std::string root_;

 private:
  void prepare() {
    rt->stage().setImageProvider(std::make_shared<platform::render::FileImageProvider>());
    platform::audio::Sounds::get().clearRecord();
    rt->scenes().registerScene("home", [] { return std::make_unique<platform::Scene>(); });
    popup_scene::registerScene(rt->scenes());
    rt->scenes().go("home");
    rt->advance(20);
  }
};
