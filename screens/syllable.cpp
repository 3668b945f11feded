/*
 * Plays a puzzle in which words are typed by tapping syllable tiles. build() lays out the answer
 * field, the word panel and the tile grid from top to bottom, then adds the submit button and the
 * star countdowns. A tap goes through onTileTap() into the field and on to checkAnswer(); a new
 * word reaches onCorrectAnswer(), which spends its tiles, while a rejected one is cleared.
 * showHint() types revealed syllables along the same path. tappedTiles holds the tiles now in the
 * field, and onAnime makes taps be refused while the field shows a verdict.
 */
#include "screens/syllable.hpp"

#include <algorithm>

#include "board/kit/magnifier.hpp"
#include "board/kit/tile_sheets.hpp"
#include "board/scene_board.hpp"
#include "foundation/config/app_configuration.hpp"
#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "ui/buttons/action_button.hpp"

using platform::Ms;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr const char* kNorm = "syl_norm";
constexpr const char* kPressed = "syl_pressed";
constexpr const char* kUsed = "syl_used";

const platform::ContentArea& area() { return platform::Runtime::current().stage().content(); }
platform::Tweens& tweens() { return platform::Runtime::current().tweens(); }

platform::Rgba rgbaOf(std::string_view hex) {
  auto c = colors::toRGB(hex);
  if (!c) return {1, 1, 1, 1};
  return {c->r, c->g, c->b, 1};
}

bool configFlag(std::string_view member, bool fallback) {
  const platform::Json v = app_configuration::get(member);
  return v.is_boolean() ? v.get<bool>() : fallback;
}

// The syllable lowered by 1 unit and 3 points smaller, as on a pressed tile.
void lowerText(letterTile& t) { t.setTextPos(1, -3); }
void raiseText(letterTile& t) { t.setTextPos(0, 0); }

void showBase(letterTile& t, double alpha) {
  if (!t.myRoundedRect) return;
  // A fade still running on the rectangle would overwrite the alpha set below, so it is cancelled
  // first.
  tweens().cancelTarget(t.myRoundedRect.get());
  t.myRoundedRect->isVisible = alpha > 0;
  t.myRoundedRect->alpha = alpha;
}

void scaleTo(const Ref<letterTile>& t, double s, Ms time, platform::Easing e = {}) {
  auto call = tweenTo(t, {prop::xScale(s), prop::yScale(s)}, time);
  if (e) std::move(call).ease(std::move(e));
}

}  // namespace


// --- Construction ------------------------------------------------------------------------------

double Syllable::syllableSize(int cols) {
  // Before buildTiles() shrinks it for wide syllables the size is 79.2 for up to 3 columns, 72 for
  // 4, 61.2 for 5 and 54 for more.
  double base = 75;
  if (cols <= 3) base = 110;
  else if (cols == 4) base = 100;
  else if (cols == 5) base = 85;
  return 0.72 * base;
}

// build() runs after construction because it calls shared_from_this(), which needs the shared_ptr
// made here. Another puzzle kind gives null before anything is inserted into the parent.
Ref<PuzzleScreen> Syllable::create(const PuzzleScreenOptions& o) {
  if (!std::dynamic_pointer_cast<SyllPuzzle>(o.puzzle)) {
    platform::console::print("Syllable: the level is no word-syllables puzzle");
    return nullptr;
  }
  auto s = std::make_shared<Syllable>(o);
  if (o.parent) o.parent->insert(s);
  s->build(o);
  return s;
}

Syllable::Syllable(const PuzzleScreenOptions& o)
    : PuzzleScreen(o), syll(std::dynamic_pointer_cast<SyllPuzzle>(o.puzzle)), puzzleIndex(o.puzzleIndex) {
  name = "syllable";
}

Syllable::~Syllable() = default;

void Syllable::build(const PuzzleScreenOptions& o) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const double W = area().width;

  // The answer field, its top edge at `top`.
  InputField::Options fo;
  fo.parent = self;
  inputField = InputField::create(fo);
  // The field and its submit button beside it keep both rounded ends on a narrow screen.
  constexpr double kEdge = 12, kGap = 4;
  // Field, gap and button shrink together and are not enlarged: on a width of 600 with 640 needed,
  // (600 - 24) / 640 gives 0.9.
  const double fit = std::min(1.0, (W - 2 * kEdge) / (inputField->fieldWidth() + kGap + submitWidth));
  inputField->xScale = inputField->yScale = fit;
  const double fieldH = fit * inputField->fieldHeight(), fieldW = fit * inputField->fieldWidth();
  inputField->x = W / 2;
  inputField->y = o.top + fieldH / 2;
  inputField->clear();

  // The word panel under the field.
  WordsHolder::Options w;
  w.parent = self;
  w.words = syll->getWords();
  w.exposedWords = syll->getFoundWords();
  w.width = W;
  w.height = syll->rows <= 4 ? 140 : 114;
  if (w.words.empty()) w.words.push_back("");
  wordsHolder = WordsHolder::create(w);
  wordsHolder->name = "wordsHolder";
  wordsHolder->x = 0;
  wordsHolder->y = inputField->y + fieldH / 2;
  const double panelH = wordsHolder->height();  // its words as they came out
  int k = 0;
  // Found words are marked on the board one after another: k is raised first, so the first comes
  // 200 ms after restoredMarkDelay and the second 400 ms after it.
  for (const auto& word : syll->getFoundWords())
    if (sceneController) sceneController->wordFound(word, restoredMarkDelay + 200 * ++k, false);

  // The grid of syllable tiles between the panel and the footer.
  const double areaTop = wordsHolder->y + panelH;
  grid::AreaOptions g;
  g.rows = syll->rows;
  g.cols = syll->cols;
  g.width = o.width;
  g.height = o.bottom - areaTop + 6;
  g.centerX = W / 2;
  g.centerY = (areaTop + o.bottom) / 2;
  g.cellAspectRatio = 0.7;
  g.rowPadding = g.colPadding = 12;
  g.interRowPad = g.interColPad = 3;
  g.dontResizeChild = true;
  g.storePositions = true;
  g.parent = self;
  grid = grid::newInArea(g);
  grid->name = "grid";
  // The cell size is known only once the grid exists, and the tiles have to be in it before
  // layoutCells() can place them.
  buildTiles();
  grid->layoutCells();

  // A quarter of the free space above the field, a fifth between field and panel.
  const double fieldTop = inputField->y - fieldH / 2;
  const double gridTop = grid->y + grid->top();
  // Space left over once the grid is placed is shared out; the grid itself stays. With 100 free
  // the field moves down 25 and the panel 45, which leaves 20 between them and 55 above the tiles.
  // Where there is no room the result is 0, not a shift upwards.
  const double free = std::max(0.0, gridTop - fieldTop - fieldH - panelH);
  inputField->y += 0.25 * free;
  wordsHolder->y += 0.45 * free;

  // The submit button right of the field.
  auto icon = platform::display::newImage(nullptr, submitIconFile, platform::files::Dir::Resource);
  if (icon) {
    icon->fill = rgbaOf(colors::darkBlue);
    submitIcon = icon;
  }
  ActionButtonOptions b;
  b.parent = self;
  b.width = fit * submitWidth;
  b.height = fieldH;
  b.iconGroup = icon ? Ref<platform::DisplayObject>(icon) : platform::display::newGroup(nullptr);
  b.noSound = true;
  b.onTap = [this](const platform::TapEvent&) {
    checkAnswer(inputField->getText(), false);
    return true;
  };
  submitButton = ActionButton::create(b);
  // The button is placed from the field's new x, so this shift to the left has to come first.
  inputField->x -= fit * submitWidth / 2 + kGap;
  if (submitButton) {
    submitButton->name = "submit";
    submitButton->x = inputField->x + fieldW / 2 + kGap + submitButton->getWidth() / 2;
    submitButton->y = inputField->y;
  }
  inputField->setOnCleared([this] { releaseTappedTiles(); });

  // Star countdowns of dated puzzles, on the cells' tiles.
  CellStars::Options so;
  so.puzzle = syll;
  so.board = sceneController;
  so.graceSeconds = graceSeconds;
  so.addStarHideDelay = 2000;
  so.showStarsHideDelay = 3000;
  so.tileOf = [this](int index) -> Ref<platform::Group> {
    auto tile = tileAt(index);
    if (!tile || tileState(index).used) return nullptr;
    return tile;
  };
  so.place = [this](int index, const Ref<StarBadge>& badge) { placeBadge(index, badge); };
  stars = std::make_unique<CellStars>(std::move(so));
  stars->load();

  showHint(true);
  chooseTutorial();
  grid->isVisible = false;
  if (!syll->timers.is_null()) showStars();
}

void Syllable::buildTiles() {
  const int n = syll->rows * syll->cols;
  const double cw = grid->getCellWidth(), ch = grid->getCellHight();
  const bool hasTimers = !syll->timers.is_null();
  // All syllables at one size; narrow pictures give narrow grids, where the size comes down
  // until the widest syllable fits its tile.
  double size = syllableSize(syll->cols);
  {
    // Probe texts are measured at full size and removed, then one factor serves all tiles: size 72
    // with a widest syllable of 120 and room for 100 becomes 60. Syllables that already fit are
    // not enlarged.
    double widest = 0;
    platform::display::TextOptions m;
    m.font = app_consts::get(app_consts::bold).get<std::string>();
    m.fontSize = size;
    for (const auto& text : syll->syllables) {
      m.text = text;
      auto probe = platform::display::newText(m);
      widest = std::max(widest, probe->measuredWidth());
      probe->removeSelf();
    }
    const double room = 0.84 * (cw - FillTile::crossPaddingSize);
    if (widest > room) size *= room / widest;
  }
  for (int index = 1; index <= n; ++index) {
    const bool blank = index > int(syll->syllables.size()) || syll->syllables[std::size_t(index - 1)].empty();
    letterTile::Options t;
    t.letter = blank ? "" : syll->syllables[std::size_t(index - 1)];
    t.width = cw;
    t.height = ch;
    t.textColor = std::string(colors::darkBlue);
    t.tileColor = kNorm;
    t.crossTile = true;
    t.font = app_consts::get(app_consts::bold).get<std::string>();
    // With countdowns the offset changes by a further twentieth of the cell, since placeBadge()
    // stands a badge at the lower edge: a cell 100 high gives -10 in place of -5.
    t.textOffset = -5 - (hasTimers ? 0.05 * ch : 0);
    t.fsize = size;
    auto tile = letterTile::create(t);
    tile->userData = platform::Json::object();
    tile->userData["index"] = index;
    grid->addTileAtIndex(tile, index);
    sylToTile[index] = index;
    TileState& st = tileStates_[index];
    if (!blank && syll->isAvailable(index)) {
      tile->addTapListener([this, index](const platform::TapEvent&) {
        // This is read before the tap is handled, because a tap that completes a word sets onAnime
        // and used itself and would then look refused.
        const bool refused = onAnime || tileState(index).used;
        onTileTap(index);
        return !refused;
      });
      addPressEffect(tile, index);
    } else {
      // Marking the tile used makes hints and star badges pass it over, just as for one spent in
      // play; it also gets no tap listener.
      st.used = true;
      tile->setBgColor(std::string(kUsed));
      showBase(*tile, 0.3);
      lowerText(*tile);
      tile->alpha = 0.6;
    }
  }
}

void Syllable::addPressEffect(const Ref<letterTile>& tile, int index) {
  pressListener_[index] = tile->addTouchListener([t = tile.get()](const platform::TouchEvent& e) {
    auto& rt = platform::Runtime::current();
    auto self = std::static_pointer_cast<letterTile>(t->shared_from_this());
    if (e.phase == platform::TouchPhase::Began) {
      // Focus sends the rest of this touch to the tile even when the finger slides off it, so the
      // Ended that restores the scale is not lost.
      rt.input().setFocus(self, e.id);
      scaleTo(self, 0.95, 50);
    } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
      scaleTo(self, 1, 65);
      if (rt.input().focus(e.id) == self) rt.input().clearFocus(e.id);
    }
    return true;
  });
}

void Syllable::removePressEffect(int index) {
  auto it = pressListener_.find(index);
  if (it == pressListener_.end()) return;
  if (auto tile = tileAt(index)) tile->removeTouchListener(it->second);
  pressListener_.erase(it);
}

void Syllable::placeBadge(int index, const Ref<StarBadge>& badge) {
  auto tile = tileAt(index);
  if (!tile) return;
  const double bh = badge->fieldHeight();
  // The badge's lower edge ends half the cross padding above the tile's: with a height of 120, a
  // padding of 20 and a badge of 30, y is 60 - 10 - 15 = 35.
  badge->y = tile->height() / 2 - FillTile::crossPaddingSize / 2 - bh / 2;
}

// --- Board calls -------------------------------------------------------------------------------

Ref<platform::DisplayObject> Syllable::getTileAt(const Cell& cell) const {
  return grid ? grid->getTileAt({cell.row, cell.col}) : nullptr;
}

Ref<letterTile> Syllable::tileAt(int index) const {
  return grid ? std::dynamic_pointer_cast<letterTile>(grid->getTileAtIndex(index)) : nullptr;
}

const Syllable::TileState& Syllable::tileState(int index) const {
  static const TileState none{false, false, true};
  auto it = tileStates_.find(index);
  return it == tileStates_.end() ? none : it->second;
}

void Syllable::showIntroAnim() {
  grid->isVisible = true;
  int k = 0;
  for (int row = 1; row <= syll->rows; ++row) {
    for (int col = syll->cols; col >= 1; --col) {
      auto tile = tileAt(grid->cellIndex(row, col));
      if (!tile) continue;
      ++k;
      // Tiles pop in row by row from the right, 60 ms apart; k counts only tiles that exist, so
      // the first starts at 460 ms and the tenth at 1000 ms.
      platform::tweenFrom(tile, {prop::alpha(0), prop::xScale(0.3), prop::yScale(0.3)}, 500)
          .delay(400 + 60 * k)
          .ease(easing::outBack);
    }
  }
  if (syll->finished()) finishPuzzle(solvedOnOpenDelay);
}

bool Syllable::exposeNext() {
  if (finishedShown_) return false;
  if (!trainWordToFind.empty()) {
    tutorialToast(guideToastText());
    return false;
  }
  const auto before = syll->getCurrWordHint();
  // A word whose every syllable is revealed but which is not found yet (its taps were refused
  // meanwhile) is typed again; that reveals nothing new.
  if (!before.first.empty() && syll->isNewWord(before.first)) {
    auto cells = syll->getWordCells(before.first);
    if (cells && before.second.size() >= cells->size()) {
      showHint();
      return false;
    }
  }
  syll->exposeNext();
  const auto after = syll->getCurrWordHint();
  // A hint counts if it begins another word or adds a cell to the same one; without a hinted word
  // nothing was revealed.
  const bool revealed =
      !after.first.empty() && (after.first != before.first || after.second.size() > before.second.size());
  if (!revealed) return false;
  showHint();
  return true;
}

void Syllable::pause() { stars->pause(); }
void Syllable::resume() { stars->resume(); }
void Syllable::stop() { stars->stop(); }
void Syllable::save() { stars->save(); }

void Syllable::showStars() {
  const int n = stars->showStars();
  if (!syll->timers.is_null()) starsCount = n;
}

void Syllable::clearPuzzle() {
  stop();
  exposeTime.cancel();
  magTimer.cancel();
  clearTutorials();
  if (magnifier) magnifier->destroy();  // it stands in the board's picture
  magnifier = nullptr;
}

// --- Taps --------------------------------------------------------------------------------------

void Syllable::onTileTap(int index, bool hintTap) {
  // Serves both fingers and hints; hintTap only silences the sound. A tile already in the field is
  // taken out, any other is appended. The test for a running verdict or a spent tile comes before
  // the tile or the field is changed.
  auto tile = tileAt(index);
  if (!tile) return;
  TileState& st = tileStates_[index];
  const auto inField = std::find(tappedTiles.begin(), tappedTiles.end(), index);
  if (!hintTap) Sounds::play(inField != tappedTiles.end() ? Sounds::tap : Sounds::blockUp);

  if (trainNextTile) {
    Guide& g = *trainNextTile;
    if (g.next >= g.cells.size() || g.cells[g.next] != index) {
      tutorialToast(guideToastText());
      return;
    }
    ++g.next;
  }
  if (onAnime || st.used) return;

  if (inField != tappedTiles.end()) {
    if (trainNextTile) return;  // the guide keeps a tapped tile in
    // Read before erase() makes the iterator invalid. Taking out a middle syllable joins its
    // neighbours, which may spell a word, so that text is checked; taking out the last one
    // triggers no check.
    const bool wasLast = inField + 1 == tappedTiles.end();
    tile->setBgColor(std::string(kNorm), true, 1.0, 1.0, 20);
    if (st.byHint) tile->setTextColor(colors::green);
    tappedTiles.erase(inField);
    inputField->removeText(tile->getText());
    raiseText(*tile);
    scaleTo(tile, 1, 20);
    st.tapped = false;
    if (!wasLast) checkAnswer(inputField->getText(), true);
    return;
  }

  // append() comes before the tile is marked, so a syllable the field refuses does not enter
  // tappedTiles; the refusal is treated as a wrong answer.
  if (!inputField->append(tile->getText())) {
    onWrong(inputField->getText());
    Sounds::play(Sounds::wrongWord);
    return;
  }
  st.tapped = true;
  tappedTiles.push_back(index);
  if (st.byHint) {
    tile->setBgColor(std::string(kUsed));
    showBase(*tile, 0);
    tile->setTextColor(colors::lightGreen);
    tile->setBlending(false);
    lowerText(*tile);
  } else {
    tile->setBgColor(std::string(kPressed), true, 1.0, 0.96, 100);
    tile->setTextColor(colors::darkBlue);
    lowerText(*tile);
  }
  checkAnswer(inputField->getText(), true);
  if (tappedTiles.size() >= 4 && !onAnime) clearTip(inputField->getText());
}

// --- Answers -----------------------------------------------------------------------------------

bool Syllable::checkAnswer(const std::string& text, bool noWrong) {
  // Typing passes noWrong, so an unfinished text stays quiet; the submit button does not and gets
  // a verdict. onCorrectAnswer() has to come before finished(), because it records the word.
  if (finishedShown_) return false;
  if (syll->isNewWord(text)) {
    onCorrectAnswer(text);
    if (syll->finished()) {
      const Ms delay = syll->wordDraw ? mapFinishDelay : finishDelay;
      if (syll->wordDraw) Sounds::playDelayed(*this, Sounds::correctWord, 300);
      finishPuzzle(delay);
    } else {
      Sounds::playDelayed(*this, Sounds::correctWord, 300);
    }
    return true;
  }
  // Part of a longer answer is confirmed only at a space, and its syllables stay in the field so
  // that the rest can be typed after them.
  if (!text.empty() && text.back() == ' ' && syll->isPartOfNewWord(text)) {
    onPartCorrectAnswer(text);
    Sounds::playDelayed(*this, Sounds::crossRemoveLetter, 300);
  }
  if (!noWrong) {
    onWrong(text);
    Sounds::play(Sounds::wrongWord);
  }
  return false;
}

// The flag lets the finish run once, whether it comes from showIntroAnim() or checkAnswer().
// starsCount is passed on before the timers are dropped, after which showStars() leaves it alone.
void Syllable::finishPuzzle(Ms delay) {
  if (finishedShown_) return;
  finishedShown_ = true;
  if (sceneController) sceneController->puzzleFinished(delay, starsCount);
  throwTiles(delay);
  syll->timers = nullptr;
}

void Syllable::onCorrectAnswer(const std::string& word) {
  if (magnifierShown) app_settings::set(app_settings::hidWordsExplained, true);
  const std::vector<int> own = syll->getWordCells(word).value_or(std::vector<int>{});
  bool builtFromOtherTiles = false;
  // The same syllable can stand on several tiles. With own cells {3, 7, 9} and taps {3, 8, 9},
  // tile 8 is released and 7 is spent in its place, so 8 stays free for other words. Unless the
  // setting is a boolean, it counts as on.
  if (configFlag(app_configuration::sylFixTiles, true)) {
    std::vector<int> others;
    for (int index : tappedTiles)
      if (std::find(own.begin(), own.end(), index) == own.end()) others.push_back(index);
    if (!others.empty()) {
      builtFromOtherTiles = true;
      tappedTiles = others;
      releaseTappedTiles(true, true);
      // releaseTappedTiles() empties the list, so it is filled again with the word's own cells
      // before these are recorded and spent.
      tappedTiles = own;
    }
  }
  syll->addFoundWord(word, builtFromOtherTiles, tappedTiles);
  if (sceneController) sceneController->wordFound(word, 200, true);
  wordsHolder->exposeWord(word, 550);

  onAnime = true;
  if (submitIcon) submitIcon->fill = rgbaOf(colors::green);
  // Taps stay refused until the highlight ends; the callback clears the field and lets them in
  // again.
  inputField->highlight(FieldVerdict::Correct, [this] {
    if (submitIcon) submitIcon->fill = rgbaOf(colors::darkBlue);
    inputField->clear();
    onAnime = false;
  });
  consumeTappedTiles();
  tappedTiles.clear();
  afterWordFound(word);
}

void Syllable::onPartCorrectAnswer(const std::string&) { inputField->highlight(FieldVerdict::Part); }

void Syllable::onWrong(const std::string& text) {
  inputField->shake();
  onAnime = true;
  // An empty field only shakes. No highlight follows whose callback could lift onAnime, so it is
  // lifted here.
  if (text.empty()) {
    onAnime = false;
    return;
  }
  inputField->highlight(FieldVerdict::Wrong, [this] {
    inputField->clear();
    releaseTappedTiles();
    onAnime = false;
  });
}

// Hinted tiles keep their look unless restoreHints is set; showHint(), for one, types them again
// right after. afterCorrect resets the other tiles at once, without the short fade. The list is
// empty afterwards in either case.
void Syllable::releaseTappedTiles(bool afterCorrect, bool restoreHints) {
  for (int index : tappedTiles) {
    auto tile = tileAt(index);
    TileState& st = tileStates_[index];
    st.tapped = false;
    if (!tile) continue;
    if (!st.byHint) {
      if (afterCorrect) {
        tile->setBgColor(std::nullopt);
        scaleTo(tile, 1, 0);
        tile->xScale = tile->yScale = 1;
      } else {
        tile->removeColor(true, 100);
      }
      raiseText(*tile);
    } else if (restoreHints) {
      tile->setBgColor(std::string(kNorm), true, 1.0, 0.96, 100);
      showBase(*tile, 1);
      tile->setTextColor(colors::green);
      raiseText(*tile);
    }
  }
  tappedTiles.clear();
}

void Syllable::consumeTappedTiles() {
  std::vector<platform::Point> coins;
  for (int index : tappedTiles) {
    auto tile = tileAt(index);
    if (!tile || !tile->userData.is_object() || !tile->userData.value("hasCoin", false)) continue;
    coins.push_back({tile->x + grid->x, tile->y + grid->y});
  }
  if (sceneController) sceneController->AddCoins(coins, syll->finished());
  // Stars are settled before the tiles are marked used, since tileOf gives no tile for a used one.
  for (int index : tappedTiles) stars->win(index, starsCount);

  Ms k = 0;
  for (int index : tappedTiles) {
    ++k;
    auto tile = tileAt(index);
    // The state changes now but the look follows 150 ms per tile later, the third at 450 ms, so a
    // quick tap on a tile that still looks fresh is refused.
    tileStates_[index].used = true;
    tileStates_[index].tapped = false;
    removePressEffect(index);
    if (!tile) continue;
    platform::after(*tile, 150 * k, [t = tile.get()] {
      auto self = std::static_pointer_cast<letterTile>(t->shared_from_this());
      self->setBgColor(std::string(kUsed), true, 0.95, 0.95, 100);
      showBase(*self, 0.3);
      self->setTextColor(colors::lightGreen);
      self->setBlending(false);
      tweenTo(self, {prop::xScale(1), prop::yScale(1)}, 300).delay(100).ease(easing::outBack).then([t] {
        auto me = std::static_pointer_cast<letterTile>(t->shared_from_this());
        tweenTo(me, {prop::xScale(0.95), prop::yScale(0.95), prop::alpha(0.6)}, 500).delay(200);
        me->setTextColor(colors::darkBlue);
        me->setBlending(true);
      });
    });
  }
}

// With 4 columns half is 2: column 1 turns 30 degrees and goes s to the left, column 2 only falls,
// and column 4 turns -60 degrees and goes 2s to the right. The amounts are relative to where each
// tile stands.
void Syllable::throwTiles(Ms delay) {
  const double s = double(platform::random().uniformInt(60, 80));
  const double half = syll->cols / 2.0;
  for (const auto& [index, tile] : grid->cells) {
    const int c = (index - 1) % syll->cols + 1;
    const double d = half - c;
    tweenTo(tile, {prop::rotation(30 * d), prop::x(-s * d)}, 700).delay(delay).relative();
    tweenTo(tile, {prop::y(1000)}, 500).delay(delay).relative().ease(easing::inBack);
  }
}

// --- Hints -------------------------------------------------------------------------------------

void Syllable::showHint(bool isInitial) {
  // Empties the field and types the revealed syllables again, leaving out spent tiles. byHint is
  // set before the tap, which picks the tile's look from it, and a last syllable that completes
  // the word is noticed by checkAnswer() on the way.
  const auto [complete, cells] = syll->getExposed();
  (void)complete;
  inputField->clear();
  releaseTappedTiles(true);
  std::size_t count = 0, beforeLast = 0;
  for (int index : cells) {
    auto tile = tileAt(index);
    if (!tile || tileState(index).used) continue;
    tileStates_[index].byHint = true;
    onTileTap(index, true);
    beforeLast = count;
    // Letters are counted, not syllables: lengths 2, 3 and 2 give count 7 and beforeLast 5, so a
    // new hint marks letters 6 to 7 and the initial showing marks 1 to 7.
    count += stringUtils::strLen(tile->getText());
  }
  if (syll->wordDraw && count > 0 && sceneController)
    sceneController->markLetters(isInitial, isInitial ? 1 : int(beforeLast) + 1, int(count));
}

// Reveals a syllable only if none is exposed yet, so repeated calls do not give away more.
void Syllable::exposeFirst(bool noSave) {
  if (syll->getExposed().second.empty()) syll->exposeNext(noSave);
  showHint();
}

void Syllable::setTextColor(const std::vector<int>& cells, std::string_view color) {
  for (int index : cells)
    if (auto tile = tileAt(index)) tile->setTextColor(color);
}
