/*
 * Deals the letters onto a ring, turns a drag across them into a word and plays out the answer
 * that the owner's handler gives. Letter hits extend usedTiles and trail, the band moves the
 * trail's free end, and a lift or an untaken touch goes through endWord, which submits, counts
 * towards the tips and then empties the lists. Drawing waits for the frame listener, which redraws
 * when trailDirty is set or a hand demonstration runs. Delayed steps of the hand and of the fading
 * word compare a generation counter with the one they started under, and give up when it has moved
 * on.
 */
#include "screens/cookie_wheel.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "foundation/config/app_consts.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/timers.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"
#include "platform/services/random.hpp"
#include "ui/widgets/bezier_curve.hpp"
#include "ui/widgets/sprite_anims.hpp"

using platform::Ms;
using platform::Point;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

// Assigning a fresh Tips also empties `on`, so the next wheel built decides anew whether tips are
// shown.
PV_TEST_RESET([] { CookieWheel::tips() = CookieWheel::Tips{}; })

namespace {

platform::Runtime& rt() { return platform::Runtime::current(); }
double contentWidth() { return rt().stage().content().width; }

void paint(const Ref<platform::DisplayObject>& o, std::string_view hex, double alpha = 1) {
  if (auto c = colors::toRGB(hex)) o->setFillColor(c->r, c->g, c->b, alpha);
}

int setting(const char* key) { return int(app_settings::getInt(key)); }

// A stored value that is neither array nor object, such as null, counts as nothing solved; a
// container is judged by whether it is empty.
bool noSpecialSolved() {
  const platform::Json v = app_settings::get(app_settings::solvedSpecial);
  return !v.is_array() && !v.is_object() ? true : v.empty();
}

// The letter drawn inside its tile: its ink at most `inkShare` of the tile's visible face
// either way (the font's tall letters and deep tails would reach past the face at the table's
// sizes) and centred on the face, `offset` above or below.
constexpr double inkShare = 0.75;

// Shrinks and never enlarges: on a face 100 wide, ink of 90 x 60 gives s = 75 / 90 = 0.83, so a
// font of 60 becomes 50. Text without ink is left as it was, which also keeps the divisions away
// from zero.
void fitLetter(platform::Text& text, double tile, double offset) {
  auto& metrics = rt().stage().textMetrics();
  auto ink = metrics.ink(text.text(), text.font(), text.fontSize());
  if (!(ink.width > 0) || !(ink.height > 0)) return;
  const double s = std::min({1.0, inkShare * tile / ink.width, inkShare * tile / ink.height});
  if (s < 1) {
    text.setFontSize(text.fontSize() * s);
    // Measured again because the smaller font has moved and shrunk the ink that the centring below
    // relies on.
    ink = metrics.ink(text.text(), text.font(), text.fontSize());
  }
  // Shifts the text by the distance between the middle of its measured box and the middle of its
  // ink. With a box 80 wide and ink from 10 to 50, the shift is 40 - 30 = 10 to the right.
  text.x = text.measuredWidth() / 2 - (ink.x + ink.width / 2);
  text.y = offset + text.measuredHeight() / 2 - (ink.y + ink.height / 2);
}

// Marks on a chosen letter.
constexpr std::string_view markBlue = "blue";
constexpr std::string_view markGreen = "green1";
constexpr std::string_view markYellow = "yellow";
constexpr std::string_view trailGold = "#ffd800";

GameMessage::MoveOptions after(Ms delay) {
  GameMessage::MoveOptions m;
  m.delay = delay;
  return m;
}

}  // namespace

CookieWheel::Tips& CookieWheel::tips() {
  static Tips t;
  return t;
}

std::pair<double, double> CookieWheel::tileAndFontSize(int n) {
  if (n <= 3) return {138, 110};
  if (n == 4) return {138, 95};
  if (n == 5) return {132, 85};
  if (n <= 7) return {124, 75};
  return {124, 70};
}

// Neighbours differ by 1, or by n - 1 where the ring closes. With n = 5, the step 5 to 1 has d = 4
// and passes, while 1 to 3 has d = 2 and fails. Fewer than two indexes give true.
bool CookieWheel::neighboursOnly(const std::vector<int>& indexes, int n) {
  for (std::size_t i = 1; i < indexes.size(); ++i) {
    const int d = std::abs(indexes[i] - indexes[i - 1]);
    if (d != 1 && d != n - 1) return false;
  }
  return true;
}

Ref<CookieWheel> CookieWheel::create(Options o) {
  auto w = std::make_shared<CookieWheel>(o);
  if (o.parent) o.parent->insert(w);
  w->x = o.x;
  w->y = o.y;
  // Runs after construction because build calls shared_from_this, which needs a shared pointer
  // that already owns the wheel. The constructor moved the callbacks out of its own copy of the
  // options, so `o` is still whole here.
  w->build(o);
  return w;
}

CookieWheel::CookieWheel(Options o)
    : onWordBuilt(std::move(o.onWordBuilt)), addCoin(std::move(o.addCoin)), roomTop_(std::move(o.roomTop)) {
  name = "cookieWheel";
  // Decided once and then kept: solving a special puzzle later does not switch the tips off for
  // wheels that follow.
  if (!tips().on) tips().on = noSpecialSolved();
}

// Place 1 is at the top and the numbers run clockwise. With n = 4, k = 2 gives a = pi, hence x =
// circleR - 8 and y = 0, the rightmost point.
Point CookieWheel::placeOf(int k) const {
  const double a = M_PI / 2 + (k - 1) * 2 * M_PI / numOfLetters;
  return {-(circleR - 8) * std::cos(a), -(circleR - 8) * std::sin(a)};
}

Point CookieWheel::toLocal(double cx, double cy) const { return contentToLocal(cx, cy); }

void CookieWheel::build(Options& o) {
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  const bool tall = comm_device::isTall();
  circleR = tall ? 165 : 176;

  // The wheel grows in after its delay.
  alpha = 0;
  xScale = yScale = 0.1;
  platform::tweenTo(shared_from_this(), {prop::alpha(1), prop::xScale(1), prop::yScale(1)}, 200).delay(o.delay);

  // The disc: four quarters, each with its corner on the centre.
  circle = platform::display::newGroup(self);
  circle->name = "wheelDisc";
  for (double turn : {0.0, -90.0, 90.0, 180.0}) {
    auto q = platform::display::newImage(circle, discFile, platform::files::Dir::Resource, circleR, circleR);
    if (!q) continue;
    // Puts each picture's lower right corner on the group's origin, so that the four turns fan it
    // out around the centre.
    q->anchorX = q->anchorY = 1;
    q->rotation = turn;
  }
  circle->alpha = 0.6;

  centre = platform::display::newCircle(self, 0, 0, circleR / 3);
  centre->name = "wheel:shuffle";
  // All but invisible; the circle is there to take the tap that shuffles.
  centre->alpha = 0.01;
  centre->isHitTestable = true;
  centre->addTouchListener([](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Began) Sounds::play(Sounds::tap);
    return true;
  });
  centre->addTapListener([this](const platform::TapEvent&) {
    shuffle();
    return true;
  });

  area = platform::display::newRect(self, 0, 0, contentWidth(), 5 * circleR);
  area->name = "wheelBand";
  area->setFillColor(0, 0, 0, 1);
  area->alpha = 0.01;
  area->isHitTestable = true;
  area->addTouchListener([this](const platform::TouchEvent& e) { return bandTouched(e); });

  // Deal.
  auto letters = o.letters;
  // Fisher-Yates shuffle: position i - 1 swaps with a random one at or before it, so each order
  // can come up. With no letter or one letter the loop does not run.
  for (std::size_t i = letters.size(); i > 1; --i)
    std::swap(letters[i - 1], letters[std::size_t(platform::random().uniformInt(0, int(i) - 1))]);
  numOfLetters = int(letters.size());
  auto [size, font] = tileAndFontSize(numOfLetters);
  if (tall) {
    // Five letters on a tall screen get a tile of 132 * 0.95 = 125.4 and a font of 80.75.
    size *= 0.95;
    font *= 0.95;
  }
  // Kept for message, which works out from it where the top letter begins.
  tileSize_ = size;
  for (int k = 1; k <= numOfLetters; ++k) {
    auto l = std::make_shared<Letter>();
    l->letter = letters[std::size_t(k - 1)];
    l->index = k;
    letterTile::Options t;
    t.letter = l->letter;
    t.width = t.height = size;
    t.textColor = std::string(colors::ultraDarkBlue);
    t.fsize = font;
    // The grid's face: one Arabic face for the letters a player plays with, on the wheel as in
    // the grid above it (letterTile's own tile font).
    t.textOffset = -3;
    t.parent = self;
    l->tile = letterTile::create(t);
    // The visible face can be narrower than the tile, so the rounded rectangle's width is used
    // where there is one.
    if (l->tile->letterText)
      fitLetter(*l->tile->letterText, l->tile->myRoundedRect ? l->tile->myRoundedRect->getTileWidth() : size,
                t.textOffset);
    l->tile->name = "wheel:" + std::to_string(k) + ":" + l->letter;
    const Point at = placeOf(k);
    // The trail joins these anchors and not the tile centres. With circleR 176 the top tile stands
    // at y = -168 and its anchor at -134.4.
    l->cp = {0.8 * at.x, 0.8 * at.y};
    l->tile->x = at.x;
    l->tile->y = at.y;
    l->tile->isVisible = false;
    // Smaller than the tile, so a finger can brush a tile's rim without choosing its letter: a
    // tile of 132 reacts within a square of 99.
    auto hit = platform::display::newRect(l->tile, 0, 0, 0.75 * size, 0.75 * size);
    // Scripts trace words by letter, whatever the deal; a twin letter is told apart by its
    // count (letter:م, letter:م:2).
    const auto twins = std::count(letters.begin(), letters.begin() + (k - 1), l->letter);
    hit->name = "letter:" + l->letter + (twins ? ":" + std::to_string(twins + 1) : "");
    hit->alpha = 0.01;
    hit->isHitTestable = true;
    // The letter holds its tile, the tile holds this hit area and the hit area holds the listener.
    // A shared pointer in the capture would close that circle and keep them all alive.
    hit->addTouchListener([this, weak = std::weak_ptr<Letter>(l)](const platform::TouchEvent& e) {
      auto letter = weak.lock();
      return letter && letterTouched(*letter, e);
    });
    // Flies out from the centre, turning upright.
    const double turn = platform::random().uniformInt(1, 180);
    // The wheel has finished growing 200 ms after its delay, so the letters start 100 ms later.
    // With the default delay of 3000 they appear at 3300 and land at 3800.
    platform::after(*this, o.delay + 300, [tile = l->tile.get(), at, turn] {
      auto t = tile->shared_from_this();
      t->isVisible = true;
      t->x = t->y = 0;
      t->rotation = turn;
      platform::tweenTo(t, {prop::x(at.x), prop::y(at.y), prop::rotation(0)}, 500).ease(easing::outQuad);
    });
    letterTiles.push_back(l);
  }

  // The word capsule above the disc.
  wordArea = platform::display::newGroup(self);
  wordArea->name = "wordArea";
  // Leaves room for half a tile and a margin above the disc: with circleR 176 and a tile of 132
  // this is -176 - 66 - 60 = -302.
  wordArea->y = -circleR - size / 2 - 60;
  platform::display::TextOptions to;
  to.parent = wordArea;
  to.font = app_consts::tileFont;
  to.fontSize = 45;
  to.align = platform::TextAlign::Center;
  capsule = platform::display::newGroup(wordArea);
  wordText = platform::display::newText(to);
  wordText->name = "wheelWord";
  wordArea->isVisible = false;

  // The dictionary badge at the left screen edge.
  dictGroup = platform::display::newGroup(self);
  dictGroup->name = "dictionary";
  // In the wheel's own coordinates, so this is the screen's left edge as long as the wheel stands
  // in the middle of the content width.
  dictGroup->x = -contentWidth() / 2;
  dictGroup->y = -1.6 * circleR;
  dictMoveGroup = platform::display::newGroup(dictGroup);
  dictBack = platform::display::newImage(dictMoveGroup, dictionaryBgFile, platform::files::Dir::Resource);
  if (dictBack) dictBack->alpha = 0.5;
  dictImage = platform::display::newImage(dictMoveGroup, dictionaryFile, platform::files::Dir::Resource);
  // An empty group stands in for a picture that did not load, so the code that moves and scales
  // dictImage needs no null test.
  if (!dictImage) dictImage = platform::display::newGroup(dictMoveGroup);
  dictImage->name = "dictionaryImage";
  // Parked to the left at half size; showValidWord slides it in from here and back again.
  dictMoveGroup->x = -250;
  dictMoveGroup->xScale = dictMoveGroup->yScale = 0.5;
  dictGroup->isVisible = false;

  trailGroup = platform::display::newGroup(self);
  trailGroup->name = "wheelTrail";

  // Both listeners are tied to listeners_, so that clear can end them together while the display
  // objects stay.
  rt().onEnterFrame(listeners_, [this](const platform::Json&) { drawTrail(); });
  rt().input().addTouchListener(listeners_, [this](const platform::TouchEvent& e) { return globalTouched(e); });
}

// --- Touches -------------------------------------------------------------------------------------

bool CookieWheel::letterTouched(Letter& l, const platform::TouchEvent&) {
  // During a shuffle the anchors already belong to the new places while the tiles are still
  // travelling, so no letter may be chosen.
  if (shuffling) return false;
  demoTrail.clear();  // until the hand's next pass
  // The phase of the touch is not looked at: pressing on a letter and dragging onto it choose it
  // alike.
  if (!l.isUsed) {
    l.isUsed = true;
    // The anchor takes the place of the free end, or follows the last anchor.
    if (trail.size() > usedTiles.size()) {
      // With A chosen and the finger at p, the trail is [A, p]; choosing B makes it [A, B]. The
      // next move adds a new free end.
      trail.back() = l.cp;
    } else {
      trail.push_back(l.cp);
    }
    trailDirty = true;
    // Must come after the trail update, because the size comparison above recognises a free end by
    // the old number of chosen letters.
    usedTiles.push_back(*std::find_if(letterTiles.begin(), letterTiles.end(), [&](const auto& p) { return p.get() == &l; }));
    // The note follows the dealing index, so a letter sounds the same after a shuffle; letters
    // past the tenth are silent.
    if (l.index <= 10) Sounds::play(Sounds::cookSounds, l.index);
    std::string word;
    for (const auto& u : usedTiles) word += u->letter;
    setWord(word);
    l.tile->setBgColor(std::string(markBlue), true, 1.0);
    platform::tweenTo(l.tile, {prop::xScale(1.05), prop::yScale(1.05)}, 100).delay(0);
    return true;
  }
  // A finger resting on the last letter is reported as not taken, so its moves and its lift can go
  // on to the band.
  if (usedTiles.empty() || usedTiles.back().get() == &l) return false;
  // Going back to the letter before the last one undoes the last choice. After A, B, C, touching B
  // drops C; touching A changes nothing and returns false.
  const bool beforeLast = usedTiles.size() >= 2 && usedTiles[usedTiles.size() - 2].get() == &l;
  if (tips().on.value_or(false) && tipDue(tips().reuseShown, 2, 3000)) {
    ++tips().reuseShown;
    tips().last = rt().now();
    message("يمكنك استعمال الحرف مرة واحدة, وليس أكثر", 320, 180, 40, 3500);
  }
  if (beforeLast) {
    dropLast();
    return true;
  }
  return false;
}

void CookieWheel::dropLast() {
  // Needs at least one chosen letter, as back() and pop_back() on an empty vector are undefined;
  // letterTouched calls this with two or more.
  auto last = usedTiles.back();
  usedTiles.pop_back();
  // Makes the letter available again, so the same drag can pick it up later.
  last->isUsed = false;
  last->tile->removeColor(true, 100, 0);
  platform::tweenTo(last->tile, {prop::xScale(1), prop::yScale(1)}, 100).delay(0);
  // The free end takes the place of the dropped letter's anchor.
  if (trail.size() >= 2) {
    trail[trail.size() - 2] = trail.back();
    trail.pop_back();
  }
  trailDirty = true;
  std::string word;
  for (const auto& u : usedTiles) word += u->letter;
  setWord(word);
}

bool CookieWheel::bandTouched(const platform::TouchEvent& e) {
  if (trail.empty()) return true;
  if (e.phase == platform::TouchPhase::Moved) {
    const Point p = toLocal(e.x, e.y);
    const bool freeEnd = trail.size() > usedTiles.size();
    // Once all letters are chosen, moving more than about 122 units (the root of 15000) from the
    // last anchor lets go of the touch. An offset of (100, 80) gives 16400 and returns false,
    // which leaves the touch to globalTouched, and that submits the word without a lift.
    if (!usedTiles.empty() && int(usedTiles.size()) == numOfLetters && freeEnd) {
      const Point a = usedTiles.back()->cp;
      if ((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y) > farSquared) return false;
    }
    // Keeps the trail at most one point longer than usedTiles: the first move after a choice adds
    // the free end and later moves overwrite it.
    if (trail.size() == usedTiles.size()) {
      trail.push_back(p);
    } else {
      trail.back() = p;
    }
    trailDirty = true;
  } else if (e.phase == platform::TouchPhase::Ended) {
    endWord(true);
  }
  return true;
}

bool CookieWheel::globalTouched(const platform::TouchEvent&) {
  // With no letter chosen there is no word to end, so touches elsewhere on the screen pass by
  // without effect.
  if (usedTiles.empty()) return false;
  endWord(false);
  return false;
}

void CookieWheel::endWord(bool check) {
  trailDirty = true;
  // Comes first because the verdict animates the tiles in usedTiles. tipCheck reads the same list,
  // so it is emptied last.
  submit();
  trail.clear();
  for (const auto& l : letterTiles) l->isUsed = false;
  if (check) tipCheck();
  usedTiles.clear();
}

// --- Verdicts ------------------------------------------------------------------------------------

void CookieWheel::submit() {
  const std::string word = getWord();
  // Without a word or a handler there is no verdict, and the tiles and the shown word stay as they
  // are.
  if (word.empty() || !onWordBuilt) return;
  const WordResult r = onWordBuilt(word);
  // A clue outranks isExtra: when both are set, the word is treated as a clue's answer.
  if (r.clue) {
    // Any accepted clue word ends the help, not just the word that was asked for.
    if (helpMessage) {
      helpMessage->hide();
      // Leaving: the praise takes its place.
      std::erase_if(bubbles_, [this](const Bubble& b) { return b.message.lock() == helpMessage; });
      // Let go only after the list was searched, since the search compares against this pointer.
      helpMessage = nullptr;
      message("أحسنت !\n الآن أدخل كلمات لها معنى بأي ترتيب تشاء", 400, 200, 44, 3500);
      stopHand();
    }
    if (r.alreadySolved) {
      setColor(colors::yellow);
      Sounds::play(Sounds::alreadyFound);
    } else {
      setColor(colors::lightGreen);
      Sounds::play(Sounds::correctWord);
      // Counts a clue's word on its first find; repeats take the other branch.
      app_settings::set(app_settings::spFoundWords, setting(app_settings::spFoundWords) + 1);
    }
    for (const auto& u : usedTiles) {
      u->tile->setBgColor(std::string(r.alreadySolved ? markYellow : markGreen), true, 1.0);
      platform::tweenTo(u->tile, {prop::xScale(1.07), prop::yScale(1.07)}, 100).delay(0);
      // The mark and the slight growth hold until 300 ms, then both go back within 100 ms.
      u->tile->removeColor(true, 100, 300);
      platform::tweenTo(u->tile, {prop::xScale(1), prop::yScale(1)}, 100).delay(300);
    }
    hideWord(true);
    return;
  }
  // Bonus and wrong words share the shaking tiles; they part ways below in colour, sound and how
  // the word leaves.
  for (const auto& u : usedTiles) {
    comm::utils::shakeIt(u->tile, 10, 2, 50, 0, 4, 10);
    u->tile->removeColor(true, 80, 20);
    platform::tweenTo(u->tile, {prop::xScale(1), prop::yScale(1)}, 80).delay(20);
  }
  if (r.isExtra) {
    showValidWord(word, r.extraAlreadyFound);
    return;
  }
  setColor(colors::red);
  Sounds::play(Sounds::wrongWord);
  hideWord(false);
}

void CookieWheel::showValidWord(const std::string&, bool alreadyFound) {
  dictGroup->isVisible = true;
  // The fallback width serves the empty group that replaces a missing picture.
  const double w = dictImage->width() > 0 ? dictImage->width() : 110;
  // A new word brings the badge further in than a known one: with w = 110 its x becomes 49.5
  // against 27.5.
  platform::tweenTo(dictMoveGroup, {prop::x((alreadyFound ? 0.25 : 0.45) * w), prop::xScale(1), prop::yScale(1)}, 400)
      .ease(comm::utils::inOutCubicOvershoot2);
  // The explanation comes with the first three bonus words; the count is kept in the settings, so
  // it carries on beyond this wheel.
  if (setting(app_settings::dictValidExp) < 3) {
    app_settings::set(app_settings::dictValidExp, setting(app_settings::dictValidExp) + 1);
    GameMessage::Options m;
    m.parent = dictGroup;
    m.width = 300;
    m.height = 200;
    m.fSize = 42;
    m.text = "كلمة صحيحة, لكنها غير موجودة في اللغز";
    dictText = GameMessage::create(m);
    // The bubble is a child of the group at the left edge, so half the content width brings it
    // back to the wheel's middle.
    dictText->x = contentWidth() / 2;
    dictText->y = -160;
    keepClear(dictText, m.width, m.height);
    dictText->hide(after(3500));
  }
  wordArea->toFront();
  if (!alreadyFound) {
    if (!glow) {
      // The member of the same name does not hide the namespace here, because a name before :: is
      // looked up among namespaces and types only.
      glow = glow::showSprite(dictMoveGroup, 0, 0);
      if (glow) {
        glow->name = "dictionaryGlow";
        glow->blendMode = platform::BlendMode::Add;
        // Sent back first, and then dictBack behind it, which leaves the order background, glow,
        // picture.
        glow->toBack();
        if (dictBack) dictBack->toBack();
      }
    }
    if (glow && glow->width() > 0 && glow->height() > 0) {
      // Full scales that make the glow 1.8 times as wide and twice as high as the dictionary
      // picture; it starts at a fifth of them.
      const double gx = 1.8 * w / glow->width(), gy = 2.0 * dictImage->height() / glow->height();
      glow->isVisible = true;
      glow->alpha = 0.3;
      glow->xScale = 0.2 * gx;
      glow->yScale = 0.2 * gy;
      platform::tweenTo(glow, {prop::xScale(gx), prop::yScale(gy)}, 250).delay(280);
    }
  }
  setColor(colors::lightGreen);
  // wordArea and dictGroup are both children of the wheel, so their x values can be compared
  // directly.
  const double targetX = dictGroup->x + 80;
  platform::tweenTo(wordArea, {prop::x(targetX)}, 400).ease(easing::outCubic).then([this, alreadyFound] {
    platform::tweenTo(capsule, {prop::alpha(0)}, 50);
    platform::tweenTo(wordArea, {prop::xScale(0.5), prop::yScale(0.5), prop::alpha(0)}, 250).delay(100);
    if (!alreadyFound) {
      platform::tweenTo(dictImage, {prop::xScale(1.07), prop::yScale(1.07)}, 200).delay(50);
      Sounds::play(Sounds::almostCorrect);
      if (addCoin) {
        const Point at = dictImage->localToContent(0, 0);
        addCoin(at.x, at.y);
      }
    } else {
      Sounds::play(Sounds::alreadyFound);
    }
    // This ends 450 ms after the word arrives. The word has faded by 350 ms, so putting its
    // position, scale and alpha back is not seen.
    platform::tweenTo(dictImage, {prop::xScale(1), prop::yScale(1)}, 150).delay(300).then([this] {
      setWord("");
      wordArea->x = 0;
      wordArea->xScale = wordArea->yScale = wordArea->alpha = 1;
      platform::tweenTo(dictMoveGroup, {prop::x(-250), prop::xScale(0.5), prop::yScale(0.5)}, 700)
          .delay(300)
          .ease(comm::utils::inOutCubicOvershoot2)
          .then([this] {
            if (glow) glow->isVisible = false;
          });
    });
  });
}

// --- Tips ----------------------------------------------------------------------------------------

bool CookieWheel::tipDue(int shown, int limit, Ms spacing) const {
  if (shown >= limit) return false;
  // The first tip is due at once. After that more than `spacing` must have passed: with 4000 and a
  // tip at 10000, the next is due from 14001.
  return !tips().last || rt().now() - *tips().last > spacing;
}

void CookieWheel::tipCheck() {
  Tips& t = tips();
  if (!t.on.value_or(false)) return;
  const std::size_t len = usedTiles.size();
  if (len == 1) {
    ++t.tapCount;
    // When the count is reached but the tip is not yet due, the count stays, so a later tap can
    // still bring the tip.
    if (t.tapCount >= 3 && tipDue(t.tapShown, 3, 4000)) {
      ++t.tapShown;
      t.last = rt().now();
      t.tapCount = 0;
      showRanomdMove(3);
      message("قم بتمرير اصبعك على الحروف وليس الضغط", 350, 200, 44, 4000);
    }
  } else if (len >= 3 && numOfLetters >= 4) {
    t.tapCount = 0;
    std::vector<int> indexes;
    for (const auto& u : usedTiles) indexes.push_back(u->index);
    if (neighboursOnly(indexes, numOfLetters)) {
      ++t.orderCount;
    } else {
      // One word that jumps across the ring starts the run again: the tip wants three
      // neighbour-only words in a row.
      t.orderCount = 0;
    }
    if (t.orderCount >= 3 && tipDue(t.orderShown, 3, 4000)) {
      ++t.orderShown;
      t.last = rt().now();
      t.orderCount = 0;
      message("يمكنك استعمال الحروف باي ترتيب ممكن", 320, 180, 40, 3500);
      showNotNeighborMove();
    }
  }
}

Ref<GameMessage> CookieWheel::message(const std::string& text, double w, double h, double size, Ms leave) {
  double y = -2 * circleR;
  // Off the grid's foot: between it and the top letter. Where the room there is less than its
  // height it is made as much wider (up to the screen's width less 20 a side) and shorter, its
  // text smaller only when that is not enough.
  if (roomTop_ && parent()) {
    constexpr double kGap = 8;
    const double centre = parent()->localToContent(x, this->y).y;
    const double top = roomTop_() + kGap - centre;  // in the wheel's own units
    // The upper edge of the top tile less the gap: with circleR 176 and a tile of 132 this is -168
    // - 66 - 8 = -242.
    const double lettersTop = -(circleR - 8) - tileSize_ / 2 - kGap;
    if (y - h / 2 < top) {
      const double room = lettersTop - top;
      if (room < h && room > 0) {
        // Keeps the bubble's area while its height shrinks to the room. A 350 x 200 bubble with
        // 150 of room becomes about 467 x 150.
        const double wider = std::min(contentWidth() - 40, w * h / room);
        const double tall = h * w / wider;
        // Reached when the screen's width stops the widening. With 100 of room and a limit of 600,
        // tall is about 117, so the text shrinks by 100 / 117 and the height is cut to 100.
        if (tall > room) size *= room / tall;
        w = wider;
        h = std::min(tall, room);
      }
      // Lowers the bubble just far enough for its top edge to meet `top`; it is never raised here.
      y = std::max(y, top + h / 2);
    }
  }
  GameMessage::Options m;
  m.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  m.width = w;
  m.height = h;
  m.fSize = size;
  m.text = text;
  auto msg = GameMessage::create(m);
  msg->name = "wheelMessage";
  msg->x = 0;
  msg->y = y;
  keepClear(msg, w, h);
  // A `leave` of 0 means the bubble stays until the caller hides it.
  if (leave > 0) msg->hide(after(leave));
  return msg;
}

void CookieWheel::keepClear(const Ref<GameMessage>& bubble, double w, double h) {
  // Clears out expired and leaving bubbles first, so lock() in the loop below can be used without
  // a null test.
  std::erase_if(bubbles_, [](const Bubble& b) {
    auto m = b.message.lock();
    return !m || m->isRemoved() || m->hiding;
  });
  // Sizes are the frames' own: a bubble popping in is still small on screen.
  auto box = [](const GameMessage& m, double bw, double bh) {
    const Point c = m.localToContent(0, 0);
    return platform::Bounds{c.x - bw / 2, c.y - bh / 2, c.x + bw / 2, c.y + bh / 2};
  };
  constexpr double gap = 8;
  // Starts over after each move, since going up can run into a bubble already checked. The bubble
  // only rises, so once it is above another it stays clear of it, which ends the loop.
  for (bool moved = true; moved;) {
    moved = false;
    const auto mine = box(*bubble, w, h);
    for (const auto& b : bubbles_) {
      const auto other = b.message.lock();
      const auto theirs = box(*other, b.w, b.h);
      // Boxes that merely touch do not count as overlapping.
      if (mine.xMax <= theirs.xMin || theirs.xMax <= mine.xMin || mine.yMax <= theirs.yMin || theirs.yMax <= mine.yMin)
        continue;
      // With mine from 100 to 280 and theirs from 120, the move is 280 - 120 + 8 = 168, which
      // leaves mine ending at 112, 8 above the other.
      bubble->y -= mine.yMax - theirs.yMin + gap;
      moved = true;
      break;
    }
  }
  bubbles_.push_back({bubble, w, h});
}

void CookieWheel::showHelpForWord(const std::string& word, Ms delay) {
  std::vector<std::shared_ptr<Letter>> picked;
  for (const auto& ch : stringUtils::strToArr(word)) {
    auto it = std::find_if(letterTiles.begin(), letterTiles.end(),
                           [&](const auto& l) { return l->letter == ch && !l->marked; });
    if (it == letterTiles.end()) continue;
    (*it)->marked = true;
    // Marking a tile as it is picked gives a doubled letter two different tiles; a letter with no
    // unmarked tile is skipped.
    picked.push_back(*it);
  }
  showHelpTilesMove(picked, 3, delay);
  // Has no time limit: submit takes it down when a clue's word is found.
  helpMessage = message("أدخل كلمة " + word, 280, 180, 44, 0);
}

void CookieWheel::showRanomdMove(int count) {
  std::vector<std::shared_ptr<Letter>> tiles;
  // Each draw is independent, so the same letter can come up twice.
  for (int i = 0; i < count && !letterTiles.empty(); ++i)
    tiles.push_back(letterTiles[std::size_t(platform::random().uniformInt(0, int(letterTiles.size()) - 1))]);
  showHelpTilesMove(tiles, 2);
}

void CookieWheel::showNotNeighborMove() {
  if (letterTiles.size() < 3) return;
  // The first and third letters of the dealing are not neighbours once the wheel has four or more,
  // the number tipCheck asks for.
  showHelpTilesMove({letterTiles[0], letterTiles[2]}, 2);
}

void CookieWheel::showHelpTilesMove(const std::vector<std::shared_ptr<Letter>>& tiles, int passes, Ms delay) {
  if (tiles.empty() || fingerInAct || passes < 1) return;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  finger = hand_tap::showSprite(self, 0, 0);
  // Leaves before fingerInAct is set, so a sprite that could not be made does not block later
  // demonstrations.
  if (!finger) return;
  finger->name = "wheelHand";
  finger->xScale = finger->yScale = 0.7;
  finger->anchorX = 0.1;
  finger->anchorY = 0;
  finger->alpha = 0;
  fingerInAct = true;
  ++handGen_;
  handPass(tiles, passes, delay);
}

void CookieWheel::handPass(std::vector<std::shared_ptr<Letter>> tiles, int passesLeft, Ms d) {
  const int gen = handGen_;
  // Each delayed step asks this first, so steps scheduled before endHand do nothing even if a new
  // hand has appeared by then.
  auto live = [this, gen] { return gen == handGen_ && finger && !finger->isRemoved(); };
  const Point first{tiles.front()->tile->x, tiles.front()->tile->y};
  platform::after(*this, d, [this, live, first, a = tiles.front()->cp] {
    if (!live()) return;
    finger->x = first.x;
    finger->y = first.y;
    platform::tweenTo(finger, {prop::alpha(1)}, 20).delay(0);
    hand_tap::playSeq(finger, "down");
    demoTrail = {a};
  });
  for (std::size_t k = 1; k < tiles.size(); ++k) {
    const auto& l = tiles[k];
    // For three letters and no delay, the hand goes down at 0, sets off at 800 and 1600,
    // travelling 700 ms each time, and lifts at 2400.
    platform::after(*this, d + handStep * Ms(k), [this, live, to = Point{l->tile->x, l->tile->y}, a = l->cp] {
      if (!live()) return;
      // The point that followed the hand so far now stays where the hand was, and the new last
      // point follows it from the next drawn frame on.
      demoTrail.push_back(a);
      platform::tweenTo(finger, {prop::x(to.x), prop::y(to.y)}, handStep - 100).ease(easing::inOutSine);
    });
  }
  platform::after(*this, d + handStep * Ms(tiles.size()), [this, live, tiles, passesLeft] {
    if (!live()) return;
    hand_tap::playSeq(finger, "up");
    platform::tweenTo(finger, {prop::x(1), prop::y(5)}).relative().then([this, live, tiles, passesLeft] {
      if (!live()) return;
      if (passesLeft > 1) {
        // The next pass is scheduled under the same generation, so stopHand cuts off the remaining
        // passes as well.
        handPass(tiles, passesLeft - 1, 300);
      } else {
        endHand();
      }
    });
  });
}

void CookieWheel::endHand() {
  // Must change even when no new hand follows, as it is what makes the pending steps give up.
  ++handGen_;
  if (finger) finger->removeSelf();
  finger = nullptr;
  fingerInAct = false;
  demoTrail.clear();
  trailDirty = true;  // the next frame clears the hand's trail
}

void CookieWheel::stopHand() {
  if (!fingerInAct) return;
  endHand();
}

// --- Shuffle, trail, end -------------------------------------------------------------------------

void CookieWheel::shuffle() {
  if (shuffling) return;
  shuffling = true;
  platform::tweenTo(circle, {prop::xScale(0.92), prop::yScale(0.92)}, 300).then([c = circle.get()] {
    platform::tweenTo(c->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 300).delay(0);
  });
  std::vector<int> p(static_cast<std::size_t>(numOfLetters), 0);
  std::iota(p.begin(), p.end(), 0);
  for (std::size_t i = p.size(); i > 1; --i)
    std::swap(p[i - 1], p[std::size_t(platform::random().uniformInt(0, int(i) - 1))]);
  std::vector<Point> places, anchors;
  // All places are read before any tile moves, and the shuffling guard ensures that the previous
  // shuffle's time is over.
  for (const auto& l : letterTiles) {
    places.push_back({l->tile->x, l->tile->y});
    anchors.push_back(l->cp);
  }
  for (std::size_t i = 0; i < letterTiles.size(); ++i) {
    auto& l = letterTiles[i];
    // Letter i takes the place of letter p[i]: with p = {2, 0, 1} the first letter goes to the
    // third one's place. The vector keeps its order, so the dealing indexes stay valid.
    const Point to = places[std::size_t(p[i])];
    l->cp = anchors[std::size_t(p[i])];
    const double turn = -platform::random().uniformInt(1, 180);
    platform::tweenTo(l->tile, {prop::x(0), prop::y(0), prop::rotation(turn)}, 400).ease(easing::outQuad);
    platform::tweenTo(l->tile, {prop::rotation(180)}, 100).delay(350);
    // Inward until 400 ms, half turn from 350 to 450, outward from 450 to 950, which is when
    // shuffleTime opens the letters again.
    platform::tweenTo(l->tile, {prop::x(to.x), prop::y(to.y), prop::rotation(0)}, 500).delay(450).ease(easing::outQuad);
  }
  platform::after(*this, shuffleTime, [this] { shuffling = false; });
}

void CookieWheel::drawTrail() {
  // The player's trail comes before the hand's. An emptied trail passes here too, and drawing it
  // simply wipes the old one.
  if (trailDirty) {
    trailDirty = false;
    if (trail.size() >= 2) ++drawings;
    drawPoints(trail);
    return;
  }
  // The hand's trail follows the hand every frame.
  if (!fingerInAct || !finger || demoTrail.empty()) return;
  demoTrail.back() = {finger->x, finger->y};
  drawPoints(demoTrail);
  // drawPoints has just raised the trail, so the hand has to be lifted above it again.
  finger->toFront();
}

void CookieWheel::drawPoints(const std::vector<Point>& points) {
  while (trailGroup->numChildren() > 0) trailGroup->child(1)->removeSelf();
  if (points.size() < 2) return;
  trailGroup->toFront();
  const std::size_t m = points.size();
  auto len = [](Point a, Point b) { return std::hypot(b.x - a.x, b.y - a.y); };
  std::vector<Point> in(m), out(m);
  for (std::size_t i = 0; i < m; ++i) {
    const Point p = points[i];
    if (i == 0 || i == m - 1) {
      const Point q = i == 0 ? points[1] : points[m - 2];
      // The lower bound keeps the division finite when both points coincide, as when the free end
      // lies on the anchor.
      const double d = std::max(len(p, q), 1e-9);
      const Point h{p.x + 1.8 * (q.x - p.x) / d, p.y + 1.8 * (q.y - p.y) / d};
      in[i] = out[i] = h;
      continue;
    }
    // The curve's direction at an inner point runs from the previous point to the next, so it
    // passes without a kink. For (0,0), (100,0), (100,100), `in` is about (87.3, -12.7) and `out`
    // (112.7, 12.7).
    const Point a = points[i - 1], b = points[i + 1];
    const double d = std::max(len(a, b), 1e-9);
    const Point t{(b.x - a.x) / d, (b.y - a.y) / d};
    const double li = len(a, p), lo = len(p, b);
    in[i] = {p.x - 0.18 * li * t.x, p.y - 0.18 * li * t.y};
    out[i] = {p.x + 0.18 * lo * t.x, p.y + 0.18 * lo * t.y};
  }
  auto segments = [&](double dx, double dy, std::string_view colour, double alpha) {
    for (std::size_t i = 0; i + 1 < m; ++i) {
      auto shift = [&](Point q) { return Point{q.x + dx, q.y + dy}; };
      auto c = BezierCurve::create(shift(points[i]), shift(out[i]), shift(points[i + 1]), shift(in[i + 1]),
                                   std::string(colour), 16, alpha);
      if (c && c->gfx) trailGroup->insert(c->gfx);
    }
  };
  // The shadow goes in first, shifted left and down, so that the gold line lies over it.
  segments(-6, 8, "#000000", 0.18);
  segments(0, 0, trailGold, 1);
  // Discs at both ends round off the line.
  for (const Point& p : {points.front(), points.back()}) paint(platform::display::newCircle(trailGroup, p.x, p.y, 8), trailGold);
}

void CookieWheel::finished(Ms delay) {
  platform::tweenTo(shared_from_this(), {prop::xScale(0.1), prop::yScale(0.2), prop::alpha(0)}, 400)
      .delay(delay)
      .ease(comm::utils::inOutCubicOvershoot2);
}

void CookieWheel::clear() {
  // The display group stays until its owner removes it.
  listeners_.end();
}

// --- Word area -----------------------------------------------------------------------------------

void CookieWheel::setWord(const std::string& text) {
  // Any new text, even an empty one, cancels a reset that hideWord still has waiting.
  ++wordGen_;
  word_ = text;
  wordText->setText(text);
  paint(wordText, "#ffffff");
  wordArea->isVisible = !text.empty();
  if (!text.empty()) {
    // The capsule: a middle as wide as the word between two round ends, the left one mirrored.
    capsule->removeSelf();
    // Built anew for each text: the pieces are made to the word's width, and the old capsule may
    // have been faded to nothing.
    capsule = platform::display::newGroup(wordArea);
    capsule->name = "wordCapsule";
    capsule->alpha = 0.6;
    capsule->toBack();
    const double w = wordText->measuredWidth(), h = capsuleHeight;
    if (auto mid = platform::display::newImage(capsule, wordMidFile, platform::files::Dir::Resource, w, h))
      mid->name = "capsuleMiddle";
    for (int side : {-1, 1}) {
      auto cap = platform::display::newImage(capsule, wordSideFile, platform::files::Dir::Resource, h / 2, h);
      if (!cap) continue;
      // Anchored at its inner edge, so each end grows outwards from the middle. A word 100 wide
      // with ends of 42 makes a capsule of 184.
      cap->anchorX = 0;
      cap->x = side * w / 2;
      cap->xScale = side;
    }
  }
}

void CookieWheel::setColor(std::string_view hex) { paint(wordText, hex); }

void CookieWheel::hideWord(bool accepted) {
  // Restores all that the fades and shakes change, so the next word starts upright, opaque and in
  // the middle.
  auto reset = [this, gen = wordGen_] {
    if (gen != wordGen_) return;  // a new word has started meanwhile
    setWord("");
    wordArea->x = 0;
    wordArea->xScale = wordArea->yScale = 1;
    wordText->alpha = 1;
    wordText->y = 0;
    wordText->xScale = wordText->yScale = 1;
  };
  // Emptied at once while the letters are still fading, so getWord no longer returns a word that
  // has had its verdict.
  word_.clear();
  // On rejection the capsule waits and ends at 250 + 100 = 350 ms, together with the text; an
  // accepted word loses it straight away, and its text is gone at 500.
  platform::tweenTo(capsule, {prop::alpha(0)}, accepted ? 150 : 100).delay(accepted ? 0 : 250);
  if (accepted) {
    platform::tweenTo(wordText, {prop::xScale(1.25), prop::yScale(1.22), prop::y(-10)}, 400).delay(0);
    platform::tweenTo(wordText, {prop::alpha(0)}, 400).delay(100).then(reset);
  } else {
    platform::tweenTo(wordText, {prop::alpha(0)}, 350).then(reset);
    // Shaken sideways: 5 sin(4 pi t) over the fade.
    platform::tweenTo(wordArea, {prop::x(0)}, 350).relative().ease(comm::utils::easeSin(2, 5));
  }
}
