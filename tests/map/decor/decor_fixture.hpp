#pragma once
// The map's decorations on the generated art, in virtual time: a stand-in for the world map
// scene (so treasures find "scene_map") whose giveCoins hook records the coin start points,
// taps at an object's place, and the sounds played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/stores/app_settings.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "map/scene_map.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/input/input.hpp"
#include "ui/dialogs/toast.hpp"

namespace map_tests {

// Exists under the world map's name, draws nothing.
struct MapStandIn : scene_map {
  void create(const platform::Json&) override {}
  void show(platform::ScenePhase, const platform::Json&) override {}
  void hide(platform::ScenePhase) override {}
};

class DecorTest : public DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    paid.clear();
    scene_map::flows().giveCoins = [this](scene_map&, const std::vector<platform::Point>& points, bool) {
      paid.push_back(points);
    };
    platform::audio::Sounds::get().clearRecord();
    Toast::resetForTests();
  }
  void TearDown() override {
    scene_map::flows() = {};
    DrawingTest::TearDown();
  }

  // The world map scene exists from now on.
  void openMap() {
    rt->scenes().registerScene(scene_map::kName, [] { return std::make_unique<MapStandIn>(); });
    rt->scenes().go(scene_map::kName);
    rt->advance(1);
  }

  void tap(const platform::Ref<platform::DisplayObject>& o, double lx = 0, double ly = 0) {
    const auto at = o->localToContent(lx, ly);
    rt->input().tapAt(at.x, at.y);
  }

  static int played(const std::string& file) {
    int n = 0;
    for (auto& r : platform::audio::Sounds::get().recorded()) n += r.file == file;
    return n;
  }
  static bool toastShown() { return Toast::stackCount() > 0; }
  static int toasts() { return Toast::stackCount(); }

  std::vector<std::vector<platform::Point>> paid;  // the points of each payout
};

}  // namespace map_tests
