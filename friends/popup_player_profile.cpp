#include "friends/popup_player_profile.hpp"

#include <regex>

#include "account/current_user.hpp"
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
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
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

namespace popup_PlayerProfile {

using platform::Json;
using platform::Ref;
namespace display = platform::display;

namespace {

constexpr double kWidth = 650;
constexpr double kTopRoom = 80;       // the title's band above the stack
constexpr double kButtonGap = 16;
constexpr double kPolicyWidth = 210, kPolicyHeight = 92;

struct Profile {
  std::shared_ptr<popup2> popup;
  Ref<platform::Group> body;
  Options options;
  std::function<void()> onClosed;
  bool nameChanged = false, photoChanged = false;
  double height = 0;    // the frame's height last laid out
  double frameTop = 0;  // its top edge in the dialog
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

std::string member(std::string_view name) {
  const Json v = app_configuration::get(name);
  return v.is_string() ? v.get<std::string>() : std::string();
}

int currentLevel() {
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? static_cast<int>(solved.get<double>()) : 0) + 1;
}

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
  if (auto c = colors::toRGB(color)) label->setFillColor(c->r, c->g, c->b);
  return label;
}

// Puts an object with its top edge at y and gives the y below it.
double stack(const Ref<platform::DisplayObject>& obj, double y, double gap = 0) {
  if (!obj) return y;
  const auto b = obj->localBounds();
  obj->y = y - (b.yMin - obj->y);
  return y + b.height() + gap;
}

void finish(const std::shared_ptr<Profile>& p);
void signOutSteps();

// --- Sections ---------------------------------------------------------------------------------

double showHead(Profile& p, double y) {
  auto player = social::Player::getCurrentPlayer();
  auto head = PlayerHead::create(p.body, player);
  head->name = "head";
  head->showCircles(currentLevel(), UserCountry::getCountrySavedCode());
  if (player->name.empty() && CurrentUserData::isValid()) player->name = CurrentUserData::getName();
  auto name = head->showName();
  if (auto c = colors::toRGB(colors::textBlue)) name->setFillColor(c->r, c->g, c->b);  // on the light sheet
  y = stack(head, y, 8);
  if (CurrentUserData::isValid()) {
    auto id = text(p.body, "ID: " + CurrentUserData::getId(), app_consts::font, 26, colors::textBlue);
    id->name = "userId";
    y = stack(id, y, 8);
    comm::utils::addShowupTransition(id);
  }
  return y;
}

double refreshButtons(Profile& p, double y) {
  const bool in = CurrentUserData::isValid();
  auto place = [&](const Ref<PopupButton>& b) {
    if (!b) return;
    y = stack(b, y, kButtonGap);
    comm::utils::addShowupTransition(b);
  };
  SignInUtils::ButtonOptions o;
  o.width = 380;
  if (in) {
    o.signListener = [](const Ref<platform::Group>&, bool ok) {
      if (ok) signOutSteps();
    };
    place(SignInUtils::createSignoutButton(p.body, o));
    // The pull-and-merge is offered only while it may run.
    if (UserDataSyncManager::getInstance().canSyncWithServer()) place(SignInUtils::createSyncDataButton(p.body, o));
    return y;
  }
  // A completed sign-in reaches the profile as SignEvent "signedIn", which lays it out anew.
  if (socialButtons(in)) place(SignInUtils::createFacebookButton(p.body, o));
  place(SignInUtils::createGoogleButton(p.body, o));
  if (AppleSignin::isEnabled()) place(SignInUtils::createAppleButton(p.body, o));
  return y;
}

// The mail of a deletion request, with the code the backend gave ("" when it could not).
void sendDeletionMail(const std::string& id, const std::string& code) {
  comm::EmailSender::Message m;
  m.to = member(app_configuration::supportEmail);
  const Json app = app_consts::get(app_consts::appName);
  m.subject = "Data Deletion Request - " + (app.is_string() ? app.get<std::string>() : std::string());
  m.body = "I would like to delete my personal data associated with the game.\nMy user ID is: " + id +
           "\nVer-code: " + (code.empty() ? std::string("-") : code) + ".\n\nThanks,\n" +
           CurrentUserData::getName();
  comm::EmailSender::send(m);
}

// The code comes from the backend (a keyed digest of the session's user id that only the
// maker's side can check); the game holds no key of it.
void requestDeletion() {
  const std::string id = CurrentUserData::getId();
  ParseModBase::callCloud("PV_deletionCode", platform::Json::object(), [id](const platform::Json& reply) {
    const platform::Json code = reply.is_object() ? reply.value("code", platform::Json()) : platform::Json();
    const bool ok = code.is_string() && isVerificationCode(code.get<std::string>()) && reply.value("userId", platform::Json()) == id;
    if (!ok) log("no deletion code from the backend; the request goes without one");
    sendDeletionMail(id, ok ? code.get<std::string>() : "");
  });
}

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
    y += relayout && CurrentUserData::isValid() ? 30 : 100;
  }
  return y + 100;
}

void relayout(const std::shared_ptr<Profile>& p, const std::string& phase) {
  if (!p->body || !p->popup) return;
  const double h = kTopRoom + layout(*p, true, phase) - 100 + 40;
  p->popup->updateTitle(titleFor(p->options));
  if (h != p->height) {
    DialogHeightOptions o;
    o.anim = true;
    o.changeSide = p->options.signOnly ? "bottom" : "both";
    const double d = h - p->height;
    if (o.changeSide == "both") p->frameTop -= d / 2;
    p->popup->updateHeight(h, o);
    p->height = h;
  }
  p->body->y = p->frameTop + kTopRoom;
}

void finish(const std::shared_ptr<Profile>& p) {
  if (!p || p->finished) return;
  p->finished = true;
  if (state().profile == p) state().profile.reset();
  if (p->nameChanged || p->photoChanged) app_settings::set(app_settings::DlgUserPath, nullptr);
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

void signOutSteps() {
  app_settings::resetToDefaults();
  FillPuzzle::clearStats();
  HollinPuzzle::clearStats();
  CrossPuzzle::clearStats();
  SyllPuzzle::clearStats();
  coinsManager::clear();
  if (state().signOutResets) state().signOutResets();
  // The profile goes with the scene it stands in; the home screen opens it anew.
  if (auto p = state().profile) {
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
  if (auto p = state().profile; p && p->popup) {
    if (showAvatar) log("no avatar chooser in this build");
    return p->popup;
  }
  auto p = std::make_shared<Profile>();
  state().profile = p;
  p->options = std::move(options);
  p->onClosed = std::move(onClosed);
  p->body = display::newGroup();
  p->body->name = "profile";
  p->height = kTopRoom + layout(*p, false, "") - 100 + 40;
  p->frameTop = -p->height / 2;
  p->body->y = p->frameTop + kTopRoom;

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
  p->popup = popup::show(o);
  if (!p->popup) {
    state().profile.reset();
    return nullptr;
  }
  rt().listen(platform::Owner(p->body), "SignEvent", [weak](const Json& e) {
    auto profile = weak.lock();
    const std::string phase = e.value("phase", "");
    if (profile && phase != "popupClosed" && phase != "scoreChanged") relayout(profile, phase);
  });
  if (showAvatar) log("no avatar chooser in this build");
  return p->popup;
}

bool isShown() { return state().profile != nullptr; }

bool close(bool) {
  auto p = state().profile;
  if (!p) return false;
  if (p->popup) {
    p->popup->close();
  } else {
    state().profile.reset();
  }
  return true;
}

void setSignOutResets(std::function<void()> resets) { state().signOutResets = std::move(resets); }

bool isVerificationCode(const std::string& code) {
  return code.size() == 16 && code.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string versionOf(bool simulator, bool iOS, const std::string& appVersion) {
  if (simulator) return "1.0";
  if (iOS) return appVersion.empty() ? "1.0" : appVersion;
  static const std::regex twoParts(R"((\d+)\.(\d+))");
  std::smatch m;
  if (std::regex_search(appVersion, m, twoParts)) return m[0];
  return "1.0";
}

}  // namespace popup_PlayerProfile
