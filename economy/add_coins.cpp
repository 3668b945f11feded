#include "economy/add_coins.hpp"

#include <string>

#include "foundation/config/app_configuration.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/scene/scene.hpp"
#include "services/ads.hpp"

namespace HintUtils {

int countHintButtons() {
  // Buying is always offered; a loaded rewarded video is one more way.
  return 1 + (comm_videoNetworks::isAvailable() ? 1 : 0);
}

}  // namespace HintUtils

namespace AddCoins {

using platform::Json;

namespace {
constexpr const char* kFormat = "%F-%T";
}  // namespace

void recordWheelVideo() { app_settings::set(app_settings::wheelLastVid, NetworkClock::localTime().fmt(kFormat)); }

std::optional<date> timeToWheelVideo() {
  if (!NetworkClock::isSynced()) return std::nullopt;
  const date now = NetworkClock::localTime();
  const date none = date::diff(now, now);
  const Json last = app_settings::get(app_settings::wheelLastVid);
  if (!last.is_string()) return none;  // 0: never recorded
  const auto when = date::parse(last.get<std::string>());
  if (!when) {
    platform::console::print("AddCoins: wheelLastVid \"" + last.get<std::string>() + "\" does not read; no wait");
    return none;
  }
  const double spanHours = app_configuration::number(app_configuration::wheelVideoSpan);
  date elapsed = date::diff(now, *when);
  if (elapsed.spanseconds() < 0) {
    platform::console::print("AddCoins: the last wheel video lies after now (the clock moved back); counted from now");
    app_settings::set(app_settings::wheelLastVid, now.fmt(kFormat));
    elapsed = none;
  }
  if (elapsed.spanhours() >= spanHours) return none;
  return elapsed.addhours(-spanHours);
}

void openGetHints() {
  platform::SceneOptions o;
  o.time = 0;
  o.isModal = true;
  o.params = Json{{"method", "all"}};
  platform::Runtime::current().scenes().showOverlay(kGetHintsOverlay, o);
}

void go(const platform::Ref<platform::Group>& group) {
  const int n = HintUtils::countHintButtons();
  if (n > 2 || (n > 1 && !comm_videoNetworks::isAvailable())) {
    openGetHints();
    return;
  }
  showBuyDialog(group);
}

void showBuyDialog(const platform::Ref<platform::Group>&) {
  platform::console::print("AddCoins: no purchase dialog in this build");
}

}  // namespace AddCoins
