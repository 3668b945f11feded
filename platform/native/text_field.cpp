#include "platform/native/text_field.hpp"

namespace platform::native {

const char* nameOf(TextFieldPhase phase) {
  switch (phase) {
    case TextFieldPhase::Began: return "began";
    case TextFieldPhase::Editing: return "editing";
    case TextFieldPhase::Submitted: return "submitted";
    case TextFieldPhase::Ended: return "ended";
  }
  return "?";
}

std::unique_ptr<TextField> TextField::makeDesktop() { return std::make_unique<DesktopTextField>(); }

TextFieldId ScriptedTextField::create(const TextFieldOptions& options, TextFieldListener listener) {
  const TextFieldId id = next_++;
  log.record("create", Json{{"id", id}, {"text", options.text}});
  texts[id] = options.text;
  listeners_[id].set(std::move(listener));
  return id;
}

void ScriptedTextField::setText(TextFieldId id, const std::string& text) {
  log.record("setText", Json{{"id", id}, {"text", text}});
  if (texts.count(id)) texts[id] = text;
}

void ScriptedTextField::setFocus(TextFieldId id) {
  log.record("setFocus", Json{{"id", id}});
  focused = texts.count(id) ? id : 0;
}

void ScriptedTextField::remove(TextFieldId id) {
  log.record("remove", Json{{"id", id}});
  texts.erase(id);
  listeners_.erase(id);
  if (focused == id) focused = 0;
}

bool ScriptedTextField::send(TextFieldId id, TextFieldEvent event) {
  auto it = listeners_.find(id);
  if (it == listeners_.end()) return false;
  if (event.phase == TextFieldPhase::Editing) texts[id] = event.text;
  return it->second.send(std::move(event));
}

}  // namespace platform::native
