#include "map/map_flows.hpp"

#include <vector>

#include "account/current_user.hpp"
#include "map/map_daily.hpp"
#include "map/map_prompts.hpp"
#include "map/overtaken.hpp"
#include "map/scene_map.hpp"
#include "map/treasures.hpp"

namespace map_flows {
namespace {
std::vector<std::function<void(scene_map&)>>& hideSteps() {
  static std::vector<std::function<void(scene_map&)>> steps;
  return steps;
}
}  // namespace

void onHide(std::function<void(scene_map&)> step) { hideSteps().push_back(std::move(step)); }

bool signedIn() {
  const auto& f = scene_map::flows();
  return f.isSignedIn ? f.isSignedIn() : CurrentUserData::isValid();
}

void install() {
  if (scene_map::flows().giveCoins) return;  // installed already
  hideSteps().clear();
  treasures::install();
  map_prompts::install();
  overtaken::install();
  map_daily::install();
  // The hide's end is shared with the other flows of the map: theirs first, then ours.
  auto before = scene_map::flows().onHide;
  scene_map::flows().onHide = [before](scene_map& m) {
    if (before) before(m);
    for (const auto& s : hideSteps()) s(m);
  };
}

}  // namespace map_flows
