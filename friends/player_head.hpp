#pragma once
// The big head of a player (the profile entry of the side menu, the profile popup): the
// avatar in its frame, the badges under it (level and country flag) and the name.
//
// The avatar is what PlayerImageHandler answers: the player's built-in picture
// ("res2/avatars/<img>") when the player chose one, else the default big avatar of the
// player's own or another player's kind, and a downloaded photo in its place when one comes.
// The flip card between the badges comes with the friends' own screens.
#include <memory>
#include <optional>
#include <string>

#include "platform/display/display.hpp"

namespace social {
class Player;
}

class PlayerHead : public platform::Group {
 public:
  static constexpr double kAvatarWidth = 216, kAvatarHeight = 208;

  static platform::Ref<PlayerHead> create(const platform::Ref<platform::Group>& parent,
                                          std::shared_ptr<social::Player> player);

  // The badge group under the avatar: the level badge when a level is given, the flag badge
  // when the country has a flag. Without y it sits 0.3708 of the head's height below its
  // centre. Replaces an earlier badge group.
  platform::Ref<platform::Group> showCircles(std::optional<int> level, const std::string& country,
                                             std::optional<double> y = std::nullopt);
  // The name (the guest name "ضيف" when the player has none) in the bold font; without a size
  // it is fitted to at most 58 into the badges' width plus 15 by 100; without y it sits under
  // the badge group. Replaces an earlier name.
  platform::Ref<platform::Text> showName(std::optional<double> fontSize = std::nullopt,
                                         std::optional<double> y = std::nullopt);

  // Shows a new name in place of the old one (fitted as showName fits it), centred where the
  // name stood.
  void setName(const std::string& name);

  // The picture files of a player's avatar and frame.
  static std::string avatarFile(const social::Player& player);
  static std::string frameFile(const social::Player& player);
  // "res2/friends/flags/<code>.png" for a two-letter country code whose flag exists; "" else.
  static std::string flagFile(const std::string& country);

  std::shared_ptr<social::Player> player;
  platform::Ref<platform::Group> imgGroup;
  platform::Ref<platform::Image> imgFill, frame;
  platform::Ref<platform::Group> circlesGroup, levelGroup, countryGroup;
  platform::Ref<platform::Text> nameText;

 private:
  platform::Ref<platform::Group> self() { return std::static_pointer_cast<platform::Group>(shared_from_this()); }
};
