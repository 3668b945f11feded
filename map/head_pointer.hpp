#pragma once
// One player's head pin on a map: a pin whose tip stands at the player's head spot and whose
// round head carries the player's avatar, with a bubble around the head holding the player's
// country badge, a flip card (the last island the player completed, and the player's stars)
// and the player's name. The pin only draws and animates; dragging, tapping and spreading the
// pins of one level are its caller's.
//
// The pin's origin is the pointer's tip. The pin turns so that its head lies on the far side
// from the level button; the avatar and the bubble turn back by the same angle, so their
// contents stay upright. Spots are content units.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"

namespace social {
class Player;
}
class FlipCard;

class HeadPointer : public platform::Group {
 public:
  using Ready = std::function<void(HeadPointer&)>;

  static constexpr const char* kPointer = "res/ui2/map/pointer_simple_m.png";
  static constexpr const char* kAvatarMask = "res/ui2/map/friend_pointer_av_mask_m2.png";
  static constexpr const char* kFlagFrame = "res2/friends/friend_info_flag.png";
  static constexpr const char* kBook = "res2/friends/friend_info_book.png";
  static constexpr const char* kStarsIcon = "res/daily/calendar_stars_total.png";
  static constexpr const char* kMeTint = "#ffe240";
  static constexpr const char* kMeSide = "#d29d1f";
  static constexpr const char* kOtherSide = "#a6c8d0";
  static constexpr int kDepthCopies = 9;
  static constexpr double kHeadX = -27, kHeadY = -33;  // the head's centre from the tip

  // A transparent pin in parent at the head spot, turned toward the level spot; the caller
  // makes it visible. ready runs once, with the pin, when the first avatar picture is in.
  static platform::Ref<HeadPointer> create(const platform::Ref<platform::Group>& parent,
                                           std::shared_ptr<social::Player> player, platform::Point headSpot,
                                           platform::Point levelSpot, Ready ready = {});

  // 125 + the direction, in degrees, from the level spot to the head spot, in [0, 360).
  static double rotationFor(platform::Point headSpot, platform::Point levelSpot);
  // The two lines a name is shown on (one when it is not cut): with cutting on and a space in
  // the name, it is cut at its second space, or at its only one; the first line keeps the space.
  static std::vector<std::string> nameLines(const std::string& name, bool cut);

  // Turns the pin, turns the avatar and the bubble back, re-places the depth copies and the name.
  void rotateImage(double rotation);
  // The name's colour, "#RRGGBB".
  void setColor(const std::string& hex);
  // Pops the name out and, 3400 ms after it stands, back in.
  void showNameWithAnimation(platform::Ms delay = 0);
  void hideNameWithAnimation(platform::Ms delay = 0);
  // Pops the badge and the card out; the card goes back 3400 ms later and the badge stays
  // alone (a pin without a badge keeps its card).
  void showCirclesWithAnimation(platform::Ms delay = 0);
  void hideCirclesWithAnimation(platform::Ms delay = 0);
  // The current player's move from the previous level: at once at the previous spot and
  // turned for it, then after 1000 ms a 700 ms glide and turn (the short way) to its own spot,
  // with a hop; done runs at the end.
  void transitionFrom(platform::Point prevHeadSpot, platform::Point prevLevelSpot, std::function<void()> done = {});
  // The event maps ask for it; a pin has no star animation.
  void showStarsAnim() {}
  // A picture for the avatar: the first makes it, a later one cross-fades over it.
  void setAvatar(const std::string& file, platform::files::Dir dir);

  // Where the bubble's parts stand for a placement rotation, relative to the bubble's centre.
  struct Places {
    platform::Point badge, card, name;
  };
  Places placesFor(double rotation) const;

  std::shared_ptr<social::Player> player;
  platform::Point headSpot, levelSpot;
  double finalRotation = 0;  // the rotation the bubble's contents are placed for
  bool isFlagSolo = false;   // the card has gone back and the badge stands alone
  bool isMe = false;

  platform::Ref<platform::Group> sideGroup;  // the depth copies, copy 1 in front
  platform::Ref<platform::Image> pointer;
  platform::Ref<platform::Group> avatar;     // made with the first picture
  platform::Ref<platform::Image> avatarImage;
  platform::Ref<platform::Group> additionalCircles;  // the bubble
  platform::Ref<platform::Group> countryGroup;       // only for a player with a country
  platform::Ref<FlipCard> leftItem;                  // only for a player with stars and a level
  platform::Ref<platform::Text> starsNum;
  platform::Ref<platform::Group> playerName;

 private:
  void placeDepthCopies(double rotation);
  void placeCircles(double rotation);
  void placeName();
  // The name's place for the placement rotation; where that passes the screen's edge (a pin
  // by the edge, where the pin stands now), under the head, inside the screen.
  platform::Point nameSpot() const;
  void goSolo();
  platform::Ref<platform::Group> self() { return std::static_pointer_cast<platform::Group>(shared_from_this()); }

  Ready ready_;
  platform::TimerHandle glideTimer_, nameTimer_;
};
