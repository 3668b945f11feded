#pragma once
// A text written out one character (code point; every vowel mark is a step of its own) or
// one line at a time. Removing the returned group ends the effect.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/easing.hpp"
#include "platform/display/display.hpp"

struct IncrementalTextOptions {
  platform::Ref<platform::Group> parent;  // receives the effect's group (none: the top layer)
  std::string text;                       // lines are separated by "\n"
  std::string animateBy = "char";         // "char" or "line"
  platform::Ms delay = 400;               // before the first step
  platform::Ms lineDelay = 300;           // between two lines (line mode)
  platform::Ms lineTransitionTime = 300;  // one line's pop-in
  platform::Easing lineTransition = platform::easing::outBack;
  std::string font;       // empty: the platform's default font
  double fontSize = 14;   // the platform's default size
  std::optional<std::string> color;  // "#RRGGBB"
  double width = 0;       // wrap width of each line (line mode); 0: none
};

class IncrementalText : public platform::Group {
 public:
  static constexpr platform::Ms charStep = 68;

  static platform::Ref<IncrementalText> create(const IncrementalTextOptions& options);

  platform::Ref<platform::Text> text;                 // character mode
  std::vector<platform::Ref<platform::Text>> lineTexts;  // line mode, in line order
};
