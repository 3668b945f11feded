#pragma once
// A single-line text field. On a device with a native field (the phones) it lays that one over
// its box; where there is none (the desktop, headless runs) it is the kit's own: a tap gives it
// the keyboard, typed text (SDL's text input, Arabic included) goes in at the caret, the caret
// and the selection are drawn right to left for Arabic (left to right for a text that starts
// with a Latin letter), Backspace / Delete / the arrows (Shift extends the selection) / Home /
// End edit, Enter submits and Escape cancels. Both kinds send the native field's four events:
// began (it got the keyboard), editing {text} (after every change), submitted {text} (Enter),
// ended (it let the keyboard go: after submitting, on cancel, on setFocus(false), or when
// another field takes the keyboard).
//
// Texts are counted in characters (Unicode code points): maxLength cuts what is typed or set.
// Headless scripts type into the field with the keyboard: "tap-name nameField", "type نص".
#include <string>

#include "platform/core/timers.hpp"
#include "platform/display/display.hpp"
#include "platform/input/input.hpp"
#include "platform/native/text_field.hpp"

struct TextFieldOptions {
  double width = 360, height = 50;  // the box, centred on the field's origin
  std::string text;
  std::string font = "bold";
  double size = 30;
  int maxLength = 0;  // characters; 0 or less: no cap
  bool hasBackground = true;
  platform::Rgba textColor{0.15, 0.15, 0.2, 1};
  std::string name = "textField";
};

class TextField : public platform::Group {
 public:
  // The field in parent (none: the top layer) with its box centred on (x, y).
  static platform::Ref<TextField> create(const platform::Ref<platform::Group>& parent, double x, double y,
                                         const TextFieldOptions& options,
                                         platform::native::TextFieldListener listener);

  const std::string& getText() const { return text_; }
  // Replaces the text (cut to maxLength), the caret after it; sends no event.
  void setText(const std::string& text);
  // Gives the field the keyboard (began) or takes it away (ended).
  void setFocus(bool on);
  bool hasFocus() const;
  bool isNative() const { return nativeId_ != 0; }

  // The kit's field: the caret and the selection, in characters from the start of the text
  // (the selection runs between the caret and its anchor; equal when nothing is selected).
  int caret() const { return caret_; }
  int anchor() const { return anchor_; }
  void select(int from, int to);

  explicit TextField(const TextFieldOptions& o);

 private:
  void buildKit();
  void layoutKit();
  void receive(const platform::TextEntry& e);
  void replaceSelection(const std::u32string& with);
  void changed();
  void endEditing(bool submitted);
  void send(platform::native::TextFieldPhase phase);
  bool rightToLeft() const;
  double caretX(int index) const;  // in the box's space, the text's scroll applied
  int indexAt(double localX) const;
  void blink();

  TextFieldOptions options_;
  platform::native::TextFieldListener listener_;
  std::string text_;
  std::u32string chars_;
  int caret_ = 0, anchor_ = 0;
  double scroll_ = 0;
  int receiverId_ = 0;
  platform::native::TextFieldId nativeId_ = 0;
  platform::Ref<platform::Container> box_;
  platform::Ref<platform::Shape> background_, selection_, caretMark_;
  platform::Ref<platform::Text> label_;
  platform::TimerHandle blink_;
};
