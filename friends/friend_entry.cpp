/*
 * Builds one row of a friends table from cached records, with x measured from the row's centre.
 * create works from the right end to the left: avatar and medal, level face, stars pill, and last
 * the name and island in the room left between level and pill, so later positions derive from
 * earlier ones. The map's drawing functions sit in one store shared by the rows and are read while
 * a row is built, so they must be installed before it. The avatar picture comes through a callback
 * that may find the row gone.
 */
#include "friends/friend_entry.hpp"

#include <algorithm>
#include <cctype>

#include "account/current_user.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/dynamic_link_generator.hpp"
#include "friends/friends_sheet.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "friends/user_data.hpp"
#include "platform/core/console.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/services/files.hpp"
#include "services/outside_links.hpp"
#include "ui/dialogs/popup.hpp"

using platform::Json;
using platform::Ref;

namespace {

constexpr double kRowShare = 0.95;  // of the row's width
constexpr double kAvatar = 100;
constexpr const char* kMask = "res/friends/mask_avatar.png";
constexpr const char* kStar = "res/daily/calendar_stars_total.png";
constexpr const char* kNameColor = "#538b98";

// Created on first use, so installing the map's functions does not depend on the initialisation
// order of statics.
FriendEntry::MapServices& services() {
  static FriendEntry::MapServices s;
  return s;
}
PV_TEST_RESET([] { services() = {}; })

int wholeNumber(const Json& v, int fallback) {
  if (!v.is_number()) return fallback;
  const double d = v.get<double>();
  // The upper bound keeps the cast within int, and a fraction is cut off: 12.7 gives 12, while -1
  // gives the fallback.
  return d >= 0 && d < 1e9 ? static_cast<int>(d) : fallback;
}

// A strip of a side piece at each end (the right one mirrored) and the centre stretched.
void strip(const Ref<platform::Group>& parent, const char* side, const char* centre, double width, double height,
           double x) {
  // Pieces are placed by their centres. At width 646 with sides 20 wide the middle is 606, so the
  // left piece sits at x - 313 and ends where the centre begins, at x - 303. A missing side image
  // counts as width 0.
  auto l = friendsSheet::newImage(parent, side);
  auto r = friendsSheet::newImage(parent, side);
  const double sideW = l ? l->width() : 0;
  const double middle = std::max(0.0, width - 2 * sideW);
  if (auto c = friendsSheet::newImage(parent, centre, middle, height)) c->x = x;
  if (l) l->x = x - middle / 2 - sideW / 2;
  if (r) {
    r->x = x + middle / 2 + sideW / 2;
    r->xScale = -1;
  }
}

}  // namespace

void FriendEntry::setMapServices(MapServices s) { services() = std::move(s); }

const char* FriendEntry::rankColor(int rank) {
  switch (rank) {
    case 1: return "#c79100";
    case 2: return "#738596";
    case 3: return "#885147";
    default: return "#2a8ddc";
  }
}

double FriendEntry::starsPillWidth(int stars) { return stars >= 1000 ? 128 : stars >= 100 ? 114 : 100; }

std::string FriendEntry::friendPageUrl(const std::string& name) {
  const std::string base = app_configuration::text(app_configuration::fbFriendUrl);
  if (base.empty()) return "";
  return base + DynamicLinkGenerator::urlEncode(name);
}

Ref<FriendEntry> FriendEntry::create(const Options& o) {
  auto e = std::make_shared<FriendEntry>();
  e->name = "friendEntry:" + o.playerId;
  if (o.parent) platform::display::place(e, o.parent);
  const bool me = o.playerId == CurrentUserData::getId() || o.playerId == CurrentUserData::kLocalId;
  const auto data = social::UserData::getUserData(o.playerId, true);
  Json record = data && data->is_object() ? *data : Json{{"id", o.playerId}, {"name", ""}};
  // Set again even on a cached record, so the player carries the asked id whatever the record
  // holds.
  record["id"] = o.playerId;
  e->player = social::Player::create(record);
  const int level = std::max(1, wholeNumber(record.value("level", Json()), 1));
  if (me) {
    const Json own = CurrentUserData::getPublicData();
    e->stars = own.is_object() ? wholeNumber(own.value("stars", Json()), 0) : 0;
  } else {
    e->stars = wholeNumber(record.value("stars", Json()), 0);
  }

  // The strip, as wide as 0.95 of the row.
  const double W = kRowShare * o.width, right = W / 2;
  strip(e, me ? "bg_side_me" : "bg_side", me ? "bg_center_me" : "bg_center", W, 142, 0);

  // The avatar at the right end, the rank medal on its lower right.
  const double ax = right - 78;
  e->avatarGroup = platform::display::newGroup(e);
  e->avatarGroup->name = "friendAvatar";
  e->avatarGroup->x = ax;
  friendsSheet::newImage(e->avatarGroup, "avatar_shadow");
  // A weak reference, so a picture still on its way does not keep the row alive.
  std::weak_ptr<FriendEntry> weak = e;
  PlayerImageHandler::getImagePath(*e->player, false, [weak](const PlayerImageHandler::Picture& p, bool) {
    auto self = weak.lock();
    if (!self || self->isRemoved() || p.filename.empty()) return;
    auto img = platform::display::newImage(self->avatarGroup, p.filename, p.baseDirectory, kAvatar, kAvatar);
    // After a failed load the picture already shown stays, as it is removed only once its
    // successor exists.
    if (!img) return;
    img->setMask(kMask, platform::files::Dir::Resource);
    if (self->avatar) {
      img->toBack();
      self->avatar->removeSelf();
    }
    self->avatar = img;
    // Over the shadow, under the medal.
    self->avatarGroup->insert(2, img);
  });
  if (app_configuration::get(app_configuration::openFriendPage) == true) {
    comm::utils::TouchAreaOptions t;
    t.object = e->avatarGroup;
    t.parent = e;
    t.onTap = [weak](const platform::TapEvent&) {
      auto self = weak.lock();
      if (!self) return true;
      const std::string url = friendPageUrl(self->player->getName());
      if (!url.empty()) Browser::openURL(url);
      return true;
    };
    if (auto area = comm::utils::addTouchArea(t)) area->name = "friendPage";
  }
  const int rank = std::max(1, o.rank);
  auto medal = platform::display::newGroup(e->avatarGroup);
  medal->name = "rank";
  medal->x = medal->y = 38;
  friendsSheet::newImage(medal, rank <= 3 ? "rank_" + std::to_string(rank) : std::string("rank_other"));
  e->rankText = popup::centredText(medal, std::to_string(rank), app_consts::tileFont, 37, rankColor(rank));
  comm::utils::fixTextSize(e->rankText, 37, 36, 60);

  // The level: the face of its kind with the number over it.
  const double lx = ax - 105;
  auto levelGroup = platform::display::newGroup(e);
  levelGroup->name = "friendLevel";
  levelGroup->x = lx;
  levelGroup->xScale = 0.89;
  levelGroup->yScale = 0.9;
  const auto& map = services();
  // A kind of 0, or no kindOf at all, falls back to kind 1.
  if (map.levelFace) map.levelFace(levelGroup, map.kindOf ? std::max(1, map.kindOf(level)) : 1);
  if (map.digits) {
    NumberImageOptions n;
    n.parent = levelGroup;
    n.digitImage = map.digits;
    n.number = level;
    // Longer numbers are squeezed: 57 is drawn at full scale, 250 at 0.88 and 1200 at 0.8, the
    // last two with a digit spacing of -1.6.
    n.space = level >= 100 ? -1.6 : 0;
    if (auto digits = NumberImage::create(n)) digits->xScale = digits->yScale = level >= 1000 ? 0.8 : level >= 100 ? 0.88 : 1;
  }

  // The stars pill at the left end.
  const double pillW = starsPillWidth(e->stars), px = -right + 24 + pillW / 2;
  auto pill = platform::display::newGroup(e);
  pill->name = "friendStars";
  pill->x = px;
  strip(pill, "stars_bg_side", "stars_bg_center", pillW, 48, 0);
  constexpr double kStarRoom = 36;  // the star at the pill's right end
  if (auto star = platform::display::newImage(pill, kStar, platform::files::Dir::Resource)) star->x = pillW / 2 - 20;
  const double starsSize = e->stars < 10 ? 46 : e->stars >= 1000 ? 43 : 44;
  e->starsText = popup::centredText(pill, std::to_string(e->stars), app_consts::bold, starsSize, kNameColor);
  // For a pill 100 wide this leaves 50, centred at -17, so the number has -42 to 8 and the star
  // centres at 30.
  const double countRoom = pillW - kStarRoom - 14;
  e->starsText->x = -pillW / 2 + 8 + countRoom / 2;
  comm::utils::fixTextSize(e->starsText, starsSize, countRoom, 80);

  // The name over the island line, between the level and the pill.
  const double from = px + pillW / 2, to = lx - 42, mid = (from + to) / 2, room = std::max(40.0, to - from);
  const std::string shown = record.value("name", Json()).is_string() ? record["name"].get<std::string>() : "";
  e->nameText = popup::centredText(e, shown, app_consts::tileFont, 45, kNameColor);
  e->nameText->name = "friendName";
  e->nameText->x = mid;
  e->nameText->y = -28;
  comm::utils::fixTextSize(e->nameText, 45, room - 16, 56);
  if (map.islandName) {
    std::string island = map.islandName(level);
    // toupper needs a value in the range of unsigned char, hence the parameter type.
    std::transform(island.begin(), island.end(), island.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    auto line = platform::display::newGroup(e);
    line->name = "friendIsland";
    line->y = 30;
    auto picture = friendsSheet::newImage(line, "island");
    const double pictureW = picture ? 41 : 0;
    e->islandText = popup::centredText(line, island, app_consts::questionText, 32, kNameColor);
    comm::utils::fixTextSize(e->islandText, 32, room - 16 - pictureW, 50);
    // Measured after fixTextSize, which may change the text's width. With a text 120 wide, w is
    // 167: the text centres at -23.5 and the picture at 63, with a gap of 6 between them.
    const double w = e->islandText->width() + pictureW + 6;
    line->x = mid;
    e->islandText->x = -w / 2 + e->islandText->width() / 2;
    if (picture) picture->x = w / 2 - pictureW / 2;
  }
  return e;
}
