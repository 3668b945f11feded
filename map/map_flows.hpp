#pragma once
// The world map's flows after a level, put into the scene's hooks once at start-up: the coin
// treasures, the between-level prompts, the overtaken-friend check with the progress push, and
// the daily button with the calendar routing.
#include <functional>

class scene_map;

namespace map_flows {

// Installs every flow into scene_map::flows(), once at start-up (tests install them anew after
// clearing the hooks).
void install();

// The sign-in state as the map sees it: the installed test, else a signed-in current user.
bool signedIn();

// Adds a step to the map's hide ("will" phase), after the steps added before it; the flows'
// installers call it.
void onHide(std::function<void(scene_map&)> step);

}  // namespace map_flows
