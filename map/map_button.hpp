#pragma once
// The round corner button of the map screens and the board: a face of a given shape
// ("res/ui2/bttn_<shape>.png", and "res/ui2/bttn_<shape>_press.png" while pressed) with an
// icon on it; a tap calls onTap.
#include <functional>
#include <string>

#include "platform/display/display.hpp"

class MapButton : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    std::string shape = "map";
    std::string icon;  // a resource picture
    std::function<void()> onTap;
  };
  static platform::Ref<MapButton> create(const Options& options);

  platform::Ref<platform::Image> face, pressedFace, icon;
};
