#pragma once
// The word-search screen (kind Hollin). A square-celled grid of white letters hides the
// level's words, each in a straight line in one of the eight compass directions; every word
// stands for one drawing in the picture above. The player drags from a word's first letter to
// its last; the selection snaps to a row, a column or an exact diagonal and is drawn as a
// coloured capsule under the letters. A found word keeps its capsule and reveals its drawing
// through the board. The level's title stands in the board's header.
//
// What the screen keeps for the whole run of the app: the capsule colour cursor (it starts
// on a random one of the places 1, 4, 5, 8 of `colors` and moves on after every word found or
// restored, so colours continue from level to level).
//
// Level 10 carries a guided tutorial (hollin_help.cpp) that runs at every visit.
//
// A dated puzzle may give words star countdowns: each word's badge stands on its drawing in
// the picture and finding the word before it runs out wins its star.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "board/kit/user_input_handler.hpp"
#include "board/puzzle_screen.hpp"
#include "platform/core/timers.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "screens/cell_stars.hpp"

class Hollin : public PuzzleScreen, public GridInputListener {
 public:
  using Ms = platform::Ms;

  // The capsule palette.
  static const std::vector<std::string> colors;
  static constexpr const char* lineSideFile = "res/ui2/hollin/line_side.png";
  static constexpr const char* lineCenterFile = "res/ui2/hollin/line_center.png";
  static constexpr Ms finishDelay = 500;
  static constexpr Ms waveStep = 120, waveTime = 600;
  static constexpr Ms restoreStep = 200;
  static constexpr int tutorialLevel = 10;
  static constexpr int graceSeconds = 1;
  static constexpr Ms starHideDelay = 2000;
  static constexpr Ms badgeShowStep = 300, badgeShowDelay = 200;

  // Letter size by row count, before the tall-screen factor.
  static double letterSize(int rows);

  static platform::Ref<PuzzleScreen> create(const PuzzleScreenOptions& options);
  explicit Hollin(const PuzzleScreenOptions& options);
  ~Hollin() override;

  // --- The board's side (PuzzleScreen) --------------------------------------------------------
  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override;
  void showIntroAnim() override { showIntroAnim(0); }
  void showIntroAnim(Ms delay);
  // One hint letter; true only when a letter was newly revealed.
  bool exposeNext() override;
  void clearPuzzle() override;
  // Star countdowns of a dated puzzle.
  void pause() override;
  void resume() override;
  void stop() override;
  void save();
  void showStars();

  // --- Touch input (GridInputListener) --------------------------------------------------------
  void gridInputUpdate(const grid::Cells& cells, const grid::Cells* previous) override;
  void gridInputEnd(const grid::Cells& cells) override;

  // --- Play ---------------------------------------------------------------------------------------
  void wordFound(const std::string& word, const std::vector<Cell>& cells);
  // The capsule over a straight run from cells' first to last; nullptr when an end has no tile.
  platform::Ref<platform::Group> addLine(const std::vector<Cell>& cells, const std::string& color, bool animate,
                                         Ms delay = 0);
  void addFoundLines();
  void setTextColor(const std::vector<Cell>& cells, std::string_view color);
  void removeHighlight(const std::vector<Cell>& cells);
  std::string cellsToWord(const std::vector<Cell>& cells) const { return hollin->cellsToWord(cells); }

  // The colour at the run's cursor and the cursor (1-based place in `colors`).
  static std::string currentColor();
  static int colorCursor();
  static void advanceColor();

  std::shared_ptr<HollinPuzzle> hollin;  // the puzzle, as its kind
  int puzzleIndex = 0;
  platform::Ref<grid::Grid> grid;
  platform::Ref<platform::DisplayObject> darkFrame;
  platform::Ref<platform::Group> gridLines;
  platform::Ref<platform::Group> linesGroup;  // made with the first capsule
  platform::Ref<platform::Group> currLine;    // the capsule of the selection in progress
  std::unique_ptr<userInputHandler2> handler;
  // The words' star countdowns, keyed by word index (the badge while one runs, won or not).
  std::unique_ptr<CellStars> wordsToTimer;
  bool finishedShown = false;

  // The tutorial (hollin_help.cpp).
  std::optional<int> trainingPhase;
  platform::Ref<platform::DisplayObject> trainingGroup;  // dark layer or spotlight now shown
  std::optional<std::string> trainWordToFind;
  platform::Ref<GameMessage> gameMessage;
  void nextTrainingPhase();

 private:
  void buildGrid(const PuzzleScreenOptions& o);
  void loadStars();
  void placeBadge(int word, const platform::Ref<StarBadge>& badge);
  void finish();
  void flyOut(Ms start);
  platform::Ref<letterTile> letterAt(const Cell& cell) const;
  std::vector<Cell> tilesOf(const std::vector<Cell>& cells) const;
  void resetTiles(const std::vector<Cell>& cells);
  // Tutorial steps.
  void showTrainingPhase(int phase);
  void clearTrainingGroup();
  void showWordHelp(const char* text, int skipAbove, bool spotlight);
  platform::Ref<GameMessage> bubble(const platform::Ref<platform::Group>& parent, const std::string& text,
                                    double width, double height);
  platform::Ref<platform::DisplayObject> spotlight(const std::vector<Cell>& cells);
  void clearHelp();

  platform::TimerHandle waveEnd_;
  std::vector<platform::TimerHandle> helpTimers_;
  double contentW_ = 0;
};
