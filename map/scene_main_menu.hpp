#pragma once
// The home scene: the first screen of every run and the one the world map returns to. Over a
// blurred island it plays the logo intro, then pops in the start button ("start", sliding to
// the world map) and the sign-in buttons, the daily-wheel button ("wheel"), the settings
// button ("settings") and the promotion tag. For new players it offers to restore progress
// kept outside the device, and after a reinstall that finds another signed-in identity it
// signs that identity in or out as configured.
//
// The scene is made anew on every entry: once hidden it removes every hidden scene, itself
// included. A game entry (no return target set: the first opening, the re-entry after a
// sign-out) runs the long intro; a return from the map shows everything sooner.
//
// What lives in higher layers or in modules still to come reaches the scene through its hooks
// (see Hooks); an unset hook leaves its piece out.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "map/blurred_bg.hpp"
#include "platform/core/timers.hpp"
#include "platform/scene/scene.hpp"
#include "services/apps_slider.hpp"
#include "ui/panels/vertical_button_manager.hpp"

namespace VanskPanel {
class Menu;
}

class scene_main_menu : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_main_menu";
  static void registerScene();

  // Times of the screen elements from showScreenElement, for a game entry and for any other.
  struct Timing {
    platform::Ms logoDelay;  // the intro's delay (a still logo at once on other entries)
    platform::Ms lanterns, papers, buttons, buttonStep, wheel, settings, promo, restore, profile;
  };
  static Timing timing(bool gameEntry, bool ramadan);

  // The backdrop island (outside the Ramadan period), from the level, the configured mode
  // (homeIslandMode), homeUserIsland and the saved country's name. "prev" draws a part with
  // pickPart(lo, hi). Nothing: no island yet (no country saved while one is wanted).
  static std::optional<std::string> chooseIsland(int level, const std::string& mode, int homeUserIsland,
                                                 const std::optional<std::string>& savedCountry,
                                                 const std::function<int(int lo, int hi)>& pickPart);
  // The island of a map part: part 1 counts as 2, a sea band gives the band before it.
  static std::string islandOfPart(int part);
  // A country's island: its own when the map has it, else the current part's, else "algeria".
  static std::string countryIsland(const std::string& countryName, int level);

  // The sign-in buttons' visibility (signed in: the authentication service has a user and the
  // current user record is a real id).
  static bool facebookVisible(bool fbConnected, const std::string& fbSignin, bool signedIn);

  // What the scene calls out to. The account, friends and ads modules are there from the
  // start; the Ramadan pieces come from the event islands. An unset one leaves its piece out.
  struct Hooks {
    // Backend restore of progress kept outside the device ("Popup" or "Seamless").
    std::function<void(const std::string& source)> restoreProgress;
    std::function<void()> signInFreshInstall;
    std::function<void(bool force)> syncWithServer;
    std::function<bool()> appleSignInEnabled;
    // The profile popup: open it, close it.
    std::function<void()> openProfilePopup;
    std::function<void()> closeProfilePopup;
    // The iOS tracking request of a placement; true when it was presented.
    std::function<bool(const std::string& placement)> showIDFA;
    // The promotion tag at the left edge: show (y, delay, on tapped), slide back in, hide
    // (delay, remove), hide unless it carries news (delay).
    std::function<void(double y, platform::Ms delay, std::function<void()> onTapped)> promoShow;
    std::function<void()> promoShowAgain;
    std::function<void(platform::Ms delay, bool remove)> promoHide;
    std::function<void(platform::Ms delay)> promoHideIfNoPromo;
    // Ramadan: the day of the period (1 to 30 inside it), its backdrop, lanterns and papers
    // (the decorations go into scene.elements, under the scene's dialogs).
    std::function<int()> ramadanDay;
    std::function<platform::Ref<game_map::Backdrop>(const platform::Ref<platform::Group>& parent, double width,
                                                    double height, bool lightBlur)>
        ramadanBackdrop;
    // Called as the screen elements start, with the delay of the timing table; the papers
    // hang from the logo's letter anchors.
    std::function<void(scene_main_menu& scene, platform::Ms delay)> showFanooses;
    std::function<void(scene_main_menu& scene, platform::Ms delay)> showPapers;
    // The daily stars, loaded when the player is near the stars limit.
    std::function<void()> loadDailyStars;
  };
  static Hooks& hooks();

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  void showScreenElement();
  void setupButtons();
  void updateButtons();
  bool checkRestoreProgress();
  void showWheel(bool active);
  void showDailyWheel(platform::Ms delay);
  void showLogo(const platform::Ref<platform::Group>& parent, platform::Ms delay, double x, double y);
  // Closes the profile popup, then calls onDone.
  void hideAnimation(std::function<void()> onDone);

  // The state of the scene (made anew on every entry).
  int level = 1;
  bool gameEntry = false;
  bool showProfilePopup = false;
  bool isRamadan = false;
  bool elementsShown = false;
  platform::Ref<game_map::Backdrop> bg;
  // Every element of the screen (the logo, the buttons, the wheel, the settings button and
  // its menu, the news tag, the event decorations), just above the backdrop. Dialogs opened
  // in the scene go into the view above this group, so whatever the scene adds later stays
  // under them.
  platform::Ref<platform::Group> elements;
  platform::Ref<platform::Group> startButton;
  std::shared_ptr<VerticalButtonManager> buttonManager;
  platform::Ref<platform::Group> wheel;
  bool wheelActive = false;
  bool wheelOnLeft = false;
  platform::Ref<platform::Group> settingsButton;
  platform::Ref<platform::Group> logoGroup;
  // The carousel of the maker's other games along the bottom.
  platform::Ref<AppsSlider> appsSlider;
  double LletterX = 0, LletterY = 0, AletterX = 0, AletterY = 0;
  // What the restore timer did last: whether it offered the popup.
  std::optional<bool> restoreOffered;

 private:
  void buildIslandBackdrop();
  void buildRamadanBackdrop();
  void revealCountryIsland(const std::string& island);
  void makeStartButton();
  void makeSettingsButton();
  bool signedIn() const;
  void scheduleRestoreCheck();
  void holdNewsTag(bool hold);

  platform::TimerHandle wheelTimer_, settingsTimer_;
  std::shared_ptr<VanskPanel::Menu> menu_;
  int wheelsMade_ = 0;
};
