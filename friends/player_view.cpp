/*
 * Builds the friend circle as a tree of display groups: the masked avatar under its frame, then
 * the info row with level, flag and flip card, then the name. Drawing starts a request for the
 * avatar, whose answers come back through showImage, and registers two bus listeners that keep the
 * card's face and delete mode in step with other circles. One process-wide state holds the shared
 * card face, the delete mode with its callback and the source of island pictures, so a circle
 * drawn later starts from the same settings. Removal runs from the icon's tap through a
 * confirmation popup to the delete callback.
 */
#include "friends/player_view.hpp"

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_head.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "ui/dialogs/popup.hpp"
#include "ui/widgets/flip_card.hpp"

namespace social {

using platform::Json;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kAvatar = 210;       // the avatar's side, and the frame's when it has no picture
constexpr double kAvatarUp = 6;
// With a frame 200 high, the row's centre lies 74 below the circle's centre.
constexpr double kRowDown = 0.37;     // the info row, a part of the frame's height below the centre
constexpr double kSpacing = 0.34;     // the badges' distance, a part of the frame's width
constexpr double kTopSpacing = 0.8791208791;
constexpr double kBadgeW = 93, kBadgeH = 99;
constexpr double kIslandW = 106.59, kIslandH = 95.7;
constexpr double kNameSize = 58;
constexpr const char* kGuestName = "ضيف";
constexpr const char* kLevelBadge = "res2/friends/friend_info_level.png";
constexpr const char* kFlagBadge = "res2/friends/friend_info_flag.png";
constexpr const char* kBook = "res2/friends/friend_info_book.png";
constexpr const char* kStarsIcon = "res/daily/calendar_stars_total.png";
constexpr const char* kRemoveIcon = "res2/friends/remove.png";
constexpr const char* kStarsColor = "#B8620A";  // the stars' number on the cream book

// The settings shared by all circles. It outlives each of them, so it keeps no pointer to a
// circle; a circle reads it when it is drawn, when its card or remove icon is tapped and when
// delete mode starts.
struct State {
  int face = 1;
  bool deleteMode = false;
  PlayerView::DeleteCallback onDelete;
  std::function<std::string(int)> islandPicture;
};
State& state() {
  static State s;
  return s;
}
PV_TEST_RESET([] { state() = State{}; })

platform::Runtime& rt() { return platform::Runtime::current(); }

bool isTop(int rank) { return rank >= 1 && rank <= 3; }

// The fallback of a remove confirmation when no delete callback was given: nobody hears it.
void sendDeletePlayer(const std::shared_ptr<Player>& p) {
  rt().bus().dispatch("deletePlayer", Json{{"player", p ? p->id : ""}});
}

// An empty picture name, or no installed source, still gives an empty group rather than null, so
// the flip card gets both of its faces.
Ref<platform::DisplayObject> islandFace(int level) {
  const std::string file = state().islandPicture ? state().islandPicture(level) : std::string();
  // The card narrows and widens its faces: the mirrored, tilted token sits inside one.
  auto face = platform::display::newGroup();
  if (file.empty()) return face;
  if (auto token = platform::display::newImage(face, file, kRes, kIslandW, kIslandH)) {
    token->xScale = -1;
    token->rotation = -3;
  }
  return face;
}

Ref<platform::DisplayObject> starsFace(int stars) {
  auto g = platform::display::newGroup();
  auto book = platform::display::newImage(g, kBook, kRes, kBadgeW, kBadgeH);
  // When the book picture fails to load, the nominal badge size stands in, so the icon and the
  // number keep their places: on a 93 by 99 book the icon sits at 27.9, 21.78 and the number may
  // be 60.45 wide.
  const double bw = book ? book->width() : kBadgeW, bh = book ? book->height() : kBadgeH;
  if (auto icon = platform::display::newImage(g, kStarsIcon, kRes, 28.8, 28)) {
    icon->x = 0.3 * bw;
    icon->y = 0.22 * bh;
  }
  auto n = popup::centredText(g, std::to_string(stars), app_consts::bold, 55, kStarsColor);
  n->name = "stars";
  comm::utils::fixTextSize(n, 55, 0.65 * bw, 2 * bh);
  n->y = -4;
  return g;
}

}  // namespace

// --- The circle -------------------------------------------------------------------------------

void PlayerCircle::placeLevel(int lv) {
  if (!level) return;
  level->setText(std::to_string(lv));
  const auto fit = PlayerView::levelFit(lv);
  const double bw = levelC ? levelC->width() : kBadgeW, bh = levelC ? levelC->height() : kBadgeH;
  // Level 42 gets a width ratio of 0.55, so on a badge 93 wide the number may take 51.15. The
  // height limit is twice the badge, which leaves the width as the limit that counts.
  comm::utils::fixTextSize(level, 55, fit.widthRatio * bw, 2 * bh);
  level->x = fit.x;
  level->y = fit.y;
}

void PlayerCircle::placeFlag(const std::string& country) {
  const std::string file = PlayerHead::flagFile(country);
  // A country without a flag file leaves the flag shown before in place. The badge behind the flag
  // is made with the first flag, so a circle that never had one shows no empty badge.
  if (file.empty()) return;
  if (!flagGroup) {
    flagGroup = platform::display::newGroup(circlesGroup);
    flagGroup->name = "flag";
    platform::display::newImage(flagGroup, kFlagBadge, kRes, kBadgeW, kBadgeH);
  }
  if (flag) flag->removeSelf();
  flag = platform::display::newImage(flagGroup, file, kRes, 64, 64);
  if (flag) flag->y = -2.2;
}

// Runs once for the immediate answer and perhaps again after a download. The circle may have been
// removed by then, and a picture that fails to load leaves the present one untouched.
void PlayerCircle::showImage(const PlayerImageHandler::Picture& p) {
  if (p.filename.empty() || isRemoved()) return;
  auto img = platform::display::newImage(imgGroup, p.filename, p.baseDirectory, kAvatar, kAvatar);
  if (!img) return;
  img->name = "avatar";
  img->y = -kAvatarUp;
  // The picture is moved 6 up and its mask 6 down inside it, so the cut-out stays centred on the
  // frame while the avatar sits a little higher.
  if (img->setMask(PlayerView::maskFile(rank), kRes)) img->mask->y = kAvatarUp;
  img->toBack();  // under the frame
  if (!imgFill) {
    imgFill = img;
    return;
  }
  // A later answer (a downloaded photo) cross-fades with the picture shown.
  auto old = imgFill;
  // imgFill changes to the new picture before the fade starts, so another answer during the fade
  // starts from the newest one. The old picture is held by the tween's end step, which removes it.
  imgFill = img;
  img->alpha = 0.3;
  platform::tweenTo(img, {prop::alpha(1)}, 300).delay(50).ease(easing::inOutSine);
  platform::tweenTo(old, {prop::alpha(0.3), prop::xScale(0.9)}, 300).ease(easing::inOutSine).then([old] {
    old->removeSelf();
  });
}

// The name and the picture are read from the player, while level and country are taken from
// changes. The caller must therefore have updated the player's name and img before calling this;
// the values under those two keys are not looked at.
void PlayerCircle::update(const Json& changes) {
  if (!changes.is_object() || !player) return;
  if (changes.contains("name") && nameText) {
    const std::string shown = player->getName().empty() ? kGuestName : player->getName();
    nameText->setText(shown);
    comm::utils::fixTextSize(nameText, kNameSize, circlesGroup->width() + 15, 100);
  }
  if (changes.contains("img")) {
    PlayerImageHandler::getImagePath(*player, true, platform::Owner(*this).bind([this](const PlayerImageHandler::Picture& p, bool) {
      showImage(p);
    }));
  }
  if (changes.contains("level") && changes["level"].is_number()) placeLevel(changes["level"].get<int>());
  if (changes.contains("country") && changes["country"].is_string()) placeFlag(changes["country"].get<std::string>());
}

void PlayerCircle::hideName() {
  if (!nameText) return;
  platform::tweenTo(nameText, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0), prop::y(orgY - 100)}, 250);
}

// Undoes hideName with two tweens: place and opacity are back after 150 ms while the size grows
// for 250 ms. Both end at fixed values, so a call in the middle of hiding still aims for the
// resting place.
void PlayerCircle::showName() {
  if (!nameText) return;
  platform::tweenTo(nameText, {prop::xScale(1), prop::yScale(1)}, 250);
  platform::tweenTo(nameText, {prop::alpha(1), prop::y(orgY)}, 150);
}

void PlayerCircle::flipLeftCircle(int face, platform::Ms time) {
  if (!leftItem) return;
  // A circle turns its card by itself for a while after drawing. That must end first, or a pending
  // automatic turn could take the card off the face all cards were just sent to.
  leftItem->stopAutoFlip();
  FlipCardOptions o;
  o.timeToFlip = time;
  leftItem->flipToFace(face, o);
}

void PlayerCircle::removeListeners() {
  if (flipListener) rt().bus().removeListener(flipListener);
  if (deleteModeListener) rt().bus().removeListener(deleteModeListener);
  // Zeroed ids make a second call do nothing.
  flipListener = deleteModeListener = 0;
}

// --- The module ------------------------------------------------------------------------------

namespace PlayerView {

std::string frameFile(int rank) {
  return isTop(rank) ? "res2/friends/friend_frame_top" + std::to_string(rank) + ".png"
                     : "res2/friends/friend_avatar_frame.png";
}
std::string maskFile(int rank) {
  return isTop(rank) ? "res2/friends/friend_avatar_top_mask.png" : "res2/friends/friend_avatar_mask.png";
}

// The tests run from narrow to wide, and 5 has to come before the test for one digit, which would
// catch it too. Level 7 gives 0, 1, 0.67; level 42 gives 2, 2, 0.55; level 120 gives 0, 1, 0.65.
LevelFit levelFit(int level) {
  if (level == 5) return {2.5, 1.5, 0.67};
  if (level < 10) return {0, 1, 0.67};
  if (level < 100) return {2, 2, 0.55};
  return {0, 1, 0.65};
}

int sharedFace() { return state().face; }
void setIslandPicture(std::function<std::string(int)> picture) { state().islandPicture = std::move(picture); }

std::string islandPictureOf(int level) { return state().islandPicture ? state().islandPicture(level) : std::string(); }
// Only stores the mode and its callback. Circles already on screen change when "changeDeleteMode"
// is sent on the bus, which this does not do; the stored callback should be set before that event,
// as the circles read it on "enter".
void setDeleteMode(bool on, DeleteCallback onDelete) {
  state().deleteMode = on;
  state().onDelete = std::move(onDelete);
}
bool isInDeleteMode() { return state().deleteMode; }

Ref<PlayerCircle> draw(const std::shared_ptr<Player>& player, const Ref<platform::Group>& parent,
                       PlayerViewOptions o) {
  auto c = std::make_shared<PlayerCircle>();
  c->name = "friendCircle";
  platform::display::place(c, parent);
  c->player = player;
  c->baseScale = c->xScale = c->yScale = o.scaleRatio;
  // An explicit rank wins, then the player's own if above 0, then 4, the first rank with the plain
  // frame. Level and stars follow the same order. The result is written back to the player below,
  // so a rank given in the options replaces the player's.
  c->rank = o.rank.value_or(player && player->rank > 0 ? player->rank : 4);
  const int level = o.level.value_or(player && player->level > 0 ? player->level : 1);
  const int stars = o.stars.value_or(player ? player->stars : 0);
  if (player) {
    player->group = c;
    player->rank = c->rank;
  }
  const bool me = player && player->isMe();
  if (me) comm::utils::smoothBeating(c, 0, 0.04, 1000, true);

  c->imgGroup = platform::display::newGroup(c);
  c->frame = platform::display::newImage(c->imgGroup, frameFile(c->rank), kRes);
  if (player) {
    // The callbacks use a plain pointer because they are bound to the circle as owner; a shared
    // pointer kept inside the circle's own listeners would keep it alive.
    PlayerCircle* raw = c.get();
    PlayerImageHandler::getImagePath(*player, true, platform::Owner(*c).bind([raw](const PlayerImageHandler::Picture& p, bool) {
      raw->showImage(p);
    }));
  }
  const double fw = c->frame ? c->frame->width() : kAvatar, fh = c->frame ? c->frame->height() : kAvatar;

  // The info row: level on the right, flag in the middle, the card on the left.
  c->circlesGroup = platform::display::newGroup(c);
  c->circlesGroup->name = "circles";
  c->circlesGroup->y = kRowDown * fh;
  // The row is laid out from the frame's width. With a frame 300 wide the level badge sits 102 to
  // the right, or about 89.7 for the first three ranks, whose badges stand closer together.
  const double k = kSpacing * (isTop(c->rank) ? kTopSpacing : 1);
  c->levelGroup = platform::display::newGroup(c->circlesGroup);
  c->levelGroup->name = "level";
  c->levelGroup->x = k * fw;
  c->levelC = platform::display::newImage(c->levelGroup, kLevelBadge, kRes, kBadgeW, kBadgeH);
  c->level = popup::centredText(c->levelGroup, "", app_consts::numFont, 50, "#FFFFFF");
  c->placeLevel(level);
  if (player) c->placeFlag(player->country);

  c->leftItem = FlipCard::create(c->circlesGroup, islandFace(level), starsFace(stars));
  c->leftItem->name = "card";
  c->leftItem->x = -(k * fw + 8);
  c->leftItem->y = -2;
  // Time 0 puts a new card on the shared face without a visible turn.
  if (state().face == 2) c->flipLeftCircle(2, 0);
  c->leftItem->addTapListener([](const platform::TapEvent&) {
    // The tap does not turn its own card directly: the event reaches this circle's listener too,
    // so all cards turn the same way. The shared face changes before the event goes out, so
    // whoever hears it already reads the new one.
    state().face = state().face == 1 ? 2 : 1;
    rt().bus().dispatch("flipAllPlayerCircles", Json{{"targetFace", state().face}});
    return true;
  });
  PlayerCircle* raw = c.get();
  c->flipListener = rt().bus().listen(*c, "flipAllPlayerCircles", [raw](const Json& e) {
    raw->flipLeftCircle(e.value("targetFace", 1), 400);
  });
  c->deleteModeListener = rt().bus().listen(*c, "changeDeleteMode", [raw](const Json& e) {
    auto circle = raw->self();
    const bool own = circle->player && circle->player->isMe();
    if (e.value("phase", "") == "enter") {
      if (own) {
        circle->alpha = kOwnDimmed;
      } else if (!circle->removeIcon) {
        // The callback is read when the event arrives, not when the circle was drawn, so the
        // latest setDeleteMode counts.
        showDeleteMode(circle, state().onDelete ? state().onDelete : DeleteCallback(sendDeletePlayer));
      }
    } else if (e.value("phase", "") == "exit") {
      dismissDeleteMode(circle);
      if (own) circle->alpha = 1;
    }
  });
  FlipCardAutoOptions flips;
  flips.times = 2;
  flips.delay1to2 = 2000;
  flips.delay2to1 = 800;
  flips.timeToFlip = 300;
  c->leftItem->startAutoFlip(flips);

  if (!o.skipName) {
    std::string shown = player ? player->getName() : std::string();
    if (shown.empty()) shown = kGuestName;
    c->nameText =
        popup::centredText(c, shown, isTop(c->rank) ? app_consts::tileFont : app_consts::bold, kNameSize, colors::textBlue);
    c->nameText->name = "playerName";
    // The width allowed is that of the finished info row plus 15, so the row must be complete
    // before the name is fitted.
    comm::utils::fixTextSize(c->nameText, kNameSize, c->circlesGroup->width() + 15, 100);
    // Measured after fitting, since the height depends on the final font size. With the row at 74
    // and a name 60 high, the resting place is 74 + 49.5 + 33 = 156.5. hideName and showName move
    // relative to it.
    c->orgY = c->circlesGroup->y + kBadgeH / 2 + 0.55 * c->nameText->height();
    c->nameText->y = c->orgY;
  }

  if (state().deleteMode) {
    if (me) {
      c->alpha = kOwnDimmed;
    } else {
      platform::after(*c, 10, [raw] {
        // Delete mode may have ended, or a bus event may have added the icon, within these 10 ms,
        // so both are checked again.
        if (state().deleteMode && !raw->removeIcon) showDeleteMode(raw->self(), state().onDelete);
      });
    }
  }
  return c;
}

void showDeleteMode(const Ref<PlayerCircle>& c, DeleteCallback onDelete) {
  if (!c || c->isRemoved() || c->removeIcon) return;
  c->removeIcon = platform::display::newImage(c, kRemoveIcon, kRes);
  if (!c->removeIcon) {
    platform::console::print("PlayerView: " + std::string(kRemoveIcon) + " is missing");
    return;
  }
  c->removeIcon->name = "remove";
  const auto b = c->imgGroup->localBounds();
  c->removeIcon->x = b.width() / 3;
  c->removeIcon->y = -b.height() / 3;
  comm::utils::addShowupTransition(c->removeIcon);
  comm::utils::JiggleOptions j;
  j.initialDelay = 300;
  comm::utils::jiggle(c, j);
  c->deleteCallback = std::move(onDelete);
  c->deleteProtected = true;
  PlayerCircle* raw = c.get();
  // The timer belongs to the icon, not the circle, so it goes with the icon when delete mode ends
  // early.
  platform::after(*c->removeIcon, kDeleteProtectMs, [raw] { raw->deleteProtected = false; });
  comm::utils::TouchAreaOptions t;
  t.object = c->removeIcon;
  t.widthMult = t.heightMult = 1.5;
  t.requireNewTouch = true;
  t.onTap = [raw](const platform::TapEvent&) {
    // Taps during the guard time, or after the removal was confirmed, are swallowed without
    // opening another question.
    if (raw->deleteProtected || (raw->player && raw->player->deleting)) return true;
    showRemovePopup(raw->player, raw->deleteCallback ? raw->deleteCallback : state().onDelete);
    return true;
  };
  c->removeTouchArea = comm::utils::addTouchArea(t);
  if (c->removeTouchArea) c->removeTouchArea->name = "removeArea";
}

void dismissDeleteMode(const Ref<PlayerCircle>& c) {
  if (!c || c->isRemoved()) return;
  // Stops the jiggle, but also every other tween on the circle, including the pulse of the
  // player's own. That one is put back to its base scale before it starts again, or it would go on
  // from whatever size it was stopped at.
  rt().tweens().cancelTarget(c.get());
  // The player's own circle keeps its pulse.
  if (c->player && c->player->isMe()) {
    c->xScale = c->yScale = c->baseScale;
    comm::utils::smoothBeating(c, 0, 0.04, 1000, true);
  }
  if (c->removeIcon) {
    auto icon = c->removeIcon;
    auto area = c->removeTouchArea;
    // Both pointers are cleared before the icon fades, so showDeleteMode can add a new icon during
    // the fade. The touch area goes at once, so the fading icon takes no more taps through it.
    c->removeIcon = nullptr;
    c->removeTouchArea = nullptr;
    if (area) area->removeSelf();
    comm::utils::DismissOptions d;
    d.remove = true;
    comm::utils::addDismissTransition(icon, d);
  }
  c->deleteProtected = false;
  platform::tweenTo(c, {prop::rotation(0), prop::alpha(1)}, 150);
}

void showRemovePopup(const std::shared_ptr<Player>& player, DeleteCallback onDelete) {
  PopupOptions o;
  o.newMethod = true;
  o.width = 650;
  o.height = 400;
  o.title = "حذف صديق";
  o.text = "هل تريد حذف " + (player ? player->getName() : std::string()) + " من قائمة الأصدقاء؟";
  o.positiveText = "نعم";
  o.negativeText = "لا";
  o.onPositive = [player, onDelete] {
    // Marked before the callback runs, so a tap on the remove icon while the removal is under way
    // asks nothing again.
    if (player) player->deleting = true;
    (onDelete ? onDelete : DeleteCallback(sendDeletePlayer))(player);
  };
  popup::show(o);
}

}  // namespace PlayerView

}  // namespace social
