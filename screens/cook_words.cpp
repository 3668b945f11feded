/*
 * Builds and runs a letter-mix board on top of CrossPuzzle, which holds the solved state while the
 * tiles and the wheel only show it. The static create() does the building in a fixed order:
 * backdrop, grid with its star countdowns, saved letters, then either the explanation or the
 * wheel. The grid stays hidden until showIntroAnim. Words from the wheel enter at onWordBuilt and
 * hints at exposeNext; both mark the puzzle first, then go through onFullAnswer, which pays coins
 * and stars and ends in onPuzzleFinished. `finishedShown` keeps the finish flow to one run,
 * whether the last word or an already finished puzzle started it.
 */
#include "screens/cook_words.hpp"

#include <algorithm>
#include <cmath>

#include "board/picture_area.hpp"
#include "board/scene_board.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "map/blurred_bg.hpp"
#include "map/game_map.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/render/capture.hpp"
#include "platform/render/image_provider.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// The blurred islands of the last boards, kept for the next opening (blurring an island is a
// fifth of the work of opening a board): at most kKeptIslands, the one used longest ago goes.
struct FrozenIsland {
  std::string key;  // the island, its place and size on the screen, the pixels per unit
  std::shared_ptr<platform::render::CairoImage> pixels;
};
constexpr std::size_t kKeptIslands = 2;
// Newest first: freezeIsland inserts at the front and trims at the back. A local static is built
// on first use, so it does not depend on the order in which globals are initialised.
std::vector<FrozenIsland>& frozenIslands() {
  static std::vector<FrozenIsland> kept;
  return kept;
}

}  // namespace

// Empties the list only; the next freezeIsland then finds no match and renders its island afresh.
void CookWords::forgetKeptIslands() { frozenIslands().clear(); }

// Both states are statics that outlive a screen, so without this one test's tap count and kept
// islands would carry into the next.
PV_TEST_RESET([] {
  CookWords::run() = CookWords::RunState{};
  CookWords::forgetKeptIslands();
})

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }
const platform::ContentArea& content() { return rt().stage().content(); }

// A hex string that toRGB cannot read leaves the object's colour as it was.
void paint(const Ref<platform::DisplayObject>& o, std::string_view hex, double alpha = 1) {
  if (auto c = colors::toRGB(hex)) o->setFillColor(c->r, c->g, c->b, alpha);
}

GameMessage::MoveOptions after(Ms delay) {
  GameMessage::MoveOptions m;
  m.delay = delay;
  return m;
}

}  // namespace

// --- Construction --------------------------------------------------------------------------------

CookWords::RunState& CookWords::run() {
  // One state for all CookWords screens, so the limit on tap messages counts across boards and
  // does not start again with each opening.
  static RunState s;
  return s;
}

// Returns nullptr, with nothing inserted, for a puzzle of another kind. The building is done here
// and not in the constructor because the build steps call shared_from_this(), which needs a
// shared_ptr to own the object already.
Ref<PuzzleScreen> CookWords::create(const PuzzleScreenOptions& o) {
  auto cross = std::dynamic_pointer_cast<CrossPuzzle>(o.puzzle);
  if (!cross || cross->type != Puzzle::Type::CookWords) {
    platform::console::print("CookWords: the level is no letter-mix puzzle");
    return nullptr;
  }
  auto s = std::make_shared<CookWords>(o);
  // Must come before buildBackdrop, which reaches the board's own background through parent().
  if (o.parent) o.parent->insert(s);
  s->buildBackdrop(o.bottom);
  const bool tall = comm_device::isTall();
  const double A = tall ? 350 : 400;
  s->letters = stringUtils::strToArr(o.letters.empty() ? cross->letters : o.letters);
  // With bottom 1000 a tall device gives 1000 - 0.55 * 350 = 807.5, another one 1000 - 0.59 * 400
  // = 764. An even number of letters lifts the wheel by 16 more.
  s->keyboardY = o.bottom - (tall ? 0.55 : 0.59) * A;
  if (s->letters.size() % 2 == 0) s->keyboardY -= 16;
  // Comes before fillBoard, which walks the grid's cells, and before showStars, which uses the
  // `stars` made in here. The band's foot is 1.4 * A above the bottom: for bottom 1000 that is 510
  // on a tall device and 440 otherwise.
  s->buildGrid(o, o.top + 20, o.bottom - 1.4 * A);
  s->fillBoard();
  s->grid->isVisible = false;
  if (cross->hasTimers) s->showStars();
  for (const auto& clue : cross->clues) s->answers[clue->answer].push_back(clue);
  // A stored value that is no number counts as 0, so the explanation runs then too. It makes the
  // wheel itself in its second step, hence no makeWheel on that branch.
  const platform::Json found = app_settings::get(app_settings::spFoundWords);
  if ((found.is_number() ? found.get<int>() : 0) < explainUntil) {
    s->training = true;
    s->explainGame(1);
  } else {
    s->makeWheel(wheelDelay);
  }
  return s;
}

// `cross` is null when the puzzle is of another kind, and the methods below use it unchecked;
// create() tests the kind before it constructs.
CookWords::CookWords(const PuzzleScreenOptions& o)
    : PuzzleScreen(o), cross(std::dynamic_pointer_cast<CrossPuzzle>(o.puzzle)), puzzleIndex(o.puzzleIndex) {
  name = "cookWords";
}

CookWords::~CookWords() = default;

void CookWords::buildBackdrop(double bottom) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const auto& ca = content();
  if (!cross->image.empty()) {
    buildPictureBackdrop(bottom);
  } else {
    buildIslandBackdrop();
  }
  // The backdrop's ocean is opaque over the whole screen: the board's own background under
  // it is never seen, so it is not drawn.
  if (auto* board = parent())
    for (const auto& sibling : board->children())
      if (sibling->name == "background") sibling->isVisible = false;
  // Added after the backdrop and before the grid, so it dims the one and not the other. It starts
  // clear, reaches 0.08 between 2 and 3 seconds, and showIsland fades it out again.
  darkLayer = platform::display::newRect(self, ca.width / 2, ca.height / 2, ca.width, ca.height);
  paint(darkLayer, colors::headerBg);
  darkLayer->alpha = 0;
  platform::tweenTo(darkLayer, {prop::alpha(0.08)}, 1000).delay(2000);
}

// Layers go in from back to front: water, picture, frost. `island` stays null on this path, so
// showIsland has nothing to zoom and only fades the frost and the dark layer.
void CookWords::buildPictureBackdrop(double bottom) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const auto& ca = content();
  bg = std::make_shared<game_map::Backdrop>();
  platform::display::place(bg, self);
  bg->name = "backdrop:picture";
  bg->x = ca.centerX();
  bg->y = ca.centerY();
  game_map::addStillWater(bg, ca.width, ca.height);
  pictureArea::Source source;
  // The board knows where its pictures lie. Without a board, a daily puzzle that is not local is
  // looked up among the downloaded files in Documents, and others keep the default source.
  if (sceneController) {
    source = sceneController->pictureSource();
  } else if (cross->isDaily && !cross->isLocalDaily) {
    source.dir = platform::files::Dir::Documents;
    source.downloaded = true;
  }
  const auto file = pictureArea::resolve(cross->image, source);
  if (file) image = platform::display::newImage(bg, *file, source.dir);
  if (image) {
    image->name = "backdropPicture";
    // Fits the picture to the screen's width: 640 wide on a screen of 768 gives 1.2. The floor of
    // 1 keeps a width of zero from dividing by zero.
    const double s = ca.width / std::max(1.0, image->width());
    image->xScale = image->yScale = s;
    // Positions are relative to `bg`, whose origin is the screen's centre, so 0 centres the
    // picture. For the same reason y subtracts bg->y: bottom 1000, a scaled height of 600 and
    // bg->y 512 give 1015 - 300 - 512 = 203.
    image->x = 0;
    // Its foot 15 below the play area's.
    image->y = bottom + 15 - s * image->height() / 2 - bg->y;
    auto& blur = image->setEffect("filter.blurGaussian").params;
    blur["horizontalBlurSize"] = game_map::kBackdropBlur;
    blur["verticalBlurSize"] = game_map::kBackdropBlur;
    image->alpha = 0;
    platform::tweenTo(image, {prop::alpha(0.8)}, 1500);
  } else {
    // The sea and the frosted layer stand for it.
    platform::console::print("CookWords: the picture \"" + cross->image + "\" does not load");
  }
  if (auto frost = platform::display::newImage(bg, game_map::kBackdropOverlay, platform::files::Dir::Resource)) {
    frost->name = "overlay";
    // The larger ratio wins so that both directions are covered: 768 by 1024 gives 1.5 and about
    // 1.13, so 1.5 is used.
    frost->xScale = frost->yScale = std::max(ca.width / 512, ca.height / 910);
    frost->alpha = 0;
    platform::tweenTo(frost, {prop::alpha(0.7)}, 1000);
    bg->overlay = overlay = frost;
  }
}

void CookWords::buildIslandBackdrop() {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const auto& ca = content();
  // The island of the level, blurred (a dated level's number lies past every card: the last
  // island), under the frosted overlay.
  const std::string key = game_map::levelToIsland(puzzleIndex);
  // No flock here: a board left alone draws nothing.
  bg = game_map::blurredBg2(self, key, ca.width, ca.height, true, false, overlayAlpha, false);
  // Set before freezeIsland, which starts its cache key with this name.
  bg->name = "backdrop:" + key;
  island = bg->island;
  overlay = bg->overlay;
  // Must run before the tweens below: it may swap `island` for a picture, and tweens started on
  // the old object would be lost with it. The key and the pixels are also taken at the resting
  // scale, before the 1.1 zoom.
  freezeIsland();
  if (island) {
    const double s = island->xScale;
    island->alpha = 0;
    platform::tweenTo(island, {prop::alpha(1)}, 500).delay(500);
    // Starts a tenth too large and settles to its own scale between 2000 and 2700 ms.
    island->xScale = island->yScale = 1.1 * s;
    platform::tweenTo(island, {prop::xScale(s), prop::yScale(s)}, 700).delay(2000).ease(easing::outSine);
  }
}

// Does nothing without an island, an effect on it or a parent. When it gives up at any point, the
// island stays in place with its live blur.
void CookWords::freezeIsland() {
  if (!island || !island->effect || !island->parent()) return;
  const platform::Affine a = island->contentTransform();
  // The key gathers what decides the pixels: the island and its file, the effect with its
  // parameters, the transform, the size and the pixel density. An input left out would let one
  // board show another's picture.
  std::string key = bg->name + ":" + (bg->island ? bg->island->file : "") + ":" + island->effect->name;
  for (const auto& [param, value] : island->effect->params) key += ":" + param + "=" + std::to_string(value);
  // Rounded to thousandths, so 1.23456 becomes 1235 and tiny floating-point differences do not
  // cause a miss.
  for (double v : {a.a, a.b, a.c, a.d, a.e, a.f, island->width(), island->height(), content().pixelsPerUnit})
    key += ":" + std::to_string(std::lround(v * 1000));
  auto& kept = frozenIslands();
  std::shared_ptr<platform::render::CairoImage> pixels;
  auto it = std::find_if(kept.begin(), kept.end(), [&](const FrozenIsland& f) { return f.key == key; });
  if (it != kept.end()) {
    pixels = it->pixels;
    // A hit is taken out here and put back at the front below, which keeps the list in order of
    // last use.
    kept.erase(it);
  } else {
    pixels = platform::render::renderObject(*island);
  }
  if (!pixels) return;  // nothing draws here: the island keeps its own blur
  kept.insert(kept.begin(), FrozenIsland{key, pixels});
  // Drops from the back. With B and A kept, opening C makes C, B, A and then C, B.
  if (kept.size() > kKeptIslands) kept.resize(kKeptIslands);
  auto parent = std::static_pointer_cast<platform::Group>(island->parent()->shared_from_this());
  auto picture = platform::display::newImage(parent, pixels, island->width(), island->height());
  if (!picture) return;
  // Gives the picture the island's depth, under the frosted overlay; this needs the island still
  // in the group, so it is removed only afterwards.
  parent->insert(parent->indexOf(island.get()), picture);
  picture->name = "blurredIsland";
  picture->anchorX = island->anchorX;
  picture->anchorY = island->anchorY;
  picture->x = island->x;
  picture->y = island->y;
  picture->xScale = island->xScale;
  picture->yScale = island->yScale;
  picture->rotation = island->rotation;
  island->removeSelf();
  // Both references move to the picture, so the opening zoom and showIsland act on what is now on
  // the screen.
  island = picture;
  bg->island = picture;
}

void CookWords::buildGrid(const PuzzleScreenOptions& o, double bandTop, double bandBottom) {
  // The grid gets a band at least 100 high even when the space between top and wheel is smaller;
  // the band then grows downwards from bandTop.
  const double h = std::max(bandBottom - bandTop, 100.0);
  grid::AreaOptions g;
  g.rows = cross->rows;
  g.cols = cross->cols;
  g.cellAspectRatio = 1;
  g.rowPadding = g.colPadding = 5;
  g.interRowPad = g.interColPad = 13;
  g.centerX = content().width / 2;
  g.centerY = bandTop + h / 2;
  g.width = o.width;
  g.height = h + 2;
  g.dontResizeChild = true;
  g.storePositions = true;
  g.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  grid = grid::newInArea(g);
  grid->name = "grid";
  grid->cacheDrawing = true;  // the tiles hold still between the wheel's words
  const double cw = grid->getCellWidth(), ch = grid->getCellHight();
  for (int r = 1; r <= cross->rows; ++r) {
    for (int c = 1; c <= cross->cols; ++c) {
      // Such a cell has no tile, so cellAt returns null for it and callers have to test for that.
      if (!cross->isAvailable({r, c})) continue;
      CrosswordTile::Options t;
      t.width = cw;
      t.height = ch;
      t.fsize = 58;
      auto tile = CrosswordTile::create(t);
      // Made an object from the start, because onFullAnswer looks up "hasCoin" in it.
      tile->userData = platform::Json::object();
      tile->addTapListener([this](const platform::TapEvent&) {
        cellTapped();
        return true;
      });
      grid->addTileAtIndex(tile, cross->cellToIndex({r, c}));
    }
  }
  grid->layoutCells();

  CellStars::Options so;
  so.puzzle = cross;
  so.board = sceneController;
  so.graceSeconds = 3;
  so.addStarHideDelay = 1500;
  so.showStarsHideDelay = 3000;
  // A null result tells CellStars that the cell takes no countdown.
  so.tileOf = [this](int index) -> Ref<platform::Group> { return cellAt(cross->indexToCell(index)); };
  so.place = [this](int index, const Ref<StarBadge>& badge) {
    if (auto tile = cellAt(cross->indexToCell(index))) {
      // Raises the tile above its neighbours, so that they do not cover a badge reaching over its
      // edge. For a tile 100 high and a field 40 high the badge's y is 50 - 0.585 * 40 = 26.6.
      tile->toFront();
      badge->xScale = badge->yScale = 0.8;
      badge->y = 0.5 * tile->height() - 0.585 * badge->fieldHeight();
      tile->timerGroup = badge;
      tile->orgY = badge->y;
    }
  };
  stars = std::make_unique<CellStars>(std::move(so));
  // Calls tileOf and place for cells with time left, so it has to follow the filling and layout of
  // the grid.
  stars->load();
}

// Shows the letters the puzzle already holds, from an earlier visit for instance; the puzzle
// itself is not changed.
void CookWords::fillBoard() {
  for (const auto& [index, obj] : grid->cells) {
    auto tile = std::dynamic_pointer_cast<CrosswordTile>(obj);
    if (!tile) continue;
    if (auto v = cross->getCellValue(cross->indexToCell(index))) {
      tile->setLetter(*v, true);
    } else {
      tile->alpha = 1;
    }
  }
}

void CookWords::makeWheel(Ms delay) {
  CookieWheel::Options w;
  w.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  w.letters = letters;
  w.delay = delay;
  w.onWordBuilt = [this](const std::string& word) { return onWordBuilt(word); };
  w.addCoin = [this](double x, double y) { addCoin(x, y); };
  // The lowest edge of the tiles in content coordinates, where y grows downwards. It is measured
  // at each call because the tiles move, and is 0 without a grid.
  w.roomTop = [this] {
    double foot = 0;
    if (grid)
      for (const auto& [index, tile] : grid->cells)
        if (tile) foot = std::max(foot, tile->contentBounds().yMax);
    return foot;
  };
  wheel = CookieWheel::create(w);
  wheel->x = content().width / 2;
  wheel->y = keyboardY;
}

// --- Board calls ---------------------------------------------------------------------------------

Ref<platform::DisplayObject> CookWords::getTileAt(const Cell& c) const {
  return grid ? grid->getTileAt({c.row, c.col}) : nullptr;
}

Ref<CrosswordTile> CookWords::cellAt(const Cell& c) const { return std::dynamic_pointer_cast<CrosswordTile>(getTileAt(c)); }

void CookWords::showIntroAnim() {
  grid->isVisible = true;
  // Tiles from the last row to the first, each row from its last column.
  int n = 0;
  for (int r = cross->rows; r >= 1; --r) {
    for (int c = cross->cols; c >= 1; --c) {
      auto tile = cellAt({r, c});
      if (!tile) continue;
      // Tiles start 65 ms apart: 500, 565, 630 and so on. `n` counts only cells that have a tile,
      // so gaps in the grid cause no pause. A flight takes 190 + 25 * r ms, that is 290 for row 4
      // and 215 for row 1.
      const Ms start = 500 + 65 * n++;
      // The laid-out place is read before the tile is moved above the screen, since it is the
      // tween's target.
      const double tx = tile->x, ty = tile->y;
      tile->x = 0;
      tile->y = -500;
      tile->xScale = tile->yScale = 0.7;
      tile->alpha = std::max(0.0, tile->alpha - 1);
      platform::tweenTo(tile, {prop::x(tx), prop::y(ty), prop::xScale(1), prop::yScale(1), prop::alpha(1)},
                        190 + 25 * r)
          .delay(start)
          .ease(easing::inOutSine);
    }
  }
  // A puzzle opened already finished has no last word to trigger the finish, so it is started
  // here. Setting finishedShown keeps onPuzzleFinished from running it again.
  if (cross->finished()) {
    finishedShown = true;
    if (sceneController) sceneController->puzzleFinished(2800, starsCount);
    cross->timers = nullptr;
    fall(2500);
  }
}

// Reveals one letter: the first empty cell of the first unsolved clue. Returns false when it finds
// no such cell.
bool CookWords::exposeNext() {
  for (const auto& clue : cross->clues) {
    if (cross->isClueSolved(*clue)) continue;
    const auto cells = clue->getPositions();
    const auto word = stringUtils::strToArr(clue->getAnswer(true));
    for (std::size_t k = 0; k < cells.size() && k < word.size(); ++k) {
      auto tile = cellAt(cells[k]);
      // A cell may be filled already through a crossing word; the hint goes to the next one.
      if (!tile || cross->getCellValue(cells[k])) continue;
      // The puzzle counts letters from 1, so k = 2 is passed as 3.
      cross->letterRevealed(*clue, int(k) + 1);
      popCells({tile}, {word[k]}, 0);
      // When the hint was the clue's last letter, the whole word pops and is paid just like one
      // spelt on the wheel.
      if (cross->isClueSolved(*clue)) {
        const auto tiles = tilesOf(*clue);
        popCells(tiles, word, 0);
        onFullAnswer(true, tiles);
      }
      return true;
    }
  }
  return false;
}

// This and the calls below need `stars`, which exists once create() has run buildGrid.
void CookWords::pause() { stars->pause(); }
void CookWords::resume() { stars->resume(); }
void CookWords::stop() { stars->stop(); }
void CookWords::save() { stars->save(); }

void CookWords::showStars() {
  const int n = stars->showStars();
  // Without countdowns starsCount is left as it was, so the finish does not report a count for a
  // puzzle that offers no stars.
  if (cross->hasTimers) starsCount = n;
}

void CookWords::clearPuzzle() {
  // Ends the countdowns with their state saved before the wheel is cleared.
  stop();
  if (wheel) wheel->clear();
}

// --- Words ---------------------------------------------------------------------------------------

std::vector<Ref<CrosswordTile>> CookWords::tilesOf(const CrossClue& clue) const {
  std::vector<Ref<CrosswordTile>> out;
  for (const auto& c : clue.getPositions())
    if (auto t = cellAt(c)) out.push_back(t);
  return out;
}

// Only schedules what is seen; callers record the letters in the puzzle themselves. The pops run
// along the word at start + 50, 150, 250 ms and so on, each growing for 100 ms, holding for 100
// and shrinking for 100.
void CookWords::popCells(const std::vector<Ref<CrosswordTile>>& tiles, const std::vector<std::string>& word, Ms start) {
  for (std::size_t k = 0; k < tiles.size() && k < word.size(); ++k) {
    auto tile = tiles[k];
    const Ms at = start + std::max<Ms>(0, Ms(100 * (double(k) + 1 - 0.5)));
    // Copied, because the timer below uses it after this call has returned.
    const std::string letter = word[k];
    platform::tweenTo(tile, {prop::xScale(1.2), prop::yScale(1.2)}, 100)
        .delay(at)
        .ease(easing::inOutSine)
        .then([t = tile.get()] {
          platform::tweenTo(t->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 100).delay(100);
        });
    // The letter shows as the pop starts.
    platform::after(*tile, at, [t = tile.get(), letter] { t->setLetter(letter, true, true); });
  }
}

// Tells the wheel what the word was: an answer (`clue` set), a bonus word, or neither, in which
// case `clue` and isExtra are both unset.
CookieWheel::WordResult CookWords::onWordBuilt(const std::string& word) {
  CookieWheel::WordResult r;
  auto it = answers.find(word);
  if (it != answers.end()) {
    // Of two clues with one answer the word fills the first one still open.
    auto clue = it->second.back();
    // With two clues sharing an answer, the first submission solves the first and the second the
    // other. A third finds none open, keeps the last clue and reports alreadySolved.
    for (const auto& c : it->second) {
      if (!cross->isClueSolved(*c)) {
        clue = c;
        break;
      }
    }
    r.clue = clue;
    r.alreadySolved = cross->isClueSolved(*clue);
    const auto tiles = tilesOf(*clue);
    popCells(tiles, stringUtils::strToArr(clue->getAnswer(true)), 0);
    // A word solved earlier still pops its cells above, but only a new one changes the puzzle and
    // pays.
    if (!r.alreadySolved) {
      cross->clueSolved(*clue);
      onFullAnswer(true, tiles);
    }
    return r;
  }
  const auto [isExtra, found] = cross->isExtra(word);
  r.isExtra = isExtra;
  r.extraAlreadyFound = found;
  return r;
}

// The shared end of a solved word, from the wheel or a hint. The puzzle must be marked before the
// call, since `finished` is read from it. Stars are won before onPuzzleFinished, because that
// hands starsCount to the board and clears the timers.
void CookWords::onFullAnswer(bool correct, const std::vector<Ref<CrosswordTile>>& tiles) {
  std::vector<Point> coins;
  for (const auto& t : tiles)
    if (t->userData.is_object() && t->userData.value("hasCoin", false)) coins.push_back(t->localToContent(0, 0));
  const bool finished = cross->finished();
  if (sceneController) sceneController->AddCoins(coins, finished, true);
  if (cross->hasTimers) {
    for (const auto& t : tiles) {
      // win() wants the cell index, which is found by searching the grid for the tile. Every tile
      // of the word can be offered, as win() just returns false where no countdown runs.
      for (const auto& [index, obj] : grid->cells)
        if (obj == t) stars->win(index, starsCount, finished);  // the last answer keeps the bar shown
    }
  }
  if (finished) {
    onPuzzleFinished();
  } else if (correct) {
    // The wheel plays correctWord for a word it submitted; a hint's word plays it here.
    if (!wheel || wheel->getWord().empty()) Sounds::play(Sounds::correctWord);
  }
  if (!correct) Sounds::playDelayed(*this, Sounds::wrongWord, 200);
}

void CookWords::onPuzzleFinished() {
  // The finish flow runs once, even if a further answer is reported after the last one.
  if (finishedShown) return;
  finishedShown = true;
  if (sceneController) sceneController->puzzleFinished(finishDelay, starsCount);
  cross->timers = nullptr;
  if (wheel) wheel->finished(500);
  // The slowest part of the fall ends at 500 + 700 = 1200 ms, which matches the finishDelay given
  // to the board.
  fall(500);
  showIsland(700);
}

// Tiles fan out from the middle as they drop. All movements are relative, so they start from
// wherever a tile stands, and the drop by the full content height takes it off the screen.
void CookWords::fall(Ms delay) {
  const double r = platform::random().uniformInt(60, 80);
  const double h = content().height;
  for (const auto& [index, tile] : grid->cells) {
    // Indexes count from 1 along the rows. With 5 columns, index 7 is column 2, so s = 0.5: the
    // tile turns by 15 degrees and, for r = 70, drifts 35 to the left. Column 5 has s = -2.5 and
    // drifts 175 to the right.
    const int c = (index - 1) % cross->cols + 1;
    const double s = cross->cols / 2.0 - c;
    platform::tweenTo(tile, {prop::rotation(30 * s), prop::x(-r * s)}, 700).delay(delay).relative();
    platform::tweenTo(tile, {prop::y(h)}, 600).delay(delay).relative().ease(easing::inBack);
  }
}

void CookWords::showIsland(Ms delay) {
  if (island) {
    // Grows from the scale the island has at the time of the call, not from a stored one.
    const double s = 1.1 * island->xScale;
    platform::tweenTo(island, {prop::xScale(s), prop::yScale(s)}, 400).delay(delay).ease(easing::outSine);
  }
  if (overlay) platform::tweenTo(overlay, {prop::alpha(0)}, 600).delay(delay);
  platform::tweenTo(darkLayer, {prop::alpha(0)}, 600).delay(delay);
}

void CookWords::addCoin(double x, double y) {
  // One point means one coin; the `false` says that the puzzle is not finished by it.
  if (sceneController) sceneController->AddCoins({{x, y}}, false, true);
}

// --- Messages ------------------------------------------------------------------------------------

void CookWords::explainGame(int step) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  GameMessage::Options m;
  m.parent = self;
  m.height = 200;
  m.fSize = 44;
  m.clickToContinue = true;
  // The steps chain through onComplete: the first message leads to step 2, which brings the wheel
  // and the second message, and that leads to step 3, which has no message and only shows a word
  // on the wheel.
  if (step == 1) {
    m.width = 450;
    m.text = "خلطة الحروف:\nفي هذه اللغز لا يوجد صورة!";
    m.onComplete = [this] { explainGame(2); };
    explainMessage = GameMessage::create(m);
    // Kept out of sight for the first 3 seconds, while the tiles fly in. Its hiding is set for 7
    // seconds, which leaves about 4 to read it.
    explainMessage->isVisible = false;
    platform::after(*explainMessage, 3000, [msg = explainMessage.get()] { msg->isVisible = true; });
    explainMessage->hide(after(7000));
  } else if (step == 2) {
    // The wheel has to exist before the placing below, which reads its radius, and before step 3,
    // which points at its letters.
    makeWheel(200);
    m.width = content().width / 2;
    m.text = "عليك ان تركّب كلمات لها معنى بإستعمال الحروف";
    m.onComplete = [this] { explainGame(3); };
    explainMessage = GameMessage::create(m);
    explainMessage->hide(after(3000));
  } else if (step == 3) {
    if (wheel && !cross->clues.empty()) wheel->showHelpForWord(cross->clues.front()->getAnswer(true), 0);
    // Leaves before the placing below, as this step has made no message.
    return;
  }
  explainMessage->name = "cookMessage";
  explainMessage->x = content().width / 2;
  // The first stands where the wheel will come, clear of the grid; the second above the wheel.
  explainMessage->y = step == 1 ? keyboardY : keyboardY - 2 * (wheel ? wheel->circleR : 176);
}

void CookWords::cellTapped() {
  RunState& s = run();
  const Ms now = rt().now();
  // At most two messages in a run, more than 4 seconds apart: of taps at 0, 3 and 5 seconds the
  // first and third show one, and later taps show none.
  if (s.tapMessages >= 2 || (s.lastTapMessage && now - *s.lastTapMessage <= 4000)) return;
  ++s.tapMessages;
  s.lastTapMessage = now;
  GameMessage::Options m;
  m.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  m.width = 400;
  m.height = 200;
  m.fSize = 44;
  m.text = "إستعمل الحروف بالأسفل لإدخال الكلمات";
  auto msg = GameMessage::create(m);
  msg->name = "cookMessage";
  msg->x = content().width / 2;
  // Two wheel radii above the wheel's centre; 176 stands in for the radius while the explanation
  // has not made the wheel yet.
  msg->y = keyboardY - 2 * (wheel ? wheel->circleR : 176);
  msg->hide(after(3500));
}
