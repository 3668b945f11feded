#pragma once
// Text swaps: a text shrinks away, takes its new content and grows back.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

namespace comm::text_animations {

struct NewText {
  std::optional<std::string> text;
  std::optional<double> fontSize;
  std::optional<std::string> font;
  std::optional<double> alpha;
};

struct Transition {
  platform::Ms duration = 300;  // each half
  platform::Easing easing = platform::easing::outQuad;
  double minScale = 0.5;
};

struct TransitionTextScaleArgs {
  platform::Ref<platform::Text> textView;
  NewText newText;
  Transition transition;
  std::function<void()> onComplete;  // when the text has grown back
};

// A missing or removed view prints "ERROR: Invalid textView passed to transitionTextScale";
// a view removed while it shrinks prints "ERROR: textView was removed during animation!" and
// onComplete is not called. The view ends at scale 1.
void transitionTextScale(const TransitionTextScaleArgs& args);

}  // namespace comm::text_animations
