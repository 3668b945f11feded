#pragma once
// Dialogs: one option record for every message, question and confirmation of the game, and
// the one entry point that shows it. With newMethod the dialog is built in the showing scene
// (popup2, closed through the popup presenter's back-key stack); otherwise it is the modal
// dialog scene popup_scene, an overlay of its own.
//
// Sizes are content units, times milliseconds. An option left empty takes its default when
// the dialog is built; the caller's record itself is never changed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "platform/display/display.hpp"
#include "platform/native/alert.hpp"
#include "ui/buttons/popup_button.hpp"

class popup2;

// A body the caller puts over the dialog's text. onAnswered, when set, is asked on every
// button tap (with the button's id "positive" or "negative"); true keeps the dialog open
// and unanswered.
class PopupContentGroup : public platform::Group {
 public:
  std::function<bool(const std::string& id, const platform::TapEvent& event)> onAnswered;
};

// Ready-made content of a dialog button, with the button's colour and cut edges.
class PopupButtonGroup : public platform::Group {
 public:
  std::string color;  // empty: red for the negative button, green for the positive one
  bool isCut = false;
};

struct PopupOptions {
  bool newMethod = false;               // the in-scene dialog instead of the modal scene
  std::optional<double> width{};        // 550, before scaling
  std::optional<double> height{};       // measured from the text
  std::optional<double> scaleRatio{};   // from the content width
  std::string title{};                  // text, or with headerColor the file of a title image
  std::optional<double> titleSize{};    // 60
  double titleDy = 0;
  std::string headerColor{};            // "blue", "red", "redblue"
  std::string text{};
  std::optional<double> textFontSize{};  // 50, scaled
  // Any group; a PopupContentGroup can refuse button taps.
  platform::Ref<platform::Group> contentGroup{};
  std::vector<platform::Ref<platform::DisplayObject>> elements{};  // behind title and text
  std::string positiveText{};
  platform::Ref<platform::Group> positiveGroup{};  // a PopupButtonGroup chooses colour and cut
  std::string negativeText{};
  platform::Ref<platform::Group> negativeGroup{};
  std::optional<double> buttonWidth{};    // 220
  std::optional<double> buttonTxtSize{};  // 60
  std::optional<bool> buttonsInside{};    // in-scene: true; modal: false
  bool verButtons = false;                // modal: positive stacked above negative
  std::optional<double> posButtonDelay{};  // 100
  std::optional<double> negButtonDelay{};  // 200
  std::function<void(const std::string& id, const platform::TapEvent& event)> onComplete{};
  std::function<void()> onPositive{};  // used when there is no onComplete
  std::function<void()> onNegative{};
  std::function<void()> onCancel{};  // modal: closed by its close icon, closeButton or the back key
  std::function<void()> onClosed{};  // in-scene: once the dialog is gone, whatever closed it
  bool closeable = true;             // the back key closes it, and the frame shows its close icon
  platform::Ref<platform::DisplayObject> closeButton{};  // tapping it closes the dialog
  bool skipBg = false;
  std::optional<double> popupY{};  // 0.4 x content height
  // Absent: dialogAppear. An empty id: no sound at all. Anything else: that sound.
  std::optional<std::string> sound{};
  std::function<bool()> beforeClose{};  // in-scene: false refuses a close
  bool ignoreOverlay = false;           // in-scene: stay in the current scene under an overlay
};

namespace popup {

// With newMethod: the in-scene dialog's handle. Otherwise the modal dialog scene opens (a
// modal overlay, fading in over 150 ms) and nothing is returned.
std::shared_ptr<popup2> show(const PopupOptions& options);

// The size factor of small screens: 1, or 0.25 + 0.75 x w / 800 when w / 800 is below 0.9.
double scaleRatioFor(double contentWidth);

// Centre x of button column `index` (from 1, from the left) of `count` buttons `buttonWidth`
// wide in a dialog `dialogWidth` wide: the free width (less 42 of margins) is shared in
// count + 1 equal gaps.
double columnX(double buttonWidth, int index, int count, double dialogWidth);

// The record with every default filled in and width and text size scaled: the scale ratio
// (from the current content width), sizes, delays, closeable, and onComplete made from
// onPositive/onNegative when it is absent. buttonsInside defaults to `buttonsInsideDefault`.
PopupOptions normalized(PopupOptions options, bool buttonsInsideDefault);

// 1 for a positive button plus 1 for a negative one.
int buttonCount(const PopupOptions& options);

// The sound a dialog plays when it shows; empty: none.
std::string soundOf(const PopupOptions& options);

// How a dialog's button looks: the caller's label group, or the label in bold white (moved
// by labelY); the colour and cut of a PopupButtonGroup, else defaultColor; the dialog's button
// width. The caller adds the tap and places the button.
PopupButtonOptions buttonLook(const platform::Ref<platform::Group>& parent, const std::string& label,
                              const platform::Ref<platform::Group>& group, const PopupOptions& options,
                              const std::string& defaultColor, double labelY = 0);

// A dialog button's name on screen: its label, or its id ("positive", "negative") when its
// content is the caller's group.
std::string buttonName(const std::string& label, const platform::Ref<platform::Group>& group, const std::string& id);

// The title picture of a frame with a header: added to the frame, scaled by the ratio and
// centred on the header's ribbon at -0.5 x (frame group height) - 0.5 x (picture height) +
// 0.18 x (header height) + titleDy, which the header art is drawn for. Nullptr (and one
// console line naming `who`) when the picture is missing.
platform::Ref<platform::Image> headerTitle(const platform::Ref<comm::utils::DialogFrame>& frame,
                                           const std::string& file, double ratio, double titleDy,
                                           const std::string& who);

// The system alert where the device has none (the desktop's stand-in, installed at start): a
// dialog with the alert's title, message and buttons (the first one the positive button, the
// second the negative one; "حسناً" when it names none); the reply gets the button pressed,
// counted from 1, or 0 when the dialog was closed without one.
void showAlert(const platform::native::AlertRequest& alert, platform::native::AlertReply reply);

// A text title on a frame's header ribbon: made smaller until its glyphs fit the ribbon's band
// (the rows 4 to 72 of the header picture's 176, from 7 % to 93 % of its width, as the header
// art is drawn) and centred on the band. Nothing without a header.
void onHeaderBand(const platform::Ref<platform::Text>& title, const platform::Ref<comm::utils::DialogFrame>& frame,
                  double maxSize);

// Shrinks a dialog's one-line title (or any one line of it) until it fits its frame `frameWidth` wide and centred on
// the title's x: clear of the close mark on both sides when the frame has one, else 30 units
// in from each edge. The size given is the largest it keeps.
void fitTitle(const platform::Ref<platform::Text>& title, const platform::Ref<comm::utils::DialogFrame>& frame,
              double frameWidth);

// A bold, centred text of the dialogs (titles, bodies) in a "#RRGGBB" colour.
platform::Ref<platform::Text> boldText(const platform::Ref<platform::Group>& parent, const std::string& text,
                                       double size, double width, std::string_view color);
// The same in any of the app's fonts (app_consts); width 0: one line per "\n".
platform::Ref<platform::Text> centredText(const platform::Ref<platform::Group>& parent, const std::string& text,
                                          const char* font, double size, std::string_view color, double width = 0);

}  // namespace popup
