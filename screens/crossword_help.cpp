// The guided tutorial of the crossword on the `training` level, until the player has been
// through it once:
//   1. the hand and a spotlight point at the start of a down answer in the top row;
//   2. once it is chosen, the hand shows the answer's keys one after another until the
//      player has typed them;
//   3. the hand points at an across answer crossing the first one;
//   4. free play until the next correct answer;
//   5. a word of praise, and 6. the tutorial is marked done (crossExplained).
// A phase whose clue is already solved is passed over. While the hand points at a clue, a
// touch elsewhere selects nothing and asks the player to follow the hand.
#include <algorithm>

#include "board/kit/how_to_play.hpp"
#include "foundation/helpers/string_utils.hpp"
#include "foundation/stores/app_settings.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "screens/crossword.hpp"
#include "ui/dialogs/toast.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

constexpr platform::TweenProp aspectRatio{"effect.aspectRatio"};
constexpr const char* kFollowHand = "رجاءً إتبع التعليمات\nوإضغط في المكان المشار إليه";
constexpr const char* kTypeAnswer = "رجاءً إتبع التعليمات\nوأدخل حروف الإجابة";
constexpr const char* kWellDone = "أحسنت!\n إضغط على المربعات لكشف صور جديدة";

bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

bool covers(const CrossClue& clue, const Cell& cell) {
  const auto cells = clue.getPositions();
  return std::find(cells.begin(), cells.end(), cell) != cells.end();
}

}  // namespace

std::shared_ptr<CrossClue> Crossword::tutorialClue(int phase) const {
  if (phase == 1) {
    // The down answer at the top-left corner, else the first down answer of the top row.
    if (auto c = cross->getClue(CrossPuzzle::DOWN, {1, 1})) return c;
    for (const auto& c : cross->clues)
      if (c->direction == CrossClue::DIRECTION_DOWN && c->row == 1) return c;
    return nullptr;
  }
  // The across answer at row 1, column 3, else the first across answer crossing the first
  // clue, else the first across answer.
  if (auto c = cross->getClue(CrossPuzzle::ACROSS, {1, 3})) return c;
  if (trainingClue) {
    for (const auto& c : cross->clues) {
      if (c->direction != CrossClue::DIRECTION_ACROSS) continue;
      for (const auto& cell : c->getPositions())
        if (covers(*trainingClue, cell)) return c;
    }
  }
  for (const auto& c : cross->clues)
    if (c->direction == CrossClue::DIRECTION_ACROSS) return c;
  return nullptr;
}

void Crossword::showHelp(int step) {
  if (!trainingPhase) return;
  hideMarker();
  trainingPhase = *trainingPhase + step;
  showTrainingPhase();
}

void Crossword::showTrainingPhase() {
  const int phase = *trainingPhase;
  if (phase == 1 || phase == 3) {
    auto clue = tutorialClue(phase);
    if (phase == 1) trainingClue = clue;
    if (!clue || cross->isClueSolved(*clue)) {
      showHelp(phase == 1 ? 2 : 1);
      return;
    }
    currClueHead = Cell{clue->row, clue->col};
    showMarker(*currClueHead);
  } else if (phase == 2) {
    currClueHead.reset();
    trainTimer = platform::after(*this, 400, [this] { pressTrainingKeys(0); });
  } else if (phase == 4) {
    currClueHead.reset();
  } else if (phase == 5) {
    GameMessage::Options m;
    m.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
    m.width = 0.45 * contentW_;
    m.height = 200;
    m.fSize = 42;
    m.text = kWellDone;
    trainingMessage = GameMessage::create(m);
    trainingMessage->name = "tutorialMessage";
    trainingMessage->x = contentW_ / 2;
    trainingMessage->y = 0.25 * contentH_;
    trainingMessage->isVisible = false;
    platform::after(*trainingMessage, 200, [msg = trainingMessage.get()] { msg->isVisible = true; });
    GameMessage::MoveOptions out;
    out.delay = 4500;
    trainingMessage->hide(out);
    showHelp();
  } else {
    trainingPhase.reset();
    currClueHead.reset();
    app_settings::set(app_settings::crossExplained, true);
  }
}

bool Crossword::tutorialStops(const grid::Cells& gridCells, std::optional<CrossPuzzle::Direction> orientation) {
  if (!trainingPhase) return false;
  const int phase = *trainingPhase;
  if (phase == 2) {
    toast(kTypeAnswer);
    return true;
  }
  if (phase != 1 && phase != 3) return false;
  std::vector<Cell> cells;
  for (const auto& c : gridCells) cells.push_back({c.row, c.col});
  std::optional<Cell> head;
  if (!cells.empty()) head = orientation ? cross->cellsHead(orientation, cells)->first : cells.front();
  if (head && currClueHead && *head == *currClueHead) {
    showHelp();
    return false;
  }
  const auto before = lastToast;
  toast(kFollowHand);
  if (lastToast != before && alive(trainingGroup)) {
    auto& fx = *trainingGroup->effect;
    fx.params["aperture"] = 1;
    platform::tweenTo(trainingGroup, {prop::effectAperture(0.12)}, 500).ease(easing::inOutSine);
    if (!HowToPlay::isMoving()) HowToPlay::retap();
  }
  return true;
}

void Crossword::toast(const std::string& text) {
  const Ms now = platform::Runtime::current().now();
  if (lastToast && now - *lastToast < toastGap) return;
  lastToast = now;
  ToastOptions o;
  o.duration = 2000;
  o.yOffset = 0.6 * contentH_;
  Toast::show(text, o);
}

void Crossword::showMarker(const Cell& cell) {
  auto tile = tileAt(cell);
  if (!tile) return;
  const auto& a = platform::Runtime::current().stage().content();
  // A dark layer over the whole screen with an iris hole at the middle of the cell's lower edge.
  auto layer = platform::display::newRect(grid, 0, 0, a.width, a.height);
  const auto origin = grid->localToContent(0, 0);
  layer->x = a.width / 2 - origin.x;
  layer->y = a.height / 2 - origin.y;
  layer->name = "tutorialSpotlight";
  layer->fill = {0, 0, 0, 1};
  layer->alpha = 0;
  auto& fx = layer->setEffect("filter.iris");
  const auto at = grid->localToContent(tile->x, tile->y + tile->height() / 2);
  fx.params["centerX"] = at.x / a.width;
  fx.params["centerY"] = at.y / a.height;
  fx.params["aperture"] = 1;
  fx.params["aspectRatio"] = 0.7;
  fx.params["smoothness"] = 0.05;
  platform::tweenTo(layer, {prop::alpha(0.4)}, 300);
  platform::tweenTo(layer, {prop::effectAperture(0.12)}, 500).delay(800).ease(easing::inOutSine);
  trainingGroup = layer;

  HowToPlay::TapOptions t;
  t.taps = 5;
  t.firstDelay = 700;
  t.interval = 2000;
  HowToPlay::tapPlace(grid, tile->x + HowToPlay::pointX * tile->width(), tile->y + HowToPlay::pointY * tile->height(),
                      t);
  if (auto f = HowToPlay::finger()) f->xScale = f->yScale = 0.9;
}

void Crossword::hideMarker() {
  trainTimer.cancel();
  for (auto& t : keyPresses_) t.cancel();
  keyPresses_.clear();
  if (keyboard) platform::Runtime::current().tweens().cancelTag("keyboard");
  if (!trainingGroup && !HowToPlay::finger()) return;
  HowToPlay::stop();
  if (alive(trainingGroup)) {
    auto g = trainingGroup;
    platform::tweenTo(g, {prop::effectAperture(1), aspectRatio(0.5)}, 300).then([raw = g.get()] { raw->removeSelf(); });
  }
  trainingGroup = nullptr;
}

void Crossword::pressTrainingKeys(Ms start) {
  if (!trainingClue) return;
  const auto letters = stringUtils::strToArr(trainingClue->getAnswer(true));
  const int n = std::min<int>(4, int(letters.size()));
  for (int i = 1; i <= n; ++i) {
    const std::string letter = letters[std::size_t(i - 1)];
    const bool last = i == n;
    keyPresses_.push_back(platform::after(*this, start + 500 + 800 * (i - 1), [this, letter, last] {
      auto key = keyboard && !keyboard->isRemoved() ? keyboard->getKeyWithLetter(letter) : nullptr;
      if (!key) return;  // typed already: skipped, and a last letter typed ends the cycles
      if (auto keys = keyboard->lettersGrid) {
        HowToPlay::TapOptions t;
        t.taps = 1;
        t.interval = 600;
        HowToPlay::tapPlace(keys->grid, key->x + HowToPlay::pointX * key->width(),
                            key->y + HowToPlay::pointY * key->height(), t);
        if (auto f = HowToPlay::finger()) f->xScale = f->yScale = 0.7;
      }
      platform::tweenTo(key, {prop::xScale(0.9), prop::yScale(0.9)}, 400).tag("keyboard").then([this, k = key.get(), last] {
        platform::tweenTo(k->shared_from_this(), {prop::xScale(1), prop::yScale(1)}, 400)
            .tag("keyboard")
            .ease(easing::inCubic)
            .then([this, last] {
              if (last && trainingPhase == 2) pressTrainingKeys(200);
            });
      });
    }));
  }
}
