#pragma once
// One row of the older friends table: a wide strip from the friends sheet (the player's own
// row in its own colour) holding, from right to left, the avatar over its shadow with the rank
// medal, the level-button face of the friend's level with its number, the name over the line
// of the friend's island, and the stars pill.
//
// The friend is drawn from the cached public data (a friend without any shows an empty name,
// level 1 and 0 stars). The level's face, its digits and the island's name belong to the map,
// which installs them (setMapServices); without them the row leaves those parts out.
#include <functional>
#include <memory>
#include <string>

#include "platform/display/display.hpp"
#include "ui/widgets/number_image.hpp"

namespace social {
class Player;
}

class FriendEntry : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent{};
    double width = 680;
    std::string playerId{};
    int rank = 1;
  };
  struct MapServices {
    // The open level-button face of a puzzle kind (1 to 5) in parent.
    std::function<platform::Ref<platform::DisplayObject>(const platform::Ref<platform::Group>& parent, int kind)>
        levelFace{};
    // The puzzle kind of a map level (5 for a proverb level), 0 when the level has no record.
    std::function<int(int level)> kindOf{};
    NumberImageOptions::DigitImage digits{};
    // The Arabic name of the island of a level.
    std::function<std::string(int level)> islandName{};
  };
  static void setMapServices(MapServices services);

  static platform::Ref<FriendEntry> create(const Options& options);

  // The rank number's colour: 1 "#c79100", 2 "#738596", 3 "#885147", others "#2a8ddc".
  static const char* rankColor(int rank);
  // The stars pill's width: 100, 114 from 100 stars, 128 from 1000.
  static double starsPillWidth(int stars);
  // The people-search address of a name: fbFriendUrl followed by the name form-encoded
  // (a line feed as CR LF, every byte other than a letter, a digit or a blank as %XX, a blank
  // as "+"). Empty while fbFriendUrl is not set.
  static std::string friendPageUrl(const std::string& name);

  std::shared_ptr<social::Player> player;
  platform::Ref<platform::Group> avatarGroup;
  platform::Ref<platform::Image> avatar;
  platform::Ref<platform::Text> nameText, rankText, starsText, islandText;
  int stars = 0;
};
