#pragma once
// The word marker of syllable levels whose answers hide in the picture: for each letter of a
// word, the letter's mark from the level's hidden-word map, tinted in the word's colour at its
// opacity and laid over the picture, brought in with an animation and then pulsed three times.
//
//   animate on   letter k of the range comes in at delay + 250 k (k its place in the word):
//                from twice its size, x scale 0 and y scale 2 (400 ms, in-out sine), a turn of
//                -5 degrees (400 ms) and transparent (200 ms); all pulse from
//                delay + 250 x toSprite + 500
//   animate off  all come in together at delay: from size 0 and scale 0.8 (500 ms, overshoot)
//                and transparent (300 ms); they pulse from delay + 1000
//   a pulse      alpha + 0.2 and scales + 0.005 in 300 ms, 50 ms later back in 300 ms, the
//                next 100 ms after that (750 ms a pulse, three pulses)
//
// Marks belong to `parent` and go with it; a call never removes earlier marks.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "puzzle/sheets/word_draw_utils.hpp"

namespace Marker {

inline constexpr platform::Ms letterStep = 250;
inline constexpr int pulses = 3;

struct Options {
  bool animate = true;
  platform::Ms delay = 0;
  double scale = 1;  // the picture's display scale
  double x = 0, y = 0;  // the picture's centre in parent
  std::optional<int> fromSprite, toSprite;  // letter positions from 1; default: the whole word
};

// Draws the marks of `word` (positions fromSprite..toSprite) in parent and returns them;
// nothing for a word the map does not list or a map without its sheet.
std::vector<platform::Ref<platform::Image>> markWord(const platform::Ref<platform::Group>& parent,
                                                     const std::string& word, wordDrawUtils::HiddenWordMap& wordMap,
                                                     const Options& options);

}  // namespace Marker
