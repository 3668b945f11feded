#pragma once
// What the crossword makes for the clue the player chose:
//
//  - CrossKeyboard: a small panel of letter keys, the answer's letters and some decoys. A key
//    is free, used (its letter stands in the line) or disabled (its letter is already shown
//    in gold on the grid: only the first key of each such letter).
//  - CrossLineHolder: the answer line over the clue's cells. Tapped keys fill it from its
//    first empty cell; a typed letter tapped on the grid goes back to its key; a full line is
//    judged at once. Gold letters (hints, crossing answers) are never taken out.
//
// A used key and the cell that holds its letter know each other.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/keys.hpp"
#include "platform/core/clock.hpp"
#include "platform/display/display.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "screens/crossword_tile.hpp"
#include "ui/widgets/dark_frame.hpp"

class CrossKey : public KeyBase {
 public:
  static constexpr const char* faceFile = "res/ui2/crossword/bttn_crossword.png";
  static constexpr const char* usedFaceFile = "res/ui2/crossword/bttn_crossword_empty.png";
  static constexpr double fontSize = 58;
  static constexpr double freeY = -8, usedY = -2;

  static platform::Ref<CrossKey> create(const std::string& letter, double width, double height);

  std::string getLetter() const override { return letter; }
  bool isTapped() const { return clicked; }
  const std::string& getText() const { return letter; }
  // Free to used; with byHint the normal face goes as well. False when nothing changed.
  bool click(bool byHint = false);
  // Used to free. False when nothing changed.
  bool unclick();
  bool toggle(bool byHint = false);
  // Used for good: its letter is already on the grid.
  void disable();

  double width() const override { return w_; }
  double height() const override { return h_; }

  std::string letter;
  platform::Ref<platform::Image> bg1, bg2;
  platform::Ref<platform::Text> letterText;
  bool clicked = false;
  bool clickable = true;
  bool noSound = false;
  platform::WeakRef<CrosswordTile> crossTile;  // the cell holding this key's letter

 private:
  // Makes the letter smaller where its ink, at the free or the used height, would leave the key's face.
  void fitLetter();
  double w_ = 0, h_ = 0;
};

class CrossKeyboard : public platform::Group {
 public:
  static constexpr platform::Ms entryTime = 250, gridEntryTime = 500, hideTime = 250;
  static constexpr platform::Ms flyTime = 400;

  struct Options {
    platform::Ref<platform::Group> parent;
    double width = 560, height = 220;
    int rows = 2, cols = 5;
    std::vector<std::string> letters;
    std::vector<CrossPuzzle::ExposedLetter> exposedLetters;
    std::function<void(const platform::Ref<CrossKey>&)> onLetterTapped;  // at the start of a touch
  };
  static platform::Ref<CrossKeyboard> create(const Options& options);

  // The first key, in key order, that shows the letter and is not used.
  platform::Ref<CrossKey> getKeyWithLetter(const std::string& letter) const;
  // Shrinks and fades the panel and the keys in 250 ms; the keyboard stays. onComplete runs
  // at the end unless `owner` ended first, also when the keyboard had already flown apart.
  void hide();
  void hide(const platform::Owner& owner, std::function<void()> onComplete);
  // The keys fly apart and the keyboard removes itself.
  void vansk();

  platform::Ref<DarkFrame> bg;
  platform::Ref<Keys> lettersGrid;
  std::vector<platform::Ref<CrossKey>> keys;  // in the order of the letters
};

class CrossLineHolder {
 public:
  using Tiles = std::vector<platform::Ref<CrosswordTile>>;

  struct Options {
    std::shared_ptr<CrossPuzzle> puzzle;
    platform::Ref<grid::Grid> grid;
    std::shared_ptr<CrossClue> clue;
    std::function<void(bool correct, const Tiles& tiles)> onFullAnswer;
  };
  explicit CrossLineHolder(Options options);
  ~CrossLineHolder();
  CrossLineHolder(const CrossLineHolder&) = delete;
  CrossLineHolder& operator=(const CrossLineHolder&) = delete;

  struct Empty {
    platform::Ref<CrosswordTile> tile;
    int place = 0;  // from 1, in answer order
  };
  std::optional<Empty> getFirstEmpty() const;
  std::string getWord() const;
  const std::shared_ptr<CrossClue>& getClue() const { return clue; }
  // Puts the key's letter into the first empty cell (gold with byHint), or takes it out again
  // when the key is used. True when a letter was put in.
  bool pushLetter(const platform::Ref<CrossKey>& key, bool byHint = false);
  void checkAnswer();
  Tiles onCorrect();
  void onWrong();
  // Takes every typed letter out silently. With resetMarks the unsolved cells lose their
  // marks; without, the current mark moves to the first empty cell.
  void clear(bool resetMarks);
  void destroy();
  bool solved() const { return solved_; }

  std::shared_ptr<CrossPuzzle> puzzle;
  std::shared_ptr<CrossClue> clue;
  Tiles crossTiles;

 private:
  bool lineTap(const platform::Ref<CrosswordTile>& tile);
  // The cell's typed letter back to its key; false for a gold cell or one without a key.
  bool takeOut(const platform::Ref<CrosswordTile>& tile, bool silent);
  void markCurrent();
  void bounce(int from, int to);

  std::function<void(bool, const Tiles&)> onFullAnswer_;
  std::vector<std::pair<platform::Ref<CrosswordTile>, int>> taps_;
  bool solved_ = false;
};
