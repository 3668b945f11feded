#pragma once
// The speech bubble in which the game talks to the player during play: tutorial steps, tips,
// warnings. A dark frame with centred dark-blue text that pops in where it is placed, can
// slide in from the right, and leaves by sliding out to the left, after which it removes
// itself. A tap can hide it or call its owner back; a tap on it never reaches what lies under.
//
// The usual tutorial step: a bubble with clickToContinue and an onComplete that opens the
// next step, shown after a delay and hidden after a later one. The next step starts when the
// bubble starts to leave, at the planned time or at once on a tap.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "ui/widgets/dark_frame.hpp"

class GameMessage : public platform::Group {
 public:
  static constexpr double defaultFontSize = 60;
  static constexpr double tallScreenFontScale = 0.9;
  static constexpr platform::Ms popInDelay = 100;
  static constexpr platform::Ms popInTime = 350;
  static constexpr platform::Ms slideInTime = 800;
  // Room kept between the text and the frame's edges; a text that does not fit in the frame
  // is drawn smaller, down to minFitSize.
  static constexpr double textMargin = 10;
  static constexpr double minFitSize = 20;

  struct Options {
    platform::Ref<platform::Group> parent;  // none: the stage's top layer
    double width = 0, height = 0;           // the frame; the text wraps at width - 20
    std::string text;                       // line breaks stay
    double fSize = defaultFontSize;         // times 0.9 on tall screens; smaller when it does not fit
    double dy = 0;                          // the text's centre in the bubble
    bool noBg = false;                      // the text alone
    bool noAnim = false;                    // no pop-in
    bool clickToContinue = false;           // a tap hides the bubble
    std::function<void()> onClicked;        // the first tap calls this instead of hiding
    std::function<void()> onComplete;       // when the bubble starts to leave
  };
  // The bubble at y = -100 in its parent; the caller sets x and y.
  static platform::Ref<GameMessage> create(const Options& options);

  struct MoveOptions {
    platform::Ms delay = 0;
    std::optional<platform::Ms> time;  // show: 800 ms; hide: the default tween duration
    std::function<void()> onStart;
    std::function<void()> onComplete;
  };
  // Slides in from beyond the right edge of the screen to where the bubble stands; brought to
  // the front when the slide starts.
  void show();
  void show(MoveOptions options);
  // Slides out to the left and removes the bubble. Ignored while it is already leaving.
  void hide();
  void hide(MoveOptions options);
  // Exactly what a tap on the bubble does.
  void doClick();

  platform::Ref<DarkFrame> darkFrame;  // nullptr with noBg
  platform::Ref<platform::Text> text;
  bool clicked = false;
  bool hiding = false;
  std::function<void()> onComplete;

 private:
  bool clickToContinue_ = false;
  std::function<void()> onClicked_;
};
