#include "account/sign_in_utils.hpp"

#include "account/sync_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/time/cooldown.hpp"
#include "platform/core/console.hpp"
#include "ui/dialogs/popup.hpp"

namespace SignInUtils {

using platform::Json;
using platform::Ref;

namespace {

constexpr const char* kRetryText = "تأكد إتصالك بالإنترنت ثم حاول مجدداً";

social::SignIn::Method methodOf(const std::string& provider) {
  if (provider == "apple") return social::SignIn::Method::Apple;
  if (provider == "facebook") return social::SignIn::Method::Facebook;
  return social::SignIn::Method::Google;
}

Ref<PopupButton> labelledButton(const Ref<platform::Group>& parent, const std::string& label, const std::string& color,
                                const ButtonOptions& options, std::function<bool(const platform::TapEvent&)> onTap) {
  platform::display::TextOptions t;
  t.text = label;
  t.font = app_consts::bold;
  t.fontSize = 44;
  t.align = platform::TextAlign::Center;
  auto text = platform::display::newText(t);
  PopupButtonOptions o;
  o.parent = parent;
  o.width = options.width;
  o.color = color;
  o.iconGroup = text;
  o.onTap = std::move(onTap);
  auto b = PopupButton::create(std::move(o));
  if (!b) return nullptr;
  b->x = options.x;
  b->y = options.y;
  b->yScale = options.heightScale;
  // The label stays inside the button's face, whatever the font measures.
  const double room = 0.8 * (b->btn ? b->btn->width() : options.width);
  if (text->width() > room) text->xScale = text->yScale = room / text->width();
  text->yScale /= options.heightScale;
  return b;
}

void infoPopup(const std::string& title, const std::string& text) {
  PopupOptions o;
  o.title = title;
  o.text = text;
  o.positiveText = "حسنـــاً";
  popup::show(o);
}

// A tap while the button's cooldown runs does nothing, so a quick second tap starts no second
// sign-in, sign-out or sync.
std::function<bool(const platform::TapEvent&)> guarded(std::function<bool(const platform::TapEvent&)> onTap) {
  auto cooldown = comm::Cooldown::create();
  return [cooldown, onTap = std::move(onTap)](const platform::TapEvent& e) {
    if (cooldown->busy()) return true;
    cooldown->start();
    return onTap(e);
  };
}

bool failed(const Json& reply) { return reply.is_object() && reply.value("isError", false); }

}  // namespace

Ref<PopupButton> createSignInButton(const Ref<platform::Group>& parent, const std::string& provider,
                                    const std::string& label, ButtonOptions options) {
  const std::string color = provider == "apple" ? "blue" : provider == "facebook" ? "fb" : "gp";
  auto self = std::make_shared<std::weak_ptr<PopupButton>>();
  auto b = labelledButton(parent, label, color, options,
                          guarded([provider, listener = options.signListener, self](const platform::TapEvent&) {
                            social::SignIn::Options o;
                            o.button = self->lock();
                            o.listener = [listener, self](bool ok, const social::SignIn::Result&) {
                              if (listener) listener(self->lock(), ok);
                            };
                            social::SignIn::signIn(methodOf(provider), std::move(o));
                            return true;
                          }));
  if (!b) return nullptr;
  *self = b;
  b->name = provider;
  return b;
}

Ref<PopupButton> createGoogleButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  return createSignInButton(parent, "google", "الدخول بحساب جوجل", std::move(options));
}
Ref<PopupButton> createAppleButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  return createSignInButton(parent, "apple", "تسجيل الدخول Apple", std::move(options));
}
Ref<PopupButton> createFacebookButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  return createSignInButton(parent, "facebook", "تسجيل الدخول", std::move(options));
}

void signOutFlow(std::function<void()> onSignedOut) {
  // The progress goes up first, so signing in again later restores it; with
  // syncPullBeforePush the backend's record is merged in before, so nothing it holds is lost.
  auto& manager = UserDataSyncManager::getInstance();
  auto push = [onSignedOut = std::move(onSignedOut)] {
    UserDataSyncManager::getInstance().forceSync([onSignedOut](const Json& reply) {
      if (failed(reply)) return infoPopup("تعذّر تسجيل الخروج!", kRetryText);
      social::SignIn::signout(onSignedOut, true,
                              [](const std::string&) { infoPopup("تعذّر تسجيل الخروج!", kRetryText); });
    });
  };
  if (app_configuration::get(app_configuration::syncPullBeforePush) != true) return push();
  manager.syncWithServer([push](const Json& reply) {
    if (failed(reply)) return infoPopup("تعذّر تسجيل الخروج!", kRetryText);
    push();
  }, true);
}

void syncFlow() {
  UserDataSyncManager::getInstance().syncWithServer([](const Json& reply) {
    if (failed(reply)) return infoPopup("تعذّر التزامن!", kRetryText);
    infoPopup("تم التزامن!", "تم تزامن البيانات بنجاح.");
  });
}

Ref<PopupButton> createSyncDataButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  auto b = labelledButton(parent, "تزامن البيانات", "blue", options, guarded([](const platform::TapEvent&) {
    syncFlow();
    return true;
  }));
  if (b) b->name = "syncData";
  return b;
}

Ref<PopupButton> createSignoutButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  auto self = std::make_shared<std::weak_ptr<PopupButton>>();
  auto b = labelledButton(parent, "تسجيل الخروج", "red", options,
                          guarded([listener = options.signListener, self](const platform::TapEvent&) {
                            PopupOptions o;
                            o.title = "تسجيل الخروج";
                            o.text =
                                "هل أنت متأكد من أنك تريد تسجيل الخروج؟\n\nسيتم حذف تقدّمك من هذا الجهاز,\nيمكنك  "
                                "تسجيل الدخول مرة أخرى لاحقاً واستعادة تقدّمك.\n";
                            o.width = 700;
                            o.height = 640;
                            o.textFontSize = 36;
                            o.positiveText = "قم بحذف جميع البيانات";
                            o.buttonWidth = 470;
                            o.buttonTxtSize = 38;
                            o.onPositive = [listener, self] {
                              signOutFlow([listener, self] {
                                if (listener) listener(self->lock(), true);
                              });
                            };
                            popup::show(o);
                            return true;
                          }));
  if (!b) return nullptr;
  *self = b;
  b->name = "signout";
  return b;
}

}  // namespace SignInUtils
