/*
 * Fills the main menu's hooks with the Ramadan decorations and registers the postcard scene.
 * install only stores the hook functions; the day, the sizes and the letter positions are read
 * when a hook is called, so they are those of that moment. Both install and the backdrop hook need
 * a current runtime.
 */
#include "events/home_dressing.hpp"

#include <cmath>

#include "events/ramadan_decor.hpp"
#include "events/ramadan_map.hpp"
#include "events/ramadan_utils.hpp"
#include "events/scene_postcard.hpp"
#include "map/scene_main_menu.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace home_dressing {

int ramadanDay() {
  const auto day = RamadanUtils::ramadanDay(true);
  // Rounds down, so 2.7 is still day 2; no value at all becomes 0.
  return day ? int(std::floor(*day)) : 0;
}

void install() {
  scene_postcard::registerScene(platform::Runtime::current().scenes());
  scene_postcard::payPendingShareRewards();  // a share reward the last run granted and did not credit
  auto& h = scene_main_menu::hooks();
  h.ramadanDay = ramadanDay;
  h.ramadanBackdrop = [](const platform::Ref<platform::Group>& parent, double width, double height, bool lightBlur) {
    auto bg = ramadan_map::blurredBg(parent, width, height, true, lightBlur, 0.0);
    // Read on each call, so the backdrop is centred on the content area as it is then.
    const auto& ca = platform::Runtime::current().stage().content();
    bg->x = ca.centerX();
    bg->y = ca.centerY();
    return bg;
  };
  h.showFanooses = [](scene_main_menu& scene, platform::Ms delay) { RamadanDecor::showFanooses(scene.elements, delay); };
  h.showPapers = [](scene_main_menu& scene, platform::Ms delay) {
    RamadanDecor::showPapers(scene.elements, delay, {scene.LletterX, scene.LletterY}, {scene.AletterX, scene.AletterY});
  };
}

}  // namespace home_dressing
