/*
 * Builds and runs the side menu that slides in from the left behind a settings button. chooseRows
 * turns the configured entries into row ids, createSlidingPanel lays out the rows and sizes the
 * panel around them, and the result becomes the one current menu in state(). Showing and hiding
 * act on that menu, and both the settings button and the back key go through them. A tap on a
 * button row is counted and then handed to runAction; those counts in turn influence which rows
 * later menus offer.
 */
#include "map/vansk_panel.hpp"

#include <algorithm>
#include <cctype>

#include "account/current_user.hpp"
#include "account/user_country.hpp"
#include "account/progress_loader.hpp"
#include "daily/daily.hpp"
#include "economy/add_coins.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_underscore.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "friends/friends_ui.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "map/map_button.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/display/stage.hpp"
#include "platform/scene/scene.hpp"
#include "platform/services/files.hpp"
#include "services/ads.hpp"
#include "services/outside_links.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/widgets/toggle_button.hpp"

namespace VanskPanel {

using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr const char* kSoundOn = "res/ui2/popup/settings/bttn_sound_on_all.png";
constexpr const char* kSoundOff = "res/ui2/popup/settings/bttn_sound_off_all.png";
constexpr platform::Ms kSlideMs = 250;
// The wait between the start of the fast hide and the action of a row that closes the menu.
constexpr platform::Ms kActionDelayMs = 100;
constexpr const char* kBackId = "sidePanel";
// Room under the last row: for the privacy links of the home screen (43 above the bottom),
// and for the frame's bottom edge elsewhere.
constexpr double kFooterRoom = 100;
// The row icon's centre from the button's left edge, and half the room it takes.
constexpr double kIconX = 66, kIconRoom = 44;
constexpr double kBottomRoom = 24;

void log(const std::string& line) { platform::console::print("VanskPanel: " + line); }

platform::Runtime& rt() { return platform::Runtime::current(); }

// Holds the current menu. The settings button looks it up at tap time, and destroy empties it when
// that menu goes.
struct State {
  std::shared_ptr<Menu> menu;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

const std::vector<Item>& items() {
  // "profile" and "sound" stand in the icon column as markers, not as picture paths: the first row
  // is built by avatarRow, the second gets a toggle in buttonRow. The last column tells whether a
  // tap hides the panel before the action runs, which is so for "share" alone.
  static const std::vector<Item> all = {
      {"profile", "profile", "", "", 56, false},
      {"sound", "sound", "blue", "الـصوت", 56, false},
      {"share", "res/ui2/popup/icon_sharegame.png", "green", "أرسل اللعبة", 56, true},
      {"follow", "res/ui2/popup/icon_follow.png", "green", "تابعنا", 56, false},
      {"rate", "res/ui2/popup/icon_rateus.png", "green", "قيّم اللعبة", 56, false},
      {"invite", "res/ui2/map/icon_addfriend.png", "fb", "الأصدقــاء", 54, false},
      {"restore", "res/ui2/popup/settings/refresh.png", "blue", "إسترجاع", 56, false},
      {"leaderboard", "res/ui2/popup/icon_leaderboard.png", "yellow", "أبطال التحدّي", 56, false},
      {"achievements", "res/ui2/popup/medal.png", "purple", "إنجازات", 56, false},
      {"home", "res/ui2/popup/icon_home.png", "blue_cut", "الرئيسية", 56, false},
  };
  return all;
}

std::string trim(std::string s) {
  // The parameter is unsigned char because isspace is undefined for negative values, which bytes
  // of non-ASCII text can have as plain char.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.front())) s.erase(s.begin());
  while (!s.empty() && blank(s.back())) s.pop_back();
  return s;
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const auto comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return parts;
}

bool hasBlank(const std::string& s) {
  return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// A weight text: a whole or decimal number; anything else counts 0.
double weightOf(const std::string& text) {
  // stod stops at the first character it cannot use, so the length check is what rejects "3x": one
  // character used out of two gives 0. A text with no number at its start, or one out of range,
  // makes it throw, which gives 0 too.
  std::size_t used = 0;
  try {
    const double w = std::stod(text, &used);
    return used == text.size() ? w : 0;
  } catch (...) {
    return 0;
  }
}

std::optional<std::string> pickWeighted(const std::vector<std::string>& ids, const std::vector<double>& weights) {
  // With no candidates there is nothing to draw from, so the row is left out.
  if (ids.empty()) return std::nullopt;
  return comm_underscore::pickRandomWeighted(ids, weights);
}

// Absent ids and values that are not numbers count as 0, so a damaged entry reads like a row never
// clicked.
double clickCount(const Json& counts, const std::string& id) {
  const auto it = counts.find(id);
  return it != counts.end() && it->is_number() ? it->get<double>() : 0;
}

// Returns the candidate with the fewest recorded clicks. One with 0 clicks wins at once, so the
// configured order decides among unused rows. The comparison is strict, so ties go to the earlier
// one: with share 3, follow 1 and invite 1 the answer is follow. No candidates, or "rate" alone
// after two ratings, give nothing.
std::optional<std::string> leastClicked(std::vector<std::string> candidates) {
  Json counts = app_settings::get(app_settings::panelItemClicks);
  if (!counts.is_object()) counts = Json::object();
  // A player who rated twice has no use for the rating row; an unrecorded rating count is the
  // number of times the player agreed to rate.
  if (!counts.contains("rate")) {
    const Json rated = app_settings::get(app_settings::rateTimes);
    // Filled into the local copy only; the stored click counts do not change here.
    counts["rate"] = rated.is_number() ? rated.get<double>() : 0;
  }
  if (clickCount(counts, "rate") >= 2) std::erase(candidates, "rate");
  std::optional<std::string> best;
  double bestCount = 0;
  for (const auto& id : candidates) {
    const double n = clickCount(counts, id);
    if (n == 0) return id;
    if (!best || n < bestCount) {
      best = id;
      bestCount = n;
    }
  }
  return best;
}

// Reads texts such as "share:3, rate:1" into ids share and rate with weights 3 and 1. A piece
// needs exactly one colon and, after trimming, an id and a weight without blanks inside; other
// pieces are skipped. An unreadable weight does not drop its piece: "share:x" stays in the draw
// with weight 0.
std::optional<std::string> resolveWeightedText(const std::string& text) {
  std::vector<std::string> ids;
  std::vector<double> weights;
  for (const auto& piece : splitCommas(text)) {
    const auto colon = piece.find(':');
    if (colon == std::string::npos || piece.find(':', colon + 1) != std::string::npos) continue;
    const std::string id = trim(piece.substr(0, colon)), weight = trim(piece.substr(colon + 1));
    if (id.empty() || weight.empty() || hasBlank(id) || hasBlank(weight)) continue;
    ids.push_back(id);
    weights.push_back(weightOf(weight));
  }
  return pickWeighted(ids, weights);
}

// --- Rows -------------------------------------------------------------------------------------

Ref<platform::Text> label(const Ref<platform::Group>& parent, const std::string& text, const char* font, double size) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = text;
  t.font = font;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  return platform::display::newText(t);
}

void setColor(const Ref<platform::DisplayObject>& obj, std::string_view hex, double alpha = 1) {
  if (!obj) return;
  // A colour text that cannot be read leaves the object's colour as it was.
  if (auto c = colors::toRGB(hex, alpha)) obj->setFillColor(c->r, c->g, c->b, c->a);
}

bool signedIn() { return CurrentUserData::getId() != CurrentUserData::kLocalId; }

// The level being played is one above the highest solved; with nothing stored it is 1.
int currentLevel() {
  const Json solved = app_settings::get(app_settings::maxSolvedLevelKey);
  return (solved.is_number() ? static_cast<int>(solved.get<double>()) : 0) + 1;
}

// Writes the counts that leastClicked reads when rows are next chosen. A stored value that is not
// an object is replaced by a new one.
void countClick(const std::string& id) {
  Json counts = app_settings::get(app_settings::panelItemClicks);
  if (!counts.is_object()) counts = Json::object();
  counts[id] = clickCount(counts, id) + 1;
  app_settings::set(app_settings::panelItemClicks, counts);
}

void notInThisBuild(const std::string& what) { log(what + " is not in this build"); }

// The profile popup that the friends screens install, once at a time.
void openProfile(Menu& menu) {
  if (menu.profilePopupOpen) return;
  // The callback holds a bare pointer to the menu, so it is bound to the menu's lifetime.
  auto closed = platform::Owner(menu.lifetime()).bind([m = &menu] { m->profilePopupOpen = false; });
  if (AddCoins::showProfilePopup(closed)) {
    // Set only after the popup has really opened; otherwise a failed attempt would block later
    // taps, as no close callback would reset it.
    menu.profilePopupOpen = true;
  } else {
    notInThisBuild("the profile popup");
  }
}

// Declared ahead because the tap handler in buttonRow calls it, while its definition follows
// further down.
void runAction(Menu& menu, const std::string& id, const Ref<platform::Group>& sceneView);

// Collects the icon or sound switch and the label in one group and gives that to a PopupButton.
// Positions count from the button's middle, so its left edge is at minus half the width. A missing
// icon is logged and the row appears with its text alone.
Ref<platform::DisplayObject> buttonRow(Menu& menu, const Item& item, const Ref<platform::Group>& parent,
                                       const Ref<platform::Group>& sceneView) {
  auto content = platform::display::newGroup();
  const double left = -kButtonWidth / 2;
  const bool yellow = item.color == "yellow";
  if (item.icon == "sound") {
    // Only a stored false means off; a setting never written compares unequal to false and counts
    // as on.
    const bool on = app_settings::get(app_settings::soundOn) != false;
    menu.soundToggle = ToggleButton::create(content, kSoundOn, kSoundOff, on);
    if (menu.soundToggle) {
      menu.soundToggle->name = "sound";
      menu.soundToggle->x = left + 12 + menu.soundToggle->width() / 2;
    }
  } else if (auto icon = platform::display::newImage(content, item.icon, kRes)) {
    icon->x = left + kIconX;
    if (yellow) setColor(icon, colors::bronze);
  } else {
    log("row icon " + item.icon + " is missing");
  }
  // The text's room is twice the distance from its centre to the end of the icon's place. For a
  // button 400 wide that place ends at -200 + 66 + 44 = -90, which is 129 from the centre at 39,
  // so the text may be 258 wide.
  auto text = label(content, item.text, app_consts::tileFont, item.fontSize);
  // Between the icon and the button's right edge, centred 39 right of the middle.
  comm::utils::fixTextSize(text, item.fontSize, 2 * (39 + kButtonWidth / 2 - kIconX - kIconRoom), 100);
  text->x = 39;
  if (yellow) setColor(text, colors::bronze);

  PopupButtonOptions o;
  o.parent = parent;
  o.width = kButtonWidth;
  o.color = item.color;
  o.iconGroup = content;
  o.noSound = item.icon == "sound";  // the switch plays its own tap, once the sound is on
  auto* m = &menu;
  // The scene's view is held weakly: it contains the panel and thus this button, so a strong
  // reference in the handler would form a ring that keeps them all alive.
  o.onTap = [m, id = item.id, hide = item.hidePanel, view = std::weak_ptr<platform::Group>(sceneView)](
                const platform::TapEvent&) {
    // Counted at the tap, before the action, whether or not the action then achieves anything.
    countClick(id);
    auto sceneView = view.lock();
    if (!hide) {
      runAction(*m, id, sceneView);
      return true;
    }
    hideSlidingPanel(true);
    // The delayed call is tied to the menu and carries a strong reference to the view, so the view
    // lasts until the action has run.
    platform::after(*m, kActionDelayMs, [m, id, sceneView] { runAction(*m, id, sceneView); });
    return true;
  };
  auto button = PopupButton::create(std::move(o));
  if (button) button->name = item.id;
  return button;
}

// Serves both the first drawing and the redraw after a sign event, which is why an earlier head is
// removed first. The row group itself stays, along with its tap listener and place.
void fillHead(Menu& menu, const Ref<platform::Group>& row) {
  if (menu.head) menu.head->removeSelf();
  menu.head = PlayerHead::create(row, social::Player::getCurrentPlayer());
  menu.head->xScale = menu.head->yScale = 0.7;
  menu.head->showCircles(currentLevel(), UserCountry::getCountrySavedCode());
  auto name = menu.head->showName(67);
  // Lowers the name by 14 % of its own height: 7 units for a name 50 high.
  name->y += 0.14 * name->height();
  setColor(name, colors::textBlue);  // on the light sheet
}

Ref<platform::DisplayObject> avatarRow(Menu& menu, const Ref<platform::Group>& parent) {
  auto row = platform::display::newGroup(parent);
  row->name = "profile";
  fillHead(menu, row);
  comm::utils::addTouchEffects(row, true);
  // Not counted, and the menu stays: the profile popup opens over it.
  row->addTapListener([m = &menu](const platform::TapEvent&) {
    openProfile(*m);
    return true;
  });
  return row;
}

// The head's height at its scale, less 30, is the row's height; the row has 35 below it.
double rowHeight(const std::string& id, const Ref<platform::DisplayObject>& obj) {
  // A head 250 high therefore counts as 220, while the other rows have the fixed kRowHeight.
  if (id != "profile" || !obj) return kRowHeight;
  return obj->contentBounds().height() - 30;
}

void privacyLink(const Ref<platform::Group>& parent, const std::string& text, double size, double x,
                 std::function<void()> onTap, const std::string& name) {
  // Text and underline share one group, so the touch effect and the tap cover both.
  auto link = platform::display::newGroup(parent);
  link->name = name;
  link->x = x;
  auto t = label(link, text, app_consts::font, size);
  setColor(t, colors::textBlue, 0.8);
  // The text is centred on the group's origin, so half its height plus 2 puts the line just under
  // it.
  auto line = platform::display::newRect(link, 0, t->height() / 2 + 2, t->width(), 3);
  setColor(line, colors::textBlue, 0.5);
  comm::utils::addTouchEffects(link, true);
  link->addTapListener([onTap = std::move(onTap)](const platform::TapEvent&) {
    onTap();
    return true;
  });
}

Ref<platform::Group> privacyFooter(const Ref<platform::Group>& parent, double panelHeight) {
  auto footer = platform::display::newGroup(parent);
  footer->name = "privacy";
  // The panel's origin is its middle: with a height of 1000 the footer is at 457.
  footer->y = panelHeight / 2 - 43;
  auto openPolicy = [] {
    const Json url = app_configuration::get(app_configuration::privacyUrl);
    Browser::openURL(url.is_string() ? url.get<std::string>() : "");
  };
  // When the options button is called for, two links stand 80 to either side of a bar; otherwise a
  // single link with a longer text takes the middle.
  if (Consent::shouldShowPrivacyButton()) {
    privacyLink(footer, "التفضيلات", 31, 80, [] { Consent::showPrivacyOptions(); }, "privacyOptions");
    auto bar = label(footer, "|", app_consts::font, 31);
    setColor(bar, colors::textBlue, 0.8);
    privacyLink(footer, "الخصوصية", 31, -80, openPolicy, "privacyPolicy");
  } else {
    privacyLink(footer, "سياسة الخصوصية", 30, 0, openPolicy, "privacyPolicy");
  }
  return footer;
}

// Carries out a row's action by its id; an id without a branch does nothing. "profile" has none
// because avatarRow opens the popup itself. The view may be null by now, and only "share" uses it.
void runAction(Menu& menu, const std::string& id, const Ref<platform::Group>& sceneView) {
  if (id == "sound") {
    if (!menu.soundToggle) return;
    // The switch flips first, since the setting is stored from its new state and the tap sound
    // after it depends on that setting.
    menu.soundToggle->toggle();
    app_settings::set(app_settings::soundOn, menu.soundToggle->state);
    Sounds::play(Sounds::tap);  // heard only when the sound has just been turned on
  } else if (id == "share") {
    if (sceneView) AddCoins::showShareDialog(sceneView, false);
  } else if (id == "follow") {
    if (auto link = comm_follow::getMyNetworkLink()) Browser::openURL(*link);
  } else if (id == "rate") {
    AddCoins::showRate();
  } else if (id == "invite") {
    // Without a signed-in account the friends screen gives way to the profile popup.
    if (signedIn()) {
      FriendsUI::create({});
    } else {
      openProfile(menu);
    }
  } else if (id == "restore") {
    ProgressLoader::restoreProgress(ProgressLoader::RestoreSource::Panel);
  } else if (id == "leaderboard") {
    menu.gameScreens.showLeaderboards();
  } else if (id == "achievements") {
    menu.gameScreens.showAchievements();
  } else if (id == "home") {
    platform::SceneOptions o;
    o.effect = platform::SceneEffect::SlideRight;
    o.time = 500;
    rt().scenes().go("scene_main_menu", o);
  }
}

}  // namespace

// --- Items and rows ---------------------------------------------------------------------------

const Item* itemOf(std::string_view id) {
  // The returned pointer goes into the static table, so it stays valid for the rest of the run; an
  // unknown id gives null.
  for (const auto& item : items()) {
    if (item.id == id) return &item;
  }
  return nullptr;
}

// Turns one configured entry into a row id. An object chooses by its "type": "weighted" draws at
// random, "list" takes the least clicked. A text does the same in short form, or names one row
// directly. Other kinds of entry give nothing. The id is not checked against the table here;
// chooseRows does that.
std::optional<std::string> resolve(const Json& entry) {
  if (entry.is_object()) {
    const std::string type = entry.value("type", std::string());
    if (type == "weighted") {
      const Json ids = entry.value("items", Json::array()), ws = entry.value("weights", Json::array());
      if (!ids.is_array() || !ws.is_array()) return std::nullopt;
      std::vector<std::string> names;
      std::vector<double> weights;
      for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!ids[i].is_string()) continue;
        names.push_back(ids[i].get<std::string>());
        // Weights pair with ids by position in the original arrays, even when an entry in between
        // is skipped: items "share", 5, "rate" with weights 3, 9 give share 3 and rate 0, as the
        // third weight is absent.
        weights.push_back(i < ws.size() && ws[i].is_number() ? ws[i].get<double>() : 0);
      }
      return pickWeighted(names, weights);
    }
    if (type == "list") {
      const Json list = entry.value("list", Json::array());
      std::vector<std::string> names;
      if (list.is_array()) {
        for (const auto& v : list) {
          if (v.is_string()) names.push_back(trim(v.get<std::string>()));
        }
      }
      return leastClicked(std::move(names));
    }
    return std::nullopt;
  }
  if (!entry.is_string()) return std::nullopt;
  const std::string text = entry.get<std::string>();
  // The colon is tested before the comma because a weighted text such as "share:3,rate:1" contains
  // both.
  if (text.find(':') != std::string::npos) return resolveWeightedText(text);
  if (text.find(',') != std::string::npos) {
    std::vector<std::string> names;
    for (auto& piece : splitCommas(text)) names.push_back(trim(piece));
    return leastClicked(std::move(names));
  }
  // A single name is passed on exactly as written, without trimming.
  return text;
}

// Entries are resolved anew on each call, so random draws and click counts can make two menus
// differ under the same configuration. Entries that yield no known id are dropped, which shortens
// the menu; repeated ids are kept.
std::vector<std::string> chooseRows(bool homeScreen) {
  const Json all = app_configuration::get(app_configuration::panelItems);
  Json list;
  if (all.is_object()) {
    const char* key = homeScreen ? "home" : "map";
    // The default list steps in only when the screen's own key is absent. A key that is present
    // but holds no array leads to the log line and an empty menu.
    list = all.contains(key) ? all[key] : all.value("default", Json());
  }
  std::vector<std::string> rows;
  if (!list.is_array()) {
    log("panelItems holds no list for this screen");
    return rows;
  }
  for (const auto& entry : list) {
    const auto id = resolve(entry);
    if (id && itemOf(*id)) rows.push_back(*id);
  }
  return rows;
}

// --- The menu ---------------------------------------------------------------------------------

void Menu::clear() {
  listeners_.end();
  auto& scenes = rt().scenes();
  // The back handler is removed only while it carries this panel's id, so one installed by
  // something else in the meantime survives.
  if (scenes.onBackId == kBackId) {
    scenes.onBack = nullptr;
    scenes.onBackId.clear();
  }
}

std::shared_ptr<Menu> current() { return state().menu; }

// Builds the menu hidden, makes it the current one and returns it. Rows come first because the
// panel's height depends on them; then the dark cover, the panel with its sheet and frame, and
// last the rows on top.
std::shared_ptr<Menu> createSlidingPanel(const Ref<platform::Group>& sceneView, const Ref<MapButton>& settingsButton,
                                         std::function<void()> onHide, bool homeScreen) {
  auto menu = std::make_shared<Menu>();
  menu->homeScreen = homeScreen;
  menu->onHide_ = std::move(onHide);
  menu->settingsButton_ = settingsButton;
  menu->rows = chooseRows(homeScreen);

  // The rows first, laid from the top (y 0 here) down: a cursor starts at the top inset; each
  // row is centred at the cursor plus half its height, and the cursor moves on by the row's
  // height plus its margin.
  const double inset = comm_device::safeAreaTop();
  // Has no parent yet: the rows are laid from y 0, and the group joins the panel once the height
  // is known.
  auto rowsGroup = platform::display::newGroup();
  double cursor = inset;
  for (const auto& id : menu->rows) {
    const Item* item = itemOf(id);
    Ref<platform::DisplayObject> obj =
        id == "profile" ? avatarRow(*menu, rowsGroup) : buttonRow(*menu, *item, rowsGroup, sceneView);
    // Stored even when null, so that rows and rowObjects keep matching indices for the sign
    // listener below.
    menu->rowObjects.push_back(obj);
    const double h = rowHeight(id, obj);
    if (obj) {
      obj->y = cursor + h / 2;
      if (id == "profile") {
        // The head hangs from the cursor; the 30 units its place is shorter than the head come
        // off the empty foot of the name's line box.
        obj->y = cursor - obj->localBounds().yMin;
      }
    }
    // For the home screen with no inset, a head 250 high and three more rows of 125, the cursor
    // ends at 220 + 35 + 375 = 630. The height is then the larger of 4 * 125 + 170 = 670 and 630 +
    // 100 = 730, so 730.
    cursor += h + (id == "profile" ? 35 : 0);
  }
  // 125 a row, the inset and room for the head and the footer; a head drawn taller than that
  // room (its name's line box) makes the panel longer rather than cover the footer.
  const double H = std::max(double(menu->rows.size()) * kRowHeight + inset + (homeScreen ? 170 : 140),
                            cursor + (homeScreen ? kFooterRoom : kBottomRoom));

  const auto& ca = rt().stage().content();
  // Covers the area outside the content too: an actual height of 1400 with a screen origin of -50
  // gives 1500. It enters the scene before the panel and so lies under it.
  menu->sceneDark = platform::display::newRect(sceneView, ca.centerX(), ca.centerY(), ca.actualWidth + 2 * std::abs(ca.screenOriginX),
                                               ca.actualHeight + 2 * std::abs(ca.screenOriginY));
  menu->sceneDark->name = "sceneDark";
  menu->sceneDark->setFillColor(0, 0, 0);
  menu->sceneDark->alpha = 0;
  // Returning true keeps touches from reaching the scene beneath the cover.
  menu->sceneDark->addTouchListener([](const platform::TouchEvent&) { return true; });
  menu->sceneDark->addTapListener([](const platform::TapEvent&) {
    hideSlidingPanel();
    return true;
  });

  Panel::Options po;
  po.location = "left";
  po.width = kWidth;
  po.height = H;
  po.speed = kSlideMs;
  // A bare pointer, because the menu owns the panel and a shared one in the panel's callback would
  // keep both alive.
  auto* m = menu.get();
  // shown changes only when a slide has ended; during the slide it still has the earlier value.
  po.onComplete = [m](Panel& p) { m->shown = p.completeState == "shown"; };
  menu->panel = Panel::newPanel(std::move(po));
  menu->panel->name = "sidePanel";
  sceneView->insert(menu->panel);

  // A light sheet framed on its right and bottom edges (its top and left are off the screen).
  const double W = kWidth, piece = 64;
  auto sheet = platform::display::newImage(menu->panel, "res/ui2/popup/common/popup_common_center.png", kRes, W, H);
  if (sheet) {
    // The sheet takes touches and taps for itself; otherwise a tap between the rows would fall
    // through to the dark cover and close the menu.
    sheet->addTouchListener([](const platform::TouchEvent&) { return true; });
    sheet->addTapListener([](const platform::TapEvent&) { return true; });
  }
  const std::string base = "res/ui2/popup/common/popup_common_";
  // Stops one piece short of the bottom to leave room for the corner: at a height of 700 it is 636
  // long and centred at -32, so it runs from -350 to 286.
  if (auto side = platform::display::newImage(menu->panel, base + "side.png", kRes, piece, H - piece)) {
    side->x = W / 2 - piece / 2;
    side->y = -piece / 2;
    side->rotation = 180;
  }
  // The same side picture turned by a quarter, so its long measure, the width less one piece, runs
  // along the bottom edge.
  if (auto bottom = platform::display::newImage(menu->panel, base + "side.png", kRes, piece, W - piece)) {
    bottom->x = -piece / 2;
    bottom->y = H / 2 - piece / 2;
    bottom->rotation = -90;
  }
  if (auto corner = platform::display::newImage(menu->panel, base + "corner.png", kRes)) {
    corner->x = W / 2 - corner->width() / 2;
    corner->y = H / 2 - corner->height() / 2;
    corner->rotation = 180;
  }
  // Inserted after the sheet and frame so that the rows are drawn over them.
  menu->panel->insert(rowsGroup);
  // Rows were laid from 0 downwards while the panel's origin is its middle, so the group moves up
  // by half the height.
  rowsGroup->y = -H / 2;
  if (homeScreen) menu->privacyFooter = privacyFooter(menu->panel, H);

  // Every sign-in event may change the head's player, level and name.
  rt().listen(platform::Owner(menu->listeners_), "SignEvent", [m](const Json&) {
    for (std::size_t i = 0; i < m->rows.size(); ++i) {
      if (m->rows[i] != "profile" || !m->rowObjects[i]) continue;
      // fillHead makes a new head at its default place, so the old head's y is kept and given
      // back.
      const double y = m->head ? m->head->y : 0;
      fillHead(*m, std::static_pointer_cast<platform::Group>(m->rowObjects[i]));
      m->head->y = y;
    }
  });

  state().menu = menu;
  return menu;
}

void showSlidingPanel() {
  auto menu = state().menu;
  // Does nothing without a current menu or once its panel has left the display, for instance
  // together with its scene.
  if (!menu || !menu->panel || menu->panel->isRemoved()) return;
  platform::tweenTo(menu->sceneDark, {prop::alpha(0.6)}, 200).delay(100).ease(easing::inQuad);
  if (auto& b = menu->settingsButton_) {
    if (b->icon) platform::tweenTo(b->icon, {prop::rotation(180)}, 300).relative();
    platform::tweenTo(b, {prop::xScale(0.7), prop::yScale(0.7)}, 300).ease(easing::inQuad);
  }
  Sounds::play(Sounds::panelMove);
  auto& scenes = rt().scenes();
  // The id marks the back handler as this panel's own; hideSlidingPanel and Menu::clear compare it
  // before they remove the handler.
  scenes.onBackId = kBackId;
  scenes.onBack = [] {
    hideSlidingPanel();
    return true;
  };
  menu->panel->show();
}

// Starts the slide out and returns at once; fast is passed to the panel. onHide_ is called as the
// hiding begins, not when the panel has gone.
void hideSlidingPanel(bool fast) {
  auto menu = state().menu;
  if (!menu || !menu->panel || menu->panel->isRemoved()) return;
  auto& scenes = rt().scenes();
  // Gives the back key free at the start of the slide, so a press during it no longer comes here.
  if (scenes.onBackId == kBackId) {
    scenes.onBack = nullptr;
    scenes.onBackId.clear();
  }
  if (menu->onHide_) menu->onHide_();
  Sounds::play(Sounds::panelMove);
  platform::tweenTo(menu->sceneDark, {prop::alpha(0)}, 200).delay(100).ease(easing::inQuad);
  if (auto& b = menu->settingsButton_) {
    platform::tweenTo(b, {prop::xScale(1), prop::yScale(1)}, 200).ease(easing::inQuad);
    if (b->icon) platform::tweenTo(b->icon, {prop::rotation(-270)}, 300).relative();
  }
  menu->panel->hide(fast);
}

void destroy(const std::shared_ptr<Menu>& which) {
  // The local pointer keeps the menu alive through the clean-up, even after state() has let go of
  // it.
  auto menu = which ? which : state().menu;
  // A menu that is no longer current can be destroyed without disturbing the one that replaced it.
  if (state().menu == menu) state().menu.reset();
  if (!menu) return;
  menu->clear();
  // Panel and cover are separate children of the scene's view, so they have to be taken out one by
  // one.
  if (menu->panel) menu->panel->removeSelf();
  if (menu->sceneDark) menu->sceneDark->removeSelf();
}

// Creates the button and its menu together. The button comes first because the menu needs it for
// its animations, so the tap handler looks the menu up when tapped instead of capturing it.
Ref<MapButton> addSettingsButton(platform::Scene& scene, bool homeScreen, std::function<void(bool)> onToggle) {
  MapButton::Options o;
  o.parent = scene.view();
  o.icon = "res/ui2/home/icon_settings.png";
  o.onTap = [onToggle = std::move(onToggle)](const platform::TapEvent&) {
    auto menu = state().menu;
    if (!menu) return true;
    // Anything but a completed opening counts as closed, including a menu that has never been
    // shown.
    const bool opening = menu->shown != true;
    // The caller hears the new direction before the panel starts to move.
    if (onToggle) onToggle(opening);
    if (opening) {
      showSlidingPanel();
    } else {
      hideSlidingPanel();
    }
    return true;
  };
  auto button = MapButton::create(o);
  button->name = "settings";
  const auto& ca = rt().stage().content();
  const double w = button->btn ? button->btn->width() : 100, h = button->btn ? button->btn->height() : 100;
  const bool notch = comm_device::isIphoneX() && homeScreen;
  if (notch) button->xScale = button->yScale = 0.96;
  button->x = ca.screenOriginX + 10 + w / 2;
  // y is the button's centre: with a screen origin of 0, a top inset of 44 and a height of 100 it
  // is 44 + 10 + 50 = 104, or 98 with the notch correction.
  button->y = ca.screenOriginY + comm_device::safeAreaTop() + 10 + h / 2 - (notch ? 6 : 0);
  button->alpha = 0;
  (void)platform::tweenTo(button, {prop::alpha(1)}, 200);

  auto menu = createSlidingPanel(scene.view(), button, nullptr, homeScreen);
  // The cover and the panel were added after the button and would lie over it; it must stay
  // reachable to close the menu.
  button->toFront();
  // The menu's listeners end with the scene at the latest; the scene's view takes its objects.
  platform::Owner(scene).onEnd([weak = std::weak_ptr<Menu>(menu)] {
    // A weak pointer, so that the scene's end callback does not itself keep a destroyed menu
    // alive.
    if (auto m = weak.lock()) m->listeners_.end();
  });
  return button;
}

}  // namespace VanskPanel
