#pragma once
// The button of every dialog and of many screens: a horizontal strip of three pieces from
// the button sheet (left side, stretched centre, right side) in one of its colours, a second
// set of pieces for the pressed look, and the caller's content centred on top. It is named
// "PopupButton" until its caller names it by its role (dialogs name theirs by their label).
#include <functional>
#include <string>

#include "platform/display/display.hpp"

struct PopupButtonOptions {
  platform::Ref<platform::Group> parent{};  // optional
  double width = 220;                     // total width in the parent's units
  double height = 0;                      // when above 0 the button is scaled to this height
  std::string color = "green";            // "blue", "fb", "gp", "green", "purple", "red", "yellow"; "<c>_cut": cut edges
  bool isCut = false;                     // cut edges instead of the plain side drawn twice
  platform::Ref<platform::DisplayObject> iconGroup{};  // the content (required)
  std::function<bool(const platform::TapEvent&)> onTap{};
  bool noSound = false;
  bool soundOnTouch = false;  // the tap sound when the finger goes down, not on the tap
  double touchScaleTo = 0.97;
};

class PopupButton : public platform::Group {
 public:
  // Builds the button (in options.parent when given). A piece whose frame the sheet lacks is
  // left out, with a console line; without content nothing is built (console line).
  static platform::Ref<PopupButton> create(PopupButtonOptions options);
  // A button with a white label in the tile font, fitted inside it, named by the label; a
  // height of 0 keeps the pieces' own.
  static platform::Ref<PopupButton> withLabel(const platform::Ref<platform::Group>& parent, const std::string& label,
                                              const std::string& color, double width, double height, double textSize,
                                              std::function<void()> onTap);

  platform::Ref<platform::Group> btn;          // plain pieces
  platform::Ref<platform::Group> btn_pressed;  // pressed pieces, hidden at rest
  platform::Ref<platform::DisplayObject> iconGroup;
  double interW = 0;      // centre width before scaling
  double actScaleBy = 1;  // the button's scale
  bool enabled = true;
  bool inFocus = false;

  // A disabled button lets touches through to what lies beneath; its taps still sound.
  void setEnabled(bool flag) { enabled = flag; }
  double getWidth() const { return width() * xScale; }
  double getHeight() const { return height() * yScale; }

 private:
  bool touch(const platform::TouchEvent& e);
  bool tap(const platform::TapEvent& e);
  void release(int touchId);
  PopupButtonOptions options_;
};
