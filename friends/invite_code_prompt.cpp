/*
 * Offers the player, early on iOS, a prompt to paste a friend's invite code. ask waits a moment
 * and then tries the system's paste prompt, with the game's own popup as the fallback; a code from
 * either goes to DynamicLinkHandler.
 */
#include "friends/invite_code_prompt.hpp"

#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "friends/dynamic_link_handler.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/native/app_links.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/widgets/text_field.hpp"

namespace InviteCodePrompt {

using platform::Json;
using platform::Ref;

namespace {

void log(const std::string& line) { platform::console::print("InviteCodePrompt: " + line); }

// The game's own sheet, for a device without the system's paste prompt.
void showOwnPrompt() {
  auto content = platform::display::newGroup(nullptr);
  auto message = popup::centredText(content, kMessage, app_consts::bold, 34, "#587aa3", 540);
  message->y = -40;
  TextFieldOptions f;
  f.width = 480;
  f.height = 64;
  f.size = 32;
  f.maxLength = 200;
  f.name = "inviteCodeField";
  auto field = TextField::create(content, 0, message->y + message->height() / 2 + 60, f, {});
  std::weak_ptr<TextField> weak = field;
  PopupOptions o;
  o.newMethod = true;
  o.width = 650;
  o.height = 560;
  o.title = kTitle;
  o.contentGroup = content;
  o.positiveText = "إضافة";
  o.negativeText = "إلغاء";
  // The field is held weakly, so the button's callback does not keep it alive, and a tap after it
  // is gone does nothing.
  o.onPositive = [weak] {
    if (auto f = weak.lock()) DynamicLinkHandler::handlePastedCode(f->getText());
  };
  popup::show(o);
}

void showPrompt() {
  // Stored before the prompt appears, so cancelling or failing does not bring it back later.
  app_settings::set(app_settings::skipFriendCodePopup, true);
  platform::native::get<platform::native::AppLinks>().pastePrompt(kTitle, kMessage, [](const Json& answer) {
    if (!answer.is_object()) return;
    if (answer.value("isError", false)) {
      log("no system paste prompt: the game's own instead");
      return showOwnPrompt();
    }
    if (answer.value("cancelled", false)) return;
    if (answer.contains("text") && answer["text"].is_string())
      DynamicLinkHandler::handlePastedCode(answer["text"].get<std::string>());
  });
}

}  // namespace

// Only an explicit false in the configuration turns the prompt off; a missing or non-boolean value
// leaves it on. A launch count of 0 passes like 1.
bool due() {
  if (!comm_device::isiOS()) return false;
  const Json on = app_configuration::get(app_configuration::showCodePopup);
  if (on.is_boolean() && !on.get<bool>()) return false;
  return app_settings::getInt(app_settings::appLaunchCount) <= 1 && !app_settings::getBool(app_settings::skipFriendCodePopup);
}

void ask(const platform::Owner& owner) {
  if (!due()) return;
  platform::Runtime::current().timers().after(owner, kDelayMs, [] {
    // Checked again because things may change during the delay: if two calls are waiting, the
    // first prompt sets the skip setting and the second stops here.
    if (due()) showPrompt();
  });
}

}  // namespace InviteCodePrompt
