/*
 * Builds the share dialog for inviting friends and hangs two things on it: a back-key handler and
 * a repeating picture flight. A tap on a network goes from the dialog's callback to the link
 * generator, and only a result with a string url goes on to be shared; the others end in a toast.
 * The handler and the timer's callback hold the dialog and the picture weakly, so neither keeps
 * them alive. newDialog can return null, and then no handler or timer is set up.
 */
#include "friends/invite_dialog.hpp"

#include <memory>

#include "account/current_user.hpp"
#include "friends/dynamic_link_generator.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/native/share.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "services/share_dialog.hpp"
#include "ui/dialogs/toast.hpp"

namespace InviteDialog {

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr double kPictureDrop = 40;  // the picture's place, below the dialog's centre
constexpr int kFlights = 11;
// Must stay longer than one flight, whose last tween ends at 1200 + 200 = 1400 ms, or fly() would
// cancel a flight still running.
constexpr platform::Ms kFlightEvery = 2400;

void log(const std::string& line) { platform::console::print("InviteDialog: " + line); }

void toast(const char* text) {
  ToastOptions o;
  o.duration = 1500;
  Toast::show(text, o);
}

void share(const std::string& network, const std::string& link) {
  auto& s = platform::native::get<platform::native::Share>();
  auto done = [network](const Json& r) {
    if (r.is_object() && r.value("isError", false)) log("sharing to " + network + " did not work");
  };
  if (network == "other") return s.shareSheet(link, std::nullopt, done);
  s.shareToApp(network, link, std::nullopt, done);
}

void invite(const std::string& network) {
  const std::string id = CurrentUserData::getId();
  if (id.empty() || id == "local") {
    log("no signed-in player: nothing to share");
    return;
  }
  DynamicLinkGenerator::createInviteLink(id, std::nullopt, [network](const Json& result) {
    // Busy is tested first, since a busy result without a url would otherwise be told as a
    // failure.
    if (result.value("busy", false)) return toast(kBusy);
    const bool failed = !result.is_object() || result.value("isError", false) || result.contains("error") ||
                        !result.contains("url") || !result["url"].is_string();
    if (failed) {
      log("no invite link: " + result.dump());
      return toast(kFailed);
    }
    share(network, result["url"].get<std::string>());
  });
}

// The back key takes the dialog away before the friends popup under it: the share dialog's own
// handler is the scene's, which the popups' handlers come before. Once the dialog has gone the
// handler leaves the chain at the next press and hands that press to the handler under it.
struct BackHandler {
  std::weak_ptr<shareDialog::Dialog> dialog;
  bool gone() const {
    // A closing dialog counts as gone, so a press during its closing goes to the next handler and
    // does not remove it twice.
    auto d = dialog.lock();
    return !d || d->isClosing() || d->isRemoved();
  }
  bool operator()() const {
    if (!gone()) {
      dialog.lock()->removeDialog();
      return true;
    }
    auto& stack = platform::Runtime::current().scenes().popupBack;
    // Copied first because the erase below may destroy this very handler and its member.
    const auto mine = dialog;
    std::erase_if(stack, [&mine](const std::function<bool()>& h) {
      // Two weak pointers that precede each other in neither direction share one owner. The test
      // still works once the dialog is destroyed, when lock() would give null for every such
      // handler.
      const auto* b = h.target<BackHandler>();
      return b && !b->dialog.owner_before(mine) && !mine.owner_before(b->dialog);
    });
    if (stack.empty()) return false;
    auto next = stack.back();  // a copy: it may close its popup
    return next && next();
  }
};

// One flight of the picture from a screen edge into its place.
void fly(const Ref<platform::Image>& picture, int n) {
  auto& rt = platform::Runtime::current();
  const auto& area = rt.stage().content();
  // With an area 1000 wide and a picture 200 wide, edge is 600: even n starts at x 600, odd n at
  // -600.
  const double edge = area.width / 2 + picture->width() / 2;
  auto& random = platform::random();
  rt.tweens().cancelTarget(picture.get());
  picture->x = n % 2 == 0 ? edge : -edge;
  picture->y = kPictureDrop + double(random.uniformInt(-300, 300));
  picture->alpha = 1;
  picture->xScale = picture->yScale = 1.2 + 0.6 * random.real01();
  picture->isVisible = true;
  platform::tweenTo(picture, {prop::xScale(1), prop::yScale(1)}, 800).ease(easing::inOutSine);
  platform::tweenTo(picture, {prop::x(0), prop::y(kPictureDrop)}, 1000);
  // Starts at 850 ms because the first scale tween ends at 800; an overlap would have two tweens
  // writing the same scale.
  platform::tweenTo(picture, {prop::xScale(0.3), prop::yScale(0.3)}, 500).delay(850).ease(easing::inBack);
  platform::tweenTo(picture, {prop::alpha(0)}, 200).delay(1200).ease(easing::inSine);
}

}  // namespace

Ref<shareDialog::Dialog> newDialog(Options options) {
  shareDialog::Options o;
  o.parent = std::move(options.parent);
  o.overlay = std::move(options.overlay);
  o.title = "أضف أصدقاءك الى اللعبة";
  o.title2 = "أرسل رابط الى أصدقاءك لإضافتهم الى اللعبة";
  o.onComplete = [](const Ref<shareDialog::Dialog>&, const std::string& network) { invite(network); };
  auto dialog = shareDialog::newDialog(std::move(o));
  if (!dialog) return dialog;
  auto& stack = platform::Runtime::current().scenes().popupBack;
  // Drops handlers of dialogs that have gone, which otherwise stay until a back press reaches
  // them.
  std::erase_if(stack, [](const std::function<bool()>& h) {
    const auto* b = h.target<BackHandler>();
    return b && b->gone();
  });
  stack.push_back(BackHandler{dialog});

  auto picture = platform::display::newImage(dialog, kPicture, platform::files::Dir::Resource);
  if (!picture) {
    log("no picture " + std::string(kPicture));
    return dialog;
  }
  picture->name = "addFriendPicture";
  picture->isVisible = false;
  // One flight at once, then ten more, one every 2400 ms.
  fly(picture, 0);
  platform::Runtime::current().timers().after(
      *picture, kFlightEvery,
      [weak = std::weak_ptr<platform::Image>(picture)](const platform::TimerEvent& e) {
        if (auto p = weak.lock()) fly(p, e.count);
      },
      kFlights - 1);
  return dialog;
}

}  // namespace InviteDialog
