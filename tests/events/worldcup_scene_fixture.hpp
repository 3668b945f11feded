#pragma once
// The World Cup map scene on the generated art in virtual time, with the world map's flows
// and their stand-in scenes (the board, the passed-friend overlay, the postcard), on a World
// Cup day the test sets.
#include <map>
#include <string>

#include "daily/daily.hpp"
#include "events/scene_worldcup_map.hpp"
#include "events/worldcup_utils.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/flows/flows_fixture.hpp"

namespace events_tests {

using platform::Json;

class WorldcupScene : public flows_tests::FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene("scene_postcard", [] { return std::make_unique<flows_tests::StandIn>(); });
    rt->scenes().registerScene(scene_worldcup_map::kName, [] { return std::make_unique<scene_worldcup_map>(); });
    app_settings::set(app_settings::fbLoginDialogShownR, 100);  // no connect suggestion unless asked
    NetworkClock::trustWallClock();
    NetworkClock::sync();
    rt->runUntilIdle();
  }
  // The World Cup runs its day d now (worldcupStart d - 1 days ago), with these values too.
  void onDay(double d, std::map<std::string, std::string> more = {}) {
    more["worldcupStart"] = Json(::date().adddays(-(d - 1)).fmt("%d %h %Y %T")).dump();
    more["worldcupEnabled"] = "true";
    useRemote(more);
  }
  static void solve(int to, int stars = 2) {
    for (int n = 1; n <= to; ++n) Daily::dailySolved(*WorldcupUtils::worldcupDayToDate(n), stars);
  }
  // A visit of the scene; the introductions are marked seen unless asked for.
  scene_worldcup_map* open(bool explained = true) {
    closeOverlay();
    if (explained) {
      app_settings::set(app_settings::WorldcupExplained, 2);
      app_settings::set(app_settings::AfterWorldcupExp, 2);
    }
    if (scene()) {
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    platform::SceneOptions o;
    o.params = Json{{"isWorldcup", true}};
    rt->scenes().go(scene_worldcup_map::kName, o);
    rt->advance(50);
    return scene();
  }
  scene_worldcup_map* scene() {
    return dynamic_cast<scene_worldcup_map*>(rt->scenes().getScene(scene_worldcup_map::kName));
  }
  std::string dialogText() {
    auto* p = dynamic_cast<popup_scene*>(rt->scenes().overlay());
    return p ? p->options().text : std::string();
  }
};

}  // namespace events_tests
