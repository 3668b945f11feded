#pragma once
// The board's footer button: the same three-slice strip as PopupButton, drawn from its own
// picture files of one colour ("res/ui2/bttn_*.png"), with a pressed look and no disabled
// state.
#include <functional>

#include "platform/display/display.hpp"

struct ActionButtonOptions {
  platform::Ref<platform::Group> parent{};  // optional
  double width = 220;
  double height = 0;  // when above 0 the button is scaled to this height
  platform::Ref<platform::DisplayObject> iconGroup{};  // the content (required)
  std::function<bool(const platform::TapEvent&)> onTap{};
  bool noSound = false;
};

class ActionButton : public platform::Group {
 public:
  // Builds the button; a missing picture is left out (console line); without content
  // nothing is built (console line).
  static platform::Ref<ActionButton> create(ActionButtonOptions options);

  platform::Ref<platform::Group> btn;
  platform::Ref<platform::Group> btn_pressed;
  platform::Ref<platform::DisplayObject> iconGroup;
  double interW = 0;
  double actScaleBy = 1;
  bool inFocus = false;

  double getWidth() const { return width() * xScale; }
  double getHeight() const { return height() * yScale; }

 private:
  bool touch(const platform::TouchEvent& e);
  ActionButtonOptions options_;
};
