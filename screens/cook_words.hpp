#pragma once
// The letter-mix screen (kind CookWords). No question picture: a backdrop of the level's
// island lies behind everything, a small clue grid of empty cells stands in the upper part and
// the letter wheel below it. A word spelt on the wheel that is one of the grid's answers
// fills that answer's cells; a bonus word of the puzzle pays one coin through the wheel's
// dictionary badge, once; anything else is rejected by the wheel. Cells are never typed into:
// a tap on one only points at the letters below. When every answer is in, the grid falls,
// the wheel shrinks away, the island comes into focus and the board's solve flow runs.
//
// A letter-mix level pays its coin cells with `special` until the board lists it among the
// solved letter-mix levels. The record's `training` flag (the crossword's tutorial) is not
// used here: its steps need a clue keyboard this screen lacks.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "board/puzzle_screen.hpp"
#include "map/blurred_bg.hpp"
#include "platform/core/timers.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "screens/cell_stars.hpp"
#include "screens/cookie_wheel.hpp"
#include "screens/crossword_tile.hpp"

class CookWords : public PuzzleScreen {
 public:
  using Ms = platform::Ms;

  static constexpr Ms finishDelay = 1200;
  static constexpr Ms wheelDelay = 3000;
  static constexpr int explainUntil = 3;  // spFoundWords below this: the explanation runs
  static constexpr double overlayAlpha = 0.65;  // the backdrop's frosted layer

  static platform::Ref<PuzzleScreen> create(const PuzzleScreenOptions& options);
  // Lets go of the blurred islands kept for the next openings (memory pressure; the
  // benchmark's first opening).
  static void forgetKeptIslands();
  explicit CookWords(const PuzzleScreenOptions& options);
  ~CookWords() override;

  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override;
  void showIntroAnim() override;
  bool exposeNext() override;
  void pause() override;
  void resume() override;
  void stop() override;
  void clearPuzzle() override;

  // The wheel's word handler.
  CookieWheel::WordResult onWordBuilt(const std::string& word);
  void onFullAnswer(bool correct, const std::vector<platform::Ref<CrosswordTile>>& tiles);
  void onPuzzleFinished();
  void fillBoard();
  void showIsland(Ms delay);
  void explainGame(int step);
  void addCoin(double x, double y);
  void makeWheel(Ms delay);
  void save();
  void showStars();

  // Grid-tap messages shown in this run, and when the last one showed.
  struct RunState {
    int tapMessages = 0;
    std::optional<Ms> lastTapMessage;
  };
  static RunState& run();

  std::shared_ptr<CrossPuzzle> cross;
  int puzzleIndex = 0;
  platform::Ref<grid::Grid> grid;
  platform::Ref<CookieWheel> wheel;
  platform::Ref<game_map::Backdrop> bg;
  platform::Ref<platform::DisplayObject> island, overlay;  // of the backdrop, when it has them
  platform::Ref<platform::DisplayObject> image;            // a picture backdrop's picture
  platform::Ref<platform::Shape> darkLayer;
  std::vector<std::string> letters;
  // Answer text -> its clues in puzzle order; a word fills the first of them not yet solved.
  std::map<std::string, std::vector<std::shared_ptr<CrossClue>>> answers;
  double keyboardY = 0;
  bool training = false;
  bool finishedShown = false;
  std::unique_ptr<CellStars> stars;
  platform::Ref<GameMessage> explainMessage;

 private:
  void buildBackdrop(double bottom);
  // A level with a picture: the still sea, the picture blurred above the play area's foot and
  // the frosted layer over both.
  void buildPictureBackdrop(double bottom);
  // Else the level's island, blurred.
  void buildIslandBackdrop();
  // The island's blur drawn once into a picture that takes the island's place, so that its
  // zooms scale a picture instead of blurring afresh on every frame.
  void freezeIsland();
  void buildGrid(const PuzzleScreenOptions& o, double bandTop, double bandBottom);
  void popCells(const std::vector<platform::Ref<CrosswordTile>>& tiles, const std::vector<std::string>& word, Ms start);
  std::vector<platform::Ref<CrosswordTile>> tilesOf(const CrossClue& clue) const;
  void fall(Ms delay);
  void cellTapped();
  platform::Ref<CrosswordTile> cellAt(const Cell& c) const;
};
