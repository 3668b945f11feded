/*
 * Builds the sign-in, sign-out, sync and social-network buttons and runs the flows behind them.
 * The provider strips share one builder, whose tap handler calls social::SignIn::signIn and passes
 * the outcome to the caller's signListener. Signing out is a chain in which the next step starts
 * only from the success branch of the one before: an optional pull, a forced upload, then the
 * sign-out itself. FacebookButton is a small state machine instead: events set its state first,
 * and the inner button is then rebuilt from that state.
 */
#include "account/sign_in_utils.hpp"

#include "account/current_user.hpp"
#include "account/facebook_utils.hpp"
#include "account/sync_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/time/cooldown.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/widgets/bg3parts.hpp"

namespace SignInUtils {

using platform::Json;
using platform::Ref;

namespace {

constexpr const char* kRetryText = "تأكد إتصالك بالإنترنت ثم حاول مجدداً";

// Makes a PopupButton whose face is a text. The text is created without a parent and handed over
// as iconGroup. Returns null when PopupButton::create gives nothing, so callers check before using
// the result. heightScale must not be zero, because the text's yScale is divided by it.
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
  // Shrinks the text evenly, and only when it is too wide. With a face of 360 the room is 288, so
  // a text 400 wide gets the scale 0.72.
  if (text->width() > room) text->xScale = text->yScale = room / text->width();
  // Cancels the button's own yScale for the text, so the letters keep their proportions on a
  // flattened button. With heightScale 0.8 a text scale of 0.72 becomes 0.9 here, and 0.9 * 0.8 is
  // 0.72 again.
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

// A reply counts as failed only when it is an object whose isError is true; one that is not an
// object, or that lacks the field, counts as success.
bool failed(const Json& reply) { return reply.is_object() && reply.value("isError", false); }

}  // namespace

namespace {

// A tap while the button's cooldown runs does nothing, so a quick second tap starts no second
// sign-in, sign-out or sync.
std::function<bool(const platform::TapEvent&)> guarded(std::function<bool(const platform::TapEvent&)> onTap) {
  // Created once per guarded call and captured, so the taps on one button share a cooldown while
  // separate buttons do not block each other.
  auto cooldown = comm::Cooldown::create();
  return [cooldown, onTap = std::move(onTap)](const platform::TapEvent& e) {
    // A tap that is ignored still answers true, as the button actions here do.
    if (cooldown->busy()) return true;
    cooldown->start();
    return onTap(e);
  };
}

constexpr auto kRes = platform::files::Dir::Resource;
constexpr const char* kHome = "res/ui2/home/";

// The art of a strip and the colour of its label.
struct StripArt {
  const char* left;
  const char* center;
  const char* right;
  // Flips an end piece, so one image can serve both ends of a strip: the guest strip uses its
  // right piece mirrored on the left, the dark Google strip its left piece mirrored on the right.
  bool mirrorLeft = false, mirrorRight = false;
  const char* labelColor = "#FFFFFF";
  const char* base = kHome;
};

// Builds a complete provider button: the group, its art, the optional mark, the label and the tap
// handler. The measured strip size is settled before the mark and label, since both are placed
// from it.
Ref<SignInButton> stripButton(const Ref<platform::Group>& parent, const std::string& name, const StripArt& art,
                              const std::string& label, social::SignIn::Method method, const ButtonOptions& options,
                              bool withMark) {
  auto g = std::make_shared<SignInButton>();
  platform::display::place(g, parent);
  g->name = name;
  g->x = options.x;
  g->y = options.y;
  // A heightScale of zero or below falls back to 1, because the width is divided by this value
  // further down.
  const double scale = options.heightScale > 0 ? options.heightScale : 1;
  Bg3PartsOptions b;
  b.parent = g;
  b.base = art.base;
  b.left = art.left;
  b.center = art.center;
  b.right = art.right;
  b.mirrorLeft = art.mirrorLeft;
  b.mirrorRight = art.mirrorRight;
  b.scale = scale;
  // The art is drawn at scale, so the width is given in unscaled units: 360 at a scale of 0.8 is
  // asked for as 450, which comes out 360 wide.
  b.width = options.width / scale;
  auto strip = Bg3Parts::create(b);
  g->strip = strip;
  // When the strip could not be made or reports no size, the requested width and a height of 110 *
  // scale stand in, so the label still gets a usable area.
  g->stripWidth = strip && strip->stripWidth > 0 ? strip->stripWidth : options.width;
  g->stripHeight = strip && strip->stripHeight > 0 ? strip->stripHeight : 110 * scale;
  const double W = g->stripWidth, H = g->stripHeight;
  // The label keeps clear of the rounded ends, and of the mark beside it.
  double left = -W / 2 + 0.4 * H;
  const double right = W / 2 - 0.4 * H;
  if (withMark) {
    g->mark = platform::display::newImage(g, std::string(kHome) + "google_dark_50.png", kRes, H / 2, H / 2);
    if (g->mark) g->mark->x = -W / 2 + 0.55 * H;
    // With W = 360 and H = 110 the label's area runs from -136 to 136 without a mark. With one it
    // starts at -75.5, which leaves 211.5 for the text and moves its centre to 30.25.
    left = -W / 2 + 0.95 * H;
  }
  platform::display::TextOptions t;
  t.parent = g;
  t.text = label;
  t.font = app_consts::bold;
  t.fontSize = 44;
  t.align = platform::TextAlign::Center;
  g->label = platform::display::newText(t);
  g->label->name = "label";
  if (auto c = colors::toRGB(art.labelColor)) g->label->setFillColor(c->r, c->g, c->b);
  comm::utils::fixTextSize(g->label, 44, right - left, 0.8 * H);
  g->label->x = (left + right) / 2;
  g->label->y = -0.04 * H;  // the strip's shadow lies under it
  comm::utils::addTouchEffects(g, true);
  // The handler is stored on the button itself, so a strong reference here would be a cycle that
  // keeps the button alive for good.
  std::weak_ptr<SignInButton> self = g;
  g->addTapListener(guarded([method, listener = options.signListener, self](const platform::TapEvent&) {
    social::SignIn::Options o;
    o.button = self.lock();
    o.listener = [listener, self](bool ok, const social::SignIn::Result&) {
      // The answer can arrive after the button is gone; the listener is then still called, with a
      // null button.
      if (listener) listener(self.lock(), ok);
    };
    social::SignIn::signIn(method, std::move(o));
    return true;
  }));
  return g;
}

bool fbSdk() { return app_configuration::get(app_configuration::useFbSDK) == true; }

}  // namespace

Ref<SignInButton> createGoogleButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  StripArt art = options.dark ? StripArt{"google_dark2_left.png", "google_dark2_mid.png", "google_dark2_left.png",
                                         false, true, "#FFFFFF"}
                              : StripArt{"bttn_gray_sideL.png", "bttn_gray_C.png", "bttn_gray_sideR.png", false,
                                         false, "#1F1F1F"};
  return stripButton(parent, "google", art, "تسجيل الدخول", social::SignIn::Method::Google, options, true);
}

Ref<SignInButton> createAppleButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  const StripArt art{"bttn_home_apple_signin_L.png", "bttn_home_apple_signin_M.png", "bttn_home_apple_signin_R.png"};
  return stripButton(parent, "apple", art, "تسجيل الدخول Apple", social::SignIn::Method::Apple, options, false);
}

Ref<SignInButton> createGuestButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  const StripArt art{"googleSignInR.png", "googleSignInM.png", "googleSignInR.png", true, false, "#1F1F1F"};
  return stripButton(parent, "guest", art, "ضيف", social::SignIn::Method::Guest, options, false);
}

void FacebookToggle::setConnected(bool connected) {
  isConnected = connected;
  if (label) label->setText(connected ? "متصل" : "غير متصل");
  // Blue while connected, the same pieces in gray otherwise.
  if (!button) return;
  // Both the normal and the pressed face are recoloured, so the look does not change back while
  // the button is held down.
  for (const auto& pieces : {button->btn, button->btn_pressed}) {
    if (!pieces) continue;
    for (const auto& piece : pieces->children()) {
      if (connected) {
        piece->clearEffect();
      } else {
        piece->setEffect("filter.grayscale");
      }
    }
  }
}

// Returns one of two different types behind a Group: a SignInButton strip without connect, a
// FacebookToggle with it.
Ref<platform::Group> createFacebookButton(const Ref<platform::Group>& parent, ButtonOptions options) {
  if (!options.connect) {
    const StripArt art{"bttn_home_fb_signin_L.png", "bttn_home_fb_signin_Center.png", "bttn_home_fb_signin_R.png"};
    return stripButton(parent, "facebook", art, "تسجيل الدخول", social::SignIn::Method::Facebook, options, false);
  }
  auto g = std::make_shared<FacebookToggle>();
  platform::display::place(g, parent);
  g->name = "facebookConnect";
  g->x = options.x;
  g->y = options.y;
  auto content = platform::display::newGroup();
  auto icon = platform::display::newImage(content, std::string(kHome) + "icon_fb_v2.png", kRes, 56, 56);
  platform::display::TextOptions t;
  t.parent = content;
  t.font = app_consts::bold;
  t.fontSize = 40;
  t.text = app_settings::get(app_settings::fbUserLoggedIn) == true ? "متصل" : "غير متصل";
  t.align = platform::TextAlign::Center;
  g->label = platform::display::newText(t);
  g->label->x = 40;
  // With both items centred on their x, the gap between icon and label is 22 at any label width.
  // For a label 120 wide the icon sits at -70 and ends at -42, and the label, centred at 40,
  // starts at -20.
  if (icon) icon->x = -g->label->width() / 2 - 10;
  PopupButtonOptions o;
  o.parent = g;
  o.width = options.width;
  o.color = "blue_cut";
  o.iconGroup = content;
  std::weak_ptr<FacebookToggle> self = g;
  o.onTap = [self](const platform::TapEvent&) {
    auto me = self.lock();
    // The tap does nothing once the toggle is gone or while the SDK setting is off. It leaves
    // isConnected as it is; that changes through setConnected.
    if (!me || !fbSdk()) return true;
    if (me->isConnected) {
      facebookUtils::logoutDefault();
    } else {
      facebookUtils::loginDefault();
    }
    return true;
  };
  g->button = PopupButton::create(std::move(o));
  if (g->button) g->button->yScale = options.heightScale;
  g->setConnected(options.isConnected);
  // Has to follow setConnected, which has just written the label from options.isConnected. With
  // the setting true and the option false, the button is gray and reads "متصل".
  g->label->setText(t.text);  // the label says the setting's state, the look the option's
  return g;
}

void signOutFlow(std::function<void()> onSignedOut) {
  // The progress goes up first, so signing in again later restores it; with
  // syncPullBeforePush the backend's record is merged in before, so nothing it holds is lost.
  auto& manager = UserDataSyncManager::getInstance();
  // Kept as a copyable function because it either runs at once or is captured by the pull's
  // callback and runs later. onSignedOut travels with it to the final step.
  auto push = [onSignedOut = std::move(onSignedOut)] {
    UserDataSyncManager::getInstance().forceSync([onSignedOut](const Json& reply) {
      // A failed upload ends the flow before signout is called, so progress that has not reached
      // the backend is not reset on this device.
      if (failed(reply)) return infoPopup("تعذّر تسجيل الخروج!", kRetryText);
      social::SignIn::signout(onSignedOut, true,
                              [](const std::string&) { infoPopup("تعذّر تسجيل الخروج!", kRetryText); });
    });
  };
  if (app_configuration::get(app_configuration::syncPullBeforePush) != true) return push();
  // The closing true forces the pull, so the limit of minTimeBetweenSyncs does not hold it back as
  // it can in syncFlow.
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
  // The tap handler is built before the button exists, so it captures this shared holder, which is
  // filled in once creation has succeeded. The pointer inside is weak, so the button does not own
  // itself through its handler.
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
                              // Runs only after the whole flow has succeeded. The button may have
                              // been removed by then, in which case the listener gets null.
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

// --- The social network's account button --------------------------------------------------------

using platform::Json;
using platform::Ref;
using SignInUtils::ButtonOptions;
using SignInUtils::StripArt;
using SignInUtils::fbSdk;
using SignInUtils::stripButton;

const char* FacebookButton::nameOf(Status status) {
  switch (status) {
    case Status::CONNECTED:
      return "connected";
    case Status::DISCONNECTED:
      return "disconnected";
    case Status::SIGN_IN:
      break;
  }
  return "sign_in";
}

// The order matters: the parent is read before options is moved away, and the state is set before
// the inner button is built from it. onStatusChanged therefore hears the first state while
// fbConnectButton is still empty.
Ref<FacebookButton> FacebookButton::create(Options options) {
  auto b = std::make_shared<FacebookButton>();
  platform::display::place(b, options.parent);
  b->name = "facebookAccount";
  b->options = std::move(options);
  b->fbConnected = app_settings::get(app_settings::fbUserLoggedIn) == true;
  b->signedIn = CurrentUserData::isValid();
  // Being signed out outranks the network's connection: with fbConnected true but no valid user,
  // the state is SIGN_IN.
  b->updateFbButtonState(!b->signedIn ? Status::SIGN_IN : b->fbConnected ? Status::CONNECTED : Status::DISCONNECTED);
  FacebookButton* self = b.get();
  auto& rt = platform::Runtime::current();
  // The ids are kept so that despose can take the listeners off the bus. The handlers hold a plain
  // pointer, which does not keep the control alive.
  b->listeners_.push_back(rt.listen(platform::Owner(*b), "OnFbEvent", [self](const Json& e) { self->handleFbEvent(e); }));
  b->listeners_.push_back(rt.listen(platform::Owner(*b), "SignEvent", [self](const Json& e) { self->handleSignEvent(e); }));
  b->fbConnectButton = b->createFbButton();
  return b;
}

// The new state is stored before the callback runs, so isConnected() already answers for the new
// state inside it. It does not redraw; callers follow it with updateFbButton.
void FacebookButton::updateFbButtonState(Status state) {
  const std::optional<Status> old = hasState ? std::optional<Status>(fbButtonState) : std::nullopt;
  fbButtonState = state;
  hasState = true;
  if (options.onStatusChanged) options.onStatusChanged(old, state);
}

Ref<platform::Group> FacebookButton::createFbButton() {
  return fbButtonState == Status::SIGN_IN ? createSignInButton() : createConnectDisconnectButton();
}

Ref<platform::Group> FacebookButton::createSignInButton() {
  ButtonOptions o;
  o.width = options.width.value_or(481);
  o.heightScale = options.heightScale;
  o.signListener = options.signListener;
  StripArt art{"bttn_home_fb_signin_L.png", "bttn_home_fb_signin_Center.png", "bttn_home_fb_signin_R.png"};
  // This strip takes its pieces from another folder than the default base used by
  // createFacebookButton.
  art.base = "res2/home/";
  return stripButton(self(), "facebook", art, "تسجيل الدخول", social::SignIn::Method::Facebook, o, false);
}

Ref<platform::Group> FacebookButton::createConnectDisconnectButton() {
  platform::display::TextOptions t;
  // Text and colour both come from fbButtonState, so a state change must be stored before this
  // runs or the old look is rebuilt.
  t.text = isConnected() ? "متصل" : "غير متصل";
  t.font = app_consts::bold;
  t.fontSize = 44;
  t.align = platform::TextAlign::Center;
  PopupButtonOptions o;
  o.parent = self();
  o.width = options.width.value_or(300);
  o.color = isConnected() ? "fb_cut" : "blue_cut";
  o.iconGroup = platform::display::newText(t);
  FacebookButton* me = this;
  o.onTap = [me](const platform::TapEvent&) { return me->handleFbButtonTap(); };
  auto b = PopupButton::create(std::move(o));
  if (b) {
    b->name = "facebookToggle";
    b->yScale = options.heightScale;
  }
  return b;
}

// Logging in is requested straight away, logging out only after the player confirms. Neither
// branch touches the state: that waits for OnFbEvent, so a cancelled or failed attempt leaves it
// as it was.
bool FacebookButton::handleFbButtonTap() {
  if (!isConnected()) {
    if (fbSdk()) facebookUtils::loginDefault();
  } else {
    PopupOptions o;
    o.text = "هل تريد تسجيل الخروج من الفيسبوك";
    o.positiveText = "خروج";
    o.onPositive = [] {
      if (fbSdk()) facebookUtils::logoutDefault();
    };
    popup::show(o);
  }
  // Rebuilds the inner button in its present state, even when the popup was just opened or the SDK
  // setting is off.
  updateFbButton();
  return true;
}

void FacebookButton::updateFbButton() {
  // An event can still arrive after the control has left the display; building a new inner button
  // in it is then pointless.
  if (isRemoved()) return;
  if (fbConnectButton) {
    comm::utils::DismissOptions d;
    // The old button is removed by its own transition, while fbConnectButton is pointed at the
    // replacement right away.
    d.remove = true;
    comm::utils::addDismissTransition(fbConnectButton, d);
  }
  fbConnectButton = createFbButton();
  if (fbConnectButton) comm::utils::addShowupTransition(fbConnectButton);
}

// An event that is not an object, or has another action, changes no state but still rebuilds the
// inner button.
void FacebookButton::handleFbEvent(const Json& event) {
  const std::string action = event.is_object() ? event.value("action", "") : "";
  if (action == "login") {
    fbConnected = true;
    updateFbButtonState(Status::CONNECTED);
  } else if (action == "logout") {
    fbConnected = false;
    updateFbButtonState(Status::DISCONNECTED);
  }
  updateFbButton();
}

void FacebookButton::handleSignEvent(const Json& event) {
  const std::string phase = event.is_object() ? event.value("phase", "") : "";
  if (phase == "signedIn") {
    signedIn = true;
    // fbConnected outlives a sign-out, so it decides the state here: connected, then signedOut
    // gives SIGN_IN, and a later signedIn goes back to CONNECTED without a new network login.
    updateFbButtonState(fbConnected ? Status::CONNECTED : Status::DISCONNECTED);
  } else if (phase == "signedOut") {
    signedIn = false;
    updateFbButtonState(Status::SIGN_IN);
  }
  updateFbButton();
}

void FacebookButton::despose(bool animated) {
  auto& bus = platform::Runtime::current().bus();
  // Listeners go first, so that an event during the leaving animation cannot build a fresh inner
  // button in a control that is on its way out.
  for (auto id : listeners_) bus.removeListener(id);
  listeners_.clear();
  auto inner = std::move(fbConnectButton);
  fbConnectButton.reset();
  // A strong reference, captured by onComplete, keeps the control alive until the animation ends
  // and it can remove itself.
  auto control = self();
  if (inner && animated) {
    comm::utils::DismissOptions d;
    d.onComplete = [control] { control->removeSelf(); };
    comm::utils::addDismissTransition(inner, d);
    return;
  }
  // Reached when no animation is wanted or there is no inner button to animate; the control then
  // leaves at once.
  removeSelf();
}

