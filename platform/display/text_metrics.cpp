/*
 * Measures text by arithmetic alone: UTF-8 is decoded into code points, these are counted as
 * clusters, and each cluster takes the same advance. measure() turns the counts into line widths
 * and returns the widest line with the summed height. countClusters() gives out the same count, so
 * it agrees with the measured widths.
 */
#include "platform/display/text_metrics.hpp"

#include <algorithm>
#include <vector>

namespace platform {
namespace {

// Decodes one code point; invalid bytes count as one code point each.
char32_t next(std::string_view s, size_t& i) {
  unsigned char c = s[i];
  int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  // A bad lead byte or a sequence cut off by the end skips one byte only, so the bytes after it
  // are decoded on their own.
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead byte's payload bits come first: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
  for (int k = 1; k < len; ++k) {
    unsigned char cc = s[i + k];
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

bool isMark(char32_t cp) {
  return (cp >= 0x0300 && cp <= 0x036F) || (cp >= 0x0610 && cp <= 0x061A) || (cp >= 0x064B && cp <= 0x065F) ||
         cp == 0x0670 || (cp >= 0x06D6 && cp <= 0x06ED) || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) ||
         (cp >= 0x1F3FB && cp <= 0x1F3FF);
}

int clusters(std::string_view s) {
  int n = 0;
  size_t i = 0;
  bool joinNext = false;
  while (i < s.size()) {
    char32_t cp = next(s, i);
    // The code point after a joiner belongs to the same cluster: base, U+200D, base counts 1.
    if (cp == 0x200D) {
      joinNext = true;
      continue;
    }
    if (!isMark(cp) && !joinNext) ++n;
    joinNext = false;
  }
  return n;
}

}  // namespace

int countClusters(std::string_view utf8) { return clusters(utf8); }

TextSize FixedTextMetrics::measure(std::string_view text, const std::string&, double size, double wrapWidth) {
  const double adv = k_ * size;
  std::vector<double> lines;
  size_t start = 0;
  while (true) {
    size_t nl = text.find('\n', start);
    std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (wrapWidth <= 0) {
      lines.push_back(clusters(para) * adv);
    } else {
      // Greedy wrapping at spaces.
      double line = -1;  // -1: empty line so far
      size_t w = 0;
      // The <= lets an empty paragraph still produce one line, and a trailing space still count as
      // a gap before an empty word.
      while (w <= para.size()) {
        size_t sp = para.find(' ', w);
        std::string_view word = para.substr(w, sp == std::string_view::npos ? std::string_view::npos : sp - w);
        double ww = clusters(word) * adv;
        // With k_ 0.5 and size 10, "aa bb" needs 10 + 5 + 10 = 25: it fits a wrapWidth of 25, but
        // at 24 it becomes two lines of width 10.
        if (line < 0) {
          line = ww;
        } else if (line + adv + ww <= wrapWidth + 1e-9) {
          line += adv + ww;
        } else {
          lines.push_back(line);
          line = ww;
        }
        if (sp == std::string_view::npos) break;
        w = sp + 1;
      }
      lines.push_back(std::max(0.0, line));
    }
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  double width = 0;
  for (double l : lines) width = std::max(width, l);
  return {width, lines.size() * kLineHeight * size};
}

}  // namespace platform
