/*
 * Decides which prompts the world map shows and builds them: the update news, sign-in, friend
 * notifications, the wheel, rating and a rewarded ad. install puts the entry points into
 * scene_map::flows, through which the map calls them. They are gated by the current level, the
 * configuration and stored settings that remember what was already shown. map.showingDialog is the
 * state they share: a prompt that writes its name there keeps out the later ones that test for an
 * empty string, so the order of the calls matters. Answers can arrive after the map has gone, so
 * callbacks reach it through a SceneRef.
 */
#include "map/map_prompts.hpp"

#include <vector>

#include "economy/add_coins.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/map_flows.hpp"
#include "map/overtaken.hpp"
#include "map/scene_map.hpp"
#include "map/treasures.hpp"
#include "platform/core/runtime.hpp"
#include "platform/services/files.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "services/ads.hpp"
#include "services/analytics.hpp"
#include "services/notifications_handler.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace map_prompts {
namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

double configNumber(std::string_view member) { return app_configuration::number(member); }
// Presence alone counts: a stored false or 0 is set too.
bool isSet(const char* key) { return !app_settings::get(key).is_null(); }
std::optional<double> settingNumber(const char* key) {
  const Json v = app_settings::get(key);
  if (v.is_number()) return v.get<double>();
  return std::nullopt;
}

Ref<platform::Text> label(const Ref<platform::Group>& parent, const std::string& text, double size,
                          std::string_view color = colors::white, const char* font = app_consts::bold) {
  return popup::centredText(parent, text, font, size, color);
}

}  // namespace

Ref<PopupButtonGroup> buttonFace(const std::string& text, const std::string& color, bool cut, const std::string& icon,
                                 double size) {
  auto g = std::make_shared<PopupButtonGroup>();
  g->color = color;
  g->isCut = cut;
  // The text goes in first, which makes it child 1; showUpdateAnnouncement finds it by that index
  // to change the caption.
  auto t = label(g, text, size);
  t->name = text;
  if (!icon.empty()) {
    if (auto img = platform::display::newImage(g, icon, platform::files::Dir::Resource)) {
      // Icon and text are centred as one row with a gap of 10. For a text 200 wide and an icon 40
      // wide, the icon starts at -130, the text moves to 25 and the icon follows to -105, so the
      // row spans -125 to 125.
      img->x = -t->width() / 2 - 10 - img->width() / 2;
      t->x = img->width() / 2 + 5;
      img->x += t->x;
    }
  }
  return g;
}

namespace {

std::string formSuffix(bool save) { return save ? "-saveProgress" : "-friends"; }

void openSignIn(scene_map& map) {
  if (scene_map::flows().openSignIn) scene_map::flows().openSignIn(map);
}

// The warning after the first decline of the save form.
void warnNoSave(const platform::SceneRef<scene_map>& self, int level) {
  PopupOptions o;
  o.title = kWarnTitle;
  o.text = kWarnText;
  o.positiveGroup = buttonFace(kSignYes, "fb", true, "res/ui2/popup/like.png");
  o.negativeText = kWarnNo;
  o.sound = std::string(Sounds::almostCorrect);
  o.onPositive = [self, level] {
    comm_analytics::report("Facebook", "Login-Dialog-2" + formSuffix(true) + std::to_string(level), "accepted");
    // The answer is reported in any case, but the sign-in opens only if the map still exists and
    // is not on its way out.
    if (auto* m = self.get(); m && !m->isHiding) openSignIn(*m);
  };
  popup::show(o);
}

}  // namespace

// --- Update announcement -----------------------------------------------------------------------

constexpr double kUpdateWidth = 650;

void showUpdateAnnouncement(scene_map& map) {
  const int L = map.currentLevel;
  // Only an explicit false in the configuration turns the news off; a missing value lets it
  // through. The setting is written before the popup is built, so the news comes once.
  if (L < kUpdateFromLevel || isSet(app_settings::updatePopupShown) ||
      app_configuration::get(app_configuration::showUpdatePopup) == Json(false))
    return;
  app_settings::set(app_settings::updatePopupShown, true);
  map.showingDialog = "newLevelMode";

  auto content = std::make_shared<PopupContentGroup>();
  content->name = "updateContent";
  // The title with a faint copy under it as its shadow, popping in.
  auto titleGroup = platform::display::newGroup(content);
  titleGroup->y = -215;
  auto shadow = label(titleGroup, kUpdateTitle, 60, colors::white);
  shadow->y = 3;
  shadow->alpha = 0.3;
  auto title = label(titleGroup, kUpdateTitle, 60, colors::textBlue);
  title->name = "updateTitle";
  titleGroup->xScale = titleGroup->yScale = 0.1;
  platform::tweenTo(titleGroup, {prop::xScale(1), prop::yScale(1)}, 600).delay(200).ease(easing::outBack);

  // The list, line by line, each line made smaller where the frame is narrower than it.
  const double ratio = popup::scaleRatioFor(platform::Runtime::current().stage().content().width);
  auto list = platform::display::newGroup(content);
  list->name = "updateList";
  std::vector<std::string> lines;
  // Splits at line breaks, keeping empty pieces: without a break the whole text is one line, and a
  // break at the very end adds an empty last line.
  for (std::string rest = kUpdateList;;) {
    const auto nl = rest.find('\n');
    lines.push_back(rest.substr(0, nl));
    if (nl == std::string::npos) break;
    rest = rest.substr(nl + 1);
  }
  // Lines stand 52 apart and fade in 600 ms apart: the first at y -130 after 1000 ms, the second
  // at -78 after 1600, the third at -26 after 2200.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    auto line = label(list, lines[i], 34, colors::textBlue, app_consts::tileFont);
    popup::fitTitle(line, nullptr, kUpdateWidth * ratio);
    line->y = -130 + double(i) * 52;
    line->alpha = 0;
    platform::tweenTo(line, {prop::alpha(1)}, 300).delay(platform::Ms(1000 + 600 * i));
  }

  // The gift drops in from above, swaying and rocking.
  auto gift = platform::display::newImage(content, "res/ui2/gift.png", platform::files::Dir::Resource);
  if (gift) {
    gift->name = "updateGift";
    gift->xScale = gift->yScale = 0.8;
    gift->y = 75 - 500;
    platform::tweenTo(gift, {prop::y(75)}, 1600).delay(300).ease(easing::outBounce);
    // A relative target of 0 has no net shift; the movement comes from the easing alone. The three
    // tweens drive different properties, so they can run together.
    platform::tweenTo(gift, {prop::x(0)}, 1500).delay(300).relative().ease(comm::utils::easeSin(2, 5));
    platform::tweenTo(gift, {prop::rotation(0)}, 1600).delay(300).relative().ease(comm::utils::easeSin(2, 30));
  }

  auto face = buttonFace(kUpdateMore, "green", false, {}, 40);
  auto faceText = std::dynamic_pointer_cast<platform::Text>(face->child(1));
  // The handler is stored on content itself, so a strong reference inside it would keep the
  // content alive for good.
  platform::WeakRef<PopupContentGroup> weakContent = content;
  // The lambda is not mutable and may be copied, so the page number lives behind a shared pointer.
  auto page = std::make_shared<int>(1);
  content->onAnswered = [weakContent, face, faceText, gift, list, page](const std::string& id, const platform::TapEvent&) {
    // Only the first positive tap turns the page; returning false for the rest leaves the answer
    // to the popup, which then closes.
    if (id != "positive" || *page > 1) return false;
    *page = 2;
    auto c = weakContent.lock();
    if (!c) return false;
    if (faceText) faceText->setText(kUpdateStart);
    face->xScale = face->yScale = 0.6;
    platform::tweenTo(face, {prop::xScale(1), prop::yScale(1)}, 400);
    Sounds::play(Sounds::tada);
    if (gift)
      platform::tweenTo(gift, {prop::y(-550), prop::xScale(8), prop::yScale(8), prop::alpha(0)}, 1200).ease(easing::outBack);
    list->removeSelf();
    auto line = label(c, kUpdateLine, 38, colors::textBlue, app_consts::tileFont);
    line->name = "updateLine";
    line->y = -125;
    comm::utils::addShowupTransition(line);
    auto counts = [&c](const char* caption, double y, double to, platform::Ms time) {
      auto t = label(c, caption, 40, colors::textBlue, app_consts::tileFont);
      // Caption and number are anchored at their facing edges, 10 to each side of the middle, so
      // the gap stays 20 while the number grows from one digit to three.
      t->anchorX = 0;  // the caption ends at the middle, its number stands to its left
      t->x = 10;
      t->y = y;
      auto n = label(c, "0", 46, colors::textBlue, app_consts::numFont);
      n->name = caption;
      n->anchorX = 1;
      n->x = -10;
      n->y = y;
      comm::utils::showScore(n, 0, to, {}, time, 1000);
    };
    counts(kUpdateIslands, -35, 3, 1000);
    counts(kUpdateLevels, 35, 108, 3000);
    return true;  // the second tap closes it
  };

  PopupOptions o;
  o.newMethod = true;
  o.contentGroup = content;
  o.width = kUpdateWidth;
  o.height = 620;
  o.buttonWidth = 300;
  o.positiveGroup = face;
  o.closeable = false;
  o.sound = std::string();  // its own sound comes a little later
  popup::show(o);
  Sounds::playDelayed(map.view(), Sounds::showCard, 600);
}

// --- Tracking, sign-in and notifications ---------------------------------------------------------

void askPermissions(scene_map& map) {
  // The tracking question is tried first, even with another dialog up. If it was presented, the
  // sign-in waits for a later call, so the two do not meet on screen.
  const bool presented = comm_fullscreenAds::showIDFA("P1");
  if (presented || !map.showingDialog.empty()) return;
  const int L = map.currentLevel;
  if (!comm::utils::shouldAct(L, app_configuration::get(app_configuration::facebookLoginSuggest),
                              settingNumber(app_settings::fbLoginDialogShown)))
    return;
  if (!map_flows::signedIn()) {
    // Has to be stored before suggestFbLoginDialog runs, which reads it back as the level for its
    // reports.
    app_settings::set(app_settings::fbLoginDialogShown, L);
    map.showingDialog = "login";
    suggestFbLoginDialog(map);
  } else if (!isSet(app_settings::notiAsked)) {
    overtaken::offerOrWait(overtaken::visitOf(map));  // or the overtaken-friend check makes it
  }
}

void suggestFbLoginDialog(scene_map& map) {
  const int n = int(settingNumber(app_settings::fbLoginDialogCount).value_or(0));
  // The two forms take turns by the count of earlier showings: 0 gives the friends form, 1 the
  // save form, 2 friends again.
  const bool save = n % 2 == 1;
  app_settings::set(app_settings::fbLoginDialogCount, n + 1);
  const int level = int(settingNumber(app_settings::fbLoginDialogShown).value_or(map.currentLevel));
  const std::string action = "Login-Dialog-" + formSuffix(save) + std::to_string(level);

  // Under the text a glow that turns slowly, and a faint picture of the social network.
  auto content = std::make_shared<platform::Group>();
  if (auto glow = platform::display::newImage(content, kSignGlow, platform::files::Dir::Resource)) {
    glow->name = "signGlow";
    glow->alpha = 0.35;
    glow->xScale = glow->yScale = 1.3;
    // Each repeat adds another 360 degrees at constant speed, so the turn goes on without a
    // visible seam.
    platform::tweenTo(glow, {prop::rotation(360)}, kSignGlowTurn).relative().repeat(-1).ease(easing::linear);
  }
  if (auto fb = platform::display::newImage(content, "res/ui2/popup/facebook.png", platform::files::Dir::Resource)) {
    fb->alpha = 0.15;
    fb->xScale = fb->yScale = 2.5;
  }
  PopupOptions o;
  o.width = 620;
  o.titleSize = 52;
  o.title = save ? kSaveTitle : kFriendsTitle;
  o.text = save ? kSaveText : kFriendsText;
  o.elements = {content};
  o.positiveGroup = buttonFace(kSignYes, "fb", true, "res/ui2/popup/like.png");
  o.negativeText = kSignNo;
  o.sound = std::string(Sounds::star);
  platform::SceneRef<scene_map> self(&map);
  o.onPositive = [self, action] {
    comm_analytics::report("Facebook", action, "accepted");
    if (auto* m = self.get(); m && !m->isHiding) openSignIn(*m);
  };
  o.onNegative = [self, save, level] {
    // The warning follows only a declined save form, and once at most. The setting is written
    // before the map is checked, so a decline while the map is leaving uses it up as well.
    if (!save || isSet(app_settings::fbLoginDoubleShow)) return;
    app_settings::set(app_settings::fbLoginDoubleShow, true);
    if (auto* m = self.get(); m && !m->isHiding) warnNoSave(self, level);
  };
  popup::show(o);
  comm_analytics::report("Facebook", action, "shown");
}

void suggestFriendsNotiDialog() {
  comm_analytics::report("notiFriends", "shown", "");
  PopupOptions o;
  o.title = kNotiTitle;
  o.text = kNotiText;
  o.positiveText = kNotiYes;
  o.negativeText = kNotiNo;
  o.closeable = false;
  // This dialog has no gate of its own, so the caller decides when it is due; notifications are
  // set up only on a yes.
  o.onPositive = [] {
    comm_analytics::report("notiFriends", "action", "positive");
    notifications_handler::setupNotifications("friends");
  };
  o.onNegative = [] { comm_analytics::report("notiFriends", "action", "negative"); };
  popup::show(o);
}

// --- Wheel and rating ---------------------------------------------------------------------------

void showWheelIntro(scene_map& map) {
  const int L = map.currentLevel;
  const double at = configNumber(app_configuration::showWheelAt);
  // The intro has a window of four levels: with showWheelAt 10 it can come at 10 to 13, and a
  // negative value turns it off. wheelStartShown is written only after the overlay was requested,
  // so an unregistered scene does not use the intro up.
  if (!map.showingDialog.empty() || at < 0 || L < at || L > at + 3 || isSet(app_settings::wheelStartShown)) return;
  auto& scenes = rt().scenes();
  if (!scenes.isRegistered("scene_wheel")) return;
  platform::SceneOptions o;
  o.effect = platform::SceneEffect::Fade;
  o.time = 150;
  o.isModal = true;
  scenes.showOverlay("scene_wheel", o);
  map.showingDialog = "wheel";
  app_settings::set(app_settings::wheelStartShown, true);
}

void askForRating(scene_map& map) {
  const int L = map.currentLevel;
  // lastRateAt keeps a level from asking twice: after a request at 20, nothing comes until the
  // level is above 20 and listed in askRateAt.
  if (L <= settingNumber(app_settings::lastRateAt).value_or(0) || !map.showingDialog.empty()) return;
  const Json levels = app_configuration::get(app_configuration::askRateAt);
  bool listed = false;
  if (levels.is_array())
    for (const Json& v : levels) listed = listed || (v.is_number() && v.get<double>() == L);
  if (!listed) return;
  // The card level asks even if rateTimes is already above 0; other listed levels ask only while
  // it is 0. With levels 20 and 50 listed and the card at 50, a rateTimes of 1 silences 20 but not
  // 50.
  const bool card = L == configNumber(app_configuration::rateCardLevel);
  if (!card && settingNumber(app_settings::rateTimes).value_or(0) != 0) return;
  app_settings::set(app_settings::lastRateAt, L);
  AddCoins::showRate(std::nullopt, card);
}

// --- The rewarded interstitial ------------------------------------------------------------------

namespace {
void makeOffer(scene_map& map) {
  // Cleared first, so that one raising of the flag leads to one offer, whichever of the two
  // callers gets here.
  rt().scenes().showRewardedInter = false;
  platform::SceneRef<scene_map> self(&map);
  comm_rewardedInterstitial::setRewardListener([self](int coins) {
    scene_map* m = self.get();
    if (!m || m->isHiding || coins <= 0) return;
    const auto& ca = rt().stage().content();
    // giveCoins gets one point per coin, all at the centre of the content: 5 coins make five equal
    // points. The test for coins above 0 has to come before the cast, which would turn a negative
    // number into a huge size.
    m->giveCoins(std::vector<platform::Point>(std::size_t(coins), platform::Point{ca.centerX(), ca.centerY()}), true);
  });
  comm_rewardedInterstitial::show("P1");
}
}  // namespace

void offerRewardedInterstitial(scene_map& map) {
  if (!rt().scenes().showRewardedInter || map.awardingCard || map.showingDialog == "defeat") return;
  makeOffer(map);
}

void onDefeatHide(scene_map& map) {
  // Mirrors the test in offerRewardedInterstitial: while the defeat dialog is up the offer is held
  // back and made when that dialog hides. showingDialog must therefore still read "defeat" when
  // this is called.
  if (!rt().scenes().showRewardedInter || map.awardingCard || map.showingDialog != "defeat") return;
  makeOffer(map);
}

void install() {
  auto& f = scene_map::flows();
  f.showUpdateAnnouncement = showUpdateAnnouncement;
  f.askPermissions = askPermissions;
  f.showWheelIntro = showWheelIntro;
  f.askForRating = askForRating;
  f.showRewardedInterstitial = offerRewardedInterstitial;
  f.onDefeatHide = onDefeatHide;
  // The reward listener is held by the ad service, not the map, so it is taken off when the map
  // hides.
  map_flows::onHide([](scene_map&) { comm_rewardedInterstitial::setRewardListener(nullptr); });
}

}  // namespace map_prompts
