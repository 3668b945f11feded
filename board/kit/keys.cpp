/*
 * Fills a cell grid with letter keys and moves letters between those keys and a row of numbered
 * places. A click goes from the grid's tap listener through clickListener to Keyboard::keyClicked,
 * which hides the key and puts a new tile into the first free place. A tap on that tile comes back
 * through SlotListener to holderToKeys, which shows the key again. keysOrigin ties the two
 * directions together by recording the cell each place was filled from. Listeners are called
 * directly, so a full-answer callback runs while setLetter is still on the stack.
 */
#include "board/kit/keys.hpp"

#include <algorithm>

#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

// --- LetterKey ---------------------------------------------------------------------------------

Ref<LetterKey> LetterKey::create(const std::string& letter, double width, double height, double fsize) {
  auto k = std::make_shared<LetterKey>();
  k->letter = letter;
  k->name = "key:" + letter;
  letterTile::Options t;
  t.parent = k;
  t.letter = letter;
  t.width = width;
  t.height = height;
  t.fsize = fsize;
  t.textColor = std::string(colors::darkBlue);
  k->tile = letterTile::create(t);
  return k;
}

void LetterKey::setWidth(double w) {
  if (tile) tile->setWidth(w);
}

void LetterKey::setHeight(double h) {
  if (tile) tile->setHeight(h);
}

// --- Keys --------------------------------------------------------------------------------------

Ref<Keys> Keys::create(const Ref<platform::Group>& parent, double centerX, double centerY, double width,
                       double height, int rows, int cols, const std::vector<std::string>& letters, MakeKey makeKey,
                       Layout layout) {
  auto k = std::make_shared<Keys>();
  k->name = "keys";
  platform::display::place(k, parent);
  k->rows = rows;
  k->cols = cols;
  grid::AreaOptions g;
  g.rows = rows;
  g.cols = cols;
  g.width = width;
  g.height = height;
  g.centerX = centerX;
  g.centerY = centerY;
  g.cellAspectRatio = layout.cellAspectRatio;
  g.rowPadding = g.colPadding = layout.gap;
  g.interRowPad = g.interColPad = layout.innerPad;
  g.dontResizeChild = !layout.resizeKeys;
  g.parent = k;
  k->grid = grid::newInArea(g);
  k->grid->name = "keyGrid";
  if (std::size_t(rows * cols) < letters.size())
    platform::console::print("Keys: " + std::to_string(letters.size()) + " letters on " + std::to_string(rows) +
                             " x " + std::to_string(cols) + " keys; the last ones left out");
  for (std::size_t i = 0; i < letters.size() && int(i) < rows * cols; ++i) {
    KeySpec spec{letters[i], 40, k->grid->getCellWidth(), k->grid->getCellHight()};
    Ref<KeyBase> key = makeKey ? makeKey(spec) : LetterKey::create(spec.letter, spec.width, spec.height, spec.fsize);
    // A makeKey that returns null leaves its cell empty; later letters keep their own cells,
    // because the index follows the letter and not the keys made.
    if (!key) continue;
    k->grid->addTileAtIndex(key, int(i) + 1);
  }
  k->grid->layoutCells();
  // Captures a raw pointer because the Keys object owns the grid that holds this listener; a Ref
  // here would keep both alive for good. An empty cell or a hidden key returns false without
  // reaching clickListener.
  k->grid->setTapListener([raw = k.get()](int row, int col) {
    auto key = raw->getKey({row, col});
    if (!key || !key->reactsToClicks) return false;
    if (raw->clickListener) {
      auto fn = raw->clickListener;  // the listener may replace itself
      fn(row, col);
    }
    return true;
  });
  return k;
}

Ref<KeyBase> Keys::getKey(const grid::Cell& cell) const {
  return grid ? grid->tileAt<KeyBase>(cell) : nullptr;
}

void Keys::fade(const grid::Cell& cell, double to, Ms time) {
  auto key = getKey(cell);
  if (!key) return;
  const int index = grid->cellIndex(cell.row, cell.col);
  // Stops the cell's earlier fade first, so that a quick hide and show do not both drive the same
  // key's alpha.
  fades_[index].cancel();
  if (time <= 0) {
    key->alpha = to;
    return;
  }
  fades_[index] = platform::tweenTo(key, {prop::alpha(to)}, time);
}

void Keys::hideKey(const grid::Cell& cell) {
  if (auto key = getKey(cell)) {
    // Cleared before the fade starts, so a second click during the 200 ms is already refused.
    key->reactsToClicks = false;
    fade(cell, 0, fadeTime);
  }
}

void Keys::showKey(const grid::Cell& cell, bool animated) {
  if (auto key = getKey(cell)) {
    key->reactsToClicks = true;
    fade(cell, 1, animated ? fadeTime : 0);
  }
}

std::vector<grid::Cell> Keys::keyCells() const {
  std::vector<grid::Cell> out;
  for (int r = 1; r <= rows; ++r)
    for (int c = 1; c <= cols; ++c)
      if (getKey({r, c})) out.push_back({r, c});
  return out;
}

std::optional<std::pair<Ref<KeyBase>, grid::Cell>> Keys::findKey(const std::string& letter, bool visibleOnly) const {
  for (const auto& cell : keyCells()) {
    auto key = getKey(cell);
    if (key->getLetter() != letter) continue;
    // A hidden key still fading out is not visible, though its opacity has not left 1 yet.
    if (visibleOnly && (key->alpha != 1 || !key->reactsToClicks)) continue;
    return std::make_pair(key, cell);
  }
  return std::nullopt;
}

// --- LetterSlots -------------------------------------------------------------------------------

Ref<LetterSlots> LetterSlots::create(const Options& o) {
  auto s = std::make_shared<LetterSlots>();
  s->name = "letterSlots";
  platform::display::place(s, o.parent);
  s->slots_.resize(std::size_t(std::max(0, o.places)));
  // placePoint reads both the slot count and the pitch, so they are set before the loop that
  // places the frames.
  s->pitch_ = o.width + o.gap;
  for (int p = 1; p <= s->len(); ++p) {
    FillTile::Options f;
    f.parent = s;
    f.width = o.width;
    f.height = o.height;
    f.color = "empty";
    const auto at = s->placePoint(p);
    f.x = at.x;
    f.y = at.y;
    s->frames.push_back(FillTile::create(f));
  }
  return s;
}

platform::Point LetterSlots::placePoint(int place) const {
  // Place 1 on the right.
  const double first = (len() - 1) * pitch_ / 2;
  // The row is centred on x = 0. With 4 places and a pitch of 68, first is 102 and places 1 to 4
  // stand at 102, 34, -34 and -102.
  return {first - (place - 1) * pitch_, 0};
}

int LetterSlots::nextPlace() const {
  for (int p = 1; p <= len(); ++p)
    if (slots_[std::size_t(p - 1)].isEmpty()) return p;
  return 0;
}

const Slot& LetterSlots::getTile(int place) const {
  // An out-of-range place yields the shared empty slot, so callers can test isEmpty() without
  // checking the range.
  if (place < 1 || place > len()) return none_;
  return slots_[std::size_t(place - 1)];
}

std::vector<int> LetterSlots::getEmptyPlaces() const {
  std::vector<int> out;
  for (int p = 1; p <= len(); ++p)
    if (slots_[std::size_t(p - 1)].isEmpty()) out.push_back(p);
  return out;
}

std::string LetterSlots::word() const {
  std::string w;
  for (const auto& s : slots_) w += s.getLetter();
  return w;
}

void LetterSlots::setLetter(int place, const Ref<letterTile>& tile, bool fixed) {
  if (place < 1 || place > len() || !tile) return;
  Slot& s = slots_[std::size_t(place - 1)];
  // The tile being replaced leaves the display here; putting the same tile in again skips the
  // removal.
  if (s.tile && s.tile != tile) s.tile->removeSelf();
  s.tile = tile;
  s.fixed = fixed;
  insert(tile);
  const auto at = placePoint(place);
  tile->x = at.x;
  tile->y = at.y;
  tile->name = "slot:" + std::to_string(place) + ":" + tile->getText();
  // The tap counts only while this very tile still occupies the place, so a tile that was removed
  // or replaced reports nothing. The raw pointer is used for comparison only and keeps the tile
  // from owning itself through its listener.
  tile->addTapListener([this, raw = tile.get(), place](const platform::TapEvent&) {
    if (getTile(place).tile.get() != raw) return false;
    if (listener_) listener_->onHolderTileClicked(place);
    return true;
  });
  // Comes last because the listener may change the slots during the call. The test runs on each
  // placement, so replacing a letter in a full row reports the word again.
  if (nextPlace() == 0 && listener_) listener_->onFullAnswer(word());
}

void LetterSlots::removeLetterAtIndex(int place) {
  if (place < 1 || place > len()) return;
  Slot& s = slots_[std::size_t(place - 1)];
  if (s.tile) s.tile->removeSelf();
  // Resets the fixed flag together with the tile; the listener is not told.
  s = Slot{};
}

void LetterSlots::wrongAnimate(int place) {
  auto tile = getTile(place).tile;
  if (!tile) return;
  tile->setBgColor(std::string("red"));
  // Taken from the place rather than from the tile's current x, so a shake that starts while
  // another is running still ends on the frame.
  const double x0 = placePoint(place).x;
  platform::tweenTo(tile, {prop::x(x0 + 6)}, 75).repeat(3).then([raw = tile.get(), x0] { raw->x = x0; });
  platform::after(*tile, wrongTime, [raw = tile.get()] { raw->removeColor(); });
}

void LetterSlots::correctAnimate(int place) {
  auto tile = getTile(place).tile;
  if (!tile) return;
  tile->setBgColor(std::string("green1"));
  // The hops run along the word: place 1 starts at once, place 3 after 160 ms. Each rises 16 units
  // in 150 ms, and the chained tween brings it back to y = 0, the row's own height.
  platform::tweenTo(tile, {prop::y(-16)}, 150)
      .delay(Ms(place - 1) * 80)
      .ease(easing::outQuad)
      .then([raw = tile.get()] {
        platform::tweenTo(raw->shared_from_this(), {prop::y(0)}, 150).ease(easing::inQuad);
      });
}

// --- Keyboard ----------------------------------------------------------------------------------

Keyboard::Keyboard(const Ref<Keys>& k, SlotHolder* holder, std::function<void(const std::string&)> onFull)
    : keys(k), wordHolder(holder), onFullAnswerFn(std::move(onFull)) {
  // Both listeners hold a plain pointer to this keyboard, which is why the destructor has to clear
  // them and why the holder must still exist at that point.
  if (wordHolder) wordHolder->setListener(this);
  if (keys) keys->setClickListener([this](int row, int col) { keyClicked(row, col); });
}

Keyboard::~Keyboard() {
  if (wordHolder) wordHolder->setListener(nullptr);
  if (keys) keys->setClickListener(nullptr);
}

void Keyboard::keyClicked(int row, int col) {
  if (!wordHolder) return;
  const int place = wordHolder->nextPlace();
  // With a full holder the click does nothing and the key stays visible.
  if (place == 0) return;
  keyToHolder({row, col}, place, false);
  // The key sound is chosen by the place filled, not by the letter; places above 10 are silent.
  if (place <= 10) Sounds::play(Sounds::keySounds, place);
}

void Keyboard::keyToHolder(const grid::Cell& cell, int place, bool fixed) {
  auto key = keys ? keys->getKey(cell) : nullptr;
  if (!key || !wordHolder) return;
  keys->hideKey(cell);
  letterTile::Options t;
  t.letter = key->getLetter();
  t.width = key->width();
  t.height = key->height();
  t.fsize = 40;
  t.textColor = std::string(fixed ? colors::ultraDarkYellow : colors::darkBlue);
  auto tile = letterTile::create(t);
  // Recorded before setLetter, which may report a full word at once; a callback that then clears
  // the word needs this entry to bring the last key back.
  keysOrigin[place] = cell;
  tile->alpha = 0;
  platform::tweenTo(tile, {prop::alpha(1)}, fadeInTime);
  wordHolder->setLetter(place, tile, fixed);
}

// Each letter takes a key that is still visible. keyToHolder marks the key as hidden straight
// away, so asking for the same letter twice uses two different keys; a letter with no visible key
// left is skipped.
void Keyboard::lettersToHolder(const std::vector<Placed>& letters, bool fixed) {
  if (!keys) return;
  for (const auto& l : letters)
    if (auto found = keys->findKey(l.letter, true)) keyToHolder(found->second, l.index, fixed);
}

// Fixed letters stay where they are. A letter without a recorded origin, such as one put into the
// holder directly, is removed and no key reappears.
void Keyboard::holderToKeys(int place, bool withSound, bool animated) {
  if (!wordHolder) return;
  const Slot& slot = wordHolder->getTile(place);
  if (slot.isEmpty() || slot.fixed) return;
  auto origin = keysOrigin.find(place);
  if (origin != keysOrigin.end()) {
    if (keys) keys->showKey(origin->second, animated);
    keysOrigin.erase(origin);
  }
  wordHolder->removeLetterAtIndex(place);
  // A letter going back to its key sounds like any tap.
  if (withSound) Sounds::play(Sounds::tap);
}

void Keyboard::onHolderTileClicked(int place) { holderToKeys(place, true, true); }

void Keyboard::onFullAnswer(const std::string& answer) {
  if (onFullAnswerFn) onFullAnswerFn(answer);
}

// Starts every key from the same point, x = 0 and one content height down in its parent's
// coordinates, and slides it to its laid-out cell.
void Keyboard::animateIn() {
  if (!keys) return;
  const double h = platform::Runtime::current().stage().content().height;
  for (const auto& cell : keys->keyCells())
    platform::tweenFrom(keys->getKey(cell), {prop::x(0), prop::y(h)}, slideInTime).ease(easing::linear);
}

void Keyboard::removeKeys(const std::vector<std::string>& letters) {
  if (!keys) return;
  // A letter listed twice hides two keys if two are visible, since findKey passes over the one
  // just hidden.
  for (const auto& l : letters)
    if (auto found = keys->findKey(l, true)) keys->hideKey(found->second);
}

void Keyboard::hideAllKeys() {
  if (!keys) return;
  for (const auto& cell : keys->keyCells()) keys->hideKey(cell);
}

void Keyboard::clearWord() {
  if (!wordHolder) return;
  // Silent and without animation, so the keys are back at full opacity at once; fixed letters
  // remain.
  for (int p = 1; p <= wordHolder->len(); ++p) holderToKeys(p, false, false);
}

// Returns the numbers of the empty places, not letters.
std::vector<int> Keyboard::getHiddenLetters() const {
  return wordHolder ? wordHolder->getEmptyPlaces() : std::vector<int>{};
}

void Keyboard::wrongAnimate() {
  if (!wordHolder) return;
  for (int p = 1; p <= wordHolder->len(); ++p) {
    const Slot& s = wordHolder->getTile(p);
    // Fixed letters do not shake, whereas correctAnimate lets them hop with the rest.
    if (!s.isEmpty() && !s.fixed) wordHolder->wrongAnimate(p);
  }
}

void Keyboard::correctAnimate() {
  if (!wordHolder) return;
  for (int p = 1; p <= wordHolder->len(); ++p)
    if (!wordHolder->getTile(p).isEmpty()) wordHolder->correctAnimate(p);
}
