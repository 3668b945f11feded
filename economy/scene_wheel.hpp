#pragma once
// The fortune wheel overlay ("scene_wheel"): the wheel with the prizes of wheelPrizes, a spin
// button under it and a coin counter. A turn spends one spin (a daily spin first) and pays the
// prize at once, silently; the prize dialog shows it, and when the prize's picture has flown
// to the counter or the button the change is announced, so the counters on screen move only
// then. With no spin left the button offers a video spin once the cool-down has run out, else
// the purchase dialog. After the very first prize it may ask for notifications.
//
// The back key closes the overlay only while it is idle: never while the wheel turns or a
// dialog shows. The wheel's close icon (not while turning) and the notification dialog's
// "allow" close it too.
#include <memory>
#include <string>
#include <vector>

#include "economy/add_coins.hpp"
#include "economy/fortune_wheel.hpp"
#include "economy/prize.hpp"
#include "foundation/time/count_down.hpp"
#include "platform/scene/scene.hpp"
#include "ui/buttons/popup_button.hpp"

// A scene that wants to hear when the wheel overlay over it starts to show and to hide (the
// world map puts away its corner buttons, where the overlay draws its coin counter).
class WheelOverlayListener {
 public:
  virtual ~WheelOverlayListener() = default;
  virtual void onWheelOverlay(bool showing) = 0;
};

class scene_wheel : public platform::Scene {
 public:
  static constexpr const char* kName = "scene_wheel";
  static void registerScene(platform::SceneManager& scenes);
  // Opens the overlay modally with a 150 ms fade; false when it is not registered.
  static bool open();

  void create(const platform::Json& params) override;
  void show(platform::ScenePhase phase, const platform::Json& params) override;
  void hide(platform::ScenePhase phase) override;

  // The two kinds of spin button, each replacing the one that shows.
  void createSpinButton();
  void createBuySpinButton();
  // Closes the overlay: the button fades, the wheel plays its closing, the overlay fades out.
  void close();
  // The back key: closes only while idle; always handled.
  bool onBackKey();

  // The counts the player should see: the counters less a prize paid but not yet shown.
  int shownSpins() const;
  int shownCoins() const;

  std::vector<std::shared_ptr<Prize>> prizes;
  platform::Ref<FortuneWheel> wheel;
  platform::Ref<PopupButton> spinButton;  // named "spin" or "buySpin"
  std::string buttonType;                 // "spins" or "buy"
  bool offersVideo = false;               // a buy button that gives a spin for a video
  platform::Ref<platform::Text> buttonLabel, buttonCount;
  platform::Ref<platform::Image> videoIcon;
  platform::Ref<platform::Group> coinsGroup;
  platform::Ref<platform::Text> coinsText;
  platform::Ref<platform::Image> dailyText;    // the first-spin title, while shown
  platform::Ref<platform::Group> prizeDialog;  // the prize or notification dialog, while shown
  std::string dialogKind;                      // "prize" or "noti"
  std::shared_ptr<countDown> countDown_;
  double scale = 1;
  bool closing = false;

 private:
  void spinTapped();
  void buyTapped();
  void coinsChanged(const platform::Json& e);
  void spinComplete(const std::shared_ptr<Prize>& prize);
  void openPrizeDialog(const std::shared_ptr<Prize>& prize);
  void dismissPrizeDialog(const std::shared_ptr<Prize>& prize, const platform::Ref<platform::Group>& picture);
  void prizeLanded(const std::shared_ptr<Prize>& prize);
  void afterPrizeDialog();
  void openNotificationDialog();
  void dismissDialog(std::function<void()> then);
  // A new button in place of the shown one, which it takes the alpha of.
  platform::Ref<PopupButton> makeButton(const std::string& name, platform::Ref<platform::Group> face);
  void setBuyLabel(const std::string& text, bool withIcon, double iconAlpha);
  void showCoins(int coins);
  bool turning() const;

  std::shared_ptr<Prize> pending_;  // paid, not yet announced
  std::weak_ptr<AddCoins::BuyDialog> buyDialog_;
  bool spending_ = false;
  platform::Ref<platform::Image> background_;
  platform::EventBus::ListenerId coinsListener_ = 0;
};
