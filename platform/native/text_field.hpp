#pragma once
// A single-line text field over the game: its frame, text, font and size, visibility and
// background, the return key "done", and the events began, editing {text}, submitted and
// ended. One field at a time is focused.
//
// The desktop has no native text field: create() gives no field (0) and the UI kit uses its
// own. Tests install ScriptedTextField and type into it.
#include <cstdint>
#include <map>
#include <string>

#include "platform/native/service.hpp"

namespace platform::native {

struct TextFieldOptions {
  double x = 0, y = 0, width = 0, height = 0;
  std::string text;
  std::string font;
  double size = 0;
  bool isVisible = true;
  bool hasBackground = true;
  std::string returnKey = "done";
};

enum class TextFieldPhase { Began, Editing, Submitted, Ended };
// "began", "editing", "submitted", "ended".
const char* nameOf(TextFieldPhase phase);

struct TextFieldEvent {
  TextFieldPhase phase = TextFieldPhase::Editing;
  std::string text;
};

using TextFieldId = std::uint64_t;
using TextFieldListener = std::function<void(const TextFieldEvent&)>;

class TextField {
 public:
  virtual ~TextField() = default;
  // The new field's id, 0 when none could be made.
  virtual TextFieldId create(const TextFieldOptions& options, TextFieldListener listener) = 0;
  virtual void setText(TextFieldId id, const std::string& text) = 0;
  // 0 takes the focus away from every field.
  virtual void setFocus(TextFieldId id) = 0;
  virtual void remove(TextFieldId id) = 0;
  static std::unique_ptr<TextField> makeDesktop();
};

class DesktopTextField : public TextField {
 public:
  TextFieldId create(const TextFieldOptions&, TextFieldListener) override { return 0; }
  void setText(TextFieldId, const std::string&) override {}
  void setFocus(TextFieldId) override {}
  void remove(TextFieldId) override {}
};

// Records "create" {text}, "setText" {id, text}, "setFocus" {id} and "remove" {id}; type()
// sends a field's events as a player's typing would.
class ScriptedTextField : public TextField {
 public:
  TextFieldId create(const TextFieldOptions& options, TextFieldListener listener) override;
  void setText(TextFieldId id, const std::string& text) override;
  void setFocus(TextFieldId id) override;
  void remove(TextFieldId id) override;
  // False for a field that does not exist (or was removed).
  bool send(TextFieldId id, TextFieldEvent event);

  CallLog log;
  std::map<TextFieldId, std::string> texts;
  TextFieldId focused = 0;

 private:
  std::map<TextFieldId, EventSink<TextFieldEvent>> listeners_;
  TextFieldId next_ = 1;
};

}  // namespace platform::native
