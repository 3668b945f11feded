#pragma once
// The event map scene's fixture: the world map's flows fixture with the event map registered,
// a synced clock, Ramadan dated to a given day and visits of the scene.
#include <map>
#include <string>

#include "daily/daily.hpp"
#include "events/ramadan_utils.hpp"
#include "events/scene_ramadan_map.hpp"
#include "foundation/time/network_clock.hpp"
#include "map/flows/flows_fixture.hpp"

namespace event_map_tests {

using platform::Json;
using platform::Ref;

class EventMapScene : public flows_tests::FlowsTest {
 protected:
  void SetUp() override {
    FlowsTest::SetUp();
    popup_scene::registerScene(rt->scenes());
    rt->scenes().registerScene(scene_ramadan_map::kName, [] { return std::make_unique<scene_ramadan_map>(); });
    NetworkClock::trustWallClock();
    NetworkClock::sync();
    rt->runUntilIdle();
  }
  // Ramadan began `days` days ago (day days + 1 runs), with these configuration values too.
  void ramadanDay(double day, std::map<std::string, std::string> more = {}) {
    more["ramadanStart"] = Json(::date().adddays(-(day - 1)).fmt("%d %h %Y %T")).dump();
    more["ramadanEnabled"] = "true";
    useRemote(more);
  }
  void solve(int to) {
    for (int n = 1; n <= to; ++n) Daily::dailySolved(*RamadanUtils::ramadanDayToDate(n), 2);
  }
  // A visit of the scene; the explanations are marked seen unless asked for.
  scene_ramadan_map* open(bool explained = true) {
    closeOverlay();
    if (explained) {
      app_settings::set(app_settings::RamadanExplained, 2);
      app_settings::set(app_settings::AfterRamadanExp, 2);
    }
    if (scene()) {
      rt->scenes().go(scene_reference::kName);
      rt->advance(50);
    }
    platform::SceneOptions o;
    o.params = Json{{"isRamadan", true}};
    rt->scenes().go(scene_ramadan_map::kName, o);
    rt->advance(50);
    return scene();
  }
  scene_ramadan_map* scene() {
    return dynamic_cast<scene_ramadan_map*>(rt->scenes().getScene(scene_ramadan_map::kName));
  }
  platform::ScrollEvent moved(scene_ramadan_map& s, double y) {
    s.list->setContentPosition(0, y);
    platform::ScrollEvent e;
    e.phase = platform::TouchPhase::Moved;
    e.direction = platform::ScrollDirection::Down;
    e.target = s.list;
    return e;
  }
};

}  // namespace event_map_tests
