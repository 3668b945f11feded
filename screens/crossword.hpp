#pragma once
// The picture crossword (kind Crosswrod). A small grid of clue cells fills the play area and
// a keyboard band lies under it; the clues are pictures. Tapping or dragging on the grid
// chooses a clue: its picture slides into the board's picture area (empty until then), its
// cells become the answer line and a keyboard of its letters and some decoys comes up.
// Tapped keys fill the line; a full line is judged at once. A correct line turns gold, pays
// its coin cells, wins its star badges and sends the keyboard flying apart; a wrong one
// flashes red and keeps its letters until the player takes them out. The paid hint writes
// the next letter of the chosen line in gold.
//
// Answers across run from right to left: the head of an across answer is its rightmost cell.
//
// A level marked `training` carries a guided tutorial (crossword_help.cpp) until the player
// has been through it once (crossExplained).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/grid.hpp"
#include "board/kit/user_input_handler.hpp"
#include "board/puzzle_screen.hpp"
#include "platform/core/timers.hpp"
#include "puzzle/model/cross_puzzle.hpp"
#include "screens/cell_stars.hpp"
#include "screens/cross_keyboard.hpp"
#include "screens/crossword_tile.hpp"

class Crossword : public PuzzleScreen, public GridInputListener {
 public:
  using Ms = platform::Ms;

  static constexpr double keyboardBand = 230;
  static constexpr double keyboardWidth = 560, keyboardHeight = 220;
  static constexpr double maxPictureHeight = 372;
  static constexpr Ms finishDelay = 800;
  static constexpr Ms finishedOnOpenDelay = 2800;
  static constexpr Ms toastGap = 2200;

  static platform::Ref<PuzzleScreen> create(const PuzzleScreenOptions& options);
  explicit Crossword(const PuzzleScreenOptions& options);
  ~Crossword() override;

  // --- The board's side (PuzzleScreen) --------------------------------------------------------
  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override;
  void showIntroAnim() override;
  bool exposeNext() override;
  void pause() override;
  void resume() override;
  void stop() override;
  void clearPuzzle() override;
  void save();
  void showStars();

  // --- Touch input (GridInputListener) --------------------------------------------------------
  void gridInputUpdate(const grid::Cells&, const grid::Cells*) override {}
  void gridInputEnd(const grid::Cells& cells) override;

  // --- Play ---------------------------------------------------------------------------------------
  void markClue(const std::shared_ptr<CrossClue>& clue);
  void onLineSelected(const std::shared_ptr<CrossClue>& clue);
  void showKeys(const std::shared_ptr<CrossClue>& clue);
  void hideKeys(std::function<void()> onDone);
  void showImage(const std::shared_ptr<CrossClue>& clue);
  void onFullAnswer(bool correct, const CrossLineHolder::Tiles& tiles);
  void fillBoard();
  void flyAway(Ms delay);
  // The tutorial: moves on by `step` phases.
  void showHelp(int step = 1);

  // Where a clue's picture is read from: the resources, or a downloaded file by its bare name.
  // Nothing for a name that may not be read there.
  struct PictureSource {
    std::string name;
    bool downloaded = false;
  };
  static std::optional<PictureSource> pictureSource(const CrossPuzzle& puzzle, const std::string& name);

  std::shared_ptr<CrossPuzzle> cross;
  int puzzleIndex = 0;
  platform::Ref<platform::Group> imageGroup;
  platform::Ref<grid::Grid> grid;
  std::unique_ptr<userInputHandler> handler;
  double keyboardY = 0;
  platform::Ref<CrossKeyboard> keyboard;
  std::unique_ptr<CrossLineHolder> corssLineHolder;
  std::shared_ptr<CrossClue> selectedClue;
  std::optional<CrossPuzzle::Direction> lastDirection;
  std::shared_ptr<platform::ImageSheet> sheet;
  std::unique_ptr<CellStars> stars;
  bool finishedShown = false;

  // The clue picture now shown, its colour backdrop and its silhouette backdrop.
  platform::Ref<platform::DisplayObject> picture, pictureBg, pictureThel;

  // The tutorial (crossword_help.cpp).
  std::optional<int> trainingPhase;
  platform::Ref<platform::DisplayObject> trainingGroup;  // the spotlight of the marker
  platform::TimerHandle trainTimer;
  std::optional<Cell> currClueHead;
  std::shared_ptr<CrossClue> trainingClue;  // the clue of phases 1 and 2
  std::optional<Ms> lastToast;
  platform::Ref<GameMessage> trainingMessage;

  // The keys of the tutorial's answer, rearranged: the fifth, third, first, fourth and second
  // letters, then "ر" in place of the sixth, then the rest in order.
  static std::vector<std::string> trainingKeys(const std::vector<std::string>& unshuffled);

 private:
  void buildGrid(const PuzzleScreenOptions& o);
  platform::Ref<CrosswordTile> tileAt(const Cell& c) const;
  void entryAnimation(Ms start);
  void finish(Ms delay, Ms flyDelay);
  platform::Ref<platform::DisplayObject> makePicture(const CrossClue& clue);
  // Tutorial steps.
  bool tutorialStops(const grid::Cells& cells, std::optional<CrossPuzzle::Direction> orientation);
  void showTrainingPhase();
  void showMarker(const Cell& cell);
  void hideMarker();
  void pressTrainingKeys(Ms start);
  void toast(const std::string& text);
  std::shared_ptr<CrossClue> tutorialClue(int phase) const;

  double contentW_ = 0, contentH_ = 0;
  double pictureMiddle_ = 0;  // the middle of the picture area, header included
  int keysGeneration_ = 0;    // one per selection: a keyboard waiting for a hide shows only for the last
  std::vector<platform::TimerHandle> keyPresses_;
};
