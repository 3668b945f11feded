#pragma once
// The fortune wheel itself: a round wheel with one slice per prize, a fixed pointer on its
// lower rim and a close icon. Asked to spin, it chooses the prize, turns for six seconds so
// that the prize's slice comes to rest under the pointer, ticks while it turns, and hands the
// prize to its owner. It knows nothing of counters or dialogs: the wheel overlay spends the
// spin, pays the prize and closes.
//
// Angles are degrees clockwise on the screen from the positive x axis (y points down). Prize
// i of n stands at 90 + (i - 1) * 360 / n, so prize 1 stands upright under the pointer when
// the wheel is at rest at rotation 0, and the others follow clockwise.
#include <functional>
#include <memory>
#include <vector>

#include "economy/prize.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class FortuneWheel;

struct FortuneWheelOptions {
  platform::Ref<platform::Group> parent{};  // optional; the owner may insert the wheel later
  std::function<void(const std::shared_ptr<Prize>&)> onSpinComplete{};
  std::function<void(const platform::Ref<FortuneWheel>&)> onClosed{};
};

class FortuneWheel : public platform::Group {
 public:
  static constexpr platform::Ms kTurnMs = 6000;
  static constexpr double kTickEvery = 72;     // degrees of turn between two ticks
  static constexpr double kStartPhase = 36;    // the tick phase of a new wheel
  static constexpr int kFirstSpinMaxSolved = 15;

  // Laid out for a 1422-unit high screen and scaled by content height / 1422.
  static platform::Ref<FortuneWheel> create(std::vector<std::shared_ptr<Prize>> prizes,
                                            FortuneWheelOptions options = {});

  platform::Ref<platform::Group> wheel;  // turns: the face and the prize drawings
  std::vector<std::shared_ptr<Prize>> prizes;
  platform::Ref<platform::Image> arrow;  // the pointer
  platform::Ref<platform::Image> closeIcon;
  std::function<void(const std::shared_ptr<Prize>&)> onSpinComplete;
  // Set by the owner: the wheel's lower edge; whether it closes towards the screen's centre
  // (steers the closing animation).
  double bottom = 0;
  bool iconCenter = false;

  // Chooses the prize and starts the turn; answers the chosen prize at once (the owner pays
  // it now, see Prize::credit) and hands it to onSpinComplete when the wheel stops. Nothing
  // while a turn is still running (also after cancel).
  std::shared_ptr<Prize> spin();
  // The turning flag goes off and the close icon shows again; the turn itself runs on to its
  // end.
  void cancel();
  bool isSpinning() const { return turning_; }
  // The closing animation (300 ms), then the wheel is removed and onComplete runs.
  void destroy(std::function<void()> onComplete = {});

  // Degrees of turn that count towards the first tick of the next turn; carried over from
  // one turn to the next.
  double tickPhase() const { return phase_; }
  // The pointer's place at rest (it moves 3 units down on a tick).
  double arrowRestY() const { return arrowY_; }

  // The choice of a turn (1-based): the fifth prize while the player has solved at most 15
  // levels and the setting firstSpin is on (the last one on a wheel of fewer than five),
  // otherwise the draw of a whole number from 0 to 100.
  static int choose(const std::vector<std::shared_ptr<Prize>>& prizes);
  // The winner of a draw r: the first prize whose running sum of weights reaches r, the last
  // prize when none does.
  static int winnerOf(const std::vector<std::shared_ptr<Prize>>& prizes, int r);
  // A rest angle theta for winner i of n: a whole degree inside its slice, at least 1 degree
  // from the slice's edges. The wheel rests at rotation 360 - theta.
  static int restAngle(int winner, int n);

 private:
  void tick(double v);
  void endTurn(const std::shared_ptr<Prize>& prize, double turn);

  std::function<void(const platform::Ref<FortuneWheel>&)> onClosed_;
  std::shared_ptr<platform::TweenValues> tickValue_;
  platform::TweenHandle turnTween_, tickTween_;
  bool turning_ = false;
  bool closing_ = false;
  double phase_ = kStartPhase;
  double lastTick_ = 0;
  bool ticked_ = false;
  bool pointerDown_ = false;
  double arrowY_ = 0;
};
