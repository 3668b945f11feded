#pragma once
// Text measurement behind one interface: the renderer's shaping back end for the game and
// golden images, and a fixed model for unit tests of layout arithmetic.
#include <string>
#include <string_view>

namespace platform {

enum class TextAlign;

struct TextSize {
  double width = 0, height = 0;
};

// Where a line's glyphs put ink, from the top left corner of its measured box.
struct InkBox {
  double x = 0, y = 0, width = 0, height = 0;
};

class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  // wrapWidth 0: no wrapping ("\n" still breaks lines).
  virtual TextSize measure(std::string_view text, const std::string& font, double fontSize, double wrapWidth) = 0;
  // The same for a text drawn with the given alignment: a back end whose drawing shapes the
  // text too can keep what it shaped here for the drawing.
  virtual TextSize measureAligned(std::string_view text, const std::string& font, double fontSize, double wrapWidth,
                                  TextAlign) {
    return measure(text, font, fontSize, wrapWidth);
  }
  // The ink of a one-line text; a back end that does not shape takes the measured box for it.
  virtual InkBox ink(std::string_view text, const std::string& font, double fontSize) {
    const TextSize s = measure(text, font, fontSize, 0);
    return {0, 0, s.width, s.height};
  }
  // The ink of a whole text as it is drawn (wrapped and aligned), from the top left corner of
  // the box the text is drawn in: a text without a wrap width has its lines aligned inside
  // its measured width. A back end that does not shape takes the measured box.
  virtual InkBox inkOf(std::string_view text, const std::string& font, double fontSize, double wrapWidth, TextAlign) {
    const TextSize s = measure(text, font, fontSize, wrapWidth);
    return {0, 0, s.width, s.height};
  }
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
