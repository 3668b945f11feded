#pragma once
// A text label that cross-fades and stretches into a new text: the old text stretches to the
// new width while it fades out, the new one starts at the old width and relaxes to its own
// while it fades in.
#include <string>
#include <vector>

#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

struct MorphingLabelOptions {
  std::string text;
  platform::Ref<platform::Group> parent;  // none: the stage's top layer
  double x = 0, y = 0;
  double width = 0;   // wrap width; 0: none
  double height = 0;  // box height; 0: as measured
  std::string font;
  double fontSize = 22;
  platform::TextAlign align = platform::TextAlign::Left;
};

class MorphingLabel : public platform::Text {
 public:
  static platform::Ref<MorphingLabel> newLabel(const MorphingLabelOptions& options);

  // Changes the text with the morph over `time` ms; the same text changes nothing.
  void morphText(const std::string& newText, platform::Ms time = 300);

  // Applies the colour and remembers it in textColor (three or four components).
  // The colour is kept as given (three or four channels) for the morph's copy.
  void setFillColor(double r, double g, double b);
  void setFillColor(double r, double g, double b, double a) override;

  std::vector<double> textColor;
  bool initializedWithWidth = false;
  platform::TextAlign initialAlign = platform::TextAlign::Left;  // the alignment it was made with
  std::string initialFont;
  double initialFontSize = 22;
  // The fading copy of the previous text while a morph runs.
  platform::Ref<platform::Text> _copyLabel;

 private:
  platform::TweenHandle labelTween_;
};
