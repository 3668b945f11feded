#pragma once
// A small card advertising one of the maker's games (an entry of the cross-promotion list):
// its icon, its title and a button that opens its link, with a close icon. It rises from the
// bottom of the screen into the free band under the dialog it goes with (the completion
// popup), so that it covers none of that dialog, and never dims or blocks the screen.
#include <optional>

#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

namespace promoPopup {

struct Options {
  // Where the card goes; none: the showing overlay scene's view, else the current scene's,
  // else the stage.
  platform::Ref<platform::Group> parent{};
  // The lowest point of the dialog it goes with, in content units (the card stays below it).
  double avoidBottom = 0;
  // Kept free at the bottom of the screen (a banner's height).
  double bottomMargin = 0;
  platform::Ms delay = 700;  // the rise starts after this
};

// Shows the card, replacing one shown before; nothing (and a console line) when the list has
// no game with a link or the band below the dialog is too small for it.
platform::Ref<platform::Group> show(Options options = {});
// The card while it shows.
platform::Ref<platform::Group> current();

}  // namespace promoPopup
