#pragma once
// What the board reads of a puzzle object beyond the fields every kind shares: the display
// fields of the kinds that have them, and the cells the coin tiles may hide under.
#include <optional>
#include <string>
#include <vector>

#include "puzzle/model/puzzle.hpp"

namespace puzzleView {

// A scattered-words level whose found words reveal a proverb.
bool isProverb(const Puzzle& p);
// The record did not ask for a zoomable picture (kinds without the field: true).
bool noScale(const Puzzle& p);
// The picture zooms: a scattered-words record with doScale (never a proverb row), a word
// search whose record sets noScale false, every syllable picture.
bool zoomable(const Puzzle& p);
// The picture's fixed scale: the record's scaleBy; -1 (fill the height below the header) for
// a word search with fv; nothing otherwise.
std::optional<double> scaleBy(const Puzzle& p);
// The zoom icon fades to almost nothing (syllable pictures unless the record says otherwise).
bool hideScale(const Puzzle& p);
// The picture stays below the header band (the header then never slides away by itself): on
// tall screens, under a subtitle and in word searches, unless the level has a hidden-word map.
bool reservesHeaderBand(const Puzzle& p, bool tallScreen, bool hasSubtitle);
// The record's hideHeader is false: the header never slides away.
bool keepsHeader(const Puzzle& p);
// The subtitle under (or beside) the title: the record's header, else "إكشف المثل" for a
// proverb; nothing for a puzzle with neither.
std::optional<std::string> subtitle(const Puzzle& p);
// The subtitle's x offset (the record's dx), 0 when unset.
double titleDx(const Puzzle& p);
// The title of a word search, "" for other kinds.
std::string hollinTitle(const Puzzle& p);
// The number of words (scattered words, word search, syllables) or clues.
int wordCount(const Puzzle& p);
// The cells coin tiles may hide under: for scattered words and word search the cells of each
// word in word order (a shared cell twice); for the others every cell, row by row, that the
// puzzle counts as available.
std::vector<Cell> coinCandidates(const Puzzle& p);

}  // namespace puzzleView
