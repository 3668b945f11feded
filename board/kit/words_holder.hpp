#pragma once
// The panel of word bubbles above the letter grid: one bubble per answer word, in the
// puzzle's word order, laid out in lines that run from right to left. A bubble is an empty
// slot frame with the word's tile over it; the tile is hidden until the word is found (or
// was found before), then pops in. When the puzzle is solved every bubble hops up in turn.
//
// Two layouts share the options and the methods: the classic one, and the alternative one
// the configuration member newWordLayout switches to (read once per run, at first use).
//
//                      classic                               alternative
//   font sizes         62, 60 ... 6 (from 52 on tall          whole sizes 20 to 62 by
//                      screens), the first that fits          bisection, the largest that fits
//   gaps (h, v)        7, 7                                   10, 6
//   slot width         text + 30 + 7 (28 + 7 on tall)         text + 4 + 0.6 x text height
//   line height        tallest text x 0.88 + 7                tallest text x 0.88 + 8
//   frame (visible)    slot - 7 by line - 7                   slot - 10 by line - 6
//   text offset        -2                                     -2.5
//
// A size fits when the slot widths together are less than width x the lines the height
// offers (at least one). When none fits, the smallest size is used; a word still wider than
// the panel gets a smaller size of its own, so nothing reaches past the panel's edges and no
// line stays empty. The panel can then be taller than `height`: callers place what follows
// by its real height.
//
// The panel's own coordinates run from x = 0 at its left edge to x = width, and from y = 0
// at its top downward.
#include <map>
#include <string>
#include <vector>

#include "board/kit/tiles.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"

class WordsHolder : public platform::Group {
 public:
  enum class Layout { Classic, Alternative };

  struct Options {
    platform::Ref<platform::Group> parent;  // none: the stage's top layer
    std::vector<std::string> words;         // never empty
    double width = 0;
    double height = 0;                      // what the lines should fit into
    std::vector<std::string> exposedWords;  // shown at once, 100 ms apart from 500 ms
  };
  // Lays the panel out in the configured layout.
  static platform::Ref<WordsHolder> create(const Options& options);
  static platform::Ref<WordsHolder> create(const Options& options, Layout layout);
  static Layout configuredLayout();

  // Pops in the bubble of `word` after `delay` ms: the first copy not shown yet of a word
  // listed several times, or the last copy again when all are shown. Unknown words are
  // ignored.
  void exposeWord(const std::string& word, platform::Ms delay);
  // Every bubble hops up in turn and stays lifted.
  void showSolved();

  std::vector<platform::Ref<letterTile>> filledTiles;  // word tiles, in word order
  std::vector<platform::Ref<FillTile>> emptyTiles;     // slot frames, in word order
  // The word tiles of each word text, one per copy in list order.
  std::map<std::string, std::vector<platform::Ref<letterTile>>> wordsBubbles;

  Layout layout = Layout::Classic;
  double fontSize = 0;          // the fitted size
  double lineHeight = 0;
  int lineCount = 0;
  std::vector<int> lineOf;      // the line (from 1) of each word
  std::vector<double> slotWidth;

  static bool isExposed(const platform::Ref<letterTile>& tile);

 private:
  struct Measure;
  Measure measure(const std::vector<std::string>& words, double size) const;
  void build(const Options& o);
  void shiftTiles(int word, double dx);
  void centreLine(const std::vector<int>& words, double cursor, bool lastLine);

  double width_ = 0;
};
