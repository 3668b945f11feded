#pragma once
// The home scene on the generated art, in virtual time: the drawing fixture's fresh start,
// the scenes registered, and helpers to open the scene and find what it shows.
#include <functional>
#include <string>
#include <vector>

#include "map/drawing/drawing_fixture.hpp"
#include "map/scene_main_menu.hpp"
#include "map/scene_map.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/auth.hpp"
#include "platform/native/service.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace home_tests {

class HomeTest : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    registerScenes();
  }

  void registerScenes() {
    popup_scene::registerScene(rt->scenes());
    scene_main_menu::registerScene();
    scene_map::registerScene();
  }

  // A start of the app with the player at this level (and a country saved, unless empty).
  void startAt(int level, const std::string& countryCode = "DZ") {
    setCurrentLevel(level);
    if (!countryCode.empty()) app_settings::set(app_settings::userCountryCode, countryCode);
  }

  // The home scene as start-up opens it (a game entry) or as the world map returns to it.
  scene_main_menu* open(bool gameEntry = true, platform::Json params = platform::Json::object()) {
    auto& scenes = rt->scenes();
    scenes.returnTo = gameEntry ? "" : scene_main_menu::kName;
    platform::SceneOptions o;
    o.params = std::move(params);
    scenes.go(scene_main_menu::kName, o);
    rt->advance(1);
    return home();
  }
  scene_main_menu* home() {
    return dynamic_cast<scene_main_menu*>(rt->scenes().getScene(scene_main_menu::kName));
  }

  static platform::Ref<platform::DisplayObject> find(const platform::Ref<platform::DisplayObject>& root,
                                                     const std::string& name) {
    if (!root) return nullptr;
    if (root->name == name) return root;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(root)) {
      for (const auto& c : g->children())
        if (auto hit = find(c, name)) return hit;
    }
    return nullptr;
  }
  platform::Ref<platform::DisplayObject> onScreen(const std::string& name) {
    return find(rt->stage().root(), name);
  }
  // Shown: visible with all its parents and not fully transparent.
  static bool shown(const platform::Ref<platform::DisplayObject>& obj) {
    if (!obj) return false;
    for (const platform::DisplayObject* o = obj.get(); o; o = o->parent()) {
      if (!o->isVisible || o->alpha <= 0) return false;
    }
    return true;
  }
  // The texts anywhere on the stage.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& o) {
      if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) out.push_back(t->text());
      if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
        for (const auto& c : g->children()) walk(c);
    };
    walk(rt->stage().root());
    return out;
  }
  bool hasText(const std::string& s) {
    for (const auto& t : texts())
      if (t.find(s) != std::string::npos) return true;
    return false;
  }

  platform::native::ScriptedAuth& auth() {
    return platform::native::install<platform::native::Auth>(std::make_unique<platform::native::ScriptedAuth>());
  }
};

}  // namespace home_tests
