#pragma once
// Text measurement behind one interface: the renderer's shaping back end for the game and
// golden images, and a fixed model for unit tests of layout arithmetic.
#include <string>
#include <string_view>

namespace platform {

struct TextSize {
  double width = 0, height = 0;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // wrapWidth 0: no wrapping ("\n" still breaks lines).
  virtual TextSize measure(std::string_view text, const std::string& font, double fontSize, double wrapWidth) = 0;
};

// The fixed model: every grapheme cluster advances k * size (combining marks add nothing),
// a line is 1.2 * size high, wrapping breaks at spaces (a word longer than the width stands
// alone on its line), and "\n" always breaks.
class FixedTextMetrics : public TextMetrics {
 public:
  explicit FixedTextMetrics(double advance = 0.5) : k_(advance) {}
  TextSize measure(std::string_view text, const std::string& font, double fontSize, double wrapWidth) override;
  static constexpr double kLineHeight = 1.2;

 private:
  double k_;
};

// Number of grapheme clusters as the fixed model counts them (a base code point with the
// combining marks that follow it).
int countClusters(std::string_view utf8);

}  // namespace platform
