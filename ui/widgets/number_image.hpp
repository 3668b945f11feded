#pragma once
// A whole number drawn with the digit images of the level sheet (level buttons, the board's
// level badge, friend entries), centred on the group's origin. The digits come from the
// caller: the map's level sheet has them (LevelsSheet::newNumberImage).
#include <functional>

#include "platform/display/display.hpp"

struct NumberImageOptions {
  // Adds to parent, and returns, the image of one digit from 0 to 9 (nullptr when it has none).
  using DigitImage = std::function<platform::Ref<platform::Image>(const platform::Ref<platform::Group>& parent,
                                                                  int digit, double width, double height)>;

  platform::Ref<platform::Group> parent;  // required (none: the stage's top layer)
  DigitImage digitImage;                  // required; without it no digit is drawn
  long long number = 0;                   // a whole number from 0 up
  double space = 0;                       // added between neighbouring digits
  double height = 0;                      // accepted; the digits keep the sheet's size
};

class NumberImage : public platform::Group {
 public:
  // A negative number is drawn by its digits alone, with a console line.
  static platform::Ref<NumberImage> create(const NumberImageOptions& options);

  // Passes the colour to every digit image.
  void setFillColor(double r, double g, double b, double a = 1) override;

  double rowWidth = 0;  // the digits' widths plus the gaps, before the group's scale
};
