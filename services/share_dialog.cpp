/*
 * Builds the share dialog from top to bottom and handles its closing. A running cursor gives each
 * part its place, and its final value becomes the frame's height. The callbacks hold the dialog
 * weakly, so a tap or back key arriving after it is gone does nothing to it. The close icon, the
 * back key and the caller all end in removeDialog, which acts once.
 */
#include "services/share_dialog.hpp"

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/share/comm_utils_share.hpp"

namespace shareDialog {

using platform::Ref;

namespace {
constexpr double kIconSize = 306;
constexpr const char* kIcon = "res/ui2/sharegame_icon.png";

// width 0: one line.
Ref<platform::Text> title(const Ref<platform::Group>& parent, const std::string& text, double size, double width) {
  return popup::boldText(parent, text, size, width, colors::darkBlue);
}
// Shared by all dialogs and read only when a report falls due, so a reporter installed after the
// pick still receives it.
std::function<void(const std::string&)>& featReporter() {
  static std::function<void(const std::string&)> r;
  return r;
}
PV_TEST_RESET([] { featReporter() = nullptr; })

}  // namespace

Ref<Dialog> newDialog(Options o) {
  auto& rt = platform::Runtime::current();
  const auto& area = rt.stage().content();
  const bool tall = comm_device::isTall();
  const double w = (tall ? 0.92 : 0.75) * area.width;
  const Ref<platform::Group> parent = o.parent ? o.parent : rt.stage().topLayer();

  auto dialog = std::make_shared<Dialog>();
  dialog->name = "shareDialog";
  dialog->inRow = o.inRow;
  dialog->onComplete = std::move(o.onComplete);
  dialog->onClosed = std::move(o.onClosed);
  // The overlay is placed before the dialog, so that it lies beneath it. A caller's overlay that
  // already has a parent stays where it is.
  dialog->bgOverlay = o.overlay ? o.overlay : comm::utils::createBgOverlay(parent, 0.4);
  if (o.overlay && !o.overlay->parent()) platform::display::place(o.overlay, parent);
  platform::display::place(dialog, parent);
  dialog->x = area.centerX();
  dialog->y = area.centerY();

  // The dialog owns its frame and icons; a strong reference in their callbacks would form a cycle
  // and keep it alive.
  std::weak_ptr<Dialog> weak = dialog;
  // The frame first, at a height the content gives it below: the title keeps to one line clear
  // of its close mark, made smaller where the screen is narrow.
  dialog->frame = comm::utils::buildDialogBg(dialog, w, kIconSize, true, [weak](const auto&) {
    if (auto self = weak.lock()) {
      // The caller hears of the closing while the dialog is still whole, before the dismissal
      // starts.
      if (self->onClosed) self->onClosed(self);
      self->removeDialog();
    }
    return true;
  });
  auto content = platform::display::newGroup(dialog);
  // The top of the next part, counted downwards from 0 in the content group.
  double cursor = 10;
  if (!o.title.empty()) {
    auto t = title(content, o.title, tall ? 50 : 47, 0);
    t->name = "shareTitle";
    popup::fitTitle(t, dialog->frame, w);
    t->y = cursor + t->height() / 2;
    // The cursor is set anew here, not advanced: a title 60 high with textHeight 0 puts the next
    // part at 91, with textHeight 20 at 111.
    cursor = o.textHeight + t->height() + 31;
  }
  if (!o.title2.empty()) {
    auto t = title(content, o.title2, tall ? 37 : 35, w - 40);
    t->y = cursor + t->height() / 2;
    cursor += t->height() + 20;
  }
  if (auto icon = platform::display::newImage(content, kIcon, platform::files::Dir::Resource, kIconSize, kIconSize)) {
    icon->y = cursor + kIconSize / 2;
  }
  cursor += kIconSize + 40;
  dialog->iconsGroup = comm::utils::getShareIcons(
      content, 0, 0.9 * w, o.iconDelay,
      [weak](const Ref<platform::Group>&, const std::string& network) {
        auto self = weak.lock();
        // A pick made during the closing animation is ignored: no report, no onComplete.
        if (!self || self->isClosing()) return;
        // The timer belongs to the runtime and captures nothing of the dialog, which is why
        // closing does not cancel the report.
        platform::Runtime::current().timers().after(kShareGameFeatMs, [] {
          if (featReporter()) featReporter()("share_game");
        });
        if (self->onComplete) self->onComplete(self, network);
      },
      o.blockedNetworks);
  if (dialog->iconsGroup) {
    const double h = dialog->iconsGroup->height();
    dialog->iconsGroup->y = cursor + h / 2;
    cursor += h + 30;
  }
  if (dialog->frame) {
    // Only now is the full height known; it replaces the provisional one the frame was built with.
    dialog->frame->updateHeight(cursor);
    dialog->insert(1, dialog->frame);
  }
  // The parts were laid out from 0 down to the cursor. Moving them up by half centres them on the
  // dialog's origin: at 700 the content starts at -350.
  content->y = -cursor / 2;
  comm::utils::addShowupTransition(dialog);

  rt.scenes().onBack = [weak] {
    if (auto self = weak.lock()) self->removeDialog();
    return true;
  };
  return dialog;
}

void setFeatReporter(std::function<void(const std::string&)> reporter) { featReporter() = std::move(reporter); }

void Dialog::close() { removeDialog(); }

// Later calls return at once, so the animations are not started twice.
void Dialog::removeDialog() {
  if (closing_) return;
  closing_ = true;
  // The runtime may already be gone when this runs, hence the lookup that can answer null.
  if (auto* rt = platform::Runtime::currentOrNull()) rt->scenes().onBack = nullptr;
  if (bgOverlay) {
    // The tween holds its own reference, so the overlay lives until it has faded, about 500 ms
    // from now (200 delay, 300 fade).
    auto overlay = bgOverlay;
    platform::tweenTo(overlay, {platform::prop::alpha(0)}, 300).delay(200).then([overlay] { overlay->removeSelf(); });
  }
  // shared_from_this needs a dialog owned by a shared pointer, as newDialog makes it.
  comm::utils::addDismissTransition(shared_from_this(), {.remove = true});
}

// The overlay is a separate object, not a child of the dialog, so it has to be switched along with
// it.
void Dialog::setIsVisible(bool flag) {
  isVisible = flag;
  if (bgOverlay) bgOverlay->isVisible = flag;
}

// Changes visibility only; the frame keeps the height that includes the icon row.
void Dialog::setShareIconsVisibility(bool flag) {
  if (iconsGroup) iconsGroup->isVisible = flag;
}

}  // namespace shareDialog
