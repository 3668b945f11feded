#pragma once
// The cell tile of the picture crossword's clue grid. A letter tile whose colour tells the
// cell's state, by the first rule that holds:
//
//   wrong ("red")       the cell's line was just judged wrong
//   gold ("gold")       the cell holds a gold letter (solved, or given by a hint)
//   current ("current") the next typed letter goes here
//   entered ("entered") the cell holds a typed letter
//   selected ("next")   the cell belongs to the selected line
//   empty ("empty")     none of these: no overlay, and a lighter "empty2" layer at half
//                       opacity over the tile
//
// A star badge on the tile (a dated puzzle's countdown) and the letter move out of each
// other's way: while the cell holds a letter, the letter sits higher and the badge shrinks.
#include <optional>
#include <string>
#include <string_view>

#include "board/kit/tiles.hpp"
#include "platform/display/display.hpp"
#include "screens/cell_stars.hpp"

class CrossKey;

class CrosswordTile : public letterTile {
 public:
  static constexpr const char* EMPTY_LETTER = "";
  struct States {
    static constexpr const char* empty = "empty";
    static constexpr const char* entered = "entered";
    static constexpr const char* selected = "next";
    static constexpr const char* current = "current";
    static constexpr const char* gold = "gold";
    static constexpr const char* wrong = "red";
  };
  static constexpr int TILE_EMPTY = 1, TILE_FILL = 2, TILE_GOLDEN = 3;
  static constexpr double baseTextOffset = -8;
  static constexpr double badgeTextOffset = -12;
  static constexpr double markScale = 0.96;
  static constexpr double emptyLayerAlpha = 0.5;

  // How much lower (positive) or higher a letter is drawn than the base offset.
  static double glyphOffset(std::string_view letter);

  struct Options {
    std::string letter;
    double width = 0, height = 0;
    double fsize = 58;
    bool golden = false;
    platform::Ref<platform::Group> parent;
  };
  static platform::Ref<CrosswordTile> create(const Options& options);

  std::string defaultColor = States::empty;
  platform::Ref<FillTile> bglayer;
  bool isWrong = false, isGolden = false, isCurrent = false, isSelected = false;
  // The star badge while its countdown runs, and where it was placed.
  platform::Ref<StarBadge> timerGroup;
  double orgY = 0;
  // Set by the answer line: the key whose letter the cell holds, and the solved mark.
  platform::Ref<CrossKey> keyTile;
  bool answered = false;

  std::string myColor() const;
  void updateColor();
  void setIsCurrent(bool flag);
  void setIsSelected(bool flag);
  void setIsWrong(bool flag);
  void setLetter(const std::string& letter, bool golden = false, bool noAnim = false);
  bool isEmpty() const { return getText().empty(); }
  // With resetMarks, drops the current and selected marks; a letter that is not gold goes.
  void clearLetter(bool resetMarks);
  // The colour now shown ("empty" while no overlay lies on the tile).
  std::string shownColor() const;

 private:
  bool hasBadge() const { return timerGroup && !timerGroup->isRemoved(); }
  void settle(const platform::Easing& ease);
  platform::TweenHandle scaleTween_;
};
