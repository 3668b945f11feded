#pragma once
// A header band that spells one word as a row of letter blocks grouped by syllable: the
// letters of the first `exposedBlocks` syllables show, the others are blank, and further
// syllables can be shown one at a time. Made for a hint that gives a word syllable by
// syllable.
//
// The header's origin is the top right corner of its band; everything lies left of it and
// below it. Blocks stand on the band's middle line (0.75 x letterWidth down), the first letter
// at the right, each syllable 20 units apart from the next; the row is centred on the band.
// Letters are the text's characters (code points). A block's piece depends on its place in
// its syllable: "piece_alone-2" for a syllable of one letter, "piece_end-2" for its first
// letter and, turned half round, its last, "piece_sides-2" between them.
#include <functional>
#include <string>
#include <vector>

#include "platform/display/display.hpp"

class HintHeader : public platform::Group {
 public:
  static constexpr double letterSize = 52;
  static constexpr double syllableGap = 20;

  // One letter block: the piece image and the letter over it.
  class LetterBlock : public platform::Group {
   public:
    platform::Ref<platform::Image> bg;
    platform::Ref<platform::Text> letter;
    // Tints the piece.
    void setFillColor(double r, double g, double b, double a = 1) override;
    void setTextColor(double r, double g, double b, double a = 1);
    // Shows this letter (empty: blank), at the letter's own height on the piece.
    void setLetter(const std::string& text);
  };

  struct Options {
    platform::Ref<platform::Group> parent;  // none: the stage's top layer
    std::string word;
    std::vector<std::string> syllables;     // their letters joined make the word
    int exposedBlocks = 0;
    double letterWidth = 80;
  };
  static platform::Ref<HintHeader> create(const Options& options);

  // The piece of a letter at `place` (from 1) of a syllable of `count` letters, and its turn.
  struct Piece {
    std::string image;
    double rotation = 0;
  };
  static Piece pieceFor(int place, int count);
  // The letter's height on its piece.
  static double letterY(const std::string& letter);

  std::string word;
  std::vector<std::string> syllables;
  int exposedBlocks = 0;
  double letterWidth = 80;
  std::vector<platform::Ref<LetterBlock>> letterViews;  // every letter of every syllable, in word order
  platform::Ref<platform::Shape> band;
  platform::Ref<platform::Group> row;

  // Shows the letters of syllable k (from 1); exposedBlocks := k. Other syllables stay.
  void exposeSyllable(int k);
  // Drops 200 units after 200 ms, then removes itself and calls onDone.
  void hideAndRemove(std::function<void()> onDone = nullptr);

 private:
  void build();
};
