#pragma once
// A clipped panel parked just outside one edge of the screen that slides in and out (the
// home screen's side menu is a left panel).
//
// The panel is a container of width x height whose origin is its centre: children are laid
// out around (0, 0). It starts at its hidden place on the stage's top layer; callers insert
// it into their own group like any display object.
#include <functional>
#include <optional>
#include <string>

#include "platform/core/clock.hpp"
#include "platform/core/easing.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/display.hpp"

class Panel : public platform::Container {
 public:
  struct Options {
    std::string location = "top";  // "top", "bottom", "left" or "right": the edge it slides from
    // Defaults: the content width and a third of the content height for "top" and "bottom",
    // a third of the content width and the content height for "left" and "right".
    std::optional<double> width, height;
    platform::Ms speed = 500;  // slide time
    platform::Easing inEasing, outEasing;  // empty: linear
    std::function<void(Panel&)> onComplete;  // told when a slide ends
  };

  // Builds the panel at its hidden place. An unknown location is read as "top" (with a
  // console line).
  static platform::Ref<Panel> newPanel(Options options);
  static platform::Ref<Panel> newPanel();

  // Slides in over `speed` ms.
  void show();
  // Slides out over `speed` ms, or 200 ms with `fast`.
  void hide(bool fast = false);

  // With onComplete: "shown" or "hidden", the last slide (set when the slide starts).
  std::string completeState;

  const Options& options() const { return options_; }
  const std::string& location() const { return options_.location; }
  // The panel's (x, y) when hidden and when shown.
  platform::Point hiddenPlace() const { return hidden_; }
  platform::Point shownPlace() const { return shown_; }

  Panel(double w, double h) : Container(w, h) {}

 private:
  void slide(platform::Point to, platform::Ms time, const platform::Easing& easing, const char* state);

  Options options_;
  platform::Point hidden_{}, shown_{};
  platform::TweenHandle slide_;
};
