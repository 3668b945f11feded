#pragma once
// The word-syllables screen (kind Syllable). Under the board's picture it shows, from top to
// bottom, the answer field with its submit button, the word panel and a grid of syllable
// tiles. The player taps tiles: each tap adds the tile's syllable to the field or takes it out
// again, and after every tap the field's text is checked against the words not found yet
// (silently: only the submit button gives the wrong feedback). A found word consumes its
// tiles, pops its bubble in the word panel and, on levels whose picture hides the words, is
// marked on the picture.
//
// Tile looks (the base piece is "syl_norm" of the syllable sheet; a state lays an overlay):
//   free                 no overlay, syllable dark blue
//   pressed              "syl_pressed" fading in within 100 ms, syllable 1 lower and 3 points
//                        smaller, tile at 0.96
//   typed by a hint      "syl_used" at once, base hidden, syllable light green, lowered
//   taken out            "syl_norm" within 20 ms, syllable back (green on a hint tile)
//   consumed             "syl_used", base at 0.3; settles at 0.95 and opacity 0.6
//
// With configuration sylFixTiles on (the default) a word spelt with a syllable of another
// cell consumes the word's own cells and the other tile stays free; with it off the tapped
// tiles are consumed, and the puzzle stores exactly those cells, so the next visit shows the
// same tiles used.
//
// The tutorials (the guided level 12, the hidden-words tutorial with its magnifier
// demonstration, the clear tip) live in syllable_help.cpp.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/kit/game_message.hpp"
#include "board/kit/grid.hpp"
#include "board/kit/tiles.hpp"
#include "board/kit/words_holder.hpp"
#include "board/puzzle_screen.hpp"
#include "platform/core/timers.hpp"
#include "puzzle/model/syll_puzzle.hpp"
#include "screens/cell_stars.hpp"
#include "screens/syllable_field.hpp"

class ActionButton;
class ImageMagnifier;

class Syllable : public PuzzleScreen {
 public:
  using Ms = platform::Ms;

  // Delays before the completion popup after the last word (with a hidden-word map: longer).
  static constexpr Ms finishDelay = 1000, mapFinishDelay = 1500, solvedOnOpenDelay = 2000;
  static constexpr Ms restoredMarkDelay = 2500;  // + 200 k for the k-th word found before
  static constexpr int graceSeconds = 2;
  static constexpr double submitWidth = 140;
  static constexpr const char* submitIconFile = "res/ui2/syllabels/icon_submit.png";

  // The syllable size (points) for the number of columns.
  static double syllableSize(int cols);

  static platform::Ref<PuzzleScreen> create(const PuzzleScreenOptions& options);
  explicit Syllable(const PuzzleScreenOptions& options);
  ~Syllable() override;

  // --- The board's side (PuzzleScreen) --------------------------------------------------------
  platform::Ref<platform::DisplayObject> getTileAt(const Cell& cell) const override;
  void showIntroAnim() override;
  bool exposeNext() override;
  void pause() override;
  void resume() override;
  void stop() override;
  void clearPuzzle() override;

  // --- Play -----------------------------------------------------------------------------------
  // A tap on the tile of the cell, by the player or (hintTap) typed by a hint.
  void onTileTap(int index, bool hintTap = false);
  bool checkAnswer(const std::string& text, bool noWrong);
  void onCorrectAnswer(const std::string& word);
  void onPartCorrectAnswer(const std::string& text);
  void onWrong(const std::string& text);
  // Retypes the revealed syllables of the current hint word into the field.
  void showHint(bool isInitial = false);
  // Reveals a first syllable when nothing is revealed yet, then retypes the hint.
  void exposeFirst(bool noSave);
  void save();
  void showStars();
  void setTextColor(const std::vector<int>& cells, std::string_view color);

  // The state of a tile (by cell index).
  struct TileState {
    bool tapped = false;
    bool byHint = false;  // a hint typed it; never cleared while the screen lives
    bool used = false;    // consumed by a found word, or a blank cell
  };
  const TileState& tileState(int index) const;
  platform::Ref<letterTile> tileAt(int index) const;
  bool finishedShown() const { return finishedShown_; }

  std::shared_ptr<SyllPuzzle> syll;
  int puzzleIndex = 0;
  platform::Ref<InputField> inputField;
  platform::Ref<ActionButton> submitButton;
  platform::Ref<platform::Image> submitIcon;
  platform::Ref<WordsHolder> wordsHolder;
  platform::Ref<grid::Grid> grid;
  std::vector<int> tappedTiles;  // cell indices of the syllables in the field, in tapping order
  std::map<int, int> sylToTile;  // syllable index -> cell index (the identity)
  bool onAnime = false;
  std::unique_ptr<CellStars> stars;

  // --- Tutorials (syllable_help.cpp) --------------------------------------------------------
  struct Guide {
    std::vector<int> cells;  // the cells the player must tap, in order
    std::size_t next = 0;    // the place of the next one
  };
  int trainingPhase = 0;
  std::optional<Guide> trainNextTile;
  std::string trainWordToFind;
  bool trainTapImage = false;
  platform::Ref<platform::Group> trainingGroup;
  std::function<void()> trainingGroupHide;  // the group's hide action, when it has one
  platform::Ref<GameMessage> gameMessage;
  platform::Ref<ImageMagnifier> magnifier;  // the demonstration's lens while it glides
  bool magnifierShown = false;
  platform::TimerHandle exposeTime, magTimer;
  std::optional<Ms> cleanMsgTime;

  void runSyllablesTutorial(int step = 1);
  void runHiddenWordsTutorial(int step = 1);
  // The clear tip, given the field's text (4 syllables or more in the field).
  void clearTip(const std::string& text);
  // The tutorial toast, at most once in 2200 ms over every syllables screen of the run.
  static constexpr Ms toastSpacing = 2200;
  static void tutorialToast(const std::string& text);
  std::string guideToastText() const;


 private:
  void build(const PuzzleScreenOptions& o);
  void buildTiles();
  void placeBadge(int index, const platform::Ref<StarBadge>& badge);
  void addPressEffect(const platform::Ref<letterTile>& tile, int index);
  void removePressEffect(int index);
  void releaseTappedTiles(bool afterCorrect = false, bool restoreHints = false);
  void consumeTappedTiles();
  void throwTiles(Ms delay);
  void finishPuzzle(Ms delay);
  void chooseTutorial();
  void afterWordFound(const std::string& word);
  void showDoubleTapHint();
  void magnifierDemo();
  void guideAnimation(const std::vector<int>& cells);
  platform::Ref<GameMessage> bubble(const std::string& text, double w, double h, double fsize, double x, double y,
                                    Ms showAfter, std::optional<Ms> hideAfter, std::function<void()> next);
  platform::Ref<platform::Group> dimLayer(const platform::Ref<platform::Group>& parent, double w, double h, double x,
                                          double y, double alpha, Ms time, Ms delay);
  void bringPictureToFront();
  void clearTutorials();

  std::map<int, TileState> tileStates_;
  std::map<int, int> pressListener_;
  bool finishedShown_ = false;
};
