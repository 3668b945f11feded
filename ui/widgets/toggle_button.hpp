#pragma once
// A two-state image: it shows one of two image files by its state (the sound switch). It is
// named "toggle" until its caller names it by its role.
#include <optional>
#include <string>

#include "platform/display/display.hpp"

class ToggleButton : public platform::Image {
 public:
  // The image of onImage when state is true, else of offImage, in parent (none: the stage's
  // top layer), tinted with the "#RRGGBB" colour when one is given. nullptr with a console
  // line when the picture does not load.
  static platform::Ref<ToggleButton> create(const platform::Ref<platform::Group>& parent, const std::string& onImage,
                                            const std::string& offImage, bool state,
                                            std::optional<std::string> color = std::nullopt);

  // Flips the state and fills the same object with the other file (it keeps its size),
  // tinted again.
  void toggle();

  bool state = false;
  std::string onImg, offImg;
  std::optional<std::string> color;

 private:
  void tint();
};
