/*
 * Builds the row of share icons and leads the player to a rating prompt or a no-connection dialog.
 * getShareIcons() picks the networks, lays them out, and gives each icon a touch listener for the
 * pressed look and a tap listener for the choice. Taps are throttled through a flag in the
 * parent's userData, so separate rows under one parent block each other. showRater() prefers the
 * in-app dialog and falls back to the configured page when that dialog is not wanted or not
 * supported.
 */
#include "ui/share/comm_utils_share.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>

#include "foundation/config/app_configuration.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/native/review.hpp"
#include "platform/native/system_ui.hpp"
#include "platform/services/device.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/share/share_network.hpp"

namespace comm::utils {

using platform::Ref;

namespace {

constexpr double kSlot = 134;
constexpr double kGap = 12;
constexpr platform::Ms kPopIn = 400;
constexpr platform::Ms kPopInStep = 150;
constexpr platform::Ms kClickGuard = 3000;

platform::Runtime& runtime() { return platform::Runtime::current(); }

bool handlingClick(const platform::Group& g) {
  // userData may hold something other than an object, or a field of another type; both count as
  // not handling a click.
  auto it = g.userData.is_object() ? g.userData.find("handlingClick") : g.userData.end();
  return it != g.userData.end() && it->is_boolean() && it->get<bool>();
}
void setHandlingClick(platform::Group& g, bool on) {
  // Replaces a userData value that is not an object, so whatever it held before is lost.
  if (!g.userData.is_object()) g.userData = platform::Json::object();
  g.userData["handlingClick"] = on;
}

void scaleTo(const Ref<platform::DisplayObject>& o, double s, platform::Ms time) {
  platform::TweenParams p;
  p.set(platform::prop::xScale, s).set(platform::prop::yScale, s);
  p.time = time;
  runtime().tweens().to(o, std::move(p));
}

// "12.4.1" -> {12, 4}; missing parts are 0.
std::pair<long, long> majorMinor(const std::string& version) {
  const char* p = version.c_str();
  char* end = nullptr;
  long major = std::strtol(p, &end, 10);
  long minor = 0;
  // A version without a dot, such as "10", stops at the end of the string and keeps minor 0.
  if (end && *end == '.') minor = std::strtol(end + 1, nullptr, 10);
  return {major, minor};
}

}  // namespace

Ref<platform::Group> getShareIcons(const Ref<platform::Group>& parent, double y, double width, platform::Ms delay,
                                   ShareSelected onSelect, const std::vector<std::string>& excluded) {
  (void)width;
  std::vector<std::shared_ptr<ShareNetwork>> shown;
  for (const auto& n : kShareNetworks) {
    // The exclusion covers the named networks only; listing "other" in excluded does not remove
    // the catch-all added below.
    if (std::find(excluded.begin(), excluded.end(), n.name) != excluded.end()) continue;
    auto record = ShareNetwork::create(n.name, n.arabicName);
    if (record->isInstalled()) shown.push_back(record);
  }
  const bool iPadReview = withReviewGuy(1) && comm_device::is_iPad();
  const std::size_t most = iPadReview ? 4 : 3;
  // Cut before "other" is appended, so the catch-all can't be crowded out. With all four networks
  // installed, twitter is dropped and the row is facebook, whatsapp, instagram, other.
  if (shown.size() > most) shown.resize(most);
  if (!iPadReview) shown.push_back(ShareNetwork::create(kOtherNetwork.name, kOtherNetwork.arabicName));

  auto row = platform::display::newGroup(parent);
  row->name = "shareIcons";
  row->y = y;
  const double contentWidth = runtime().stage().content().width;
  // Shrinks the icons more slowly than the screen: a content width of 640 gives 0.25 + 0.75 * 0.8
  // = 0.85. From 720 up they keep full size. The gap is not scaled.
  const double r = contentWidth / 800 < 0.9 ? 0.25 + 0.75 * contentWidth / 800 : 1;
  const double slot = kSlot * r;
  const double gap = shown.size() > 1 ? kGap : 0;
  const double total = double(shown.size()) * slot + double(shown.size() > 0 ? shown.size() - 1 : 0) * gap;
  // One shared callback serves the tap listeners of all the icons.
  auto select = std::make_shared<ShareSelected>(std::move(onSelect));

  int place = 0;
  for (const auto& network : shown) {
    ++place;
    auto icon = platform::display::newGroup(row);
    icon->name = network->name;
    // With four icons at r = 1, total is 4 * 134 + 3 * 12 = 572, so the centres are -219, -73, 73
    // and 219.
    icon->x = -total / 2 + slot / 2 + (place - 1) * (slot + gap);
    icon->xScale = icon->yScale = r;
    // Dereferencing the optional relies on every record in shown being installed; for any other
    // record getIcon() is empty.
    auto image = platform::display::newImage(icon, *network->getIcon(), platform::files::Dir::Resource);
    auto pressed = platform::display::newImage(icon, *network->getDownIcon(), platform::files::Dir::Resource);
    if (!image) platform::console::print("comm.utils: share icon \"" + *network->getIcon() + "\" is missing");
    if (pressed) pressed->isVisible = false;

    platform::TweenParams in;
    in.set(platform::prop::xScale, 0.01).set(platform::prop::alpha, 0);
    // place starts at 1, so even the first icon waits one step: a delay of 100 starts the icons at
    // 250, 400, 550 ms and so on. Only xScale and alpha are animated, so an icon unfolds sideways.
    in.delay = delay + kPopInStep * place;
    in.time = kPopIn;
    in.transition = platform::easing::inOutSine;
    runtime().tweens().from(icon, std::move(in));

    // A removed object drops its listeners, so they may hold it and its relatives.
    icon->addTouchListener([o = icon, pressed, r](const platform::TouchEvent& e) {
      auto& input = runtime().input();
      if (e.phase == platform::TouchPhase::Began) {
        Sounds::play(Sounds::tap);
        // With the focus set, the end of this touch still reaches the icon when the finger has
        // slid off it, so the icon can't stay stuck in its pressed look.
        input.setFocus(o, e.id);
        scaleTo(o, 0.95 * r, 50);
        if (pressed) pressed->isVisible = true;
      } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
        scaleTo(o, r, 65);
        // Releases the focus only if this icon still holds it for that touch.
        if (input.focus(e.id) == o) input.clearFocus(e.id);
        if (pressed) pressed->isVisible = false;
      }
      return true;
    });
    const std::string name = network->name;
    icon->addTapListener([p = parent, row, select, name](const platform::TapEvent&) {
      // A tap during the guard time, or with a null parent, is consumed without calling onSelect.
      if (!p || handlingClick(*p)) return true;
      // Set before the callback runs, so a tap arriving while it is at work is already refused.
      setHandlingClick(*p, true);
      runtime().after(row, kClickGuard, [p] { setHandlingClick(*p, false); });
      if (*select) (*select)(p, name);
      return true;
    });
  }
  return row;
}

bool inAppReviewSupported() {
  if (comm_device::isSimulator()) return true;
  const auto& profile = platform::device::current();
  if (profile.platform == "android") return std::strtol(profile.platformVersion.c_str(), nullptr, 10) >= 21;
  // Pairs compare major first, then minor: 10.2 fails, while 10.10 and 11.0 pass, which a
  // comparison as decimal numbers would get wrong for 10.10.
  if (profile.platform == "ios") return majorMinor(profile.platformVersion) >= std::pair<long, long>{10, 3};
  return false;
}

void showRater(bool inApp) {
  if (inApp && inAppReviewSupported()) {
    showSystemRate();
    return;
  }
  const auto page = app_configuration::get(app_configuration::appRatingPageKey);
  // The type is tested first, since the value is read as a string right after; a missing page ends
  // in a console line and no prompt.
  if (!page.is_string() || page.get<std::string>().empty()) {
    platform::console::print("comm.utils: no rating page is configured");
    return;
  }
  if (!platform::native::get<platform::native::SystemUi>().openURL(page.get<std::string>()))
    platform::console::print("comm.utils: the rating page did not open");
}

void showSystemRate() {
  auto& review = platform::native::get<platform::native::InAppReview>();
  // The dialog is requested from the callback, not after init() returns, because the service has
  // to report "ready" first. Events with another status or none are ignored.
  review.init(
      [](const platform::Json& event) {
        if (event.is_object() && event.value("status", std::string()) == "ready")
          platform::native::get<platform::native::InAppReview>().show();
      },
      false);
}

void showNoInternet() {
  PopupOptions o;
  o.width = 700;
  o.height = 400;
  o.title = "تعذّر الإتصال";
  o.text = "تحقق من اتصالك بالانترنت ثم حاول مرة أخرى!";
  o.closeable = true;
  o.positiveText = "حسنـــاً";
  popup::show(o);
}

}  // namespace comm::utils
