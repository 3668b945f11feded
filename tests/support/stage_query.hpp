#pragma once
// Looking at the stage as a player would: an object by its name, a text anywhere on screen,
// and a tap on the middle of an object.
#include <functional>
#include <string>

#include "platform/core/runtime.hpp"
#include "platform/display/display.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"

namespace testing_support {

inline platform::Ref<platform::DisplayObject> findNamed(const platform::Ref<platform::DisplayObject>& root,
                                                        const std::string& name) {
  if (!root) return nullptr;
  if (root->name == name) return root;
  if (auto g = std::dynamic_pointer_cast<platform::Group>(root))
    for (const auto& c : g->children())
      if (auto hit = findNamed(c, name)) return hit;
  return nullptr;
}

// A text on the stage that contains s.
inline bool stageHasText(platform::Runtime& rt, const std::string& s) {
  bool found = false;
  std::function<void(const platform::Ref<platform::DisplayObject>&)> walk = [&](const auto& o) {
    if (auto t = std::dynamic_pointer_cast<platform::Text>(o); t && t->text().find(s) != std::string::npos) found = true;
    if (auto g = std::dynamic_pointer_cast<platform::Group>(o))
      for (const auto& c : g->children()) walk(c);
  };
  walk(rt.stage().root());
  return found;
}

// Lets a dialog's buttons pop in, taps the named object in its middle and lets `after` pass;
// false when there is no such object.
inline bool tapNamed(platform::Runtime& rt, const std::string& name, platform::Ms after = 1000) {
  rt.advance(600);
  auto obj = findNamed(rt.stage().root(), name);
  if (!obj) return false;
  const auto b = obj->contentBounds();
  rt.input().tapAt((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  rt.advance(after);
  return true;
}

}  // namespace testing_support
