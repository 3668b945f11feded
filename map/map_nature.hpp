#pragma once
// The scenery of a band: its nature entries turned into decorations inside a drawing. Two
// passes per drawing, each walking the whole list and making only its own kinds: the kinds
// below the level buttons, then (after the buttons and heads) the kinds floating above.
// An entry of the other pass, or of a kind no pass knows, makes nothing.
//
// An entry is a list: the kind, then values by position (element 2 is the first value). x
// values are design units (times k = W / 800); y values the tables mark are times f (1 for a
// map row, W / 800 for the home backdrop and the postcard). A decoration with a scale gets
// it multiplied once by the decoration scale.
//
// The pictures "image", "item" and "fence" are drawn here; the animated decorations register
// their kind when they are built (setKind).
#include <functional>
#include <string>

#include "map/map_part.hpp"

namespace map_nature {

using platform::Json;
using Mode = PartDrawing::Mode;

enum class Pass { Below, Above };

struct Context {
  map_part& part;
  const platform::Ref<PartDrawing>& drawing;
  Mode mode;
  bool hasCurrLevel = false;  // the band holds the current level (the pass above)
  double W = 800;
  double k = 1;               // design x to content units
  double f = 1;               // design y to content units, for the values that convert
  // The group a standing decoration goes into: the nature group in mode "main", else the drawing.
  platform::Ref<platform::Group> standing() const;
};

// Makes the decoration of one entry; returns it when its scale should get the decoration
// scale (nullptr otherwise).
using Maker = std::function<platform::Ref<platform::DisplayObject>(const Json& entry, const Context& ctx)>;

// W / 800 above 1, else 0.7 + 0.3 x W / 800.
double decorationScale(double W);

void setKind(Pass pass, const std::string& kind, Maker maker);

void drawNatureBelow(map_part& part, const platform::Ref<PartDrawing>& drawing, Mode mode);
void drawNatureAbove(map_part& part, const platform::Ref<PartDrawing>& drawing, Mode mode, bool hasCurrLevel);

// A number value of an entry (element index from 1), or nothing.
std::optional<double> number(const Json& entry, std::size_t index);

}  // namespace map_nature
