/*
 * Runs the board on which words are dragged out of a grid of letters. The input handler reports a
 * growing selection to gridInputUpdate, which colours it, and the finished one to gridInputEnd,
 * which either passes a match to wordFound or takes the colour off again. Hints reach wordFound
 * too, through exposeNext, and the last word leads on to showFinished. The colour cursor, the
 * stone lock and the toast time live in RunState and so outlast a single screen. Building happens
 * in create rather than the constructor, because the builders call shared_from_this.
 */
#include "screens/fill_word.hpp"

#include <algorithm>
#include <cmath>

#include "board/picture_area.hpp"
#include "board/scene_board.hpp"
#include "economy/aches.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/random.hpp"
#include "ui/dialogs/toast.hpp"
#include "puzzle/draw/mthl_row.hpp"
#include "puzzle/draw/solved_scripts.hpp"
#include "screens/answer_spacing.hpp"
#include "ui/widgets/dark_frame.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// What every scattered-words screen of the run shares.
struct RunState {
  int cursor = 0;  // 0 until the first screen picks the starting place
  bool stoneLock = false;
  std::optional<Ms> lastToast;  // when the last tutorial toast showed
};

RunState& run() {
  static RunState s;
  return s;
}

PV_TEST_RESET([] { run() = RunState{}; })

int& cursor() {
  static constexpr int starts[] = {1, 4, 5, 8, 11};
  // Zero can mean "not chosen yet" because the cursor is a 1-based place in FillTile::Colors and
  // advanceCursor does not return it to zero. The largest start, 11, needs at least that many
  // colours.
  if (run().cursor == 0) run().cursor = starts[platform::random().uniformInt(0, 4)];
  return run().cursor;
}

void advanceCursor() {
  int& c = cursor();
  // Wraps within 1..n: with n colours, place n goes to n % n + 1 = 1 and place 3 goes to 4.
  c = c % int(FillTile::Colors.size()) + 1;
}

// The grid and the puzzle have separate cell types with the same row and column numbers, so
// crossing between them is a plain copy.
grid::Cell toGrid(const Cell& c) { return {c.row, c.col}; }
Cell toPuzzle(const grid::Cell& c) { return {c.row, c.col}; }
std::vector<Cell> toPuzzle(const grid::Cells& cells) {
  std::vector<Cell> out;
  out.reserve(cells.size());
  for (const auto& c : cells) out.push_back(toPuzzle(c));
  return out;
}

double contentWidth() { return platform::Runtime::current().stage().content().width; }

platform::Easing overshoot() { return comm::utils::inOutCubicOvershoot; }

}  // namespace

// --- Construction ------------------------------------------------------------------------------

double FillWord::letterSize(int cols) {
  if (cols <= 3) return 110;
  if (cols == 4) return 100;
  if (cols == 5) return 85;
  if (cols <= 7) return 75;
  return 70;
}

double FillWord::clampAspect(double a) {
  if (a > 1) return 1;
  if (a < 0.82) return 0.85;
  return a;
}

// Returns null when the level is not a FillPuzzle, so the caller has to check. The word panel is
// built before the grid, whose top edge is measured from the panel's height, and the handler comes
// last because it listens on the grid.
Ref<PuzzleScreen> FillWord::create(const PuzzleScreenOptions& o) {
  if (!std::dynamic_pointer_cast<FillPuzzle>(o.puzzle)) {
    platform::console::print("FillWord: the level is no scattered-words puzzle");
    return nullptr;
  }
  auto s = std::make_shared<FillWord>(o);
  if (o.parent) o.parent->insert(s);
  s->buildWordList(o);
  s->buildGrid(o);
  // Letters revealed by earlier hints.
  s->setTextColor(s->fill->getExposed().second, colors::hintTextColor);
  s->handler = std::make_unique<userInputHandler>();
  s->handler->setListener(s.get(), s->grid);
  s->handler->setAvailableCellFunction([p = s->fill.get()](const grid::Cell& c) { return p->isAvailable(toPuzzle(c)); });
  s->showPuzzleStatus();
  s->lastinputupdateSize = 0;
  // A level reopened with its words already found gets its ending from here, since no new word
  // will trigger it. showFinished and clearPuzzle cancel this check.
  s->entryCheck_ = platform::after(*s, entryCheckDelay, [raw = s.get()] {
    if (raw->fill->finished()) raw->showFinished();
  });
  // The grid stays hidden until entryWave shows it, so the letters are not seen before their
  // entrance.
  s->grid->isVisible = false;
  return s;
}

FillWord::FillWord(const PuzzleScreenOptions& o)
    : PuzzleScreen(o), fill(std::dynamic_pointer_cast<FillPuzzle>(o.puzzle)), puzzleIndex(o.puzzleIndex) {
  name = "fillWord";
  // Holds for untimed levels after the tenth, until the first wrong selection clears it. If it is
  // still set at the finish, it unlocks an achievement.
  firstTouch = fill->timers.is_null() && puzzleIndex > 10;
  const platform::Json anim = app_configuration::get(app_configuration::applyNewAnime);
  // Only an explicit false turns the animations off; a missing or non-boolean setting counts as
  // on.
  animated = !anim.is_boolean() || anim.get<bool>();
}

FillWord::~FillWord() = default;

void FillWord::buildWordList(const PuzzleScreenOptions& o) {
  WordsHolder::Options w;
  w.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  for (const auto& word : fill->getWords()) w.words.push_back(answerSpacing::displayForm(word));
  for (const auto& word : fill->getExposedWords()) w.exposedWords.push_back(answerSpacing::displayForm(word));
  w.width = contentWidth();
  w.height = 110;
  // With no words at all the panel still gets one blank entry.
  if (w.words.empty()) w.words.push_back("");
  wordsHolder = WordsHolder::create(w);
  wordsHolder->name = "wordsHolder";
  wordsHolder->x = 0;
  wordsHolder->y = o.top;
}

void FillWord::buildGrid(const PuzzleScreenOptions& o) {
  const int rows = fill->rows, cols = fill->cols;
  // Right under the panel's words as they came out (one line or several).
  const double areaTop = wordsHolder->y + wordsHolder->height() - 2;
  const double H = o.bottom - areaTop + 2 * o.interPad - 2 * o.verPad;
  const double cy = (areaTop + o.bottom) / 2, cx = contentWidth() / 2;
  // Padding is 12% of a cell's inner width, solved from the space for one column. With width 700,
  // 5 columns and interPad 4, 140 - 8 = 132 is split into a cell of about 117.9 and a padding of
  // about 14.1.
  const double p = 0.12 * (o.width / cols - 2 * o.interPad) / 1.12;
  const double a =
      clampAspect(grid::calcPerfectAspectRatio(H, o.width, rows, cols, p, p, o.interPad, o.interPad));

  grid::AreaOptions g;
  g.rows = rows;
  g.cols = cols;
  g.cellAspectRatio = a;
  g.rowPadding = g.colPadding = p;
  g.interRowPad = g.interColPad = o.interPad;
  g.centerX = cx;
  g.centerY = cy;
  g.dontResizeChild = true;
  g.verAlign = g.horAlign = "center";
  g.width = o.width;
  g.height = H;
  g.storePositions = true;
  g.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  grid = grid::newInArea(g);
  grid->name = "grid";

  const bool hasTimers = !fill->timers.is_null();
  const double cw = grid->getCellWidth(), ch = grid->getCellHight();
  // Timed levels draw the letters higher, because a star badge may stand at the foot of the tile.
  // For a cell 100 high the offset is -6.5 instead of -3.1.
  const double offset = (hasTimers ? -0.065 : -0.031) * ch;
  double size = letterSize(cols);
  if (comm_device::isTall() && cols >= 7) size *= 0.92;
  // Grid indexes start at 1 while the letters vector starts at 0, hence index - 1 below. The
  // letter "x" stands for a stone, a cell without a letter.
  for (int index = rows * cols; index >= 1; --index) {
    const std::string& letter = fill->letters[std::size_t(index - 1)];
    Ref<platform::DisplayObject> tile;
    if (letter != "x") {
      letterTile::Options t;
      t.letter = letter;
      t.width = cw;
      t.height = ch;
      t.textColor = std::string(colors::darkBlue);
      t.fsize = size;
      t.tileColor = "white";
      t.textOffset = offset;
      tile = letterTile::create(t);
    } else {
      EmptyTile::Options t;
      t.width = cw;
      t.height = ch;
      auto stone = EmptyTile::create(t);
      stone->userData["isEmpty"] = true;
      // Stones do not answer touches on the first level, where the tutorial runs.
      if (puzzleIndex > 1) {
        stone->addTouchListener([this, s = stone.get()](const platform::TouchEvent& e) {
          if (e.phase == platform::TouchPhase::Began)
            stoneTouched(std::static_pointer_cast<EmptyTile>(s->shared_from_this()));
          return false;  // the grid's input still gets the touch
        });
      }
      tile = stone;
    }
    // Later code such as wordFound tests userData as an object before reading its flags, so a tile
    // without data is given an empty one.
    if (tile->userData.is_null()) tile->userData = platform::Json::object();
    grid->addTileAtIndex(tile, index);
    tile->isVisible = true;
  }
  grid->layoutCells();

  auto frame = DarkFrame::create(std::static_pointer_cast<platform::Group>(shared_from_this()),
                                 grid->getWidth() + 4, grid->getHeight() + 4);
  frame->name = "darkFrame";
  frame->x = cx;
  frame->y = cy + 2;
  frame->alpha = 0.2;
  // The frame is created after the grid and would otherwise lie over the letters.
  frame->toBack();
  darkFrame = frame;

  // CellStars reaches the tiles through the two callbacks below, so the grid must be filled before
  // load runs. Both capture this, and the screen owns the CellStars object.
  CellStars::Options so;
  so.puzzle = fill;
  so.board = sceneController;
  so.graceSeconds = 1;
  so.tileOf = [this](int index) -> Ref<platform::Group> {
    auto tile = letterAt(fill->indexToCell(index));
    return tile;
  };
  so.place = [this](int index, const Ref<StarBadge>& badge) { placeBadge(index, badge); };
  stars = std::make_unique<CellStars>(std::move(so));
  stars->load();
}

void FillWord::placeBadge(int index, const Ref<StarBadge>& badge) {
  auto tile = letterAt(fill->indexToCell(index));
  if (!tile) return;
  const double bh = badge->fieldHeight();
  // The badge's foot on the foot of the visible tile (the cell box less the art's margin).
  badge->y = tile->height() / 2 - FillTile::paddingSize / 2 - bh / 2;
  // The letter makes way for the badge: a badge 40 high moves it by -0.25 * 40 + 4 = -6, and the
  // next call then keeps it above the badge's top edge.
  tile->adJustTextBy(-0.25 * bh + 4, -4);
  tile->keepLetterAbove(badge->y - bh / 2, 2);
}

void FillWord::showPuzzleStatus() {
  markFoundwords();
  if (!fill->timers.is_null()) showStars();
}

// Replays words found in an earlier session, in their stored order, so that they get successive
// colours. It does not go through wordFound, which would record the words again and pay their
// coins a second time.
void FillWord::markFoundwords() {
  const auto found = fill->foundWords;
  int k = 0;
  for (const auto& cells : found) {
    ++k;
    for (const auto& c : cells)
      if (auto t = letterAt(c)) t->solidColor(currentColor());
    advanceCursor();
    const std::string text = fill->cellsToWord(cells);
    wordsHolder->exposeWord(answerSpacing::displayForm(text), 100);
    // The calls are staggered by 400 ms: the first word is reported with 2400, the second with
    // 2800.
    if (fill->wordToPos && sceneController) sceneController->wordFound(text, 2000 + k * 400, false);
  }
}

// --- Board calls -------------------------------------------------------------------------------

Ref<platform::DisplayObject> FillWord::getTileAt(const Cell& cell) const {
  return grid ? grid->getTileAt(toGrid(cell)) : nullptr;
}

Ref<letterTile> FillWord::letterAt(const Cell& cell) const {
  return grid ? grid->tileAt<letterTile>(toGrid(cell)) : nullptr;
}

// The first level hands over to the tutorial and skips the wave here, so the hidden grid is not
// shown by this method.
void FillWord::showIntroAnim() {
  if (puzzleIndex == 1) {
    showTraining(3);
    return;
  }
  entryWave(0);
  if (fill->mthl) proverbIntro();
}

void FillWord::entryWave(Ms start) {
  if (start > 0) {
    platform::after(*this, start, [this] { entryWave(0); });
    return;
  }
  grid->isVisible = true;
  for (const auto& [index, tile] : grid->cells) {
    const Cell c = fill->indexToCell(index);
    // The wave runs from the top right corner to the bottom left. With 5 columns, cell (1,5) waits
    // 100 ms, (1,1) waits 500 and (2,1) waits 600.
    const Ms delay = Ms(fill->cols + c.row - c.col) * 100;
    platform::tweenFrom(tile, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}).delay(delay).ease(overshoot());
  }
}

// Compares the exposed cells before and after the hint and returns true when they differ, so a
// hint that changes nothing reports false. A hint that completes a word counts as finding it.
bool FillWord::exposeNext() {
  const auto before = fill->getExposed().second;
  fill->exposeNext();
  const auto [complete, cells] = fill->getExposed();
  if (cells.empty()) return false;
  const bool newLetter = cells.size() > before.size() || cells != before;
  setTextColor(cells, colors::hintTextColor);
  // Runs after the hint colour is set, because wordFound gives the letters of a complete word
  // their final text colour.
  if (complete) wordFound(cells, true);
  return newLetter;
}

void FillWord::pause() { stars->pause(); }
void FillWord::resume() { stars->resume(); }
void FillWord::stop() { stars->stop(); }
void FillWord::save() { stars->save(); }

void FillWord::showStars() {
  const int n = stars->showStars();
  // An untimed level keeps its previous count, and so does a finished one, whose timers
  // showFinished drops.
  if (!fill->timers.is_null()) starsCount = n;
}

// The listener goes first because the handler was given a raw pointer to this screen. Cancelling
// the entry check keeps a cleared board from starting its ending.
void FillWord::clearPuzzle() {
  if (handler) handler->removeListener();
  clearHelp();
  stop();
  entryCheck_.cancel();
}

// --- Selection ---------------------------------------------------------------------------------

void FillWord::gridInputUpdate(const grid::Cells& gridCells, const grid::Cells* removed) {
  // Lifted before the declineInput test, so the next stone touch is answered even while selection
  // is blocked.
  run().stoneLock = false;
  if (declineInput) return;
  std::vector<Cell> cells = toPuzzle(gridCells);
  // In the first training, cells outside the first word are dropped before sizes are compared, so
  // dragging over them neither colours nor sounds.
  if (firstTraining) cells = cleanTiles(cells, fill->words.front());
  if (removed) {
    // Only what was coloured is cleared (in the first training, the first word's cells).
    auto back = toPuzzle(*removed);
    if (firstTraining) back = cleanTiles(back, fill->words.front());
    removeCellsColor(back);
  } else if (cells.size() > lastinputupdateSize) {
    // Colours just the cells added since the last update: going from 3 cells to 5 highlights the
    // fourth and fifth. Highlighting a cell twice would shift its letter and badge twice.
    highlightCellsWithColor({cells.begin() + std::ptrdiff_t(lastinputupdateSize), cells.end()}, currentColor());
  }
  if (cells.size() != lastinputupdateSize) {
    lastinputupdateSize = cells.size();
    // The sound number stays within 1..10: 3 cells play number 4, and 10 cells start again at 1.
    Sounds::play(Sounds::keySounds, int(cells.size() % 10) + 1);
  }
}

void FillWord::gridInputEnd(const grid::Cells& gridCells) {
  if (declineInput) {
    tutorialToast("رجاءً إنتظر وإتبع تعليمات التمرين");
    return;
  }
  std::vector<Cell> cells = toPuzzle(gridCells);
  if (firstTraining) cells = cleanTiles(cells, fill->words.front());
  // Empty also when a training selection touched none of the wanted word's cells; the toast then
  // names that word.
  if (cells.empty()) {
    if (firstTraining) tutorialToast("رجاءً إتبع التمرين وأدخل كلمة: " + fill->cellsToWord(fill->words.front()));
    lastinputupdateSize = 0;
    return;
  }
  if (auto word = fill->isWord(cells)) {
    // Passes on the cells isWord returned, not the ones dragged. The size is reset on each way out
    // below this point, so that the next drag is coloured from its first cell.
    wordFound(*word);
    lastinputupdateSize = 0;
    return;
  }
  firstTouch = false;
  Sounds::play(Sounds::wrongWord);
  removeCellsColor(cells);
  lastinputupdateSize = 0;
}

// --- Found words -------------------------------------------------------------------------------

std::string FillWord::currentColor() { return FillTile::Colors[std::size_t(cursor() - 1)]; }
int FillWord::colorCursor() { return cursor(); }

// Shared by the player's selections and completed hints. The word is recorded before finished() is
// asked, and it is coloured before the cursor advances, so it keeps the colour it had while being
// dragged. Once the ending has begun, calls are ignored.
void FillWord::wordFound(const std::vector<Cell>& cells, bool instant) {
  if (finishedShown) return;
  fill->addFoundWord(cells);
  makeCellsSolidWithColor(cells, currentColor(), instant);
  setTextColor(cells, colors::veryDarkBlue);
  advanceCursor();
  const std::string text = fill->cellsToWord(cells);
  if (puzzleIndex == 1) trainingWordFound(text);
  std::vector<platform::Point> coins;
  for (const auto& c : cells) {
    auto tile = getTileAt(c);
    if (!tile || !tile->userData.is_object() || !tile->userData.value("hasCoin", false)) continue;
    // The cell's position is relative to the grid, so the grid's own position is added before the
    // coins go to the board.
    if (auto at = grid->getCellPosition(toGrid(c))) coins.push_back({at->x + grid->x, at->y + grid->y});
  }
  const bool finished = fill->finished();
  if (sceneController) sceneController->AddCoins(coins, finished);
  if (finished) showFinished();
  Sounds::play(Sounds::correctWord);
  if (sceneController) sceneController->wordFound(text, 0, true);
  wordsHolder->exposeWord(answerSpacing::displayForm(text), 100);
}

// Reached from wordFound and from the entry check; finishedShown makes sure the ending runs once.
void FillWord::showFinished() {
  if (finishedShown) return;
  finishedShown = true;
  entryCheck_.cancel();
  wordsHolder->showSolved();
  if (fill->mthl) Sounds::playDelayed(*this, Sounds::mthlReveal, 500);
  if (firstTouch) Aches::unlock("first_touch");
  Ms delay = fill->mthl ? proverbFinishDelay : finishDelay;
  if (!fill->onSolved.empty() && sceneController && sceneController->imgGroup) {
    Ref<platform::DisplayObject> picture = sceneController->questionImage();
    if (!picture) picture = sceneController->imgGroup;
    // The proverb row's head is what the "join_em2" script dresses.
    solvedScripts::BoardView view;
    if (const auto& area = sceneController->pictureArea; area && area->proverbRow)
      view.bossHead = area->proverbRow->bossHead();
    // A solved script may replace the delay, and the board is told the finish with whatever value
    // it returns.
    delay = solvedScripts::playSolvedScript(fill->onSolved, picture, view, delay);
  }
  flyOut(100);
  if (sceneController) sceneController->puzzleFinished(delay, starsCount);
  // Dropped after the star count has been handed over. From here on the level counts as untimed,
  // so showStars no longer changes starsCount.
  fill->timers = nullptr;
}

// The tiles fan out by column while they fall. With 5 columns h is 2.5, so column 1 turns by 45
// and moves left by 1.5 * r, while column 5 turns by -75 and moves right by 2.5 * r. The fall is a
// separate tween because its duration and easing differ.
void FillWord::flyOut(Ms start) {
  const double r = double(platform::random().uniformInt(60, 80));
  const double h = fill->cols / 2.0;
  for (const auto& [index, tile] : grid->cells) {
    const int c = (index - 1) % fill->cols + 1;
    platform::tweenTo(tile, {prop::rotation((h - c) * 30), prop::x(-r * (h - c))}, 700).delay(start).relative();
    platform::tweenTo(tile, {prop::y(1000)}, 500).delay(start).relative().ease(easing::inBack);
  }
}

// --- Cell colours ------------------------------------------------------------------------------

void FillWord::highlightCellsWithColor(const std::vector<Cell>& cells, const std::string& color) {
  // The relative moves here, 4 for the badge and (6, 3) for the letter, are undone by the opposite
  // ones in removeCellsColor. Change both together, or letters and badges drift with repeated
  // drags.
  for (const auto& c : cells) {
    auto tile = letterAt(c);
    if (!tile) continue;
    if (animated) {
      tile->setBgColor(color, true, 0.78);
    } else {
      tile->setBgColor(color);
    }
    if (auto badge = stars->badge(fill->cellToIndex(c))) {
      platform::tweenTo(badge, {prop::xScale(0.72), prop::yScale(0.72), prop::alpha(0.55)});
      platform::tweenTo(badge, {prop::y(4)}).relative();
    }
    tile->adJustTextBy(6, 3);
    platform::tweenTo(tile, {prop::xScale(0.8), prop::yScale(0.8)}, 10).then([t = tile.get()] {
      platform::tweenTo(t->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 250).ease(overshoot());
    });
  }
}

void FillWord::removeCellsColor(const std::vector<Cell>& cells) {
  const std::size_t n = cells.size();
  for (std::size_t k = 1; k <= n; ++k) {
    auto tile = letterAt(cells[k - 1]);
    if (!tile) continue;
    // The colour leaves in reverse order of selection: for three cells the delays are 120, 60 and
    // 0 ms.
    const Ms delay = Ms(n - k) * 60;
    if (auto badge = stars->badge(fill->cellToIndex(cells[k - 1]))) {
      platform::tweenTo(badge, {prop::xScale(1), prop::yScale(1), prop::alpha(1)});
      platform::tweenTo(badge, {prop::y(-4)}).relative();
    }
    tile->adJustTextBy(-6, -3);
    if (animated) {
      tile->removeColor(true, 100, delay);
      platform::tweenTo(tile, {prop::xScale(0.95), prop::yScale(0.95)}, 60).delay(delay).then([t = tile.get()] {
        platform::tweenTo(t->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 100);
      });
    } else {
      tile->setBgColor(std::nullopt, true, std::nullopt, std::nullopt, 100);
    }
  }
}

void FillWord::makeCellsSolidWithColor(const std::vector<Cell>& cells, const std::string& color, bool instant) {
  if (!animated) instant = true;
  Ms k = 0;
  for (const auto& c : cells) {
    auto tile = letterAt(c);
    if (!tile) continue;
    // Stars are won at once, even when the tile's colour still waits for its turn in the
    // animation.
    stars->win(fill->cellToIndex(c), starsCount);
    if (instant) {
      tile->solidColor(color);
    } else {
      // The colour is captured by value because wordFound advances the cursor before these
      // callbacks run. Tiles follow one another at 50 ms: 0, 50, 100.
      platform::tweenTo(tile, {prop::xScale(1.05), prop::yScale(1.05)}, 100).delay(k * 50).then([t = tile.get(), color] {
        auto self = std::static_pointer_cast<letterTile>(t->shared_from_this());
        self->solidColor(color);
        platform::tweenTo(self, {prop::xScale(1), prop::yScale(1)}, 100);
      });
    }
    ++k;
  }
}

void FillWord::setTextColor(const std::vector<Cell>& cells, std::string_view color) {
  for (const auto& c : cells)
    if (auto tile = letterAt(c)) tile->setTextColor(color);
}

// --- The level-1 tutorial's input rules -----------------------------------------------------

std::vector<Cell> FillWord::cleanTiles(const std::vector<Cell>& selection, const std::vector<Cell>& word) {
  // Keeps the order of the selection, not that of the word: selecting A, X, B against the word B,
  // A gives A, B.
  std::vector<Cell> out;
  for (const auto& c : selection)
    if (std::find(word.begin(), word.end(), c) != word.end()) out.push_back(c);
  return out;
}

void FillWord::tutorialToast(const std::string& text) {
  const Ms now = platform::Runtime::current().now();
  // A toast that comes too soon is dropped, not queued. The time is kept in RunState, so the
  // spacing also holds across screens.
  if (run().lastToast && now - *run().lastToast < toastSpacing) return;
  run().lastToast = now;
  ToastOptions t;
  t.duration = 1400;
  t.yOffset = 0.88 * platform::Runtime::current().stage().content().height;
  Toast::show(text, t);
}

// --- Stones ------------------------------------------------------------------------------------

void FillWord::stoneTouched(const Ref<EmptyTile>& stone) {
  // One reaction per touch: the lock set below holds until gridInputUpdate next runs, and it
  // covers all stones, not just this one.
  if (run().stoneLock) return;
  stoneMessage(stone);
  run().stoneLock = true;
  Sounds::play(Sounds::stone);
  comm::utils::shakeIt(stone, 5, 2, 30, 180, 0);
  platform::tweenTo(stone, {prop::xScale(0.96), prop::yScale(0.96)}, 200).ease(easing::linear).then([s = stone.get()] {
    platform::tweenTo(s->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 250).ease(easing::linear);
  });
}
