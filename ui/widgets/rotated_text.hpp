#pragma once
// A row of words or word pieces set on an arch, the first one on the right (title bands of
// the event maps, the arched title of the monthly island popup).
#include <optional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

struct RotatedTextOptions {
  platform::Ref<platform::Group> parent;  // receives the row (none: the top layer)
  std::vector<std::string> texts;         // laid right to left: the first is rightmost
  std::string font;
  double fontSize = 14;
  std::optional<double> delta;  // gap between neighbours; none: 18 for two pieces, else 10
  std::optional<std::string> color;  // "#RRGGBB"
  double factor = 1;                 // strength of the arch
  bool animate = false;              // pop the pieces in one after another
};

class RotatedText : public platform::Group {
 public:
  static platform::Ref<RotatedText> create(const RotatedTextOptions& options);

  std::vector<platform::Ref<platform::Text>> texts;  // one per piece, in the given order
};
