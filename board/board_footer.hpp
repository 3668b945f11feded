#pragma once
// The board's footer: the paid hint in the middle, the share button that asks a friend on
// the left and the video hint on the right, above the banner. Its top is where the puzzle
// screen's play area ends.
#include <functional>

#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

class BoardFooter : public platform::Group {
 public:
  struct Options {
    platform::Ref<platform::Group> parent;
    const Puzzle* puzzle = nullptr;
    double bannerAdHeight = 0;
    std::function<void()> onHint, onShare, onVideo;
  };
  static platform::Ref<BoardFooter> create(const Options& options);

  // Content y of the footer's upper edge minus a margin: the play area ends here.
  double top = 0;
  double bannerHeight = 0;  // the footer's own height
  double buttonHeight = 122;
  platform::Ref<platform::Group> hintButton, shareButton, videoHintButton;

  // While invisible the buttons take no taps.
  void setButtonsVisible(bool visible);
  bool buttonsVisible() const;

  // The button height for a puzzle of that many rows, on a tall screen or not.
  static double buttonHeightFor(int rows, bool tall);
};
