#include "friends/player_head.hpp"

#include <algorithm>

#include "foundation/config/app_consts.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "friends/player.hpp"
#include "friends/player_image_handler.hpp"
#include "platform/services/files.hpp"

using platform::Ref;

namespace {

constexpr auto kRes = platform::files::Dir::Resource;
constexpr double kBadgeSize = 238;     // the avatar width the badge sizes are drawn for
constexpr double kCirclesY = 0.3708;   // the badges' place, as a part of the head's height
constexpr const char* kGuestName = "ضيف";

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
  const double f = level < 10 ? 0.67 : level < 100 ? 0.55 : 0.65;
  comm::utils::fixTextSize(number, 55, f * badgeW, 2 * badgeH);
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

std::string PlayerHead::avatarFile(const social::Player& player) {
  if (!player.img.empty()) return "res2/avatars/" + player.img;
  return player.isMe() ? "res2/popup/profile/avatar_me_big.png" : "res2/popup/profile/avatar_other_big.png";
}

std::string PlayerHead::frameFile(const social::Player& player) {
  return player.isMe() ? "res2/popup/profile/avatar_me_big_frame.png" : "res2/popup/profile/avatar_other_big_frame.png";
}

std::string PlayerHead::flagFile(const std::string& country) {
  // Codes are stored in capitals ("DZ") and the flags named in small letters.
  std::string code = country;
  for (char& c : code)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  if (code.size() != 2 || !std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
    return "";
  const std::string file = "res2/friends/flags/" + code + ".png";
  return platform::files::exists(file, kRes) ? file : "";
}

Ref<PlayerHead> PlayerHead::create(const Ref<platform::Group>& parent, std::shared_ptr<social::Player> player) {
  auto head = std::make_shared<PlayerHead>();
  head->name = "playerHead";
  platform::display::place(head, parent);
  head->player = std::move(player);
  head->imgGroup = platform::display::newGroup(head);
  if (head->player) {
    PlayerHead* h = head.get();
    PlayerImageHandler::getImagePath(*head->player, true, platform::Owner(*head).bind([h](const PlayerImageHandler::Picture& p, bool) {
      auto img = platform::display::newImage(h->imgGroup, p.filename, p.baseDirectory, kAvatarWidth, kAvatarHeight);
      if (!img) return;
      if (h->imgFill) h->imgFill->removeSelf();
      h->imgFill = img;
      img->toBack();  // under the frame
    }));
    head->frame = platform::display::newImage(head->imgGroup, frameFile(*head->player), kRes);
  }
  return head;
}

Ref<platform::Group> PlayerHead::showCircles(std::optional<int> level, const std::string& country,
                                             std::optional<double> y) {
  if (circlesGroup) circlesGroup->removeSelf();
  const double avatarW = frame ? frame->width() : width() > 0 ? width() : kBadgeSize;
  const double avatarH = height() > 0 ? height() : kBadgeSize;
  const double k = avatarW / kBadgeSize;
  circlesGroup = platform::display::newGroup(self());
  circlesGroup->name = "circles";
  levelGroup.reset();
  if (level) {
    levelGroup = platform::display::newGroup(circlesGroup);
    auto badge = platform::display::newImage(levelGroup, "res2/friends/friend_info_level.png", kRes, 93 * k, 99 * k);
    const double bw = badge ? badge->width() : 93 * k, bh = badge ? badge->height() : 99 * k;
    auto number = text(levelGroup, std::to_string(*level), app_consts::numFont, 55);
    fitLevel(number, *level, bw, bh);
    levelGroup->x = 0.5 * avatarW - 0.3817 * bw;
  }
  countryGroup = platform::display::newGroup(circlesGroup);
  countryGroup->x = 4;
  countryGroup->y = 6;
  if (const std::string flag = flagFile(country); !flag.empty()) {
    platform::display::newImage(countryGroup, "res2/friends/friend_info_flag.png", kRes, 93 * k, 99 * k);
    if (auto f = platform::display::newImage(countryGroup, flag, kRes, 64 * k, 64 * k)) f->y = -2.2;
  }
  circlesGroup->y = y.value_or(kCirclesY * avatarH);
  return circlesGroup;
}

Ref<platform::Text> PlayerHead::showName(std::optional<double> fontSize, std::optional<double> y) {
  if (nameText) nameText->removeSelf();
  std::string shown = player ? player->getName() : std::string();
  if (shown.empty()) shown = kGuestName;
  nameText = text(self(), shown, app_consts::bold, fontSize.value_or(60));
  nameText->name = "playerName";
  if (!fontSize) {
    const double w = (circlesGroup ? circlesGroup->width() : kAvatarWidth) + 15;
    comm::utils::fixTextSize(nameText, 58, w, 100);
  }
  const double below = circlesGroup ? circlesGroup->y + circlesGroup->height() / 2 : kAvatarHeight / 2;
  nameText->y = y.value_or(below + 0.26 * nameText->height());
  return nameText;
}

void PlayerHead::setName(const std::string& shown) {
  if (!nameText) return;
  nameText->setText(shown.empty() ? std::string(kGuestName) : shown);
  const double w = (circlesGroup ? circlesGroup->width() : kAvatarWidth) + 15;
  comm::utils::fixTextSize(nameText, 58, w, 100);
}
