#pragma once
// The world map with its flows installed, on the generated art in virtual time: stand-ins for
// the scenes the flows open (the board, the home scene, the wheel, the passed-friend overlay,
// the event maps), and helpers to find what shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "account/current_user.hpp"
#include "foundation/stores/app_settings.hpp"
#include "map/drawing/drawing_fixture.hpp"
#include "friends/leaderboard.hpp"
#include "map/map_daily.hpp"
#include "map/map_flows.hpp"
#include "map/overtaken.hpp"
#include "map/scene_map.hpp"
#include "map/scene_reference.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace flows_tests {

using platform::Json;
using platform::Ref;

// Remembers every scene opened by name with its parameters.
struct Opened {
  std::string name;
  Json params;
};
inline std::vector<Opened>& opened() {
  static std::vector<Opened> list;
  return list;
}
struct StandIn : platform::Scene {
  void show(platform::ScenePhase phase, const Json& params) override {
    if (phase == platform::ScenePhase::Will) opened().push_back({name(), params});
  }
};

class FlowsTest : public map_tests::DrawingTest {
 protected:
  void SetUp() override {
    DrawingTest::SetUp();
    opened().clear();
    scene_map::registerScene();
    scene_reference::registerScene();
    for (const char* s : {"scene_board", "scene_main_menu", "scene_wheel", "scene_defeatFriend", "scene_ramadan_map",
                          "scene_worldcup_map"})
      rt->scenes().registerScene(s, [] { return std::make_unique<StandIn>(); });
    map_flows::install();
    // The friends as each test puts them on the leaderboard, answered a frame later as a cache.
    overtaken::setSources({[this](bool, std::function<void(const Json&)> done) {
                             rt->post([done = std::move(done)] { done(Json::object()); });
                           },
                           [this](std::function<void(bool)> answer) {
                             bool other = false;
                             Leaderboard::getInstance().iteratePlayers(
                                 [&](const std::string& id, int, int) { other = other || id != CurrentUserData::getId(); });
                             rt->post([answer = std::move(answer), other] { answer(other); });
                           },
                           [] { return Json::array(); }});
    // Nothing of the ads' tracking request off iOS; no configured prompts unless a test asks.
    app_settings::set(app_settings::updatePopupShown, true);
    app_settings::set(app_settings::wheelStartShown, true);
    app_settings::set(app_settings::dailyExp, true);
    app_settings::set(app_settings::treasureExp, true);
    app_settings::set(app_settings::lastRateAt, 100000);
    app_settings::set(app_settings::fbLoginDialogShown, 100000);
    app_settings::set(app_settings::fbLoginDialogShownR, 100000);
  }
  void TearDown() override {
    scene_map::flows() = {};
    map_daily::setHooks({});
    overtaken::setSources({});
    Leaderboard::clear();
    CurrentUserData::setUser(std::nullopt);
    DrawingTest::TearDown();
  }

  // A new visit of the map at the level (through the pass-through scene when one shows).
  scene_map* openMap(int level, Json params = Json::object()) {
    closeOverlay();
    if (map()) {
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    setCurrentLevel(level);
    platform::SceneOptions o;
    o.params = std::move(params);
    rt->scenes().go(scene_map::kName, o);
    rt->advance(50);
    return map();
  }
  scene_map* map() { return dynamic_cast<scene_map*>(rt->scenes().getScene(scene_map::kName)); }

  void closeOverlay() {
    if (rt->scenes().overlay()) {
      rt->scenes().hideOverlay();
      rt->advance(50);
    }
  }

  // Every text on the stage.
  std::vector<std::string> texts() {
    std::vector<std::string> out;
    collect(rt->stage().root(), out);
    return out;
  }
  bool shows(const std::string& text) {
    for (const auto& t : texts())
      if (t == text) return true;
    return false;
  }
  static void collect(const Ref<platform::DisplayObject>& o, std::vector<std::string>& out) {
    if (!o || !o->isVisible) return;
    if (auto t = std::dynamic_pointer_cast<platform::Text>(o)) out.push_back(t->text());
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; i <= g->numChildren(); ++i) collect(g->child(i), out);
  }
  Ref<platform::DisplayObject> find(const std::string& name) { return findIn(rt->stage().root(), name); }
  int count(const std::string& name) { return countIn(rt->stage().root(), name); }
  static Ref<platform::DisplayObject> findIn(const Ref<platform::DisplayObject>& o, const std::string& name) {
    if (!o) return nullptr;
    if (o->name == name) return o;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; i <= g->numChildren(); ++i)
        if (auto f = findIn(g->child(i), name)) return f;
    return nullptr;
  }
  static int countIn(const Ref<platform::DisplayObject>& o, const std::string& name) {
    if (!o) return 0;
    int n = o->name == name ? 1 : 0;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (int i = 1; i <= g->numChildren(); ++i) n += countIn(g->child(i), name);
    return n;
  }
  // The title of the modal dialog showing, empty when none.
  std::string dialogTitle() {
    auto* p = dynamic_cast<popup_scene*>(rt->scenes().overlay());
    return p ? p->options().title : std::string();
  }
  // Taps the modal dialog's button ("positive" or "negative").
  void answer(const std::string& id) {
    auto* p = dynamic_cast<popup_scene*>(rt->scenes().overlay());
    ASSERT_TRUE(p) << "no dialog for " << id;
    auto b = id == "positive" ? p->popupView()->positiveButton : p->popupView()->negativeButton;
    ASSERT_TRUE(b) << id;
    rt->advance(400);  // the buttons pop in
    const auto at = b->localToContent(0, 0);
    rt->input().tapAt(at.x, at.y);
    rt->advance(600);
  }
  bool wasOpened(const std::string& scene) {
    for (const auto& o : opened())
      if (o.name == scene) return true;
    return false;
  }
};

}  // namespace flows_tests
