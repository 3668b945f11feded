#pragma once
// A player's head: the avatar in its frame, the badges under it (level and country flag) and
// the name. The big head is the profile popup's and the side menu's; the map tile head is a
// small one with a shadow and a level plate under its avatar, for a head placed on a map.
//
// The avatar is what PlayerImageHandler answers: the player's built-in picture
// ("res2/avatars/<img>") when the player chose one, else the default big avatar of the
// player's own or another player's kind, and a downloaded photo in its place when one comes.
// With the player's stars and level the badges hold a flip card too: the token of the island
// before the level on one face, the stars on the other.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/event_bus.hpp"  // platform::Json
#include "platform/display/display.hpp"

class FlipCard;

namespace social {
class Player;
}

namespace PlayerImageHandler {
struct Picture;
}

class PlayerHead : public platform::Group {
 public:
  static constexpr double kAvatarWidth = 216, kAvatarHeight = 208;
  static constexpr double kTileWidth = 101, kTileHeight = 95;

  struct Options {
    bool big = true;
    platform::Point pos{0, 0};
    // A name text (the player's name, or "" when it has none; bold, 40) at namePos, moved
    // outward (outwardX).
    bool showName = false;
    platform::Point namePos{0, 0};
  };
  // The head, asking the avatar handler for the player's picture; onImage runs once the first
  // picture is drawn.
  static platform::Ref<PlayerHead> create(const platform::Ref<platform::Group>& parent,
                                          std::shared_ptr<social::Player> player, Options options,
                                          std::function<void(PlayerHead&)> onImage = {});
  static platform::Ref<PlayerHead> create(const platform::Ref<platform::Group>& parent,
                                          std::shared_ptr<social::Player> player) {
    return create(parent, std::move(player), Options{});
  }

  // Draws a picture: the first builds the avatar (a file that does not load gives the default
  // avatar), its mask and frame (a tile: the shadow and level plate first); a later one
  // (replace) fades in over the current one, which fades out and goes; a later one that does
  // not load is dropped. Nothing once the head was removed or without a file name.
  void showUserImage(const PlayerImageHandler::Picture& picture, bool replace);
  bool isMe() const;

  // The badge group under the avatar: the level badge when a level is given, the flag badge
  // when the country has a flag, the flip card when both the level and the stars are given.
  // Without y it sits 0.3708 of the head's height below its centre. Replaces an earlier badge
  // group.
  platform::Ref<platform::Group> showCircles(std::optional<int> level, const std::string& country,
                                             std::optional<int> stars = std::nullopt,
                                             std::optional<double> y = std::nullopt);
  // The name (the guest name "ضيف" when the player has none) in the bold font; without a size
  // it is fitted to at most 58 into the badges' width plus 15 by 100; without y it sits under
  // the badge group. Replaces an earlier name.
  platform::Ref<platform::Text> showName(std::optional<double> fontSize = std::nullopt,
                                         std::optional<double> y = std::nullopt);

  // When a name is shown and reads otherwise, shows the player's name again through showName
  // (the caller updates the player first).
  void setName(const std::string& name);
  // In place: "name" the name's text, "level" the level number and the card's island,
  // "country" the flag badge, "stars" the card's number, "cardFace" (1 or 2) turns the card.
  void update(const platform::Json& data);
  // "name" as update; any of "level", "country", "stars" builds the badges again at their y,
  // the missing ones from the player; "cardFace" as update.
  void update2(const platform::Json& data);
  // Dims the head to 0.8 and its name to 0.4 in 250 ms / brings both back in 80 ms.
  void unfocus(platform::Ms delay = 0);
  void focus(platform::Ms delay = 0);
  // Moves the head into its place from `from` (x out-sine, y in-out-sine, `time` ms after
  // `delay`) with a pulse to 1.25 x 1.2 that starts 200 ms earlier and lasts time + 320 ms,
  // at whose end onComplete runs; the name comes from namePlace. Needs a name.
  void transitionFrom(platform::Point from, platform::Point namePlace, platform::Ms delay = 400,
                      platform::Ms time = 700, std::function<void()> onComplete = {});
  // Puts the head at `to` and its name at toName, then transitionFrom(from, fromName, …).
  void transitionFromTo(platform::Point from, platform::Point to, platform::Point fromName, platform::Point toName,
                        platform::Ms delay = 400, platform::Ms time = 700, std::function<void()> onComplete = {});
  // A name's x moved outward: a text wider than 82 at x below -20 moves left by half its width
  // over 82, at x above 20 right by as much.
  static double outwardX(double x, double textWidth);

  // The picture file of a player's frame (the big head's unless big is false). The avatar's
  // own picture comes from PlayerImageHandler::getImagePath.
  static std::string frameFile(const social::Player& player, bool big = true);
  // "res2/friends/flags/<code>.png" for a two-letter country code whose flag exists; "" else.
  static std::string flagFile(const std::string& country);

  bool big = true;
  std::shared_ptr<social::Player> player;
  platform::Ref<platform::Group> imgGroup;
  platform::Ref<platform::Image> imgFill, frame;
  platform::Ref<platform::Group> circlesGroup, levelGroup, countryGroup;
  platform::Ref<platform::Text> levelNumber;
  platform::Ref<FlipCard> leftItem;
  platform::Ref<platform::Group> leftCicleFace1, leftCicleFace2;
  platform::Ref<platform::Image> islandItem;
  platform::Ref<platform::Text> starsNum;
  platform::Ref<platform::Text> nameText;

 private:
  void showCountry(const std::string& country, double k);
  void showIsland(int level);
  std::function<void(PlayerHead&)> onImage_;
  std::optional<int> level_, stars_;
  std::string country_;
  platform::Ref<platform::Group> self() { return std::static_pointer_cast<platform::Group>(shared_from_this()); }
};
