#pragma once
// A whole number drawn with the digit images of the level sheet (level buttons, the board's
// level badge, friend entries), centred on the group's origin.
#include "platform/display/display.hpp"

struct NumberImageOptions {
  platform::Ref<platform::Group> parent;  // required (none: the stage's top layer)
  long long number = 0;                   // a whole number from 0 up
  double space = 0;                       // added between neighbouring digits
  double height = 0;                      // accepted; the digits keep the sheet's size
};

class NumberImage : public platform::Group {
 public:
  // A negative number is drawn by its digits alone, with a console line.
  static platform::Ref<NumberImage> create(const NumberImageOptions& options);

  // Passes the colour to every digit image.
  void setFillColor(double r, double g, double b, double a = 1);

  double rowWidth = 0;  // the digits' widths plus the gaps, before the group's scale
};
