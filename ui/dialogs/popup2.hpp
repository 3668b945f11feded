#pragma once
// The in-scene dialog: a frame with a title, a body text or the caller's content and up to
// two buttons, handed to the popup presenter, which puts it into the showing overlay scene
// (or the current scene), dims the screen and closes it with the back key.
//
// Each dialog answers once. A button tap asks the presenter to close it and the button's
// callback runs once the presenter has finished closing (the overlay's fade-out), before the
// dialog is removed and before onClosed. When beforeClose refuses that close the dialog stays
// open and its buttons answer again.
#include <memory>
#include <string>

#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/comm_utils_popup.hpp"
#include "platform/core/event_bus.hpp"
#include "ui/buttons/popup_button.hpp"
#include "ui/dialogs/popup.hpp"

// What the presenter shows: the dialog's parts.
class Popup2Content : public comm::utils::PopupContent {
 public:
  platform::Ref<comm::utils::DialogFrame> bg;  // nullptr with skipBg
  platform::Ref<platform::Text> titleText;     // a text title
  platform::Ref<platform::Image> titleView;    // a title image (headerColor)
  platform::Ref<platform::Text> textView;
  platform::Ref<PopupButton> negativeButton, positiveButton;
  platform::Ref<platform::Shape> closeButtonArea;
};

struct DialogHeightOptions {
  bool anim = false;
  std::string changeSide = "both";  // "top", "bottom" or "both"
};

class popup2 : public std::enable_shared_from_this<popup2> {
 public:
  // Builds and shows the dialog from a copy of the options.
  static std::shared_ptr<popup2> create(PopupOptions options);

  platform::Ref<Popup2Content> content;
  bool answered = false;  // set by the first accepted button tap
  bool closed = false;    // the presenter's answer to the last close request
  platform::Json fields = platform::Json::object();  // the caller's own fields

  // Replaces the text of a text title; nothing without one.
  void updateTitle(const std::string& text);
  // Closes without an answer; nothing when closed, gone or already closing.
  void close();
  // Resizes the frame and moves the title and the close icon with its top edge (with anim: the
  // title in 250 ms, the close icon in 200 ms, in-out quadratic); nothing without a frame.
  void updateHeight(double height, DialogHeightOptions options = {});

  // The options as the dialog uses them (defaults filled in, scaled).
  const PopupOptions& options() const { return options_; }

 private:
  bool onButton(const std::string& id, const platform::TapEvent& event);
  bool closeWithoutAnswer();
  PopupOptions options_;
};
