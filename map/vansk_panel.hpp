#pragma once
// The side menu of the home and map scenes: a panel 410 wide that hangs from the top-left
// corner and slides in from the left over a darkened scene. Its rows (the player's head and
// buttons for sound, sharing, following, rating, friends, progress restore, the game
// service's leaderboards and achievements, the way home) come from the configuration member
// panelItems; a place may name several candidates ("rate,follow": the one the player has
// clicked least) or weights ("invite:60,rate:30,follow:10": one drawn at each build).
//
// A scene opens it through its settings button: addSettingsButton(scene, homeScreen) makes
// the button, builds the menu and lets the button's taps show and hide it. The menu holds
// the scene's back handler while it is open.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/game_center.hpp"
#include "platform/core/event_bus.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/display/display.hpp"
#include "ui/panels/panel.hpp"

class MapButton;
class PlayerHead;
class ToggleButton;
namespace platform {
class Scene;
}

namespace VanskPanel {

using platform::Json;

inline constexpr double kWidth = 410;
inline constexpr double kRowHeight = 125;
inline constexpr double kButtonWidth = 356;

// One item of the menu, by its id.
struct Item {
  std::string id;
  std::string icon;   // a picture; "profile" for the head, "sound" for the sound switch
  std::string color;  // the button's colour
  std::string text;
  double fontSize = 56;
  bool hidePanel = false;  // the menu closes before the action runs
};
// The item of that id, or nullptr.
const Item* itemOf(std::string_view id);

// The item id an entry of panelItems stands for: an id, a list form ("rate,follow": the
// least-clicked one) or a weighted form ("invite:60,rate:30": drawn by weight), as a text or
// as a record {type "list", list} / {type "weighted", items, weights}. Nothing for an entry
// that resolves to nothing.
std::optional<std::string> resolve(const Json& entry);
// The ids of the rows a menu gets now: panelItems' home or map list (default when the key is
// missing), each entry resolved, ids of no item left out.
std::vector<std::string> chooseRows(bool homeScreen);

// The menu built for one scene.
class Menu {
 public:
  platform::Ref<Panel> panel;
  platform::Ref<platform::Shape> sceneDark;  // black over the scene; 0.6 while the menu is in
  // True once a slide-in has ended, false once a slide-out has ended; unset before.
  std::optional<bool> shown;
  bool homeScreen = false;
  std::vector<std::string> rows;
  std::vector<platform::Ref<platform::DisplayObject>> rowObjects;  // one per row, in order
  platform::Ref<PlayerHead> head;         // the head of the avatar row
  bool profilePopupOpen = false;          // opened from this menu and not closed yet
  platform::Ref<ToggleButton> soundToggle;
  platform::Ref<platform::Group> privacyFooter;
  // Opens the game service's leaderboards and achievements, signing in first when needed.
  GameServiceScreens gameScreens;

  // Stops the menu's listeners (the head's refresh on sign-in events) and gives back the
  // scene's back handler when the menu holds it. Scenes call it as they hide.
  void clear();
  const platform::Lifetime& lifetime() const { return lifetime_; }

 private:
  friend std::shared_ptr<Menu> createSlidingPanel(const platform::Ref<platform::Group>&,
                                                  const platform::Ref<MapButton>&, std::function<void()>, bool);
  friend void showSlidingPanel();
  friend void hideSlidingPanel(bool);
  friend platform::Ref<MapButton> addSettingsButton(platform::Scene&, bool, std::function<void(bool)>);
  std::function<void()> onHide_;
  platform::Ref<MapButton> settingsButton_;
  platform::Lifetime listeners_;  // ends at clear()
  platform::Lifetime lifetime_;
};

// Builds the menu for a scene, in its view, and makes it the current one (replacing any other).
// settingsButton is the scene's button, which the menu turns and shrinks while it opens;
// onHide runs at every hide; homeScreen picks the home list and adds the privacy links.
std::shared_ptr<Menu> createSlidingPanel(const platform::Ref<platform::Group>& sceneView,
                                         const platform::Ref<MapButton>& settingsButton,
                                         std::function<void()> onHide, bool homeScreen);
// The current menu, or nullptr.
std::shared_ptr<Menu> current();
void showSlidingPanel();
// With fast the slide out takes 200 ms instead of 250.
void hideSlidingPanel(bool fast = false);
// Removes the menu (by default the current one) from the screen; the current one is forgotten.
void destroy(const std::shared_ptr<Menu>& menu = nullptr);

// The settings button of the home and map scenes: a map button with the settings icon in the
// top-left corner below the safe area, in front of the menu it builds for the scene. A tap
// hides the menu when it is shown and shows it otherwise; onToggle(opening) runs first (the
// home scene moves its promotion tag).
platform::Ref<MapButton> addSettingsButton(platform::Scene& scene, bool homeScreen,
                                           std::function<void(bool opening)> onToggle = {});

}  // namespace VanskPanel
