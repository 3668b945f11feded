/*
 * Plays the word search. create() builds the letter grid with its frame and lines, the star
 * countdowns and the drag handler, and keeps the grid hidden until showIntroAnim(). Drags arrive
 * in gridInputUpdate(), which redraws the selection's capsule, and end in gridInputEnd(), which
 * hands a recognised word to wordFound(); exposeNext() reaches the same method when a hint
 * completes a word. wordFound() records the word, then tells the tutorial, the board and the
 * countdowns, and calls finish() once nothing is left. The colour cursor outlives the screens.
 */
#include "screens/hollin.hpp"

#include <algorithm>
#include <cmath>

#include "board/scene_board.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "ui/widgets/dark_frame.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
namespace display = platform::display;

const std::vector<std::string> Hollin::colors = {"#f9763b", "#f65ce1", "#3be9ce", "#ffea3a", "#ffa834",
                                                 "#bd5aff", "#66e72d", "#ff5f6c", "#44aaff", "#35f375"};

namespace {

int runCursor = 0;  // 0 until the first screen of the run picks the starting place
PV_TEST_RESET([] { runCursor = 0; })

int& cursor() {
  static constexpr int starts[] = {1, 4, 5, 8};
  if (runCursor == 0) runCursor = starts[platform::random().uniformInt(0, 3)];
  return runCursor;
}

grid::Cell toGrid(const Cell& c) { return {c.row, c.col}; }
std::vector<Cell> toPuzzle(const grid::Cells& cells) {
  std::vector<Cell> out;
  out.reserve(cells.size());
  for (const auto& c : cells) out.push_back({c.row, c.col});
  return out;
}

platform::Rgba rgba(std::string_view hex) {
  auto c = colors::toRGB(hex);
  return c ? platform::Rgba{c->r, c->g, c->b, 1} : platform::Rgba{1, 1, 1, 1};
}

// Letters drawn at another size and height in the word search.
struct Adjust {
  double size = 0, dy = 0;
};
// size is added to the font size and dy becomes the tile's text offset; a letter not listed gets
// zeros. buildGrid() skips this for indexes in the puzzle's joints.
Adjust adjustOf(const std::string& letter) {
  if (letter == "ج") return {2, -4};
  if (letter == "ق" || letter == "ص") return {0, -4};
  if (letter == "س" || letter == "ش") return {-2, -2};
  return {};
}

}  // namespace

// --- Colours -----------------------------------------------------------------------------------

std::string Hollin::currentColor() { return colors[std::size_t(cursor() - 1)]; }
int Hollin::colorCursor() { return cursor(); }
void Hollin::advanceColor() {
  int& c = cursor();
  // The remainder wraps the 1-based place: 4 becomes 5, and with ten colours 10 % 10 + 1 gives 1,
  // so the cursor does not fall back to the unpicked 0.
  c = c % int(colors.size()) + 1;
}

// --- Construction ------------------------------------------------------------------------------

double Hollin::letterSize(int rows) {
  // On tall devices buildGrid() takes a tenth off when there are more than 6 rows, so 8 rows end
  // at 63 instead of 70.
  if (rows <= 4) return 90;
  if (rows == 5) return 82;
  if (rows <= 8) return 70;
  return 65;
}

// The kind is checked first because the constructor repeats the cast without a test and the other
// methods use hollin unchecked. Building happens here and not in the constructor, since
// buildGrid() calls shared_from_this(), which works only once a shared_ptr owns the object.
Ref<PuzzleScreen> Hollin::create(const PuzzleScreenOptions& o) {
  if (!std::dynamic_pointer_cast<HollinPuzzle>(o.puzzle)) {
    platform::console::print("Hollin: the level is no word-search puzzle");
    return nullptr;
  }
  auto s = std::make_shared<Hollin>(o);
  if (o.parent) o.parent->insert(s);
  s->buildGrid(o);
  s->loadStars();
  s->handler = std::make_unique<userInputHandler2>();
  s->handler->setListener(s.get(), s->grid);
  s->handler->setAvailableCellFunction([g = s->grid.get()](const grid::Cell& c) { return bool(g->getTileAt(c)); });
  s->setTextColor(s->hollin->getExposed().second, colors::hintTextColor);
  s->nextTrainingPhase();
  s->grid->isVisible = false;
  return s;
}

Hollin::Hollin(const PuzzleScreenOptions& o)
    : PuzzleScreen(o), hollin(std::dynamic_pointer_cast<HollinPuzzle>(o.puzzle)), puzzleIndex(o.puzzleIndex) {
  name = "hollin";
  contentW_ = platform::Runtime::current().stage().content().width;
}

Hollin::~Hollin() = default;

// Lays out the grid first, since the frame and the dividing lines are sized from it. Empty cells
// get no tile, so code that walks cells has to test what getTileAt() returns.
void Hollin::buildGrid(const PuzzleScreenOptions& o) {
  const int rows = hollin->rows, cols = hollin->cols;
  const double H = o.bottom - o.top - 10;
  const double cy = (o.top + o.bottom) / 2 + 5, cx = contentW_ / 2;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());

  grid::AreaOptions g;
  g.rows = rows;
  g.cols = cols;
  g.cellAspectRatio = 1;
  g.centerX = cx;
  g.centerY = cy;
  g.dontResizeChild = true;
  g.width = o.width;
  g.height = H;
  g.parent = self;
  grid = grid::newInArea(g);
  grid->name = "grid";

  const double cw = grid->getCellWidth(), ch = grid->getCellHight();
  double size = letterSize(rows);
  if (comm_device::isTall() && rows > 6) size *= 0.9;
  for (int index = 1; index <= rows * cols; ++index) {
    const std::string& letter = hollin->letters[std::size_t(index - 1)];
    if (letter == HollinPuzzle::emptyLetter) continue;
    const Adjust a = hollin->joints.count(index) ? Adjust{} : adjustOf(letter);
    letterTile::Options t;
    t.letter = letter;
    t.width = cw;
    t.height = ch;
    t.textColor = std::string(colors::white);
    t.fsize = size + a.size;
    t.textOffset = a.dy;
    t.tileColor = "transparent";
    auto tile = letterTile::create(t);
    tile->userData = platform::Json::object();
    grid->addTileAtIndex(tile, index);
  }
  grid->layoutCells();

  const double fw = grid->getWidth() + 10, fh = grid->getHeight() + 10;
  auto frame = DarkFrame::create(self, fw, fh);
  frame->name = "darkFrame";
  frame->x = cx;
  frame->y = cy + 5;
  frame->alpha = 0.4;
  darkFrame = frame;

  gridLines = display::newGroup(self);
  gridLines->name = "gridLines";
  const double iw = fw - 8, ih = fh - 8, left = frame->x - iw / 2, top = frame->y - ih / 2;
  auto line = [&](platform::Point a, platform::Point b) {
    auto l = display::newLine(gridLines, {a, b});
    l->stroke = rgba(colors::darkBlue);
    l->strokeWidth = 2.5;
  };
  for (int r = 1; r < rows; ++r) line({left, top + r * ih / rows}, {left + iw, top + r * ih / rows});
  for (int c = 1; c < cols; ++c) line({left + c * iw / cols, top}, {left + c * iw / cols, top + ih});
  // The frame and the lines joined the group after the grid, so without this they would cover the
  // letters.
  grid->toFront();
}

void Hollin::loadStars() {
  CellStars::Options so;
  so.puzzle = hollin;
  so.board = sceneController;
  so.graceSeconds = graceSeconds;
  so.addStarHideDelay = starHideDelay;
  so.showStarsHideDelay = starHideDelay;
  so.wordForm = true;
  // The badges stand in the board's picture group, on their words' drawings.
  so.tileOf = [this](int word) -> Ref<platform::Group> {
    if (word < 1 || word > int(hollin->words.size()) || !sceneController) return nullptr;
    return sceneController->imgGroup;
  };
  so.place = [this](int word, const Ref<StarBadge>& badge) { placeBadge(word, badge); };
  wordsToTimer = std::make_unique<CellStars>(std::move(so));
  wordsToTimer->load();
}

// Stands a badge on its word's drawing: the entry's position is scaled with the picture and added
// to its centre. With pos {100, -40}, scale 0.5 and the picture at (10, 0) the badge gets x 60 and
// y -20 plus its offset. An entry with fewer than two numbers counts as {0, 0}.
void Hollin::placeBadge(int word, const Ref<StarBadge>& badge) {
  const auto& entry = *hollin->entries[std::size_t(word - 1)];
  auto image = sceneController ? sceneController->questionImage() : nullptr;
  // The picture's own scale (it may still be popping in) and its centre in the group.
  double k = 1, cx = 0, cy = 0;
  if (image) {
    k = std::min(image->userData.is_object() ? image->userData.value("orgScale", image->xScale) : image->xScale, 1.0);
    cx = image->x;
    cy = image->y;
  }
  const double px = entry.pos.size() >= 2 ? entry.pos[0] : 0, py = entry.pos.size() >= 2 ? entry.pos[1] : 0;
  badge->x = cx + px * k;
  const auto offset = wordsToTimer->badgeOffset(word);
  badge->y = offset ? cy + py * k + *offset : cy;
  comm::utils::ShowupOptions show;
  show.delay = badgeShowDelay + badgeShowStep * wordsToTimer->placeInList(word);
  comm::utils::addShowupTransition(badge, show);
}

void Hollin::pause() { wordsToTimer->pause(); }
void Hollin::resume() { wordsToTimer->resume(); }
void Hollin::stop() { wordsToTimer->stop(); }
void Hollin::save() { wordsToTimer->save(); }

void Hollin::showStars() {
  const int n = wordsToTimer->showStars();
  if (!hollin->timers.is_null()) starsCount = n;
}

// --- Board calls -------------------------------------------------------------------------------

Ref<platform::DisplayObject> Hollin::getTileAt(const Cell& cell) const {
  return grid ? grid->getTileAt(toGrid(cell)) : nullptr;
}

Ref<letterTile> Hollin::letterAt(const Cell& cell) const {
  return grid ? grid->tileAt<letterTile>(toGrid(cell)) : nullptr;
}

void Hollin::showIntroAnim(Ms delay) {
  grid->isVisible = true;
  Ms last = 0;
  for (const auto& [index, tile] : grid->cells) {
    const Cell c = hollin->indexToCell(index);
    // The wave runs from the top right to the bottom left. With 5 columns and no delay, row 1
    // column 5 starts at (5 + 1 - 5) * 120 = 120 ms, row 1 column 1 at 600 ms and row 5 column 1
    // at 1080 ms.
    const Ms at = Ms(hollin->cols + c.row - c.col) * waveStep + delay;
    last = std::max(last, at);
    platform::tweenFrom(tile, {prop::alpha(0), prop::xScale(0.1), prop::yScale(0.1)}, waveTime)
        .delay(at)
        .ease(comm::utils::inOutCubicOvershoot);
  }
  // Capsules of restored words, star badges and the finish of a level that opens solved wait until
  // the last tile has landed. The handle is kept so that clearPuzzle() can cancel this when the
  // level closes sooner.
  waveEnd_ = platform::after(*this, last + waveTime, [this] {
    addFoundLines();
    if (!hollin->timers.is_null()) showStars();
    if (hollin->foundAll()) finish();
  });
}

bool Hollin::exposeNext() {
  const auto before = hollin->getExposed().second;
  hollin->exposeNext();
  const auto [complete, cells] = hollin->getExposed();
  const bool newLetter = !cells.empty() && cells != before;
  setTextColor(cells, colors::hintTextColor);
  if (complete && !cells.empty()) {
    if (auto word = hollin->isWord(hollin->cellsToWord(cells))) {
      wordFound(*word, cells);
      // wordFound() has already moved the cursor, so this capsule takes the next colour; the
      // second advance keeps the following selection from repeating it. From place 3 the capsule
      // uses 4 and the cursor ends at 5.
      addLine(cells, currentColor(), true);
      advanceColor();
    }
  }
  return newLetter;
}

void Hollin::clearPuzzle() {
  if (handler) handler->removeListener();
  clearHelp();
  stop();
  waveEnd_.cancel();
}

// --- Capsules ----------------------------------------------------------------------------------

Ref<platform::Group> Hollin::addLine(const std::vector<Cell>& cells, const std::string& color, bool animate,
                                     Ms delay) {
  // Builds a capsule from two end caps and, if there is room, a stretched middle, laid along x and
  // then turned to the line's angle. Tile positions are local to the grid, so the grid's own x and
  // y are added.
  if (cells.empty()) return nullptr;
  auto first = getTileAt(cells.front()), last = getTileAt(cells.back());
  if (!first || !last) return nullptr;
  if (!linesGroup) {
    linesGroup = display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
    linesGroup->name = "capsules";
    // The new group would otherwise lie over the letters.
    grid->toFront();
  }
  const double dx = last->x - first->x, dy = last->y - first->y;
  const bool straight = std::abs(dx) < 1e-6 || std::abs(dy) < 1e-6;
  const double s = straight ? 1.1 : 1.02;
  // Tile centres 300 apart with cells 100 wide give a length of 390. On a straight line capW is
  // 35.2, the middle 319.6, and the caps centre 177.4 to either side.
  const double length = std::hypot(dx, dy) + 0.9 * grid->getCellWidth();
  const double capW = 32 * s, capH = 64 * s;

  auto capsule = display::newGroup(linesGroup);
  capsule->name = "capsule";
  capsule->x = grid->x + (first->x + last->x) / 2;
  capsule->y = grid->y + (first->y + last->y) / 2 + 6;
  capsule->rotation = std::atan2(dy, dx) * 180 / M_PI;
  const platform::Rgba tint = rgba(color);
  const double middle = length - 2 * capW;
  // On a short run the caps alone exceed the length: with length 54, 54 - 70.4 is negative, so
  // half is 0, the caps meet at the centre and no middle is made.
  const double half = middle > 0 ? middle / 2 : 0;
  for (int side : {-1, 1}) {
    auto cap = display::newImage(capsule, lineSideFile, platform::files::Dir::Resource, capW, capH);
    if (!cap) continue;
    cap->x = side * (half + capW / 2);
    if (side > 0) cap->rotation = 180;
    cap->fill = tint;
  }
  if (middle > 0) {
    if (auto mid = display::newImage(capsule, lineCenterFile, platform::files::Dir::Resource, middle, capH))
      mid->fill = tint;
  }
  capsule->userData = {{"length", length}, {"color", color}};
  if (animate) platform::tweenFrom(capsule, {prop::alpha(0)}).delay(delay);
  return capsule;
}

// Redraws the words the puzzle lists as found, 200 ms apart, and marks them on the board. The
// cursor moves before each capsule and once more after the last: starting at 4, two words take 5
// and 6 and the next selection gets 7. With none found it stays put.
void Hollin::addFoundLines() {
  int k = 0;
  bool any = false;
  for (const auto& [word, state] : hollin->getWordsList()) {
    if (state != HollinPuzzle::WORD_FOUND) continue;
    advanceColor();
    addLine(hollin->getWordCells(word), currentColor(), true, Ms(k) * restoreStep);
    if (sceneController) sceneController->wordFound(word, Ms(k) * restoreStep, false);
    ++k;
    any = true;
  }
  if (any) advanceColor();
}

// --- Selection ---------------------------------------------------------------------------------

std::vector<Cell> Hollin::tilesOf(const std::vector<Cell>& cells) const {
  std::vector<Cell> out;
  for (const auto& c : cells)
    if (letterAt(c)) out.push_back(c);
  return out;
}

void Hollin::resetTiles(const std::vector<Cell>& cells) {
  for (const auto& c : cells) {
    if (auto t = letterAt(c)) {
      t->xScale = t->yScale = 1;
      t->rotation = 0;
    }
  }
}

void Hollin::gridInputUpdate(const grid::Cells& gridCells, const grid::Cells* previous) {
  if (gridCells.empty()) return;
  const auto cells = toPuzzle(gridCells);
  if (previous) {
    const auto before = toPuzzle(*previous);
    // The old cells are reset before the new ones are raised, because the two runs can share
    // cells, and the other order would flatten letters that are still selected.
    resetTiles(before);
    removeHighlight(before);
  }
  for (const auto& c : cells) {
    if (auto t = letterAt(c)) {
      t->xScale = t->yScale = 1.12;
      t->rotation = 1;
    }
  }
  if (currLine) currLine->removeSelf();
  currLine = addLine(cells, currentColor(), false);
}

void Hollin::gridInputEnd(const grid::Cells& gridCells) {
  if (gridCells.empty()) return;
  const auto cells = toPuzzle(gridCells);
  auto word = hollin->isWord(hollin->cellsToWord(cells));
  if (word) {
    Ms k = 0;
    for (const auto& c : cells) {
      auto t = letterAt(c);
      if (!t) continue;
      // Letters swell and settle in turn, 120 ms apart; cells without a tile take no slot. The
      // second tween also undoes the raised state left by gridInputUpdate().
      platform::tweenTo(t, {prop::xScale(1.25), prop::yScale(1.25), prop::rotation(2)}, 100)
          .delay(k * 120)
          .ease(comm::utils::inOutCubicOvershoot2)
          .then([raw = t.get()] {
            platform::tweenTo(raw->shared_from_this(), {prop::xScale(1), prop::yScale(1), prop::rotation(0)}, 100)
                .ease(comm::utils::inOutCubicOvershoot2);
          });
      ++k;
    }
    currLine = nullptr;  // the selection's capsule stays as the word's
    wordFound(*word, cells);
    return;
  }
  resetTiles(cells);
  if (currLine) currLine->removeSelf();
  currLine = nullptr;
  Sounds::play(Sounds::wrongWord);
  removeHighlight(cells);
}

void Hollin::setTextColor(const std::vector<Cell>& cells, std::string_view color) {
  for (const auto& c : cells)
    if (auto t = letterAt(c)) t->setTextColor(color);
}

void Hollin::removeHighlight(const std::vector<Cell>& cells) {
  for (const auto& c : cells)
    if (auto t = letterAt(c)) t->removeColor();
}

// --- Found words -------------------------------------------------------------------------------

void Hollin::wordFound(const std::string& word, const std::vector<Cell>& cells) {
  // The order below matters: the word has to be recorded before foundAll() is asked, and before
  // nextTrainingPhase(), which looks for a word not found yet. Once the finish has been shown,
  // nothing more is recorded.
  if (finishedShown) return;
  std::vector<platform::Point> coins;
  for (const auto& c : cells) {
    auto tile = getTileAt(c);
    if (!tile || !tile->userData.is_object() || !tile->userData.value("hasCoin", false)) continue;
    if (auto at = grid->getCellPosition(toGrid(c))) coins.push_back({at->x + grid->x - 20, at->y + grid->y - 10});
  }
  hollin->addFoundWord(word, cells);
  const bool all = hollin->foundAll();
  setTextColor(cells, colors::white);
  advanceColor();
  if (trainWordToFind && *trainWordToFind == word) nextTrainingPhase();
  if (sceneController) {
    sceneController->wordFound(word, 0, true);
    sceneController->AddCoins(coins, all);
  }
  Sounds::play(Sounds::correctWord);
  if (wordsToTimer->active()) {
    const auto& words = hollin->words;
    const auto at = std::find(words.begin(), words.end(), word);
    if (at != words.end()) wordsToTimer->win(int(at - words.begin()) + 1, starsCount, all);
  }
  // This comes last because finish() passes starsCount to the board and drops the timers.
  if (all) finish();
}

// Both the end of the intro wave and wordFound() can get here; the flag makes a second call do
// nothing, so the board hears of the finish once.
void Hollin::finish() {
  if (finishedShown) return;
  finishedShown = true;
  if (sceneController) sceneController->puzzleFinished(finishDelay, starsCount);
  flyOut(0);
  hollin->timers = nullptr;
}

// Throws the tiles outwards and down by relative amounts. With 6 columns h is 3: column 1 turns 60
// degrees and goes 2r left, column 3 only falls, and column 6 turns -90 degrees and goes 3r right.
// The capsules fade where they are.
void Hollin::flyOut(Ms start) {
  const double r = double(platform::random().uniformInt(60, 80));
  const double h = hollin->cols / 2.0;
  for (const auto& [index, tile] : grid->cells) {
    const int c = (index - 1) % hollin->cols + 1;
    platform::tweenTo(tile, {prop::rotation((h - c) * 30), prop::x(-r * (h - c))}, 700).delay(start).relative();
    platform::tweenTo(tile, {prop::y(1000)}, 500).delay(start).relative().ease(easing::inBack);
  }
  if (linesGroup) platform::tweenTo(linesGroup, {prop::alpha(0)}).delay(start);
}
