#pragma once
// Dialog frames and touch helpers: the stretchable frame of every dialog (corners, sides and
// centre from "res/ui2/popup/common/", an optional header and close icon) with its height
// change, the press effect, the enlarged invisible touch area, the move of an object into
// another group without a visible jump, and the fitting of a text's size into a box.
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace comm::utils {

// A frame width: a number, or one of the letters "a" 500, "b" 550, "c" 600, "d" 700.
struct DialogWidth {
  DialogWidth(double w) : value(w) {}
  DialogWidth(int w) : value(w) {}
  DialogWidth(std::string_view letter);
  DialogWidth(const char* letter) : DialogWidth(std::string_view(letter)) {}
  DialogWidth(const std::string& letter) : DialogWidth(std::string_view(letter)) {}
  double value = 550;
};

class DialogFrame;
// Called with the frame when its close icon is tapped; the result is the tap's result.
using DialogCloseAction = std::function<bool(const platform::Ref<DialogFrame>&)>;

struct UpdateHeightOptions {
  std::string changeSide = "both";  // "top", "bottom" or "both"
  bool anim = false;
  platform::Ms animTime = 250;
  platform::Easing ease = platform::easing::outQuad;
};

// A dialog frame, centred on its own origin. Bottom to top: the pieces, `content` (for the
// caller's content), the header `head`, the close icon `closeIcon` and its touch area.
class DialogFrame : public platform::Group {
 public:
  platform::Ref<platform::Group> pieces;
  platform::Ref<platform::Group> content;
  platform::Ref<platform::Image> head;
  platform::Ref<platform::Image> closeIcon;  // named "close"
  platform::Ref<platform::Shape> closeIconTouchArea;
  double topPadding = 0;

  // The pieces (any may be missing when its picture is).
  platform::Ref<platform::Image> topLeft, topRight, bottomRight, bottomLeft;
  platform::Ref<platform::Image> topSide, bottomSide, leftSide, rightSide, center;

  // Moves the top edge, the bottom edge or both (half the change each) to reach the new
  // height; the header and the close icon follow the top edge. With `anim` every change is a
  // tween. The next call measures from this height.
  void updateHeight(double newHeight, UpdateHeightOptions options = {});
  double frameWidth() const { return width_; }
  double frameHeight() const { return height_; }

 private:
  friend platform::Ref<DialogFrame> buildDialogBg(const platform::Ref<platform::Group>&, DialogWidth, double, bool,
                                                  DialogCloseAction, const std::string&, const std::string&, double);
  double width_ = 0, height_ = 0;
};

// Builds a frame of the given size in `parent` (style "common", "blue" or "yellow"; header
// "blue", "red" or "redblue", drawn at headerScale). Without a close action the close icon's
// tap does nothing. A missing picture is left out, with a console line.
platform::Ref<DialogFrame> buildDialogBg(const platform::Ref<platform::Group>& parent, DialogWidth width,
                                         double height, bool hasCloseIcon = false, DialogCloseAction closeAction = {},
                                         const std::string& style = "common", const std::string& headerName = "",
                                         double headerScale = 1);

// The press effect: a touch that begins on the object plays the tap sound (unless the
// object's userData has noSound = true), takes the touch focus and shrinks the object to
// 0.95 in 50 ms; its end or cancel brings it back in 65 ms and releases the focus. Every
// touch event on the object is consumed; taps are left alone. With `relativeScale` the
// effect works around the object's scale at its first touch, otherwise around 1.
void addTouchEffects(const platform::Ref<platform::DisplayObject>& obj, bool relativeScale = false);

struct TouchAreaOptions {
  platform::Ref<platform::DisplayObject> object{};  // required
  platform::Ref<platform::Group> parent{};          // default: the object's parent
  double widthMult = 1, heightMult = 1;
  std::function<bool(const platform::TapEvent&)> onTap{};  // true stops the tap there
  bool noSound = false;         // no tap sound when a touch begins on the area
  bool touchEffect = false;     // give the object the press effect
  bool requireNewTouch = false;  // only taps whose touch began on the area count
};
// An invisible, hit-testable rectangle centred on the object. Touches that begin on it play
// the tap sound and go on to what lies below. Nothing (and a console line) without an object.
platform::Ref<platform::Shape> addTouchArea(const TouchAreaOptions& options);

// Moves the object into `group` where it stays on screen; unless keepScale its scales are
// corrected by the ratio of the two groups' total scales, so it keeps its apparent size.
void changeObjGroup(const platform::Ref<platform::DisplayObject>& obj, const platform::Ref<platform::Group>& group,
                    bool keepScale = false);

// Bisection of the text's font size between 20 and maxSize (while the bounds are more than 1
// apart) so that it fits boxWidth x boxHeight; the text keeps the last size tried. A maxSize
// of 21 or less leaves the size alone.
void fixTextSize(const platform::Ref<platform::Text>& text, double maxSize, double boxWidth, double boxHeight);

}  // namespace comm::utils
