/*
 * Builds the letter keys for a crossword clue and runs the answer line they fill. A touch on a key
 * calls the keyboard's callback, whose owner passes the key to pushLetter; that writes the letter,
 * marks the key used and links key and cell to each other. takeOut undoes all of this, whether the
 * player taps the cell, taps the used key or the line is cleared. When no empty cell is left,
 * checkAnswer compares the word, starts the matching animation and then reports to the line's own
 * callback.
 */
#include "screens/cross_keyboard.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/ui_helpers/comm_utils_dialog.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr platform::Ms kFaceTime = 10;

void paint(const Ref<platform::DisplayObject>& o, std::string_view hex) {
  if (auto c = colors::toRGB(hex)) o->setFillColor(c->r, c->g, c->b);
}

}  // namespace

// --- Key ---------------------------------------------------------------------------------------

Ref<CrossKey> CrossKey::create(const std::string& letter, double width, double height) {
  auto k = std::make_shared<CrossKey>();
  k->letter = letter;
  k->name = "key:" + letter;
  k->w_ = width;
  k->h_ = height;
  k->bg1 = platform::display::newImage(k, faceFile, platform::files::Dir::Resource, width, height);
  k->bg2 = platform::display::newImage(k, usedFaceFile, platform::files::Dir::Resource, width, height);
  // Both faces lie in the same place; the used one, added later, starts invisible, and click fades
  // it in over the other.
  if (k->bg2) k->bg2->alpha = 0;
  platform::display::TextOptions t;
  t.parent = k;
  t.text = letter;
  t.font = app_consts::get(app_consts::tileFont).get<std::string>();
  t.fontSize = fontSize;
  t.align = platform::TextAlign::Center;
  t.y = freeY;
  k->letterText = platform::display::newText(t);
  paint(k->letterText, colors::darkBlue);
  k->fitLetter();
  return k;
}

// The key's face ends in a lower lip, the bottom twelfth of its picture. A letter's dots and
// tails (ذ خ ز ش above, ج ح below) stay on the face, at the free height and at the used one a
// little lower, clear of its top and sides by a twentieth; the letter keeps its size where it fits.
void CrossKey::fitLetter() {
  if (!letterText || h_ <= 0 || w_ <= 0) return;
  // Coordinates run from the key's centre. The 6 units between freeY and usedY come off the bottom
  // limit, so one test at freeY covers both heights. For a key 58 high, top is -26.1 and bottom is
  // 29 - 4.83 - 2.9 - 6 = 15.27.
  const double top = -0.45 * h_, bottom = h_ / 2 - h_ / 12 - 0.05 * h_ - std::max(0.0, usedY - freeY);
  const double side = 0.45 * w_;
  // The ink is measured again after a change of size, as it need not shrink exactly with the font.
  for (int i = 0; i < 3; ++i) {
    const platform::Bounds ink = letterText->inkBounds();
    if (!(ink.width() > 0) || !(ink.height() > 0)) return;
    double scale = 1;
    // With h_ 58 and ink reaching 24 above the text's origin, -8 - 24 = -32 passes the top at
    // -26.1, so the scale becomes 18.1 / 24, about 0.75.
    if (freeY + ink.yMin < top && ink.yMin < 0) scale = std::min(scale, (freeY - top) / -ink.yMin);
    if (freeY + ink.yMax > bottom && ink.yMax > 0) scale = std::min(scale, (bottom - freeY) / ink.yMax);
    const double wide = std::max(std::abs(ink.xMin), std::abs(ink.xMax));
    if (wide > side) scale = std::min(scale, side / wide);
    if (scale >= 0.999) return;
    letterText->setFontSize(letterText->fontSize() * scale);
  }
}

// Refuses a disabled or already used key. The link to the cell is not made here; pushLetter sets
// crossTile after the call.
bool CrossKey::click(bool byHint) {
  if (!clickable || clicked) return false;
  clicked = true;
  name = "usedKey:" + letter;
  if (bg2) platform::tweenTo(bg2, {prop::alpha(1)}, kFaceTime);
  if (byHint && bg1) platform::tweenTo(bg1, {prop::alpha(0)}, kFaceTime);
  if (letterText) letterText->y = usedY;
  return true;
}

bool CrossKey::unclick() {
  if (!clickable || !clicked) return false;
  clicked = false;
  name = "key:" + letter;
  if (bg1) platform::tweenTo(bg1, {prop::alpha(1)}, kFaceTime);
  if (bg2) platform::tweenTo(bg2, {prop::alpha(0)}, kFaceTime);
  if (letterText) letterText->y = freeY;
  crossTile.reset();
  return true;
}

bool CrossKey::toggle(bool byHint) { return clicked ? unclick() : click(byHint); }

// With clicked true and clickable false, click and unclick both refuse from now on, and
// getKeyWithLetter passes the key over. pushLetter treats it as used but finds no cell to empty.
void CrossKey::disable() {
  clicked = true;
  name = "usedKey:" + letter;
  clickable = false;
  reactsToClicks = false;
  if (bg1) bg1->removeSelf();
  bg1 = nullptr;
  if (bg2) bg2->alpha = 1;
  if (letterText) letterText->y = usedY;
}

// --- Keyboard ----------------------------------------------------------------------------------

Ref<CrossKeyboard> CrossKeyboard::create(const Options& o) {
  auto kb = std::make_shared<CrossKeyboard>();
  kb->name = "crossKeyboard";
  platform::display::place(kb, o.parent);
  kb->bg = DarkFrame::create(kb, o.width, o.height);
  kb->bg->alpha = 0.4;

  std::multiset<std::string> exposed;
  for (const auto& e : o.exposedLetters) exposed.insert(e.letter);
  // A letter shown in several cells disables one key all the same.
  std::set<std::string> disable(exposed.begin(), exposed.end());

  Keys::Layout layout;
  layout.cellAspectRatio = 53.0 / 58.0;
  layout.gap = 25;
  layout.innerPad = 0;
  layout.resizeKeys = false;
  // make holds disable by reference and the keyboard as a plain pointer, so it must not be called
  // after this function returns.
  auto* raw = kb.get();
  auto onTap = o.onLetterTapped;
  auto make = [raw, &disable, onTap](const Keys::KeySpec& spec) -> Ref<KeyBase> {
    auto key = CrossKey::create(spec.letter, spec.width, spec.height);
    raw->keys.push_back(key);
    // erase returns 1 when the letter is first met and 0 after that, so a second key with the same
    // letter stays free.
    if (disable.erase(spec.letter)) {
      key->disable();
      return key;
    }
    key->noSound = true;
    key->userData = platform::Json{{"noSound", true}};
    // The key owns this listener; a shared pointer to the key in it would keep the key alive for
    // ever.
    key->addTouchListener([k = key.get(), onTap](const platform::TouchEvent& e) {
      if (e.phase == platform::TouchPhase::Began && onTap)
        onTap(std::static_pointer_cast<CrossKey>(k->shared_from_this()));
      return false;  // the press effect below takes the touch
    });
    comm::utils::addTouchEffects(key);
    return key;
  };
  kb->lettersGrid = Keys::create(kb, 0, 0, o.width - 50, o.height - 50, o.rows, o.cols, o.letters, make, layout);

  // tweenFrom ends at the values the object has now, so the panel stops at alpha 0.4, not at 1.
  platform::tweenFrom(kb->bg, {prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0)}, entryTime)
      .ease(easing::outCubic);
  platform::tweenFrom(kb->lettersGrid, {prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0.2)}, gridEntryTime)
      .ease(easing::outCubic);
  return kb;
}

Ref<CrossKey> CrossKeyboard::getKeyWithLetter(const std::string& letter) const {
  for (const auto& k : keys)
    if (k->letter == letter && !k->clicked) return k;
  return nullptr;
}

void CrossKeyboard::hide() {
  auto& tw = platform::Runtime::current().tweens();
  // An entry tween still running would pull scale and alpha the other way.
  tw.cancelTarget(bg.get());
  tw.cancelTarget(lettersGrid.get());
  platform::tweenTo(bg, {prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0)}, hideTime).ease(easing::inCubic);
  platform::tweenTo(lettersGrid, {prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0)}, hideTime)
      .ease(easing::inCubic);
}

void CrossKeyboard::hide(const platform::Owner& owner, std::function<void()> onComplete) {
  hide();
  // On a timer, so that a keyboard already gone (flown apart) still reports the end.
  if (onComplete) platform::after(owner, hideTime, std::move(onComplete));
}

void CrossKeyboard::vansk() {
  const int n = int(keys.size());
  const int C = std::max(1, lettersGrid ? lettersGrid->cols : 1);
  const int R = std::max(1, lettersGrid ? lettersGrid->rows : 1);
  // m is half the average row length, so the two sides turn opposite ways. Ten keys in two rows
  // give m = 2.5: column 1 gets rotation 45 and column 5 gets -75.
  const double m = double(n) / (2.0 * R);
  const double r = platform::random().uniformInt(-80, 80);
  for (int i = 1; i <= n; ++i) {
    const int c = (i - 1) % C + 1;
    const auto& key = keys[std::size_t(i - 1)];
    platform::Runtime::current().tweens().cancelTarget(key.get());
    platform::tweenTo(key, {prop::rotation((m - c) * 30), prop::x(r * (m - c))}, flyTime);
    platform::tweenTo(key, {prop::y(500)}, flyTime).relative().ease(easing::inBack);
  }
  // Delay and length add up to 400 ms, the same as flyTime, so the keyboard removes itself as the
  // keys end their flight.
  platform::tweenTo(bg, {prop::xScale(0.8), prop::yScale(0.8), prop::alpha(0)}, 200)
      .delay(200)
      .ease(easing::outCubic)
      .then([this] { removeSelf(); });
}

// --- Answer line -------------------------------------------------------------------------------

CrossLineHolder::CrossLineHolder(Options o)
    : puzzle(std::move(o.puzzle)), clue(std::move(o.clue)), onFullAnswer_(std::move(o.onFullAnswer)) {
  // Without a clue or grid the line has no cells, so pushLetter finds nothing to fill and returns
  // false.
  if (!clue || !o.grid) return;
  for (const auto& c : clue->getPositions())
    if (auto t = o.grid->tileAt<CrosswordTile>({c.row, c.col})) crossTiles.push_back(t);
  for (const auto& t : crossTiles) {
    // The listener holds this, so its id is kept in taps_ and it must be removed before the holder
    // goes; destroy and the destructor both see to that.
    const int id = t->addTapListener([this, raw = t.get()](const platform::TapEvent&) {
      return lineTap(std::static_pointer_cast<CrosswordTile>(raw->shared_from_this()));
    });
    taps_.push_back({t, id});
    t->setIsSelected(true);
  }
  solved_ = puzzle && puzzle->isClueSolved(*clue);
  if (auto e = getFirstEmpty()) e->tile->setIsCurrent(true);
}

CrossLineHolder::~CrossLineHolder() {
  for (auto& [tile, id] : taps_) tile->removeTapListener(id);
}

std::optional<CrossLineHolder::Empty> CrossLineHolder::getFirstEmpty() const {
  for (std::size_t i = 0; i < crossTiles.size(); ++i)
    if (crossTiles[i]->isEmpty()) return Empty{crossTiles[i], int(i) + 1};
  return std::nullopt;
}

std::string CrossLineHolder::getWord() const {
  std::string w;
  for (const auto& t : crossTiles) w += t->getText();
  return w;
}

void CrossLineHolder::markCurrent() {
  if (solved_) return;
  if (auto e = getFirstEmpty()) e->tile->setIsCurrent(true);
}

bool CrossLineHolder::takeOut(const Ref<CrosswordTile>& tile, bool silent) {
  if (tile->isGolden || !tile->keyTile) return false;
  // The key is used at this point, so toggle frees it; this must come before keyTile is dropped.
  tile->keyTile->toggle();
  tile->keyTile->crossTile.reset();
  tile->keyTile = nullptr;
  tile->setLetter(CrosswordTile::EMPTY_LETTER);
  if (!silent) Sounds::play(Sounds::crossRemoveLetter);
  return true;
}

bool CrossLineHolder::lineTap(const Ref<CrosswordTile>& tile) {
  if (tile->answered || solved_) return false;
  // The first empty cell can move back, so its mark comes off before the change and goes on again
  // after it. With cells 1 to 3 filled, a tap on a typed cell 2 moves the mark from 4 to 2.
  if (auto e = getFirstEmpty()) e->tile->setIsCurrent(false);
  takeOut(tile, false);
  markCurrent();
  return true;
}

bool CrossLineHolder::pushLetter(const Ref<CrossKey>& key, bool byHint) {
  if (!key || solved_) return false;
  if (key->isTapped()) {
    // A used key: its letter comes out of the line.
    if (auto cell = key->crossTile.lock(); cell && !cell->isGolden) {
      if (auto e = getFirstEmpty()) e->tile->setIsCurrent(false);
      takeOut(cell, false);
      markCurrent();
    }
    return false;
  }
  auto first = getFirstEmpty();
  if (!first) return false;
  Sounds::play(Sounds::crossAddLetter);
  const int i = first->place;
  auto cell = first->tile;
  // The letter goes in before the next search, or getFirstEmpty would find this same cell again.
  cell->setLetter(key->getText(), byHint);
  key->toggle(byHint);
  key->crossTile = cell;
  cell->keyTile = key;
  cell->setIsCurrent(false);
  auto next = getFirstEmpty();
  // Filled cells may follow this one. From place 2 with the next empty place at 5, cells 3 and 4
  // hop.
  if (next && next->place >= i + 2) bounce(i, next->place);
  if (next) {
    next->tile->setIsCurrent(true);
  } else {
    checkAnswer();
  }
  return true;
}

void CrossLineHolder::bounce(int from, int to) {
  // The filled cells skipped over hop one after another, each with the add sound.
  for (int k = from + 1; k <= to - 1; ++k) {
    const auto& tile = crossTiles[std::size_t(k - 1)];
    // With from at 2, cell 3 starts at 20 ms and cell 4 at 200 ms.
    const Ms start = Ms(k - from - 1) * 180 + 20;
    platform::tweenTo(tile, {prop::xScale(1.1), prop::yScale(1.1)}, 200).delay(start).ease(easing::inCubic);
    platform::tweenTo(tile, {prop::xScale(1), prop::yScale(1)}, 150)
        .delay(start + 200)
        .ease(easing::inCubic)
        .onStart([] { Sounds::play(Sounds::crossAddLetter); });
  }
}

void CrossLineHolder::checkAnswer() {
  // The cells hold the answer without its blanks.
  const bool correct = clue && getWord() == clue->getAnswer(true);
  Tiles cells;
  if (correct) {
    // Runs before the callback, so the puzzle has been told of the solved clue when the owner asks
    // whether it is finished. A wrong answer reports an empty list.
    cells = onCorrect();
  } else {
    onWrong();
  }
  if (onFullAnswer_) onFullAnswer_(correct, cells);
}

CrossLineHolder::Tiles CrossLineHolder::onCorrect() {
  solved_ = true;
  if (puzzle && clue) puzzle->clueSolved(*clue);
  for (std::size_t i = 0; i < crossTiles.size(); ++i) {
    const auto& tile = crossTiles[i];
    tile->answered = true;
    tile->isCurrent = false;
    // The starts are 50, 150, 250 ms and so on: a cell begins to grow as the one before it reaches
    // full size.
    const Ms at = Ms(100 * (double(i) + 0.5));
    platform::tweenTo(tile, {prop::xScale(1.2), prop::yScale(1.2)}, 100)
        .delay(at)
        .ease(easing::inOutSine)
        .onStart([raw = tile.get()] { raw->setLetter(raw->getText(), true, true); })
        .then([raw = tile.get()] {
          platform::tweenTo(raw->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 100)
              .delay(100)
              .ease(easing::outInSine);
        });
  }
  return crossTiles;
}

void CrossLineHolder::onWrong() {
  // Red from the shrink, about 450 ms, then the normal colours again; the letters stay.
  for (const auto& tile : crossTiles) {
    platform::after(*tile, 100, [raw = tile.get()] {
      raw->setIsWrong(true);
      auto self = raw->shared_from_this();
      // Stops a hop from bounce that may still be changing the same scale.
      platform::Runtime::current().tweens().cancelTarget(raw);
      platform::tweenTo(self, {prop::xScale(0.95), prop::yScale(0.95)}, 100).ease(easing::inOutSine);
      platform::tweenTo(self, {prop::xScale(1), prop::yScale(1)}, 50)
          .delay(400)
          .ease(easing::outInSine)
          .then([raw] { raw->setIsWrong(false); });
    });
  }
}

void CrossLineHolder::clear(bool resetMarks) {
  for (const auto& t : crossTiles) takeOut(t, true);
  if (resetMarks) {
    for (const auto& t : crossTiles)
      if (!t->answered) t->clearLetter(true);
    return;
  }
  // Taking letters out can leave an empty cell before the marked one, so the marks are wiped and
  // set anew.
  for (const auto& t : crossTiles) t->setIsCurrent(false);
  markCurrent();
}

void CrossLineHolder::destroy() {
  clear(true);
  for (auto& [tile, id] : taps_) tile->removeTapListener(id);
  taps_.clear();
  crossTiles.clear();
}
