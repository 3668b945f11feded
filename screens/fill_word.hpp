#pragma once
// The scattered-words screen (kind FillWord, proverb levels included). The level's words hide
// in a small grid of letters, each on a path of neighbouring cells; the player traces a word
// by dragging over its letters. A found word stays coloured in the grid, pops into the word
// list above the grid and reveals its part of the picture through the board. Stone cells
// belong to no word and never join a selection.
//
// What the screen keeps for the whole run of the app, beyond one level: the found-word colour
// cursor (it starts on a random one of the places 1, 4, 5, 8, 11 of FillTile::Colors and
// moves on after every word found or restored, so colours continue from level to level) and
// the stone lock (a stone reacts to one touch until the next selection update).
//
// Build a new kind screen the same way: derive from PuzzleScreen, have the grid and tiles in
// place when create returns, keep every timer and tween bound to the screen (it is the
// owner), report through the board's callbacks, register the creation function in
// screens/register_all.cpp.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "board/kit/user_input_handler.hpp"
#include "board/kit/words_holder.hpp"
#include "board/puzzle_screen.hpp"
#include "platform/core/timers.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "screens/cell_stars.hpp"

class FillWord : public PuzzleScreen, public GridInputListener {
 public:
  using Ms = platform::Ms;

  // Letter size by column count, before the tall-screen factor.
  static double letterSize(int cols);
  // The cell aspect ratio the grid is laid out with, from the ratio that would fill the area.
  static double clampAspect(double perfect);
  // Milliseconds the level waits after the last word before its completion popup.
  static constexpr Ms finishDelay = 150, proverbFinishDelay = 2000;
  static constexpr Ms entryCheckDelay = 300;  // a level complete on opening finishes then

  static platform::Ref<PuzzleScreen> create(const PuzzleScreenOptions& options);
  explicit FillWord(const PuzzleScreenOptions& options);
  ~FillWord() override;

  // --- The board's side (PuzzleScreen) --------------------------------------------------------
  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override;
  void showIntroAnim() override;
  bool exposeNext() override;
  void pause() override;
  void resume() override;
  void stop() override;
  void clearPuzzle() override;

  // --- Touch input (GridInputListener) --------------------------------------------------------
  void gridInputUpdate(const grid::Cells& cells, const grid::Cells* removed) override;
  void gridInputEnd(const grid::Cells& cells) override;

  // --- Play ---------------------------------------------------------------------------------------
  // Takes a found word, its cells in the word's own order.
  void wordFound(const std::vector<Cell>& cells, bool instant = false);
  void showFinished();
  void save();
  void showStars();

  // The colour at the run's colour cursor, and the cursor (1-based place in FillTile::Colors).
  static std::string currentColor();
  static int colorCursor();

  std::shared_ptr<FillPuzzle> fill;  // the puzzle, as its kind
  int puzzleIndex = 0;
  platform::Ref<WordsHolder> wordsHolder;
  platform::Ref<grid::Grid> grid;
  platform::Ref<platform::DisplayObject> darkFrame;
  std::unique_ptr<userInputHandler> handler;
  std::unique_ptr<CellStars> stars;
  std::size_t lastinputupdateSize = 0;
  bool firstTouch = false;
  bool animated = true;  // applyNewAnime: cells coloured and cleared with animations
  bool finishedShown = false;
  // The level-1 tutorial: touch input refused; selections kept to the first word's cells.
  bool declineInput = false;
  bool firstTraining = false;
  struct TrainInfo {
    int prevPhase = 0;                    // the last phase shown
    platform::Ref<GameMessage> prevMessage;  // the tutorial message on screen
    platform::TimerHandle nextTime;       // the next phase
  } trainInfo;
  platform::Ref<platform::Shape> backgroundOverlay;  // the tutorial's dark layer
  // The word the tutorial asks for after level 1's first word.
  static constexpr const char* tutorialSecondWord = "فيل";

  // Level-1 tutorial phases 3 and 5; false for a phase not above the last one shown.
  bool showTraining(int phase);
  // Whether the stone message was shown on this install (read once per run).
  static bool stoneMessageShown();

  // The cells of a selection that belong to the word, in selection order.
  static std::vector<Cell> cleanTiles(const std::vector<Cell>& selection, const std::vector<Cell>& word);
  // A tutorial toast, skipped within toastSpacing of the last one.
  static constexpr Ms toastSpacing = 1500;
  static void tutorialToast(const std::string& text);

 private:
  void buildWordList(const PuzzleScreenOptions& o);
  void buildGrid(const PuzzleScreenOptions& o);
  void placeBadge(int index, const platform::Ref<StarBadge>& badge);
  void showPuzzleStatus();
  void markFoundwords();
  void entryWave(Ms start);
  void flyOut(Ms start);
  void stoneTouched(const platform::Ref<EmptyTile>& stone);
  // First-time help (fill_word_help.cpp).
  void trainingWordFound(const std::string& text);
  void proverbIntro();
  void stoneMessage(const platform::Ref<EmptyTile>& stone);
  void clearHelp();
  double tutorialBubbleY() const;

  void highlightCellsWithColor(const std::vector<Cell>& cells, const std::string& color);
  void removeCellsColor(const std::vector<Cell>& cells);
  void makeCellsSolidWithColor(const std::vector<Cell>& cells, const std::string& color, bool instant);
  void setTextColor(const std::vector<Cell>& cells, std::string_view color);
  platform::Ref<letterTile> letterAt(const Cell& cell) const;

  platform::TimerHandle entryCheck_;
};
