/*
 * Runs the profile popup from one shared Profile object: its content is stacked from top to bottom
 * into a body group, and the popup's height is computed from where the stack ends. A SignEvent on
 * the bus lays the body out again in the open popup, so signing in does not need a new one.
 * Renaming goes through a text field, usually a question, and moderation before the name is
 * stored; the avatar goes through a chooser. Closing passes a check for an unsaved name and then a
 * single clean-up step that uploads changes and tells the listeners. Signing out clears the local
 * data and returns to the home scene.
 */
#include "friends/popup_player_profile.hpp"

#include <algorithm>
#include <regex>

#include "account/current_user.hpp"
#include "account/moderation.hpp"
#include "account/parse_mod_base.hpp"
#include "account/sign_in.hpp"
#include "account/sign_in_utils.hpp"
#include "account/sync_manager.hpp"
#include "account/user_country.hpp"
#include "economy/coins_manager.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/comm_datasaver.hpp"
#include "foundation/time/event_limiter.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/popup_select_avatar.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/native/auth.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/codecs.hpp"
#include "platform/services/device.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "services/email_sender.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/dialogs/popup2.hpp"
#include "ui/dialogs/toast.hpp"
#include "ui/widgets/sprite_anims.hpp"
#include "ui/widgets/text_field.hpp"

namespace popup_PlayerProfile {

using platform::Json;
using platform::Ref;
namespace display = platform::display;

namespace {

constexpr double kWidth = 650;
constexpr double kTopRoom = 80;       // the title's band above the stack
constexpr double kTitleLine = 56;     // each further line of a title adds this much
constexpr double kButtonGap = 16;
constexpr double kPolicyWidth = 210, kPolicyHeight = 92;

constexpr const char* kGuestName = "ضيف";
constexpr const char* kShortName = "الاسم يجب أن يكون أكثر من 3 أحرف";
constexpr int kMaxNameLength = 20;

// One open profile. The shared state owns it while callbacks of the popup, the text field and
// moderation hold weak pointers, so a late answer finds either a live object or nothing. The head,
// the sign-out button and the field are replaced or dropped during its life and must be tested
// before use.
struct Profile {
  std::shared_ptr<popup2> popup;
  Ref<platform::Group> body;
  Options options;
  std::function<void()> onClosed;
  std::shared_ptr<comm::EventLimiter> renameLimiter = comm::EventLimiter::createRenameLimiter();
  std::shared_ptr<social::Player> player;
  Ref<PlayerHead> playerHead;
  Ref<platform::Image> editNameIcon;
  Ref<platform::Shape> editArea;
  Ref<TextField> inputTextField;
  Ref<platform::Shape> inputTextRect, layer;
  Ref<PopupButton> signOutButton;
  Ref<platform::Sprite> spinner;
  bool alowClose = false;      // the next close asks nothing
  bool inputSubmitted = false;
  // While set, renameEnabled refuses, so a second name cannot be sent before the first is
  // answered.
  bool changingName = false;   // a new name waits for moderation
  bool waitExplained = false;  // the limiter's wait was told since the head was built
  bool nameChanged = false, photoChanged = false;
  Ref<popup_select_avatar> chooser;
  double height = 0;    // the frame's height last laid out
  double frameTop = 0;  // its top edge in the dialog
  // Set once by finish; answers arriving later test it and leave the profile alone.
  bool finished = false;
};

struct State {
  std::shared_ptr<Profile> profile;
  std::function<void()> signOutResets;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }

void log(const std::string& line) { platform::console::print("popup_PlayerProfile: " + line); }

// A setting that is missing or not a string reads as "", which matches none of the modes compared
// below, so the feature it controls stays off.
std::string member(std::string_view name) {
  const Json v = app_configuration::get(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

// The level being played is the one after the last solved: 12 solved gives 13, and no stored
// number gives 1.
int currentLevel() {
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? static_cast<int>(solved.get<double>()) : 0) + 1;
}

// "always" shows the buttons to everyone and "connect" only to a signed-in player, who can then
// link the account; with other values they stay hidden.
bool socialButtons(bool signedIn) {
  const std::string mode = member(app_configuration::fbSignin);
  return mode == "always" || (mode == "connect" && signedIn);
}

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size,
                         std::string_view color) {
  display::TextOptions t;
  t.parent = parent;
  t.text = s;
  t.font = font;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  auto label = display::newText(t);
  // A colour that cannot be read leaves the label's default fill.
  if (auto c = colors::toRGB(color)) label->setFillColor(c->r, c->g, c->b);
  return label;
}

// Puts an object with its top edge at y and gives the y below it.
double stack(const Ref<platform::DisplayObject>& obj, double y, double gap = 0) {
  // A missing object takes neither room nor gap, so a button that could not be made leaves no
  // hole. Otherwise an object 60 high placed at 100 with a gap of 16 gives 176 for the next.
  if (!obj) return y;
  const auto b = obj->localBounds();
  obj->y = y - (b.yMin - obj->y);
  return y + b.height() + gap;
}

void finish(const std::shared_ptr<Profile>& p);
void signOutSteps(const std::string& previousId);

void addNameEditing(Profile& p);
void addAvatarEditing(Profile& p);

// --- Renaming -------------------------------------------------------------------------------

int lengthOf(const std::string& s) { return static_cast<int>(platform::utf8::length(s)); }

void toast(const std::string& message, double ms = 0) {
  if (ms <= 0) return (void)Toast::show(message);
  ToastOptions o;
  o.duration = ms;
  o.yOffset = rt().stage().content().centerY();
  Toast::show(message, o);
}

// More than a question: the first time it meets a player with no name or the guest name, it stores
// wasGuest for good. Under the mode "wasguest" such a player may therefore still rename after
// choosing a real name, while "guest" allows it only as long as the guest name stands. Each mode
// also needs a free slot in the limiter and no name waiting for moderation.
bool renameEnabled(Profile& p) {
  if (!CurrentUserData::isValid() || !p.player) return false;
  const bool guestName = p.player->getName().empty() || p.player->getName() == kGuestName;
  const Json was = app_settings::get(app_settings::wasGuest);
  bool wasGuest = was.is_boolean() && was.get<bool>();
  if (!wasGuest && guestName) {
    app_settings::set(app_settings::wasGuest, true);
    wasGuest = true;
  }
  const std::string mode = member(app_configuration::enableNameEdit);
  const bool allowed = mode == "always" || (mode == "wasguest" && wasGuest) || (mode == "guest" && guestName);
  return allowed && p.renameLimiter->hasSlot() && !p.changingName;
}

void placeEditIcon(Profile& p) {
  if (!p.editNameIcon || !p.playerHead || !p.playerHead->nameText) return;
  const auto& n = p.playerHead->nameText;
  // The icon is 40 wide, so 20 is its half and 5 the gap. A name 200 wide centred at 0 puts the
  // icon's centre at 125 and its left edge at 105. It must be called again whenever the name's
  // width changes.
  p.editNameIcon->x = n->x + n->width() / 2 + 5 + 20;
  p.editNameIcon->y = n->y;
}

void setSignOutEnabled(Profile& p, bool on) {
  if (!p.signOutButton) return;
  p.signOutButton->setEnabled(on);
  p.signOutButton->alpha = on ? 1 : 0.5;
}

// Shows a field that already exists; makeField has to run before it. Signing out is blocked while
// the field is open and allowed again by hideField.
void showField(Profile& p, bool focus, platform::Ms delay = 0) {
  if (!p.inputTextField) return;
  p.inputTextField->isVisible = true;
  p.inputTextRect->isVisible = true;
  if (p.layer) p.layer->isHitTestable = true;
  setSignOutEnabled(p, false);
  if (!focus) return;
  if (delay <= 0) return p.inputTextField->setFocus(true);
  auto field = p.inputTextField;
  // The delayed focus is owned by the field, so it is tied to the field rather than to the
  // profile.
  platform::after(platform::Owner(*field), delay, [field] { field->setFocus(true); });
}

// Keeps the field and its text, so a tap on the name brings the same text back. closeField is the
// one that throws it away.
void hideField(Profile& p) {
  if (!p.inputTextField) return;
  p.inputTextField->setFocus(false);
  p.inputTextField->isVisible = false;
  p.inputTextRect->isVisible = false;
  if (p.layer) p.layer->isHitTestable = false;
  setSignOutEnabled(p, true);
}

void closeField(Profile& p) {
  if (!p.inputTextField) return;
  hideField(p);
  auto field = p.inputTextField;
  auto box = p.inputTextRect;
  auto layer = p.layer;
  // The pointers are cleared now but the objects go 1 ms later, because this can run inside the
  // field's own submit event, which must not destroy the field under itself. With the pointer
  // empty, further events of the old field are ignored, and the captured references keep the
  // objects alive until then.
  p.inputTextField.reset();
  p.inputTextRect.reset();
  p.layer.reset();
  rt().after(1, [field, box, layer] {
    field->removeSelf();
    box->removeSelf();
    if (layer) layer->removeSelf();
  });
}

// Asks the moderation about n and takes it when it may be used; done(applied).
void applyName(const std::shared_ptr<Profile>& p, const std::string& n, std::function<void(bool)> done) {
  // Replacing an empty callback here lets every path below call done without a test. Callers rely
  // on that call: the close question waits for it before it closes the popup.
  if (!done) done = [](bool) {};
  if (!p->playerHead || !p->playerHead->nameText) return done(false);
  if (lengthOf(n) < 3) {
    toast(kShortName);
    return done(false);
  }
  auto nameText = p->playerHead->nameText;
  nameText->alpha = 0.5;
  // A spinner left from an earlier attempt is removed first, so two never turn over the name.
  if (p->spinner) p->spinner->removeSelf();
  p->spinner = loading::showSprite(nameText);
  if (p->spinner) p->spinner->alpha = 0.6;
  p->changingName = true;
  std::weak_ptr<Profile> weak = p;
  Moderation::moderateContent(n, [weak, n, done](const Json& answer) {
    auto p = weak.lock();
    if (!p) return done(false);
    // The waiting marks are cleared before the checks that can leave early, so a refused name does
    // not block the next attempt.
    if (p->spinner) p->spinner->removeSelf();
    p->spinner.reset();
    p->changingName = false;
    if (!p->playerHead || p->finished) return done(false);  // closed meanwhile
    // Uses the head of this moment, not the label dimmed above: a sign event may have rebuilt the
    // head while moderation was answering.
    if (p->playerHead->nameText) p->playerHead->nameText->alpha = 1;
    if (answer.value("isError", false)) {
      // No verdict, no new name.
      if (answer.value("code", "") == "network_error") toast("لا يوجد اتصال بالإنترنت, يرجى المحاولة مرة أخرى");
      else toast("تعذر التحقق من الاسم, يرجى المحاولة مرة أخرى", 3000);
      return done(false);
    }
    if (!answer.value("moderated", false)) {
      toast("الاسم يحتوي على كلمات غير لائقة", 3000);
      return done(false);
    }
    // The slot is used up only here, after approval, so a refused or unanswered name costs
    // nothing. It has to be recorded before the icon is handled below, because that step asks
    // whether another rename is still possible.
    p->renameLimiter->record();
    CurrentUserData::setName(n);
    if (p->player) p->player->name = n;
    p->playerHead->setName(n);
    toast("تم تغيير الاسم");
    auto& auth = platform::native::get<platform::native::Auth>();
    // Only an existing sign-in session gets the new display name. Its answer is ignored: the name
    // already stands locally, and a failure here does not undo it.
    if (auth.currentUser()) auth.setDisplayName(n, [](const platform::native::AuthAnswer&) {});
    if (p->editNameIcon) {
      if (!p->renameLimiter->hasSlot() || !renameEnabled(*p)) {
        p->editNameIcon->removeSelf();
        p->editNameIcon.reset();
      } else {
        p->editNameIcon->alpha = 1;
        placeEditIcon(*p);
      }
    }
    // Tells finish to upload the record when the popup closes; the name is not uploaded from here.
    p->nameChanged = true;
    done(true);
  });
}

void askRename(const std::shared_ptr<Profile>& p, const std::string& n) {
  PopupOptions o;
  o.width = 640;
  o.height = 520;
  o.textFontSize = 36;
  o.title = "تغيير الاسم";
  o.text = "هل تريد تغيير الاسم الى \n* " + n + " *\n\n(لا يمكنك تغيير الاسم مرة أخرى إلا بعد ساعات)";
  o.positiveText = "حفظ";
  o.negativeText = "الغاء";
  std::weak_ptr<Profile> weak = p;
  o.onPositive = [weak, n] {
    // The question can outlive the profile, in which case a confirmation does nothing.
    if (auto p = weak.lock()) applyName(p, n, {});
  };
  popup::show(o);
}

void nameSubmitted(const std::shared_ptr<Profile>& p, const std::string& typed) {
  p->inputSubmitted = true;
  const std::string n = cleanName(typed);
  // An empty or unchanged name closes the field without a message and without using up a rename.
  if (n.empty() || (p->player && n == p->player->getName())) return closeField(*p);
  // Too short a name keeps the field open, so the player can go on typing.
  if (lengthOf(n) < 3) return toast(kShortName);
  // A player who still has no real name is not asked to confirm; the name goes straight to
  // moderation.
  if (!p->player || p->player->getName().empty() || p->player->getName() == kGuestName) {
    closeField(*p);
    return applyName(p, n, {});
  }
  closeField(*p);
  askRename(p, n);
}

void makeField(const std::shared_ptr<Profile>& p) {
  const auto& head = p->playerHead;
  // The field lies in the body, not in the head, so the head's place is added to the label's. If
  // the head moves later, the field does not follow it.
  const double x = head->x + head->nameText->x, y = head->y + head->nameText->y + 6;
  // An invisible sheet under the field that notices taps elsewhere and hides the field. It must be
  // made before the rectangle and the field to lie beneath them, and showField and hideField
  // switch its hit testing, so it reacts only while the field is open.
  p->layer = display::newRect(p->body, 0, 0, 4000, 4000);
  p->layer->name = "nameLayer";
  p->layer->alpha = 0;
  std::weak_ptr<Profile> weak = p;
  p->layer->addTapListener([weak](const platform::TapEvent&) {
    if (auto p = weak.lock()) hideField(*p);
    return false;  // the tap goes on to what lies beneath
  });
  p->inputTextRect = display::newRect(p->body, x, y, 360, 52);
  if (auto c = colors::toRGB("#cbcdcf")) p->inputTextRect->setFillColor(c->r, c->g, c->b);
  TextFieldOptions o;
  o.width = 360;
  o.height = 50;
  o.text = p->player ? p->player->getName() : std::string();
  o.font = app_consts::bold;
  o.size = 50;
  o.maxLength = kMaxNameLength;
  o.hasBackground = false;
  o.name = "nameField";
  p->inputSubmitted = false;
  p->inputTextField = TextField::create(p->body, x, y, o, [weak](const platform::native::TextFieldEvent& e) {
    auto p = weak.lock();
    if (!p || !p->inputTextField) return;
    if (e.phase == platform::native::TextFieldPhase::Editing) {
      const std::string ruled = typingRule(e.text);
      // The text is written back only when the rule changed it, so ordinary typing does not reset
      // the field at each key.
      if (ruled != e.text) p->inputTextField->setText(ruled);
    } else if (e.phase == platform::native::TextFieldPhase::Submitted) {
      nameSubmitted(p, e.text);
    }
  });
}

void nameTapped(const std::shared_ptr<Profile>& p) {
  if (!renameEnabled(*p)) {
    // The remaining wait is told once per built head; further taps on the name stay silent until
    // the head is made again.
    if (!p->waitExplained && !p->renameLimiter->hasSlot())
      toast(p->renameLimiter->timeToNextSlotString("تغيير الاسم"), 3000);
    p->waitExplained = true;
    return;
  }
  // A field hidden earlier is reused with what was typed into it.
  if (!p->inputTextField) makeField(p);
  showField(*p, true);
}

void addNameEditing(Profile& p) {
  const auto& head = p.playerHead;
  const auto& n = head->nameText;
  if (!n) return;
  p.editNameIcon = display::newImage(head, "res2/avatars/edit_name.png", platform::files::Dir::Resource, 40, 40);
  if (p.editNameIcon) {
    p.editNameIcon->name = "editNameIcon";
    // The icon is made even when renaming is not possible now, only invisible. The tap area below
    // does not depend on it, so a tap on the name can still explain the wait.
    p.editNameIcon->alpha = renameEnabled(p) ? 1 : 0;
    placeEditIcon(p);
  }
  // Spans two and a half times the name's width around its centre. For a name 200 wide it reaches
  // 250 to each side, which covers the icon at 125 as well.
  p.editArea = display::newRect(head, n->x, n->y, 2.5 * n->width(), n->height());
  p.editArea->name = "editName";
  p.editArea->alpha = 0;
  p.editArea->isHitTestable = true;
  comm::utils::addTouchEffects(p.editArea, true);
  p.editArea->addTapListener([](const platform::TapEvent&) {
    // The profile is looked up at the time of the tap instead of being captured, since the profile
    // itself holds this head; after finish has cleared the state, a tap does nothing.
    if (auto profile = state().profile) nameTapped(profile);
    return true;
  });
}

// --- Avatar -------------------------------------------------------------------------------------

// Opens the chooser over the profile; afterSignIn: without a close icon, and the name is
// offered for editing once it has closed after a save.
void openChooser(const std::shared_ptr<Profile>& p, bool afterSignIn) {
  // One chooser at a time: a second tap on the picture is ignored while its popup exists.
  if (p->chooser && p->chooser->getPopup()) return;
  std::weak_ptr<Profile> weak = p;
  // Shared by the two callbacks, as each holds its own copy of what it captures: the confirmation
  // sets it and the closing reads it.
  auto saved = std::make_shared<bool>(false);
  popup_select_avatar::Options o;
  o.closeable = !afterSignIn;
  o.onConfirm = [weak, saved](const std::string&, int) {
    *saved = true;
    if (auto p = weak.lock()) p->photoChanged = true;
  };
  o.onTotallyClosed = [weak, saved, afterSignIn] {
    auto p = weak.lock();
    if (!p) return;
    p->chooser.reset();
    // The name is offered only after a save, in a profile that is still open, for a player who may
    // rename; a chooser closed without saving ends here.
    if (!afterSignIn || !*saved || p->finished || !renameEnabled(*p)) return;
    nameTapped(p);
    if (auto field = p->inputTextField) platform::after(platform::Owner(*field), 2, [field] { field->setFocus(true); });
  };
  p->chooser = popup_select_avatar::create(std::move(o));
}

void addAvatarEditing(Profile& p) {
  const Json enabled = app_configuration::get(app_configuration::enableAvatarEdit);
  // Only a stored false turns avatar editing off; a missing or odd setting leaves it on. A player
  // who is not signed in cannot edit in any case.
  if ((enabled.is_boolean() && !enabled.get<bool>()) || !CurrentUserData::isValid()) return;
  const auto& head = p.playerHead;
  if (auto icon = display::newImage(head, "res2/avatars/edit_avatar.png", platform::files::Dir::Resource, 64, 64)) {
    icon->name = "editAvatar";
    const double w = head->frame ? head->frame->width() : PlayerHead::kAvatarWidth;
    const double h = head->frame ? head->frame->height() : PlayerHead::kAvatarHeight;
    // Moves the icon 20 inwards from the frame's upper right corner: on a frame of 200 by 200 it
    // sits at 80, -80.
    icon->x = w / 2 - 20;
    icon->y = -h / 2 + 20;
  }
  if (!head->imgGroup) return;
  head->imgGroup->name = "avatar";
  comm::utils::addTouchEffects(head->imgGroup, true);
  head->imgGroup->addTapListener([](const platform::TapEvent&) {
    if (auto profile = state().profile) openChooser(profile, false);
    return true;
  });
}

// The profile's own close: asks about an unsaved name first. False keeps it open.
bool beforeClose(const std::shared_ptr<Profile>& p) {
  // alowClose lets the second close through, the one made after the player has answered; without
  // it the same question would come up again.
  if (p->alowClose || !p->inputTextField) return true;
  const std::string n = cleanName(p->inputTextField->getText());
  // Nothing to ask when the name is unchanged or too short, or when the field was already hidden
  // by a tap beside it; the text is then dropped.
  if (n == CurrentUserData::getName() || lengthOf(n) < 3 || !p->inputTextField->isVisible) {
    closeField(*p);
    return true;
  }
  const std::string typed = p->inputTextField->getText();
  hideField(*p);
  PopupOptions o;
  o.width = 640;
  o.height = 530;
  o.textFontSize = 36;
  o.title = "تغيير الاسم";
  const std::string wait = comm::durationWording(p->renameLimiter->timeWindow());
  o.text = "هل تريد حفظ تغيير الاسم الى \n* " + typed + " *\n\n( لا يمكنك تغيير الاسم مرة أخرى لمدة " + wait + " )";
  o.positiveText = "حفظ";
  o.negativeText = "الغاء";
  std::weak_ptr<Profile> weak = p;
  auto closeNow = [weak] {
    if (auto p = weak.lock(); p && p->popup) {
      p->alowClose = true;
      p->popup->close();
    }
  };
  o.onPositive = [weak, n, closeNow] {
    auto p = weak.lock();
    if (!p) return;
    closeField(*p);
    // The popup stays open until moderation has answered, then closes whether or not the name was
    // taken.
    applyName(p, n, [closeNow](bool) { closeNow(); });
  };
  o.onNegative = [weak, closeNow] {
    if (auto p = weak.lock()) closeField(*p);
    closeNow();
  };
  o.onCancel = [weak] {
    // Cancelling the question is neither yes nor no: the profile stays open and the field returns
    // with its text 50 ms later.
    if (auto p = weak.lock()) showField(*p, true, 50);
  };
  popup::show(o);
  // The popup must not close yet; closeNow closes it once the question has an answer.
  return false;
}

// --- Sections ---------------------------------------------------------------------------------

double showHead(Profile& p, double y) {
  auto player = social::Player::getCurrentPlayer();
  p.player = player;
  auto head = PlayerHead::create(p.body, player);
  head->name = "head";
  p.playerHead = head;
  p.waitExplained = false;
  head->showCircles(currentLevel(), UserCountry::getCountrySavedCode(), player->stars);
  if (player->name.empty() && CurrentUserData::isValid()) player->name = CurrentUserData::getName();
  auto name = head->showName();
  if (auto c = colors::toRGB(colors::textBlue)) name->setFillColor(c->r, c->g, c->b);  // on the light sheet
  addNameEditing(p);
  addAvatarEditing(p);
  y = stack(head, y, 8);
  if (CurrentUserData::isValid()) {
    auto id = text(p.body, "ID: " + CurrentUserData::getId(), app_consts::font, 26, colors::textBlue);
    id->name = "userId";
    y = stack(id, y, 8);
    comm::utils::addShowupTransition(id);
  }
  return y;
}

// Adds the account buttons one under another. A signed-in player gets the account row if the
// setting allows it, then signing out and perhaps syncing; others get the sign-in buttons.
// signOutButton is cleared first, because the button it pointed to goes with the old layout.
double refreshButtons(Profile& p, double y) {
  const bool in = CurrentUserData::isValid();
  auto place = [&](const Ref<platform::DisplayObject>& b) {
    if (!b) return;
    y = stack(b, y, kButtonGap);
    comm::utils::addShowupTransition(b);
  };
  SignInUtils::ButtonOptions o;
  o.width = 380;
  p.signOutButton.reset();
  if (in && socialButtons(in)) {
    // The social network's account button, with a caption under it while not connected.
    auto group = display::newGroup(p.body);
    group->name = "facebookAccountRow";
    auto caption = text(group, "إنضم والعب مع أصدقائك", app_consts::bold, 30, colors::textBlue);
    caption->name = "facebookCaption";
    FacebookButton::Options fo;
    fo.parent = group;
    fo.width = 380;
    fo.onStatusChanged = [caption](std::optional<FacebookButton::Status>,
                                   FacebookButton::Status now) {
      caption->isVisible = now != FacebookButton::Status::CONNECTED;
    };
    FacebookButton::create(fo);
    // Placed 87 below the row's centre. This must come before place, which measures the whole
    // group to find where the next button starts.
    caption->y = 0.5 * 122 + 26;
    place(group);
  }
  if (in) {
    // The id is taken when the button is made. By the time the listener hears of the sign-out, the
    // current id may no longer be that of the account whose record is to be cleared.
    o.signListener = [uid = CurrentUserData::getId()](const Ref<platform::Group>&, bool ok) {
      if (ok) signOutSteps(uid);
    };
    p.signOutButton = SignInUtils::createSignoutButton(p.body, o);
    place(p.signOutButton);
    // The pull-and-merge is offered only while it may run.
    if (UserDataSyncManager::getInstance().canSyncWithServer()) place(SignInUtils::createSyncDataButton(p.body, o));
    return y;
  }
  // A completed sign-in reaches the profile as SignEvent "signedIn", which lays it out anew.
  if (socialButtons(in)) place(SignInUtils::createFacebookButton(p.body, o));
  o.dark = true;
  place(SignInUtils::createGoogleButton(p.body, o));
  // The options are shared by the buttons, so the dark style meant for one must be switched off
  // before the next is made.
  o.dark = false;
  if (AppleSignin::isEnabled()) place(SignInUtils::createAppleButton(p.body, o));
  return y;
}

// The mail of a deletion request, with the code the backend gave for the player.
void sendDeletionMail(const std::string& id, const std::string& code) {
  comm::EmailSender::Message m;
  m.to = member(app_configuration::supportEmail);
  const Json app = app_consts::get(app_consts::appName);
  m.subject = "Data Deletion Request - " + (app.is_string() ? app.get<std::string>() : std::string());
  m.body = "I would like to delete my personal data associated with the game.\nMy user ID is: " + id +
           "\nVer-code: " + code + ".\n\nThanks,\n" + CurrentUserData::getName();
  comm::EmailSender::send(m);
}

// The code comes from the backend (a keyed digest of the session's user id that only the
// maker's side can check); the game holds no key of it. Without a code the maker's side could
// not honour the request, so no mail is written: the player is told to try again.
void requestDeletion() {
  const std::string id = CurrentUserData::getId();
  ParseModBase::callCloud("PV_deletionCode", platform::Json::object(), [id](const platform::Json& reply) {
    const platform::Json code = reply.is_object() ? reply.value("code", platform::Json()) : platform::Json();
    // The reply counts only if its code has the expected form and its user id equals the one that
    // asked. An answer for another account, after a change of player in between, is refused like a
    // failed call.
    const bool ok = code.is_string() && isVerificationCode(code.get<std::string>()) && reply.value("userId", platform::Json()) == id;
    if (!ok) {
      log("no deletion code from the backend; no request is sent");
      PopupOptions o;
      o.title = "تعذّر إرسال الطلب!";
      o.text = "تأكد إتصالك بالإنترنت ثم حاول مجدداً";
      o.positiveText = "حسنـــاً";
      popup::show(o);
      return;
    }
    sendDeletionMail(id, code.get<std::string>());
  });
}

// Confirming deletes nothing on the device; it only asks for the code and then prepares the mail.
void askDeletion() {
  if (!CurrentUserData::isValid()) {
    Toast::show("لست مسجلاً، يرجى تسجيل الدخول أولاً");
    return;
  }
  PopupOptions o;
  o.width = 700;
  o.height = 595;
  o.textFontSize = 52;
  o.title = "تأكيد الحذف";
  o.text = "\nهل تريد حذف بياناتك الشخصية كلياً ؟\n\nإنتبة لن يكون بإمكانك استعادتها !\nسيتم حذف بياناتك من السيرفر خلال ٧ "
           "أيام عمل.";
  o.positiveText = "حذف";
  o.negativeText = "لا";
  o.onPositive = requestDeletion;
  popup::show(o);
}

Ref<platform::Group> policyButton(const Ref<platform::Group>& parent, const std::string& line1, const std::string& line2,
                                  double x, const std::string& name, std::function<void()> onTap) {
  auto g = display::newGroup(parent);
  g->name = name;
  g->x = x;
  auto face = display::newRoundedRect(g, 0, 0, kPolicyWidth, kPolicyHeight, 18);
  face->setFillColor(1, 1, 1);
  if (auto c = colors::toRGB(colors::textBlue)) face->setStrokeColor(c->r, c->g, c->b, 0.35);
  face->strokeWidth = 2;
  auto t = text(g, line1 + "\n" + line2, app_consts::bold, 30, colors::textBlue);
  // Keeps 10 free at each side and 4 above and below: the two lines must fit into 190 by 84.
  comm::utils::fixTextSize(t, 30, kPolicyWidth - 20, kPolicyHeight - 8);
  comm::utils::addTouchEffects(g, true);
  g->addTapListener([onTap = std::move(onTap)](const platform::TapEvent&) {
    onTap();
    return true;
  });
  return g;
}

double showPolicy(Profile& p, double y) {
  auto row = display::newGroup(p.body);
  row->name = "policy";
  // The centres are 230 apart and each button is 210 wide, which leaves 20 between them. The
  // address is read from the settings at the tap, not when the button is drawn.
  policyButton(row, "سياسة", "الخصوصية", 115, "privacy", [] { Browser::openURL(member(app_configuration::privacyUrl)); });
  policyButton(row, "حذف البيانات", "الشخصية", -115, "deleteData", askDeletion);
  return stack(row, y, 18);
}

double showVersion(Profile& p, double y) {
  const auto& device = platform::device::current();
  auto v = text(p.body, "الإصدار :" + versionOf(comm_device::isSimulator(), comm_device::isiOS(), device.appVersion),
                app_consts::font, 26, colors::textBlue);
  v->name = "version";
  v->alpha = 0.8;
  return stack(v, y, 18);
}

double layout(Profile& p, bool relayout, const std::string& phase) {
  if (relayout && phase == "imageChanged") {
    // Only the head is made again.
    for (const auto& c : p.body->children())
      if (c->name == "head") {
        const double top = c->y - (c->localBounds().yMin - c->y);
        c->removeSelf();
        showHead(p, top);
        p.body->children().back()->toBack();
        return p.height;
      }
  }
  while (!p.body->children().empty()) p.body->children().back()->removeSelf();
  const std::string title = titleFor(p.options);
  double y = 20.0 * std::count(title.begin(), title.end(), '\n');
  y = showHead(p, y);
  y = refreshButtons(p, y + 6);
  if (!p.options.signOnly) {
    y = showPolicy(p, y + 4);
    y = showVersion(p, y);
  } else {
    // Without the policy and version rows the sheet gets some empty room at its foot instead: 100
    // at first, 30 once a sign-in has filled it.
    y += relayout && CurrentUserData::isValid() ? 30 : 100;
  }
  return y + 100;
}

// The title's band: one line fits kTopRoom, a longer title pushes the stack down.
double topRoom(const Options& options) {
  const std::string title = titleFor(options);
  // A title of two lines gives 80 + 56 = 136. The stack itself also starts 20 lower for that line,
  // so the content moves down by 76 in all.
  return kTopRoom + kTitleLine * double(std::count(title.begin(), title.end(), '\n'));
}

void relayout(const std::shared_ptr<Profile>& p, const std::string& phase) {
  if (!p->body || !p->popup) return;
  const double h = topRoom(p->options) + layout(*p, true, phase) - 100 + 40;
  p->popup->updateTitle(titleFor(p->options));
  if (h != p->height) {
    DialogHeightOptions o;
    o.anim = true;
    o.changeSide = p->options.signOnly ? "bottom" : "both";
    const double d = h - p->height;
    // When the frame grows on both sides, its top rises by half the growth: 40 more height moves
    // it up by 20. When only the bottom moves, the top edge stays where it is.
    if (o.changeSide == "both") p->frameTop -= d / 2;
    p->popup->updateHeight(h, o);
    p->height = h;
  }
  // Set even when the height is unchanged, because the title may have gained or lost a line, and
  // that alone moves the content.
  p->body->y = p->frameTop + topRoom(p->options);
}

// Can be reached from the popup's own closing and directly from signing out, so only the first
// call does the work. The shared state is emptied before anyone is told, so a listener or onClosed
// that opens a profile gets a new one.
void finish(const std::shared_ptr<Profile>& p) {
  if (!p || p->finished) return;
  p->finished = true;
  if (state().profile == p) state().profile.reset();
  if (p->nameChanged || p->photoChanged) {
    // The new name or picture goes up, and the invite link is made again with it.
    CurrentUserData::sync();
    app_settings::set(app_settings::DlgUserPath, nullptr);
  }
  if (p->inputTextField) p->inputTextField->setFocus(false);
  // An answer of the moderation that is still on its way finds no head and stops there.
  p->playerHead.reset();
  p->signOutButton.reset();
  if (p->chooser) p->chooser->close();
  p->chooser.reset();
  // Carries just the changes that happened; with none, data is an empty object.
  Json data = Json::object();
  if (p->nameChanged) data["nameChanged"] = true;
  if (p->photoChanged) data["photoChanged"] = true;
  rt().bus().dispatch("SignEvent", Json{{"phase", "popupClosed"}, {"data", data}});
  if (p->onClosed) p->onClosed();
}

void goHome() {
  auto& scenes = rt().scenes();
  scenes.returnTo.clear();
  platform::SceneOptions pass;
  pass.time = 0;
  scenes.go("scene_reference", pass);
  rt().after(10, [] {
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::CrossFade;
    o.time = 800;
    o.params = Json{{"showProfilePopup", true}};
    rt().scenes().go("scene_main_menu", o);
  });
}

// Takes the id as a parameter because the session has already ended. The clearing comes first and
// the way home last, so the home scene and the profile it opens read the emptied data.
void signOutSteps(const std::string& previousId) {
  // Nothing of the previous account stays: its uploaded record and its photo.
  if (!previousId.empty() && previousId != CurrentUserData::kLocalId)
    comm_datasaver::create("ud_state" + previousId)->clear();
  PlayerImageHandler::forgetLocalPhoto();
  app_settings::resetToDefaults();
  FillPuzzle::clearStats();
  HollinPuzzle::clearStats();
  CrossPuzzle::clearStats();
  SyllPuzzle::clearStats();
  coinsManager::clear();
  if (state().signOutResets) state().signOutResets();
  // The profile goes with the scene it stands in; the home screen opens it anew.
  if (auto p = state().profile) {
    // No question about an unsaved name is asked here, since the account it belonged to is gone.
    // finish is called directly as well, so the shared state is empty before the home scene is
    // asked to show a profile.
    p->alowClose = true;
    if (p->popup) p->popup->close();
    finish(p);
  }
  goHome();
}

}  // namespace

std::string titleFor(const Options& options) {
  if (CurrentUserData::isValid()) return "الملف الشخصي";
  return options.title.empty() ? "قم بتسجيل الدخول" : options.title;
}

std::shared_ptr<popup2> show(std::function<void()> onClosed, bool showAvatar, Options options) {
  // With a profile already open this returns its popup and drops the new onClosed and options;
  // only the avatar chooser may be added.
  if (auto p = state().profile; p && p->popup) {
    if (showAvatar) openChooser(p, true);
    return p->popup;
  }
  auto p = std::make_shared<Profile>();
  state().profile = p;
  p->options = std::move(options);
  p->onClosed = std::move(onClosed);
  p->body = display::newGroup();
  p->body->name = "profile";
  // The body is laid out before the popup exists, since the popup needs its height. With a
  // one-line title and a stack ending at 600, layout gives 700 and the height is 80 + 700 - 60 =
  // 720; the frame's top is then at -360 and the body starts at -280.
  p->height = topRoom(p->options) + layout(*p, false, "") - 100 + 40;
  p->frameTop = -p->height / 2;
  p->body->y = p->frameTop + topRoom(p->options);

  PopupOptions o;
  o.newMethod = true;
  o.width = kWidth;
  o.height = p->height;
  o.title = titleFor(p->options);
  o.titleSize = 50;
  o.contentGroup = p->body;
  o.closeable = true;
  o.ignoreOverlay = p->options.ignoreOverlay;
  std::weak_ptr<Profile> weak = p;
  o.onClosed = [weak] { finish(weak.lock()); };
  o.beforeClose = [weak] {
    auto p = weak.lock();
    return !p || beforeClose(p);
  };
  p->popup = popup::show(o);
  if (!p->popup) {
    // Without a popup the profile is forgotten again, or isShown would go on reporting it.
    // onClosed is not called in this case.
    state().profile.reset();
    return nullptr;
  }
  rt().listen(platform::Owner(p->body), "SignEvent", [weak](const Json& e) {
    auto profile = weak.lock();
    const std::string phase = e.value("phase", "");
    // "popupClosed" is the event finish itself sends, and a changed score alters nothing in the
    // layout, so neither rebuilds the body.
    if (profile && phase != "popupClosed" && phase != "scoreChanged") relayout(profile, phase);
  });
  if (showAvatar) openChooser(p, true);
  return p->popup;
}

bool isShown() { return state().profile != nullptr; }

void showAvatarSelector() {
  if (auto p = state().profile; p && p->popup) return openChooser(p, true);
  show({}, true);
}

// Closes without asking: an open field is thrown away and alowClose is set, so a typed but unsaved
// name is lost. Returns false when no profile was open.
bool close(bool) {
  auto p = state().profile;
  if (!p) return false;
  if (p->popup) {
    if (p->inputTextField) {
      closeField(*p);
      p->alowClose = true;
    }
    p->popup->close();
  } else {
    state().profile.reset();
  }
  return true;
}

void setSignOutResets(std::function<void()> resets) { state().signOutResets = std::move(resets); }

bool isVerificationCode(const std::string& code) {
  // Exactly 16 lower-case hexadecimal digits; capital letters or surrounding blanks make it
  // invalid.
  return code.size() == 16 && code.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string cleanName(const std::string& text) {
  std::string out;
  bool blank = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      // A blank is only remembered here and written before the next letter. So leading blanks
      // vanish, as nothing precedes them, trailing ones are never written, and a run becomes a
      // single space: "  Ali   Omar " gives "Ali Omar". Bytes of Arabic letters in UTF-8 never
      // equal these ASCII blanks, so going byte by byte does not split a letter.
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// The gentle rule used while typing, where a trailing space must survive because the next word may
// follow. A fourth space is taken back when it is the last character: "a b c d " becomes "a b c
// d". cleanName does the full tidying on submit.
std::string typingRule(const std::string& text) {
  if (text == " ") return "";
  std::string out = text;
  if (std::count(out.begin(), out.end(), ' ') > 3 && !out.empty() && out.back() == ' ') out.pop_back();
  // Counted and cut with the UTF-8 helpers, because cutting at 20 bytes could split an Arabic
  // letter, which takes two.
  if (lengthOf(out) > kMaxNameLength) out = platform::utf8::substr(out, 0, kMaxNameLength);
  return out;
}

std::string versionOf(bool simulator, bool iOS, const std::string& appVersion) {
  if (simulator) return "1.0";
  if (iOS) return appVersion.empty() ? "1.0" : appVersion;
  static const std::regex twoParts(R"((\d+)\.(\d+))");
  std::smatch m;
  // Takes the first two numbers joined by a dot: "1.10.2" gives "1.10". Text without such a pair
  // falls through to "1.0".
  if (std::regex_search(appVersion, m, twoParts)) return m[0];
  return "1.0";
}

}  // namespace popup_PlayerProfile
