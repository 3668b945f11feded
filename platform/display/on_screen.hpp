#pragma once
// What the player sees now, read from the display tree. An object is shown when it is on the
// stage, visible together with all its ancestors, its alpha and theirs above 0, and some part
// of it lies on the screen and inside every clipping container above it. A group is shown
// when one of its children is. Headless scripts and tests find buttons, tiles and texts by
// this, by name or by text, instead of by coordinates.
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/display.hpp"

namespace platform {
class Stage;
}

namespace platform::onscreen {

struct Shown {
  Ref<DisplayObject> object;
  Bounds box;        // the part on the screen and inside the clips, in content units
  double alpha = 1;  // with the ancestors' alphas
  Point centre() const { return {(box.xMin + box.xMax) / 2, (box.yMin + box.yMax) / 2}; }
};

// Every shown object in drawing order: the last one is drawn on top.
std::vector<Shown> shownObjects(const Stage& stage);

// Names are a role word, or a kind and its details joined by ":" ("tile:2,3:ب"). A wanted
// name matches the same name and every name that continues it after a ":", so "tile:2,3"
// finds that tile whatever its letter.
bool nameMatches(std::string_view name, std::string_view wanted);
// Runs of white space as one space, none at the ends: how texts and names are compared.
std::string squeezeSpaces(std::string_view s);

// The objects that do not show but take touches (invisible touch areas reached by the stage's
// hit test, with touch or tap listeners), in drawing order; box is their part on the screen.
std::vector<Shown> hiddenTouchAreas(const Stage& stage);

// True when a touch at the content point reaches an object with touch or tap listeners.
bool takesTouchAt(const Stage& stage, Point p);

// The shown tree, and the hidden objects that still take touches, as JSON. Each node:
// {"kind", "name"?, "text"?, "file"?, "bounds": [xMin, yMin, xMax, yMax], "alpha" (with the
// ancestors'), "visible" (shown), "touchable" (has listeners and is reached by touches),
// "extent"? (a leaf's whole box where it reaches past the screen, cut by the clips of its
// containers alone), "ink"? (a shown text's glyphs, from the stage's text metrics: the real
// font in the game), "children"?}. Numbers are rounded to hundredths.
Json describe(const Stage& stage);

}  // namespace platform::onscreen
