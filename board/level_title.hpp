#pragma once
// The level title line of the board's header: the level word (or a dated puzzle's title),
// the level number, and a subtitle or a word-search title, fitted into the header's free
// width between the map button and the coin counter.
#include <optional>
#include <string>

#include "platform/display/display.hpp"
#include "puzzle/model/puzzle.hpp"

namespace levelTitle {

// The title of a dated puzzle: a Ramadan day, a World Cup day or any other dated day.
std::string datedTitle(const ::date& day, std::optional<int> ramadanLevel, std::optional<int> worldcupLevel);

// Width of a line: the widths of its texts that are not empty, added up.
double lineWidth(std::initializer_list<const platform::Text*> texts);

// Lays texts out as one line around centerX: the block is as wide as the line plus every
// gap (those of empty texts too); from its right edge the texts, in the order given, are
// placed leftwards, each non-empty one taking its width and then its gap.
struct Item {
  platform::Text* text;
  double gap;
};
void layoutLine(std::initializer_list<Item> items, double centerX);

struct Line {
  platform::Ref<platform::Text> title;    // the level word or the dated title
  platform::Ref<platform::Text> number;   // the level number ("" for dated puzzles)
  platform::Ref<platform::Text> subtitle; // proverb or record header, when there is one
  platform::Ref<platform::Text> hollinTitle;  // made here for a word search with a title
};

// Places the word and the number around centerX, then fits the line into availWidth:
// shrinking the fonts, then emptying the level word and the number when it still does not
// fit. For a word search with a title, the "- title" text is made in parent.
void fit(Line& line, const Puzzle& puzzle, const platform::Ref<platform::Group>& parent, double centerX,
         double availWidth);

// Keeps the laid-out line between left and right (its parent's x): moved the least it takes
// to lie inside, and scaled down about its middle when it is wider than the room.
void keepWithin(const Line& line, double left, double right);

}  // namespace levelTitle
