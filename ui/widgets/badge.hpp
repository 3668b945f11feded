#pragma once
// A small round tag with a number on it: it pops in when the number becomes positive and
// hides at 0.
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class badge : public platform::Group {
 public:
  static constexpr const char* tagFile = "res/ui/hint_number_tag.png";

  // At (x, y) in parent, hidden; the tag is 2 x size square, the number's font size is
  // fitted once on "0" to at most size; every pop-in waits `delay` ms. Ends with
  // setNumber(number).
  static platform::Ref<badge> create(const platform::Ref<platform::Group>& parent, double x, double y, double size,
                                     int number, platform::Ms delay);

  // Above 0 while hidden and showing "0": pops in after the delay. 0: hidden at once. The
  // text shows n in every case.
  void setNumber(int n);

  platform::Ref<platform::Image> tag;
  platform::Ref<platform::Text> text;
  platform::Ms delay = 0;

 private:
  platform::TweenHandle popIn_;
  double ownXScale_ = 1, ownYScale_ = 1;
};
