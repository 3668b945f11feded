#pragma once
// A level's button on the world map. Its look tells the puzzle kind, whether the level is
// solved, current or locked, and whether it is the island's award level: the special icon
// until it is solved, the island's token in its frame afterwards.
//
// With n the button's level and c the current level: solved when n < c, current when n = c,
// locked when n > c. The map part places the button, bobs it and listens on its touch area.
#include <string>

#include "platform/display/display.hpp"

class LevelButton : public platform::Group {
 public:
  enum class State { Solved, Current, Locked };

  static constexpr double kTouchSize = 95;
  static constexpr double kTokenWidth = 112.2, kTokenHeight = 100.65, kTokenRotation = 29;
  static constexpr double kSpecialRotation = -10;
  static constexpr const char* kLetterMixOpen = "#65a5ff";
  static constexpr const char* kLetterMixLocked = "#a0a0ff";
  static constexpr platform::Ms kPulsePeriod = 2100;
  static constexpr platform::Ms kBobTime = 1000;
  static constexpr double kBobRise = 3;

  // The button of level n when the current level is c, unplaced and not inserted. isAward:
  // n is the band's award level; token: the band's award token (an island key); online: the
  // band is an online band.
  static platform::Ref<LevelButton> newLevelButton(int n, int c, bool isAward, const std::string& token, bool online);

  static State stateOf(int n, int c) { return n < c ? State::Solved : n == c ? State::Current : State::Locked; }
  // The sheet kind of a level's look (5 for a proverb level; 1 for a level the catalogue lacks).
  static int displayKind(int n);
  // The scale and opacity of a button that is not an award button.
  struct Look {
    double scale = 1, alpha = 1;
  };
  static Look lookOf(State state, bool notched);
  // The special icon's picture (configuration specialIcon, a plain key; else "cup").
  static std::string specialIconFile();

  // Starts the endless bobbing: up 3 units in 1000 ms (in-out sine) after the delay, then
  // back down, and so on.
  void shake(platform::Ms delay);

  int level = 0;
  State state = State::Locked;
  bool dynamic = false;       // on an online band: the map fetches the level before opening it
  bool isAward = false;
  bool specialSolved = false;  // the award token is still hidden under the special icon
  platform::Ref<platform::DisplayObject> levelBg;  // the picture, token group or special icon
  platform::Ref<platform::Image> levelBg2;         // the special icon over a hidden token
  platform::Ref<platform::Shape> touchArea;
  platform::Ref<platform::Sprite> glow;
  platform::Ref<platform::Image> shadow;
  platform::Ref<platform::Group> number;

 protected:
  // What the event maps' buttons (a variant of this one) share.
  // The current level's glow and the shadow.
  void addGlowAndShadow(bool current);
  // Pulses for ever around base: base + 0.01 + 0.03 x sin(2 pi t / 2100 ms).
  void pulse(double base);
  // The award level's rocking (+-6 degrees in 2600 ms) and pulse (+-0.03 in 1300 ms).
  void rock();
  // The award token under its mask in the special frame; a token the resources lack is
  // taken from documentsToken in the documents folder when one is named.
  platform::Ref<platform::Group> tokenGroup(const std::string& token, const std::string& documentsToken = "");
  // The invisible 95 x 95 hit area.
  void addTouchArea();

 private:
  void bob(bool up);
};
