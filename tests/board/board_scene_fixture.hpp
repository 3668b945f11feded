#pragma once
// The board in a fresh virtual-time runtime with the generated art, the real fonts (the
// renderer is installed), recording puzzle screens for every kind and the maps it returns to
// as scenes that remember the parameters they were opened with.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "board/recording_screen.hpp"
#include "board/level_intro.hpp"
#include "board/scene_board.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "map/scene_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/audio/sounds.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/on_screen.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/remote_config.hpp"
#include "platform/native/service.hpp"
#include "platform/render/renderer.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "puzzle/catalogue/event_puzzles.hpp"
#include "puzzle/catalogue/puzzles.hpp"
#include "support/runtime_fixture.hpp"
#include "ui/dialogs/popup_scene.hpp"

namespace boardtest {

using platform::Json;

// A map the board returns to: it keeps the parameters of its last opening.
struct MapScene : platform::Scene {
  explicit MapScene(std::shared_ptr<Json> seen) : seen_(std::move(seen)) {}
  void show(platform::ScenePhase phase, const Json& params) override {
    if (phase == platform::ScenePhase::Will) *seen_ = params;
  }
  std::shared_ptr<Json> seen_;
};

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    platform::test_resets::runAll();
    platform::native::resetAll();  // no double (a remote configuration's values) of a test before
    platform::console::clear();
    platform::console::setEcho(false);
    root_ = testing_support::useFreshDataRoot("pv-board");
    platform::files::setResourceRoot(PV_ASSETS_DIR);
    comm_datasaver::forgetAll();
    rt = platform::Runtime::create({.contentWidth = contentWidth, .contentHeight = contentHeight});
    renderer = platform::render::install(*rt, {1, {0, 0, 0, 1}});
    registerRecordingScreens(&screen);
    scene_board::registerScene();
    popup_scene::registerScene(rt->scenes());
    for (const char* name : {"scene_map", "scene_ramadan_map", "scene_worldcup_map", "home"}) {
      auto seen = std::make_shared<Json>();
      opened[name] = seen;
      rt->scenes().registerScene(name, [seen] { return std::make_unique<MapScene>(seen); });
    }
    rt->scenes().go("home");
    rt->advance(20);
  }
  void TearDown() override {
    renderer.reset();
    rt.reset();
    comm_datasaver::forgetAll();
    platform::test_resets::runAll();
    platform::native::resetAll();
    testing_support::removeDataRoot(root_);
    platform::console::setEcho(true);
  }

  // Renders the screen and writes it for a look (to $PV_SHOT_DIR, else this run's shot
  // folder).
  void shoot(const std::string& name) {
    renderer->render();
    auto out = (std::filesystem::path(testing_support::shotFolder("board_shots")) / name).string();
    EXPECT_TRUE(renderer->writePng(out)) << out;
    std::cout << "[ shot ] " << out << std::endl;
  }

  // Opens the board with these parameters and lets its start run.
  scene_board* open(const Json& params, platform::Ms settle = 50) {
    platform::SceneOptions o;
    o.params = params;
    rt->scenes().go(scene_board::kName, o);
    rt->advance(settle);
    return board();
  }
  // Opens the board and sends the level intro band away at once, as a tap on it does once it
  // has arrived: the screen's intro starts 1 ms after the opening.
  scene_board* openPastIntro(const Json& params, platform::Ms settle = 50) {
    auto* b = open(params, 1);
    if (b && b->intro) b->intro->hide();
    rt->advance(settle - 1);
    return board();
  }
  scene_board* board() { return dynamic_cast<scene_board*>(rt->scenes().getScene(scene_board::kName)); }

  // A dated day: the record of map level `level` with the day as its id.
  static Json dayRecord(int level, const std::string& id) {
    Json r = *puzzles::at(level);
    r["id"] = id;
    return r;
  }
  static Json ramadanDay(int day, const std::string& id) {
    Json r = *eventPuzzles::at(eventPuzzles::Event::Ramadan, day);
    r["id"] = id;
    return r;
  }
  static Json worldcupDay(int day, const std::string& id) {
    Json r = *eventPuzzles::at(eventPuzzles::Event::Worldcup, std::min<int>(day, eventPuzzles::count(eventPuzzles::Event::Worldcup)));
    r["id"] = id;
    return r;
  }

  // Remote configuration values (JSON texts by remote key), current from now on.
  void remote(const std::map<std::string, std::string>& values) {
    auto& r = platform::native::install<platform::native::RemoteConfig>(
        std::make_unique<platform::native::ScriptedRemoteConfig>());
    for (const auto& [k, v] : values) r.stage(k, v);
    r.fetch(0, {});
    r.completeFetches(true);
    rt->advance(1);
  }

  // The shown object of that name, topmost first.
  platform::Ref<platform::DisplayObject> shown(const std::string& name) {
    auto all = platform::onscreen::shownObjects(rt->stage());
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if (platform::onscreen::nameMatches(it->object->name, name)) return it->object;
    return nullptr;
  }
  // Sound files played since the last clear.
  static std::vector<std::string> playedSounds() {
    std::vector<std::string> out;
    for (auto& r : platform::audio::Sounds::get().recorded()) out.push_back(r.file);
    return out;
  }
  static void clearPlayedSounds() { platform::audio::Sounds::get().clearRecord(); }

  void setCoins(int n) { coinsManager::update(Json{{"coins", n - coinsManager::coins()}}, std::nullopt, true); }

  double contentWidth = 800, contentHeight = 1422;  // the content area of the next SetUp
  std::string root_;
  std::unique_ptr<platform::Runtime> rt;
  std::shared_ptr<platform::render::Renderer> renderer;
  std::shared_ptr<RecordingScreen> screen;
  std::map<std::string, std::shared_ptr<Json>> opened;
};

}  // namespace boardtest
