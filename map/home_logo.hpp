#pragma once
// The game's two-word logo on the home screen. Each letter is a frame of an image sheet: five
// letters for the upper word (logo_words) and four for the lower word (vansk). The frames are
// trimmed from one canvas per word, so every letter drawn at the same point lands at its own
// place in the word.
//
// On a game entry the letters fly in one by one and the shadows fade in after the last one;
// otherwise the logo stands still at once with both shadows at full strength. The build also
// gives two points on the upper word (taken before any letter moves) that the Ramadan paper
// borders hang from.
#include <memory>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace logo_words {
inline constexpr const char* sheetFile = "res/ui2/home/logo_words.png";
// {frames: [...], sheetContentWidth, sheetContentHeight}
const platform::Json& getSheet();
// 1 to 5 for "logo_words_f1" to "logo_words_f5"; 0 for any other name.
int getFrameIndex(const std::string& name);
}  // namespace logo_words

namespace vansk {
inline constexpr const char* sheetFile = "res/ui2/home/vansk.png";
const platform::Json& getSheet();
// 1 to 4 for "vansk_1" to "vansk_4"; 0 for any other name.
int getFrameIndex(const std::string& name);
}  // namespace vansk

namespace home_logo {

inline constexpr const char* kShadowTop = "res/ui2/home/logo_shadow_top.png";
inline constexpr const char* kShadowDown = "res/ui2/home/logo_shadow_down.png";
inline constexpr double kLowerWordY = 190;

// A letter's place in its word counted from the right, by frame number (1-based).
int upperPlace(int frame);
// The step of the upper intro for a place from the right: 1.5, 2, 3, 4 or 5.
double upperStep(int place);

struct Options {
  platform::Ref<platform::Group> parent;
  platform::Ms delay = 500;  // from now to the start of the intro
  double x = 0, y = 0;       // the logo's centre in the parent
  bool gameEntry = false;    // runs the intro
  bool tall = false;         // tall screens: scale 0.85, 35 lower
  bool ramadan = false;      // a further 0.9 and 160 lower
};

struct Logo {
  platform::Ref<platform::Group> group, upper, lower;
  platform::Ref<platform::Image> shadowTop, shadowDown;
  std::vector<platform::Ref<platform::Image>> upperLetters;  // frames 1 to 5
  std::vector<platform::Ref<platform::Image>> lowerLetters;  // frames 1 to 4
  // The anchors, in content coordinates: on upper frame 2, and beside upper frame 4.
  double LletterX = 0, LletterY = 0, AletterX = 0, AletterY = 0;
};

// Builds the logo (and, with gameEntry, starts its intro). A missing sheet leaves its word out
// with a console line; the rest still shows.
Logo show(const Options& options);

}  // namespace home_logo
