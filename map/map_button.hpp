#pragma once
// The round corner button of the map screens, the board's header and the event maps: a face
// of a given shape ("res/ui2/bttn_<shape>.png", and "res/ui2/bttn_<shape>_press.png" while
// pressed) with an icon on it. While a finger is down the face sinks and the icon moves 5
// units lower; the button holds the finger until it lifts, so sliding off keeps the pressed
// look. A tap calls onTap while the button is enabled.
//
// Shapes in use: "map" (the default), "fb" (friends, sign-in and invite), "ramadan",
// "worldcup", "green" and "gray".
#include <functional>
#include <optional>
#include <string>

#include "platform/display/display.hpp"

class MapButton : public platform::Group {
 public:
  // Answers whether the tap is consumed.
  using TapHandler = std::function<bool(const platform::TapEvent&)>;
  struct Options {
    platform::Ref<platform::Group> parent{};
    std::string shape = "map";
    std::string icon{};  // a resource picture, centred
    TapHandler onTap{};
    bool disableEffects = false;  // no pressed look and no press sound
  };

  static constexpr double kIconPressedY = 5;

  static platform::Ref<MapButton> create(const Options& options);

  void setEnabled(bool flag) { enabled = flag; }

  platform::Ref<platform::Image> btn, btn_pressed, icon;
  bool enabled = true;
  // Set after making the button: the press sound (the tap sound when unset), or none at all.
  std::optional<std::string> touchSound;
  bool noSound = false;

 private:
  bool onTouch(const platform::TouchEvent& e);
  void showPressed(bool pressed);
  TapHandler onTap_;
};
