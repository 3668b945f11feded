/*
 * Decides which coin offers are open for the player and turns each into a dialog row whose button
 * carries it out. openOffers is the single source: it reads settings, configuration and service
 * state anew at each call, and both countHintButtons and getAllHintButtons build on it, so count
 * and rows agree as long as nothing changes between the two calls. A row takes its face from
 * lookOf and face, and its tap runs tapped with the offer as it stood when the row was built.
 * Nothing is kept here between calls; counters such as followUsCount live in app_settings.
 */
#include "economy/hint_utils.hpp"

#include "economy/add_coins.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/comm_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/time/network_clock.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/core/console.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "services/ads.hpp"
#include "services/outside_links.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

namespace HintUtils {

using platform::Json;
using platform::Ref;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
// kSidePadding is the total taken off the button's width, so 25 units stay free at each end;
// kIconRoom is the side of the square an icon is fitted into.
constexpr double kIconRoom = 63, kSidePadding = 50, kLabelSize = 58, kLabelMax = 60;
// Across a row, from the centre of a 630-unit dialog: the button right of the centre, the
// coin and its amount left of it.
constexpr double kRowButtonX = 115, kRowCoinX = -235, kRowBadgeX = -128, kRowBadgeWidth = 120;

struct Look {
  const char* key;
  const char* label;
  const char* color;
  const char* icon;  // "" for none
};
// The order matters: lookOf falls back to index 5, the kBuy entry, so a row inserted before it
// must move that index too.
constexpr Look kLooks[] = {
    {kRate, "قيّم اللعبة", "blue", "res/ui2/popup/icon_rateus.png"},
    {kSignIn, "تسجيل", "fb", "res/ui2/map/icon_addfriend.png"},
    {kShare, "أنشر اللعبة", "fb", "res/ui2/popup/icon_sharegame.png"},
    {kFollow, "تابع كوينفيك", "green", "res/ui2/popup/icon_follow.png"},
    {kWatch, "شاهد", "blue", "res/ui2/icon_video_w.png"},
    {kBuy, "شراء مساعدات", "green", ""},
    {kDownload, "حمّل تطبيق", "green", "res/ui2/popup/get_coins/icon_download.png"},
};
const Look& lookOf(const std::string& key) {
  for (const Look& l : kLooks)
    if (key == l.key) return l;
  return kLooks[5];
}

int setting(const char* key) { return static_cast<int>(app_settings::getInt(key)); }
int member(std::string_view name) { return static_cast<int>(app_configuration::number(name)); }

bool earlyPlayer() {
  // The current level is the highest solved one plus 1: 149 solved still counts as early, 150
  // solved does not.
  return setting(app_settings::maxSolvedLevelKey) + 1 <= kEarlyMaxLevel &&
         setting(app_settings::fbRestored) < kEarlyMaxRestored;
}

using popup::centredText;

// The button's face: the icon at its left end, the label centred in the room beside it.
Ref<platform::Group> face(const Look& look, double width) {
  auto g = platform::display::newGroup(nullptr);
  const bool hasIcon = *look.icon != 0;
  const double inner = width - kSidePadding;
  double labelX = 0;
  if (hasIcon) {
    if (auto icon = platform::display::newImage(g, look.icon, kRes)) {
      // The smaller ratio keeps the whole picture inside the square: 126 x 84 gives min(0.5, 0.75)
      // = 0.5, so it is drawn 63 x 42.
      const double fit = std::min(kIconRoom / icon->width(), kIconRoom / icon->height());
      icon->xScale = icon->yScale = fit;
      icon->x = -inner / 2 + kIconRoom / 2;
    }
    // Depends on the icon's path, not on its loading, so the label stays in the same place when
    // the picture can't be created.
    labelX = kIconRoom / 2;
  }
  // For a width of 323, inner is 273: with an icon the label gets 0.83 x 210 = 174.3 units,
  // without one 0.83 x 273 = 226.6.
  const double boxW = 0.83 * (hasIcon ? inner - kIconRoom : inner);
  const bool tall = comm_device::isTall();
  auto label = centredText(g, look.label, app_consts::bold, kLabelSize, colors::white);
  if (std::string_view(look.key) == kWatch) {
    // "(إعلان)" reads after the label, so it stands to its left.
    auto ad = centredText(g, "(إعلان)", app_consts::bold, kLabelSize, colors::white);
    // The label is held to 60 percent of the box to leave room for the second text, and is fitted
    // first because the second text's size is derived from the result.
    comm::utils::fixTextSize(label, kLabelMax - (tall ? 3 : 0), 0.6 * boxW, 1000);
    ad->setFontSize(label->fontSize() - (tall ? 14 : 10));
    const double gap = 8;
    double total = label->width() + gap + ad->width();
    if (total > boxW) {  // both shrink together so the pair keeps its proportions
      const double k = boxW / total;
      label->setFontSize(label->fontSize() * k);
      ad->setFontSize(ad->fontSize() * k);
      total = label->width() + gap + ad->width();
    }
    // The pair is centred on labelX as one block: the label ends at its right edge, the second
    // text starts at its left edge.
    label->x = labelX + total / 2 - label->width() / 2;
    ad->x = labelX - total / 2 + ad->width() / 2;
  } else {
    comm::utils::fixTextSize(label, kLabelMax, boxW, 1000);
    label->x = labelX;
  }
  return g;
}

}  // namespace

std::vector<Offer> openOffers() {
  // Rate, share and follow need a synced clock; sign-in, watch, buy and download are offered
  // without it.
  const bool synced = NetworkClock::isSynced();
  const bool early = earlyPlayer();
  const int social = member(app_configuration::socialHintAward);
  std::vector<Offer> out;
  if (early && !comm::utils::withReviewGuy(2) && synced && setting(app_settings::rateTimes) == 0 &&
      setting(app_settings::rateSuggested) < 3)
    out.push_back({kRate, social});
  // Share sits in the else branch below, so sign-in and share never appear together.
  const bool signInOpen = !comm::utils::withReviewGuy(1) && app_settings::get(app_settings::signInAwarded) != true &&
                          !AddCoins::isSignedIn();
  if (signInOpen) {
    out.push_back({kSignIn, social});
  } else if (!comm::utils::withReviewGuy(1) && synced && setting(app_settings::shareTimes) < 1 &&
             app_configuration::get(app_configuration::FbShareCoins) == true) {
    out.push_back({kShare, social});
  }
  if (early && synced && setting(app_settings::followUsCount) < 1 && comm_follow::getMyNetworkLink())
    out.push_back({kFollow, social});
  if (comm_videoNetworks::isAvailable()) out.push_back({kWatch, member(app_configuration::videoAward)});
  // Added unconditionally, so the list is never empty. With four rows so far, download makes a
  // fifth; with five it is left out, so five is the maximum.
  out.push_back({kBuy, std::nullopt});
  if (comm_offerwalls::isEnabled() && int(out.size()) <= kMaxRowsBeforeDownload) out.push_back({kDownload, std::nullopt});
  return out;
}

int countHintButtons() { return int(openOffers().size()); }

void tapped(const Offer& offer, const OnClick& onClick) {
  const std::string& key = offer.key;
  if (key == kRate) {
    AddCoins::showRate(offer.amount);
  } else if (key == kSignIn) {
    AddCoins::signIn(offer.amount);
  } else if (key == kFollow) {
    if (auto link = comm_follow::getMyNetworkLink()) Browser::openURL(*link);
    // Tested before the counter goes up: only the first follow books the reward, and counting
    // first would mean it is never booked.
    if (setting(app_settings::followUsCount) == 0 && offer.amount)
      AddCoins::payLater("follow", *offer.amount, AddCoins::kFollowRewardDelayMs);
    app_settings::inc(app_settings::followUsCount);
  } else if (key == kWatch) {
    // Unlike the follow link, the video and the offer wall open after onClick has run; the return
    // keeps the call at the end from running onClick a second time.
    if (onClick) onClick(key, offer.amount);
    app_settings::set(app_settings::VidwatchedFor, "hint");
    comm_videoNetworks::show();
    return;
  } else if (key == kBuy || key == kDownload) {
    if (onClick) onClick(key, offer.amount);
    if (key == kDownload && !comm_offerwalls::show()) platform::console::print("HintUtils: no offer wall to open");
    return;
  }
  if (onClick) onClick(key, offer.amount);
}

Rows getAllHintButtons(const Ref<platform::Group>& group, OnClick onClick, double y, double dy) {
  Rows out;
  const double width = comm_device::isTall() ? 323 : 350;
  const auto offers = openOffers();
  for (const Offer& offer : offers) {
    const Look& look = lookOf(offer.key);
    auto row = platform::display::newGroup(group);
    row->name = "offer:" + offer.key;
    row->y = y;

    PopupButtonOptions bo;
    bo.parent = row;
    bo.width = width;
    bo.color = look.color;
    bo.iconGroup = face(look, width);
    // Captured by value, because the offers vector and the onClick parameter are gone by the time
    // a tap arrives.
    bo.onTap = [offer, onClick](const platform::TapEvent&) {
      tapped(offer, onClick);
      return true;
    };
    auto button = PopupButton::create(bo);
    if (button) {
      button->name = offer.key;
      button->x = kRowButtonX;
      // Only offers with an open amount, buy and download, get the beating button.
      if (!offer.amount) comm::utils::smoothBeating(button, 0, 1.04);
    }

    // The coin badge left of the button: a turning glow, the coin picture, the amount.
    if (auto glow = platform::display::newImage(row, "res/ui2/popup/level_completed/levelcomplete_glow.png", kRes)) {
      glow->xScale = glow->yScale = 0.333;
      glow->x = kRowCoinX;
      platform::tweenTo(glow, {platform::prop::rotation(360)}, 5000).repeat(0);
    }
    const char* coin = offer.amount ? "res/ui2/popup/get_coins/icon_get_coins.png"
                                    : "res/ui2/popup/get_coins/icon_get_more_coins.png";
    if (auto img = platform::display::newImage(row, coin, kRes)) img->x = kRowCoinX;
    // Tests whether an amount is present, not its value, so an award of 0 still reads "+ 0".
    auto badge = centredText(row, offer.amount ? "+ " + std::to_string(*offer.amount) : "+ +", app_consts::numFont,
                      offer.amount ? 60 : 64, colors::textBlue);
    comm::utils::fixTextSize(badge, offer.amount ? 60 : 64, kRowBadgeWidth, 80);
    badge->x = kRowBadgeX;
    badge->name = "amount";

    out.rows.push_back(row);
    y += dy;
  }
  // y already stands one dy past the last row: starting at 100 with dy 90, four rows leave it at
  // 460, and the height is 460 - 45 = 415.
  out.height = y - 0.5 * dy;  // the first row's y + (n - 0.5) x dy
  return out;
}

}  // namespace HintUtils
