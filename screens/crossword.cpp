/*
 * Runs the crossword screen, from laying out the tiles to flying them away at the end.
 * gridInputEnd turns a drag or a tap into a clue, and onLineSelected swaps the answer line, the
 * keyboard and the picture over to it. Key touches go to the line, which calls onFullAnswer once
 * it is full; that pays coins and stars and, after the last clue, calls finish. create must run
 * buildGrid before fillBoard, and the grid stays hidden until showIntroAnim.
 */
#include "screens/crossword.hpp"

#include <algorithm>
#include <cmath>

#include "board/kit/how_to_play.hpp"
#include "board/scene_board.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
namespace display = platform::display;
namespace files = platform::files;

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }

std::string withoutExtension(const std::string& name) {
  // The name must be longer than the ending, so a bare ".png" stays whole. One ending is taken
  // off: cat.jpg.png gives cat.jpg.
  for (const char* ext : {".png", ".jpg"}) {
    const std::string e = ext;
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0)
      return name.substr(0, name.size() - e.size());
  }
  return name;
}

}  // namespace

// --- Construction ------------------------------------------------------------------------------

Ref<PuzzleScreen> Crossword::create(const PuzzleScreenOptions& o) {
  auto cross = std::dynamic_pointer_cast<CrossPuzzle>(o.puzzle);
  if (!cross || cross->type != Puzzle::Type::Crosswrod) {
    platform::console::print("Crossword: the level is no crossword puzzle");
    return nullptr;
  }
  auto s = std::make_shared<Crossword>(o);
  if (o.parent) o.parent->insert(s);
  s->keyboardY = o.bottom - 115;
  // buildGrid calls shared_from_this, which works only once a shared pointer owns the screen, so
  // this cannot move into the constructor.
  s->buildGrid(o);
  s->handler = std::make_unique<userInputHandler>();
  s->handler->setListener(s.get(), s->grid);
  s->handler->setAvailableCellFunction(
      [c = cross.get()](const grid::Cell& cell) { return c->isAvailable({cell.row, cell.col}); });
  s->fillBoard();
  s->grid->isVisible = false;
  if (cross->hasTimers || cross->alreadyHasStars) s->showStars();
  if (cross->sheetInfo && !cross->img.empty()) {
    const auto dir = cross->isLocalDaily ? files::Dir::Resource : files::Dir::Documents;
    // If the sheet does not load, sheet stays null and makePicture looks for single picture files
    // instead.
    s->sheet = platform::ImageSheet::create(cross->img, dir, *cross->sheetInfo);
    if (!s->sheet) platform::console::print("Crossword: the picture sheet " + cross->img + " does not load");
  }
  return s;
}

Crossword::Crossword(const PuzzleScreenOptions& o)
    : PuzzleScreen(o),
      cross(std::dynamic_pointer_cast<CrossPuzzle>(o.puzzle)),
      puzzleIndex(o.puzzleIndex),
      imageGroup(o.imageGroup) {
  name = "crossword";
  const auto& ca = rt().stage().content();
  contentW_ = ca.width;
  contentH_ = ca.height;
  // The picture area ends where the play area begins, 6 units above it.
  pictureMiddle_ = (o.top - 6 + comm_device::safeAreaTop()) / 2;
}

Crossword::~Crossword() = default;

void Crossword::buildGrid(const PuzzleScreenOptions& o) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const double gridBottom = o.bottom - keyboardBand;
  grid::AreaOptions g;
  g.rows = cross->rows;
  g.cols = cross->cols;
  g.cellAspectRatio = 1;
  g.rowPadding = g.colPadding = 5;
  g.interRowPad = g.interColPad = 13;
  g.dontResizeChild = true;
  g.width = o.width;
  g.height = gridBottom - o.top + 2;
  g.centerX = contentW_ / 2;
  g.centerY = (o.top + gridBottom) / 2;
  g.parent = self;
  grid = grid::newInArea(g);
  grid->name = "grid";
  const double cw = grid->getCellWidth(), ch = grid->getCellHight();
  for (int r = 1; r <= cross->rows; ++r) {
    for (int c = 1; c <= cross->cols; ++c) {
      // A cell that is not available gets no tile; tileAt returns null for it and callers have to
      // check.
      if (!cross->isAvailable({r, c})) continue;
      CrosswordTile::Options t;
      t.width = cw;
      t.height = ch;
      t.fsize = 58;
      auto tile = CrosswordTile::create(t);
      tile->userData = platform::Json::object();
      grid->addTileAtIndex(tile, cross->cellToIndex({r, c}));
    }
  }
  grid->layoutCells();

  // Without timers stars stays null, which is why pause, resume, stop, save and showStars test it.
  if (!cross->hasTimers) return;
  CellStars::Options so;
  so.puzzle = cross;
  so.board = sceneController;
  so.graceSeconds = 3;
  so.addStarHideDelay = 1500;
  so.showStarsHideDelay = 3000;
  so.tileOf = [this](int index) -> Ref<platform::Group> { return tileAt(cross->indexToCell(index)); };
  so.place = [this](int index, const Ref<StarBadge>& badge) {
    auto tile = tileAt(cross->indexToCell(index));
    if (!tile) return;
    tile->toFront();
    // A tile 100 high with a badge field 40 high gives 50 - 23.4 = 26.6.
    badge->y = 0.5 * tile->height() - 0.585 * badge->fieldHeight();
    tile->timerGroup = badge;
    tile->orgY = badge->y;
  };
  stars = std::make_unique<CellStars>(std::move(so));
  stars->load();
}

void Crossword::fillBoard() {
  for (const auto& [index, obj] : grid->cells) {
    auto tile = std::dynamic_pointer_cast<CrosswordTile>(obj);
    if (!tile) continue;
    if (auto v = cross->getCellValue(cross->indexToCell(index))) tile->setLetter(*v, true, true);
  }
}

// --- Board calls -------------------------------------------------------------------------------

Ref<platform::DisplayObject> Crossword::getTileAt(const Cell& c) const {
  return grid ? grid->getTileAt({c.row, c.col}) : nullptr;
}

Ref<CrosswordTile> Crossword::tileAt(const Cell& c) const {
  return std::dynamic_pointer_cast<CrosswordTile>(getTileAt(c));
}

void Crossword::showIntroAnim() {
  grid->isVisible = true;
  const auto explained = app_settings::get(app_settings::crossExplained);
  // A setting never stored counts the same as false. The help then takes the place of the entry
  // animation.
  if (cross->training && (explained.is_null() || explained == false)) {
    trainingPhase = 0;
    showHelp(1);
    return;
  }
  entryAnimation(500);
  if (cross->finished()) finish(finishedOnOpenDelay, 2500);
}

void Crossword::entryAnimation(Ms start) {
  int k = 0;
  for (int r = cross->rows; r >= 1; --r) {
    for (int c = cross->cols; c >= 1; --c) {
      auto tile = tileAt({r, c});
      if (!tile) continue;
      ++k;
      // These are the starting values; a tile ends where layoutCells put it. k counts tiles and
      // not cells, so gaps in the grid cause no pause: with start 500 the first tile waits 565 ms
      // and the second 630.
      platform::tweenFrom(tile, {prop::x(0), prop::y(-500), prop::xScale(0.7), prop::yScale(0.7), prop::alpha(0)},
                          190 + 25 * r)
          .delay(start + 65 * k)
          .ease(easing::inOutSine);
    }
  }
}

void Crossword::finish(Ms delay, Ms flyDelay) {
  // A puzzle can end on opening or on its last answer; the flag keeps the report and the flight
  // from running twice.
  if (finishedShown) return;
  finishedShown = true;
  if (sceneController) sceneController->puzzleFinished(delay, starsCount);
  flyAway(flyDelay);
  cross->timers = nullptr;
}

void Crossword::flyAway(Ms delay) {
  const double r = platform::random().uniformInt(60, 80);
  const double half = cross->cols / 2.0;
  for (const auto& [index, tile] : grid->cells) {
    // Indexes run from 1, row by row. With 5 columns, index 7 is column 2: half - c is 0.5, so the
    // tile turns by 15 and moves left by r / 2, while column 5 turns by -75 and moves right.
    const int c = (index - 1) % cross->cols + 1;
    platform::tweenTo(tile, {prop::rotation(30 * (half - c)), prop::x(-r * (half - c))}, 700).delay(delay).relative();
    platform::tweenTo(tile, {prop::y(1000)}, 500).delay(delay).relative().ease(easing::inBack);
  }
}

bool Crossword::exposeNext() {
  if (!corssLineHolder) return false;
  // Typed letters go back to their keys first, so the hint lands in the first cell without a gold
  // letter and its key is free to be found.
  corssLineHolder->clear(false);
  auto empty = corssLineHolder->getFirstEmpty();
  if (!empty) return false;
  const auto& clue = corssLineHolder->getClue();
  // Arabic letters take more than one byte in UTF-8, so the answer is split into letters before
  // the place is used as an index.
  const auto letters = stringUtils::strToArr(clue->getAnswer(true));
  if (empty->place > int(letters.size())) return false;
  const std::string letter = letters[std::size_t(empty->place - 1)];
  // After a solved line the pointer can still hold a keyboard that has removed itself, hence the
  // isRemoved test.
  auto key = keyboard && !keyboard->isRemoved() ? keyboard->getKeyWithLetter(letter) : nullptr;
  if (!key) return false;
  // The puzzle is told first, because pushLetter may fill the last cell and judge the whole line
  // before it returns.
  cross->letterRevealed(*clue, empty->place);
  return corssLineHolder->pushLetter(key, true);
}

void Crossword::pause() {
  if (stars) stars->pause();
}
void Crossword::resume() {
  if (stars) stars->resume();
}
void Crossword::stop() {
  if (stars) stars->stop();
}
void Crossword::save() {
  if (stars) stars->save();
}

void Crossword::showStars() {
  starsCount = stars ? stars->showStars() : 0;
}

void Crossword::clearPuzzle() {
  // The handler was given a plain pointer to this screen, so it must let go before the screen
  // does.
  if (handler) handler->removeListener();
  HowToPlay::stop();
  sheet = nullptr;
  stop();
  trainTimer.cancel();
  for (auto& t : keyPresses_) t.cancel();
  keyPresses_.clear();
}

// --- Choosing a clue ---------------------------------------------------------------------------

void Crossword::gridInputEnd(const grid::Cells& gridCells) {
  std::vector<Cell> cells;
  for (const auto& c : gridCells) cells.push_back({c.row, c.col});
  const auto orientation = cross->orientation(cells);
  if (tutorialStops(gridCells, orientation)) return;

  std::shared_ptr<CrossClue> candidate;
  // orientation is empty when the cells give no direction, as with a single tap; the clue is then
  // chosen from the two that cross there.
  if (orientation) {
    // A drag: the clue of its direction that starts at the head of its run of cells.
    if (auto head = cross->cellsHead(orientation, cells)) candidate = cross->getClue(*orientation, head->first);
  } else {
    if (cells.empty()) return;
    auto across = cross->cellsHead(CrossPuzzle::ACROSS, cells);
    auto down = cross->cellsHead(CrossPuzzle::DOWN, cells);
    if (!across || !down) return;
    auto tile = tileAt(cells.front());
    // A typed letter: the line takes it out on its own tap.
    if (tile && !tile->isEmpty() && !tile->isGolden) return;
    auto acrossClue = cross->getClue(CrossPuzzle::ACROSS, across->first);
    auto downClue = cross->getClue(CrossPuzzle::DOWN, down->first);
    bool preferAcross = across->second <= down->second;
    // A tap on a cell of the selected line switches direction: if the last choice was down, across
    // is now preferred, and the other way round.
    if (tile && tile->isSelected && lastDirection) preferAcross = *lastDirection == CrossPuzzle::DOWN;
    // A solved clue gives way to the one crossing it. That one may be missing or solved too, which
    // the test after this block catches.
    if (preferAcross)
      candidate = acrossClue && !cross->isClueSolved(*acrossClue) ? acrossClue : downClue;
    else
      candidate = downClue && !cross->isClueSolved(*downClue) ? downClue : acrossClue;
    if (candidate) lastDirection = candidate->direction == CrossClue::DIRECTION_DOWN ? CrossPuzzle::DOWN : CrossPuzzle::ACROSS;
  }
  if (!candidate || cross->isClueSolved(*candidate)) return;
  // Choosing the same clue again keeps the line, so letters already typed stay.
  if (selectedClue && selectedClue->clueId == candidate->clueId) return;
  selectedClue = candidate;
  markClue(candidate);
}

void Crossword::markClue(const std::shared_ptr<CrossClue>& clue) { onLineSelected(clue); }

void Crossword::onLineSelected(const std::shared_ptr<CrossClue>& clue) {
  // Hiding the old keys takes 250 ms, and another clue may be chosen meanwhile. If clue B is
  // number 2 and C comes as number 3, C finds no keyboard and shows its keys at once; B's callback
  // then sees 2 against 3 and does nothing.
  const int generation = ++keysGeneration_;
  // The new holder is built before the assignment deletes the old one. Without this call the old
  // line's marks and listeners would still be on the cells, and clearing them later would spoil
  // cells the two lines share.
  if (corssLineHolder) corssLineHolder->destroy();
  CrossLineHolder::Options l;
  l.puzzle = cross;
  l.grid = grid;
  l.clue = clue;
  l.onFullAnswer = [this](bool correct, const CrossLineHolder::Tiles& tiles) { onFullAnswer(correct, tiles); };
  corssLineHolder = std::make_unique<CrossLineHolder>(std::move(l));
  if (keyboard) {
    hideKeys([this, clue, generation] {
      if (generation == keysGeneration_) showKeys(clue);
    });
  } else {
    showKeys(clue);
  }
  Sounds::play(Sounds::crossSelectLine);
  showImage(clue);
}

std::vector<std::string> Crossword::trainingKeys(const std::vector<std::string>& u) {
  if (u.size() < 6) return u;
  // The first six keys get a fixed order: a b c d e f becomes e c a d b and then the fixed letter
  // in place of f. Later keys keep their places, and a shorter list is returned unchanged.
  std::vector<std::string> out = {u[4], u[2], u[0], u[3], u[1], "ر"};
  out.insert(out.end(), u.begin() + 6, u.end());
  return out;
}

void Crossword::showKeys(const std::shared_ptr<CrossClue>& clue) {
  CrossKeyboard::Options k;
  k.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  k.width = keyboardWidth;
  k.height = keyboardHeight;
  k.letters = trainingPhase == 2 && clue == trainingClue ? trainingKeys(clue->getKeybordLetters(true))
                                                          : clue->getKeybordLetters();
  k.rows = 2;
  // Half the letters rounded up, so two rows hold them all: 9 letters give 5 columns, and 10 also
  // give 5. An empty list still gives 1.
  k.cols = std::max(1, int(k.letters.size() + 1) / 2);
  k.exposedLetters = cross->getExposedLetters(*clue);
  // The line is looked up at the time of the touch, so a key works on the current holder and not
  // on one stored here.
  k.onLetterTapped = [this](const Ref<CrossKey>& key) {
    if (corssLineHolder) corssLineHolder->pushLetter(key, false);
  };
  keyboard = CrossKeyboard::create(k);
  keyboard->x = contentW_ / 2;
  keyboard->y = keyboardY;
}

void Crossword::hideKeys(std::function<void()> onDone) {
  auto kb = keyboard;
  // Cleared at once and not after the fade, so that a clue chosen meanwhile takes the path without
  // a keyboard. The callback's own copy keeps the old panel alive until it is removed.
  keyboard = nullptr;
  if (!kb) {
    if (onDone) onDone();
    return;
  }
  kb->hide(*this, [kb, onDone = std::move(onDone)] {
    kb->removeSelf();
    if (onDone) onDone();
  });
}

// --- Clue picture ------------------------------------------------------------------------------

std::optional<Crossword::PictureSource> Crossword::pictureSource(const CrossPuzzle& p, const std::string& name) {
  if (name.empty()) return std::nullopt;
  const bool inResources = name.rfind("x/", 0) == 0;
  const bool downloaded = p.isOnline || (p.isDaily && !p.isLocalDaily);
  // A name starting with "x/" is a full resource path even in a downloaded level. Others are
  // looked up by kind of level: cat.png becomes x/cross/cat.png in an ordinary one and
  // x/ram/cat.png in a local daily one without worldcupLevel.
  if (downloaded && !inResources) {
    // A refused name ends the search; it is not tried among the resources.
    if (!files::isBareName(name)) return std::nullopt;
    return PictureSource{name, true};
  }
  std::string full = name;
  if (!inResources) full = (p.isLocalDaily ? (p.worldcupLevel ? "x/wc/" : "x/ram/") : "x/cross/") + name;
  if (!files::isResourcePath(full)) return std::nullopt;
  return PictureSource{full, false};
}

Ref<platform::DisplayObject> Crossword::makePicture(const CrossClue& clue) {
  if (!imageGroup) return nullptr;
  const std::string q = clue.getQueston();
  if (sheet) {
    // Frames are keyed by picture name without its extension. A name not found gives no picture,
    // with no fallback to a file.
    auto it = cross->frames.find(withoutExtension(q));
    if (it == cross->frames.end()) {
      platform::console::print("Crossword: no frame for the picture " + q + " of clue " + clue.clueId);
      return nullptr;
    }
    auto img = display::newImage(imageGroup, sheet, it->second);
    if (!img) platform::console::print("Crossword: frame " + std::to_string(it->second) + " is not in the sheet");
    return img;
  }
  auto source = pictureSource(*cross, q);
  if (!source) {
    platform::console::print("Crossword: the picture name \"" + q + "\" of clue " + clue.clueId + " is refused");
    return nullptr;
  }
  auto img = display::newImage(imageGroup, source->name, source->downloaded ? files::Dir::Documents
                                                                            : files::Dir::Resource);
  if (!img) platform::console::print("Crossword: the picture " + source->name + " is missing");
  return img;
}

void Crossword::showImage(const std::shared_ptr<CrossClue>& clue) {
  if (!imageGroup) return;
  // Read before the old picture is sent off and replaced; it decides the short delay of the new
  // one.
  const bool hadPicture = picture && !picture->isRemoved();
  auto slideOut = [&](const Ref<platform::DisplayObject>& o, bool fade) {
    if (!o || o->isRemoved()) return;
    // The old picture may still be sliding in, and that tween would fight for the same position
    // and scale.
    rt().tweens().cancelTarget(o.get());
    if (fade)
      platform::tweenTo(o, {prop::xScale(0.5), prop::yScale(0.5), prop::x(-contentW_ / 2), prop::alpha(0.5)}, 250)
          .ease(easing::inSine)
          .then([raw = o.get()] { raw->removeSelf(); });
    else
      platform::tweenTo(o, {prop::xScale(0.5), prop::yScale(0.5), prop::x(-contentW_ / 2)}, 250)
          .ease(easing::inSine)
          .then([raw = o.get()] { raw->removeSelf(); });
  };
  slideOut(pictureBg, false);
  slideOut(picture, true);
  slideOut(pictureThel, true);
  // The old objects live on until their tweens remove them, but onFullAnswer must no longer find
  // them here.
  pictureBg = pictureThel = nullptr;

  picture = makePicture(*clue);
  if (!picture) return;
  picture->name = "cluePicture";
  const double w = std::max(1.0, picture->width()), h = std::max(1.0, picture->height());
  double sx = clue->xScale.value_or(1), sy = clue->yScale.value_or(1);
  // A picture too wide loses its separate scales and gets one for both axes: 800 wide on a content
  // width of 640 gives 0.8. The height test then works with that new value.
  if (w * sx > contentW_) sx = sy = contentW_ / w;
  if (h * sy > maxPictureHeight) sx = sy = maxPictureHeight / h;
  // A scaled height of 527 puts the picture exactly on pictureMiddle_; lower pictures sit further
  // down, one of 200 by 131.75 - 50 = 81.75.
  const double cy = pictureMiddle_ + 131.75 - h * sy / 4;
  const Ms delay = hadPicture ? 50 : 0;
  // The final place and scale are set first, because tweenFrom runs from the given values to the
  // current ones. The start lies beyond the right edge.
  auto slideIn = [&](const Ref<platform::DisplayObject>& o, double x, double y, double tx, double ty) {
    o->x = x;
    o->y = y;
    o->xScale = tx;
    o->yScale = ty;
    platform::tweenFrom(o, {prop::x(contentW_ + w * sx / 2), prop::xScale(0.2 * tx), prop::yScale(0.2 * ty)}, 350)
        .delay(delay)
        .ease(easing::outSine);
  };
  slideIn(picture, contentW_ / 2, cy, sx, sy);
  if (!clue->bgColor.empty()) {
    // A colour that cannot be read means no backdrop; the picture is still shown.
    if (auto c = colors::toRGB(clue->bgColor)) {
      auto bg = display::newRect(imageGroup, 0, 0, contentW_, 450);
      bg->name = "clueBackdrop";
      bg->setFillColor(c->r, c->g, c->b);
      // Over the band's dark background (the group's first child), under everything else.
      imageGroup->insert(2, bg);
      slideIn(bg, contentW_ / 2, pictureMiddle_, 1, 1);
      pictureBg = bg;
    }
  }
  if (clue->thel) {
    // Black fill turns the picture into a silhouette until onFullAnswer tweens the fill back to
    // white.
    picture->fill = {0, 0, 0, 1};
    // Twice the distance from the middle to the safe area's top, so the rectangle fills the
    // picture band: middle 170 and top 40 give 260, from 40 to 300.
    const double gh = 2 * (pictureMiddle_ - comm_device::safeAreaTop());
    auto thel = display::newRect(imageGroup, 0, 0, contentW_, gh);
    thel->name = "clueSilhouette";
    thel->setFillColor(0.85, 0.85, 0.85);
    // Taking the picture's own index puts the rectangle directly behind it. The index is read now,
    // since the backdrop may have moved the picture up by one.
    imageGroup->insert(std::max(1, imageGroup->indexOf(picture.get())), thel);
    slideIn(thel, contentW_ / 2, pictureMiddle_, 1, 1);
    pictureThel = thel;
  }
}

// --- Answers -----------------------------------------------------------------------------------

void Crossword::onFullAnswer(bool correct, const CrossLineHolder::Tiles& tiles) {
  if (!correct) {
    Sounds::playDelayed(*this, Sounds::wrongWord, 200);
    return;
  }
  std::vector<platform::Point> coins;
  for (const auto& t : tiles)
    if (t->userData.is_object() && t->userData.value("hasCoin", false)) coins.push_back(t->localToContent(0, 0));
  // The line has already reported its clue as solved, so this answer is included.
  const bool finished = cross->finished();
  if (sceneController) sceneController->AddCoins(coins, finished);
  if (stars) {
    for (const auto& t : tiles) {
      // The line hands over tiles without their indexes, so each is searched for in the grid to
      // get the index that stars works with.
      for (const auto& [index, obj] : grid->cells)
        if (obj == t && stars->win(index, starsCount, finished)) t->timerGroup = nullptr;
    }
  }
  if (finished) {
    finish(finishDelay, 500);
  } else {
    // In these two training phases a right answer moves the help on, unless it also finished the
    // puzzle.
    if (trainingPhase == 2 || trainingPhase == 4) showHelp();
    Sounds::play(Sounds::correctWord);
  }
  if (keyboard) keyboard->vansk();
  if (picture && !picture->isRemoved()) {
    // The pulse starts from the fitted scale, not from 1: a picture at 0.8 grows to 0.88 and
    // returns to 0.8.
    const double sy = picture->yScale;
    platform::tweenTo(picture, {prop::yScale(1.1 * sy)}, 170).then([raw = picture.get(), sy] {
      platform::tweenTo(raw->shared_from_this(), {prop::yScale(sy)}, 170);
    });
    // A remaining silhouette is uncovered here: the picture gets its colours back while the grey
    // behind it brightens.
    if (pictureThel && !pictureThel->isRemoved()) {
      platform::tweenTo(picture, {prop::fillR(1), prop::fillG(1), prop::fillB(1)}, 500).ease(easing::outSine);
      platform::tweenTo(pictureThel, {prop::fillR(0.9), prop::fillG(0.9), prop::fillB(0.9)}, 500);
    }
  }
}
