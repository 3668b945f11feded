/*
 * Draws the turning wheel button and settles what a tap on it does. create() builds the picture
 * and attaches a listener that calls open(); open() reads the solved level and the opening level
 * afresh on each call, so a button already on screen follows the player's progress without being
 * rebuilt.
 */
#include "economy/wheel_button.hpp"

#include <string>

#include "economy/scene_wheel.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"

namespace WheelButton {

namespace {
constexpr auto kRes = platform::files::Dir::Resource;

// The setting holds the highest solved level, so the level in play is one more: 3 solved gives 4.
// A setting that is missing or not a number counts as 0 and gives 1.
int currentLevel() {
  const platform::Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? static_cast<int>(solved.get<double>()) : 0) + 1;
}
}  // namespace

bool open() {
  const int from = static_cast<int>(app_configuration::number(app_configuration::enableWheelAt));
  // The overlay's own result is passed on, so false can also mean that it did not open.
  if (currentLevel() >= from) return scene_wheel::open();
  PopupOptions o;
  o.width = 520;
  o.height = 400;
  o.closeable = true;
  o.title = "دولاب المساعدات";
  o.text = "سيتم فتح الدولاب عند وصول المرحلة: " + std::to_string(from);
  o.positiveText = "حسنـــاً";
  o.titleSize = 42;      // clear of the close icon
  o.textFontSize = 36;  // two lines under the title
  popup::show(o);
  return false;
}

platform::Ref<platform::Group> create(const platform::Ref<platform::Group>& parent, double x, double y,
                                      double scale) {
  auto g = platform::display::newGroup(parent);
  g->name = "wheel";
  g->x = x;
  g->y = y;
  g->xScale = g->yScale = scale;
  platform::display::newImage(g, "res/ui2/map/home_wheel_bg.png", kRes);
  if (auto fill = platform::display::newImage(g, "res/ui2/home/home_wheel_fill.png", kRes))
    platform::tweenTo(fill, {platform::prop::rotation(-360)}, 6000).repeat(0);
  platform::display::newImage(g, "res/ui2/home/home_wheel_frame.png", kRes);
  comm::utils::addTouchEffects(g, true);
  g->addTapListener([](const platform::TapEvent&) {
    open();
    return true;
  });
  return g;
}

}  // namespace WheelButton
