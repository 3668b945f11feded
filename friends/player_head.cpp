/*
 * Draws a player's avatar, badges and name as separate children, each replaceable while the others
 * stay. create asks PlayerImageHandler for a picture and showUserImage draws the answers, the
 * first as the base and a later one as a crossfade. showCircles builds the badges and keeps
 * references to their parts; update changes those parts in place, while update2 builds the badges
 * anew. showName measures the badge group, so showCircles has to come first when both are wanted.
 * The transitions take the head's present position as their destination.
 */
#include "friends/player_head.hpp"

#include <algorithm>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/player_view.hpp"
#include "friends/skewed_image.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/tween.hpp"
#include "ui/widgets/flip_card.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kBadgeSize = 238;     // the avatar width the badge sizes are drawn for
constexpr double kCirclesY = 0.3708;   // the badges' place, as a part of the head's height
constexpr const char* kGuestName = "ضيف";
constexpr double kIslandW = 100.98, kIslandH = 92.4;
namespace prop = platform::prop;

Ref<platform::Text> text(const Ref<platform::Group>& parent, const std::string& s, const char* font, double size) {
  platform::display::TextOptions t;
  t.parent = parent;
  t.text = s;
  t.font = font;
  t.fontSize = size;
  t.align = platform::TextAlign::Center;
  return platform::display::newText(t);
}

// The level number fitted into its badge: the width factor and the offset depend on the
// number of digits.
void fitLevel(const Ref<platform::Text>& number, int level, double badgeW, double badgeH) {
  // The height limit is twice the badge's, so the width is what normally shrinks the number. In a
  // badge 93 wide, level 7 may take 0.67 * 93 = 62.3, level 12 takes 51.2 and level 100 takes
  // 60.5.
  const double f = level < 10 ? 0.67 : level < 100 ? 0.55 : 0.65;
  comm::utils::fixTextSize(number, 55, f * badgeW, 2 * badgeH);
  // Every branch sets both offsets, because update reuses the same text when the level goes from,
  // say, 9 to 10.
  if (level >= 10 && level <= 99) {
    number->x = 2;
    number->y = 2;
  } else if (level == 5) {
    number->x = 2.5;
    number->y = 1.5;
  } else {
    number->x = 0;
    number->y = 1;
  }
}

}  // namespace

std::string PlayerHead::frameFile(const social::Player& player, bool big) {
  if (!big) return player.isMe() ? "res2/map/playerTileFrameGold.png" : "res2/map/playerTileFrame.png";
  return player.isMe() ? "res2/popup/profile/avatar_me_big_frame.png" : "res2/popup/profile/avatar_other_big_frame.png";
}

std::string PlayerHead::flagFile(const std::string& country) {
  // Codes are stored in capitals ("DZ") and the flags named in small letters.
  std::string code = country;
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  // Only two plain letters pass, so an empty or longer code, or one with a dot or slash, does not
  // become part of a path: "DZ" leads to dz.png, "D" to no flag.
  if (code.size() != 2 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return "";
  const std::string file = "res2/friends/flags/" + code + ".png";
  return platform::files::exists(file, kRes) ? file : "";
}

// getImagePath gives its first answer before it returns, so showUserImage and onImage can run
// inside this call. onImage must therefore use the head it is passed, as the caller does not hold
// the returned reference yet.
Ref<PlayerHead> PlayerHead::create(const Ref<platform::Group>& parent, std::shared_ptr<social::Player> player,
                                   Options options, std::function<void(PlayerHead&)> onImage) {
  auto head = std::make_shared<PlayerHead>();
  head->name = "playerHead";
  platform::display::place(head, parent);
  head->big = options.big;
  head->x = options.pos.x;
  head->y = options.pos.y;
  head->player = std::move(player);
  head->onImage_ = std::move(onImage);
  if (options.showName) {
    head->nameText = text(head, head->player ? head->player->name : std::string(), app_consts::bold, 40);
    head->nameText->name = "playerName";
    head->nameText->x = outwardX(options.namePos.x, head->nameText->width());
    head->nameText->y = options.namePos.y;
  }
  // A head without a player asks for nothing: it has no avatar, and onImage waits until
  // showUserImage is called from outside.
  if (head->player) {
    PlayerHead* h = head.get();
    PlayerImageHandler::getImagePath(*head->player, head->big,
                                     platform::Owner(*head).bind([h](const PlayerImageHandler::Picture& p, bool later) {
                                       // A late photo replaces only a picture that is drawn; if
                                       // even the default did not load, the photo becomes the
                                       // first picture.
                                       h->showUserImage(p, later && h->imgFill);
                                     }));
  }
  return head;
}

// Without a player the answer is false, so such a head falls back to the other player's default
// avatar.
bool PlayerHead::isMe() const { return player && player->isMe(); }

void PlayerHead::showUserImage(const PlayerImageHandler::Picture& picture, bool replace) {
  if (isRemoved() || picture.filename.empty()) return;
  const double w = big ? kAvatarWidth : kTileWidth, h = big ? kAvatarHeight : kTileHeight;
  auto place = [&](const Ref<platform::Image>& img) {
    // The mask is drawn for the tile's avatar; the big one takes it at its own size.
    if (img->setMask("res2/map/playerTileAvatarMask.png", kRes) && big) {
      // 216 / 101 = 2.14 across and 208 / 95 = 2.19 down stretch the tile's mask over the big
      // avatar.
      img->mask->scaleX = kAvatarWidth / kTileWidth;
      img->mask->scaleY = kAvatarHeight / kTileHeight;
    }
    // The picture is raised first and the frame after it, so the frame stays on top. For this the
    // first picture's frame has to be made before place is called.
    if (frame) {
      img->toFront();
      frame->toFront();
    }
  };
  if (replace && imgFill) {
    auto img = platform::display::newImage(imgGroup, picture.filename, picture.baseDirectory, w, h);
    if (!img) return;  // a later picture that does not load leaves the current one
    place(img);
    // The lambda holds the old image until its fade ends, while imgFill moves on at once, so a
    // further picture fades out the newest one.
    auto old = imgFill;
    platform::tweenTo(old, {prop::alpha(0.3), prop::xScale(0.9 * old->xScale)}, 300).then([old] { old->removeSelf(); });
    img->alpha = 0.3;
    platform::tweenTo(img, {prop::alpha(1)}, 300).delay(50);
    imgFill = img;
    return;
  }
  if (imgFill) return;  // the first picture is drawn already
  if (!imgGroup) imgGroup = platform::display::newGroup(self());
  // The avatar goes behind badges and a name that were added earlier; create makes the name before
  // the picture.
  imgGroup->toBack();
  if (!big) {
    platform::display::newImage(imgGroup, "res2/map/playerTileShadow.png", kRes);
    if (auto plate = platform::display::newImage(imgGroup, "res2/map/lvl_bg.png", kRes)) plate->y = -5;
  }
  auto img = platform::display::newImage(imgGroup, picture.filename, picture.baseDirectory, w, h);
  // If the default does not load either, imgFill stays empty: the next picture counts as the first
  // again and onImage_ is still waiting.
  if (!img) img = platform::display::newImage(imgGroup, PlayerImageHandler::getDefaultImagePath(isMe(), big), kRes, w, h);
  if (!img) return;
  imgFill = img;
  if (player) frame = platform::display::newImage(imgGroup, frameFile(*player, big), kRes);
  place(img);
  // Runs at most once, since with imgFill set later calls return further up. The callback finds
  // the picture, mask and frame in place.
  if (onImage_) {
    auto done = std::move(onImage_);
    done(*this);
  }
}

Ref<platform::Group> PlayerHead::showCircles(std::optional<int> level, const std::string& country,
                                             std::optional<int> stars, std::optional<double> y) {
  // The old badges go first, so they no longer count when the head's width and height are read for
  // the new ones.
  if (circlesGroup) circlesGroup->removeSelf();
  const double avatarW = frame ? frame->width() : width() > 0 ? width() : kBadgeSize;
  const double avatarH = height() > 0 ? height() : kBadgeSize;
  // Badge sizes scale with the avatar: a frame 119 wide gives k = 0.5 and a level badge of 46.5 by
  // 49.5.
  const double k = avatarW / kBadgeSize;
  circlesGroup = platform::display::newGroup(self());
  circlesGroup->name = "circles";
  // update looks at these references to see which parts are drawn, so none may linger from the old
  // group: without stars, starsNum stays null and a star count is ignored. countryGroup is left to
  // showCountry, which replaces it itself.
  levelGroup.reset();
  levelNumber.reset();
  leftItem.reset();
  leftCicleFace1.reset();
  leftCicleFace2.reset();
  islandItem.reset();
  starsNum.reset();
  // Kept for update2, which falls back on them when neither its data nor the player gives a value.
  level_ = level;
  stars_ = stars;
  country_ = country;
  if (level) {
    levelGroup = platform::display::newGroup(circlesGroup);
    auto badge = platform::display::newImage(levelGroup, "res2/friends/friend_info_level.png", kRes, 93 * k, 99 * k);
    const double bw = badge ? badge->width() : 93 * k, bh = badge ? badge->height() : 99 * k;
    levelNumber = text(levelGroup, std::to_string(*level), app_consts::numFont, 55);
    levelNumber->name = "level";
    fitLevel(levelNumber, *level, bw, bh);
    // Just inside the right edge: 0.5 * 238 - 0.3817 * 93 = 83.5 for an avatar 238 wide. The flip
    // card mirrors this on the left, 6 further in, at -77.5.
    levelGroup->x = 0.5 * avatarW - 0.3817 * bw;
  }
  showCountry(country, k);
  if (level && stars) {
    // The first face must exist before showIsland, which does nothing without it.
    leftCicleFace1 = platform::display::newGroup();
    showIsland(*level);
    leftCicleFace2 = platform::display::newGroup();
    auto book = platform::display::newImage(leftCicleFace2, "res2/friends/friend_info_book.png", kRes, 93 * k, 99 * k);
    const double bw = book ? book->width() : 93 * k, bh = book ? book->height() : 99 * k;
    if (auto icon = platform::display::newImage(leftCicleFace2, "res/daily/calendar_stars_total.png", kRes, 28.8, 28)) {
      icon->x = 0.3 * bw;
      icon->y = 0.22 * bh;
    }
    starsNum = text(leftCicleFace2, std::to_string(*stars), app_consts::bold, 55);
    starsNum->name = "stars";
    comm::utils::fixTextSize(starsNum, 55, 0.65 * bw, 2 * bh);
    starsNum->y = -4;
    leftItem = FlipCard::create(circlesGroup, leftCicleFace1, leftCicleFace2);
    leftItem->name = "flipCard";
    leftItem->enableTapToFlip();
    leftItem->x = -0.5 * avatarW + 0.3817 * bw + 6;
  }
  // A small head uses a third of its height, not 0.3708 of it: at 238 that is 79.3 instead of
  // 88.3.
  circlesGroup->y = y.value_or(big ? kCirclesY * avatarH : avatarH / 3);
  return circlesGroup;
}

// Needs circlesGroup. Without a flag the group is still made and stays empty, so the next call can
// remove it in the same way.
void PlayerHead::showCountry(const std::string& country, double k) {
  if (countryGroup) countryGroup->removeSelf();
  countryGroup = platform::display::newGroup(circlesGroup);
  countryGroup->x = 4;
  countryGroup->y = 6;
  if (const std::string flag = flagFile(country); !flag.empty()) {
    platform::display::newImage(countryGroup, "res2/friends/friend_info_flag.png", kRes, 93 * k, 99 * k);
    if (auto f = platform::display::newImage(countryGroup, flag, kRes, 64 * k, 64 * k)) f->y = -2.2;
  }
}

// Without a flip card there is nothing to do, so update may call this for a head that shows only a
// level. The old token goes before the new file is looked up, so a level without a picture leaves
// the face empty.
void PlayerHead::showIsland(int level) {
  if (!leftCicleFace1) return;
  if (islandItem) islandItem->removeSelf();
  islandItem.reset();
  const std::string file = social::PlayerView::islandPictureOf(level);
  if (file.empty()) return;
  // The token lies a little turned away on its card.
  auto token = SkewedImage::create(leftCicleFace1, file, kRes, kIslandW, kIslandH);
  if (!token) return;
  token->corners = {platform::Point{-5, -5}, platform::Point{0, 0}, platform::Point{0, 12}, platform::Point{-15, 5}};
  islandItem = token;
}

// A key counts only when its value has the right type and its part is drawn; otherwise it is
// skipped silently. The player object is not changed here.
void PlayerHead::update(const platform::Json& data) {
  if (!data.is_object()) return;
  if (data.contains("name") && data["name"].is_string() && nameText) nameText->setText(data["name"].get<std::string>());
  if (data.contains("level") && data["level"].is_number() && levelNumber) {
    // Read as a double so that 7 and 7.0 both work; a fraction is cut off, 7.9 giving 7.
    const int lv = static_cast<int>(data["level"].get<double>());
    level_ = lv;
    levelNumber->setText(std::to_string(lv));
    // showCircles adds the badge picture before the number, which makes it the first child.
    auto badge = levelGroup && !levelGroup->children().empty() ? levelGroup->children().front() : nullptr;
    const double k = (frame ? frame->width() : kBadgeSize) / kBadgeSize;
    fitLevel(levelNumber, lv, badge ? badge->width() : 93 * k, badge ? badge->height() : 99 * k);
    showIsland(lv);
  }
  if (data.contains("country") && data["country"].is_string() && circlesGroup) {
    country_ = data["country"].get<std::string>();
    showCountry(country_, (frame ? frame->width() : kBadgeSize) / kBadgeSize);
  }
  if (data.contains("stars") && data["stars"].is_number() && starsNum) {
    stars_ = static_cast<int>(data["stars"].get<double>());
    starsNum->setText(std::to_string(*stars_));
  }
  if (data.contains("cardFace") && data["cardFace"].is_number() && leftItem)
    leftItem->flipToFace(static_cast<int>(data["cardFace"].get<double>()));
}

void PlayerHead::update2(const platform::Json& data) {
  if (!data.is_object()) return;
  if (data.contains("name") && data["name"].is_string() && nameText) nameText->setText(data["name"].get<std::string>());
  if (circlesGroup && (data.contains("level") || data.contains("country") || data.contains("stars"))) {
    auto number = [&](const char* key, std::optional<int> fallback) -> std::optional<int> {
      if (data.contains(key) && data[key].is_number()) return static_cast<int>(data[key].get<double>());
      return fallback;
    };
    // The data comes first, then the player, then what was last drawn. A player's level of 0
    // counts as unknown, while 0 stars is a real count.
    const std::optional<int> lv = number("level", player && player->level > 0 ? std::optional<int>(player->level) : level_);
    const std::optional<int> st = number("stars", player ? std::optional<int>(player->stars) : stars_);
    const std::string country = data.contains("country") && data["country"].is_string()
                                    ? data["country"].get<std::string>()
                                    : (player && !player->country.empty() ? player->country : country_);
    // The present y is copied into the argument before the old group goes, so badges placed at a
    // chosen y stay there.
    showCircles(lv, country, st, circlesGroup->y);
  }
  // Comes after the rebuild, so that the new card is turned and not the one just dropped.
  if (data.contains("cardFace") && data["cardFace"].is_number() && leftItem)
    leftItem->flipToFace(static_cast<int>(data["cardFace"].get<double>()));
}

void PlayerHead::unfocus(platform::Ms delay) {
  platform::tweenTo(self(), {prop::alpha(0.8)}, 250).delay(delay);
  if (nameText) platform::tweenTo(nameText, {prop::alpha(0.4)}, 250).delay(delay);
}

void PlayerHead::focus(platform::Ms delay) {
  platform::tweenTo(self(), {prop::alpha(1)}, 80).delay(delay);
  if (nameText) platform::tweenTo(nameText, {prop::alpha(1)}, 80).delay(delay);
}

// A text 122 wide shifts by (122 - 82) / 2 = 20: x = 50 becomes 70, x = -50 becomes -70, and x =
// 10 stays.
double PlayerHead::outwardX(double x, double textWidth) {
  if (textWidth <= 82) return x;
  const double shift = (textWidth - 82) / 2;
  if (x < -20) return x - shift;
  if (x > 20) return x + shift;
  return x;
}

void PlayerHead::transitionFrom(platform::Point from, platform::Point namePlace, platform::Ms delay, platform::Ms time,
                                std::function<void()> onComplete) {
  // Without a name nothing moves and onComplete is not called, so a caller that waits for it must
  // show a name first.
  if (!nameText) return;
  // The goal is read from the head itself, so it must already stand there and not be in the middle
  // of another move.
  const double toX = x, toY = y;
  x = from.x;
  y = from.y;
  // Different easings for x and y bend the path into a curve.
  platform::tweenTo(self(), {prop::x(toX)}, time).delay(delay).ease(platform::easing::outSine);
  platform::tweenTo(self(), {prop::y(toY)}, time).delay(delay).ease(platform::easing::inOutSine);
  const double nameX = nameText->x, nameY = nameText->y;
  nameText->x = outwardX(namePlace.x, nameText->width());
  nameText->y = namePlace.y;
  platform::tweenTo(nameText, {prop::x(nameX), prop::y(nameY)}, time).delay(delay).ease(platform::easing::outSine);
  const double sx = xScale, sy = yScale;
  // With the default times the move ends at 400 + 700 = 1100 ms and the pulse runs from 200 to 200
  // + 1020 = 1220 ms, so onComplete comes 120 ms after the head has arrived. A delay under 200
  // starts the pulse at once.
  platform::tweenTo(self(), {prop::xScale(sx * 1.25), prop::yScale(sy * 1.2)}, time + 320)
      .delay(std::max<platform::Ms>(0, delay - 200))
      .ease(platform::easing::continuousLoop)
      .then([onComplete = std::move(onComplete)] {
        if (onComplete) onComplete();
      });
}

void PlayerHead::transitionFromTo(platform::Point from, platform::Point to, platform::Point fromName,
                                  platform::Point toName, platform::Ms delay, platform::Ms time,
                                  std::function<void()> onComplete) {
  // transitionFrom reads its goals from the head and the name, so both are put in their final
  // places first.
  x = to.x;
  y = to.y;
  if (nameText) {
    nameText->x = outwardX(toName.x, nameText->width());
    nameText->y = toName.y;
  }
  transitionFrom(from, fromName, delay, time, std::move(onComplete));
}

Ref<platform::Text> PlayerHead::showName(std::optional<double> fontSize, std::optional<double> y) {
  if (nameText) nameText->removeSelf();
  std::string shown = player ? player->getName() : std::string();
  if (shown.empty()) shown = kGuestName;
  nameText = text(self(), shown, app_consts::bold, fontSize.value_or(60));
  nameText->name = "playerName";
  // Without badges the width limit is 216 + 15 = 231. A given size is used as it is, however wide
  // the name becomes.
  if (!fontSize) {
    const double w = (circlesGroup ? circlesGroup->width() : kAvatarWidth) + 15;
    comm::utils::fixTextSize(nameText, 58, w, 100);
  }
  // The lower edge of the badges, or 208 / 2 = 104 without them. The text's height is read after
  // the fitting, so a shrunken name sits closer.
  const double below = circlesGroup ? circlesGroup->y + circlesGroup->height() / 2 : kAvatarHeight / 2;
  nameText->y = y.value_or(below + 0.26 * nameText->height());
  return nameText;
}

// The argument only decides whether to redraw; the drawn text comes from the player. showName runs
// with its defaults, so a size or y given earlier is not kept, and the colour is carried over
// because the text is a new object.
void PlayerHead::setName(const std::string& shown) {
  if (!nameText || nameText->text() == shown) return;
  const auto color = nameText->fill;
  showName();
  nameText->fill = color;
}
