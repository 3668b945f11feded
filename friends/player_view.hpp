#pragma once
// The friend circle: the round portrait of one player in the friends popup. The avatar sits
// in a frame whose style marks the first three ranks; under it an info row with the level
// badge, the country flag and a two-faced card (the island before the player's level on one
// face, the player's stars on the other), and the name under that.
//
// Circles keep in step through the runtime bus: a tap on any card sends
// "flipAllPlayerCircles" {targetFace} and every card turns to that face (circles drawn later
// start on it); "changeDeleteMode" {phase "enter"/"exit"} puts every circle of another
// player into delete mode (remove icon, jiggle, a 500 ms guard against a stray tap) or takes
// it out, and dims the player's own circle. A tap on a remove icon asks "حذف صديق" and, on
// "نعم", hands the player to the delete callback (or sends "deletePlayer" without one).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "friends/player_image_handler.hpp"
#include "platform/display/display.hpp"

class FlipCard;

namespace social {

class Player;

class PlayerCircle : public platform::Group {
 public:
  std::shared_ptr<Player> player;
  int rank = 4;
  double baseScale = 1;  // scaleRatio
  platform::Ref<platform::Group> imgGroup;
  platform::Ref<platform::Image> imgFill, frame;
  platform::Ref<platform::Group> circlesGroup, levelGroup, flagGroup;
  platform::Ref<platform::Text> level;
  platform::Ref<platform::Image> levelC, flag;
  platform::Ref<FlipCard> leftItem;
  platform::Ref<platform::Text> nameText;  // none with skipName
  double orgY = 0;                     // the name's resting place
  platform::Ref<platform::Image> removeIcon;
  platform::Ref<platform::Shape> removeTouchArea;
  std::function<void(const std::shared_ptr<Player>&)> deleteCallback;
  bool deleteProtected = false;
  int flipListener = 0, deleteModeListener = 0;  // bus listener ids (0: removed)

  // Places an answer of the avatar handler: the first as it is, later ones cross-faded.
  void showImage(const PlayerImageHandler::Picture& picture);
  // Refreshes the circle from the fields that changed (name, img, level, country).
  void update(const platform::Json& changes);
  void hideName();
  void showName();
  void flipLeftCircle(int face, platform::Ms time);
  // Stops listening to the bus.
  void removeListeners();
  // The level number in its badge; the flag (a country without one changes nothing).
  void placeLevel(int level);
  void placeFlag(const std::string& country);

  platform::Ref<PlayerCircle> self() { return std::static_pointer_cast<PlayerCircle>(shared_from_this()); }
};

struct PlayerViewOptions {
  double scaleRatio = 1;
  std::optional<int> rank, level, stars;  // default: the player's (rank 4, level 1, 0 stars)
  bool skipName = false;
};

namespace PlayerView {

using DeleteCallback = std::function<void(const std::shared_ptr<Player>&)>;

inline constexpr platform::Ms kDeleteProtectMs = 500;
inline constexpr double kOwnDimmed = 0.85;

// Draws a new circle of the player, into parent when one is given.
platform::Ref<PlayerCircle> draw(const std::shared_ptr<Player>& player, const platform::Ref<platform::Group>& parent,
                                 PlayerViewOptions options = {});

// The module's delete mode: circles drawn while it is on enter it 10 ms later.
void setDeleteMode(bool on, DeleteCallback onDelete);
bool isInDeleteMode();
// Delete mode of one circle; the confirmation of a removal.
void showDeleteMode(const platform::Ref<PlayerCircle>& circle, DeleteCallback onDelete);
void dismissDeleteMode(const platform::Ref<PlayerCircle>& circle);
void showRemovePopup(const std::shared_ptr<Player>& player, DeleteCallback onDelete);

// The card face every card follows (1 or 2).
int sharedFace();
// The island token picture of a level's card ("res/items/<key>.png"); the map installs it.
void setIslandPicture(std::function<std::string(int level)> picture);
// That picture for a level; "" while none is installed.
std::string islandPictureOf(int level);

// The circle's frame and mask pictures for a rank, and the level number's offset and width
// ratio inside its badge.
std::string frameFile(int rank);
std::string maskFile(int rank);
struct LevelFit {
  double x, y, widthRatio;
};
LevelFit levelFit(int level);

}  // namespace PlayerView

}  // namespace social
