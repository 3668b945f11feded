// The guided tutorial of the word search on level 10, at every visit: what the picture means,
// how words run, then one word of each direction (a row, a column, a diagonal) shown with the
// hand, and a closing word of praise. A phase whose word was already found is skipped.
#include <algorithm>

#include "board/board_header.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/scene_board.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/stores/stored_value.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "screens/hollin.hpp"

using platform::Ms;
using platform::Ref;
namespace prop = platform::prop;
namespace easing = platform::easing;
namespace display = platform::display;

namespace {

constexpr platform::TweenProp aspectRatio{"effect.aspectRatio"};

const platform::ContentArea& area() { return platform::Runtime::current().stage().content(); }

// A message can leave the screen while gameMessage still holds it, so callers test this before
// hiding it.
bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

}  // namespace

// Only creates the message and remembers it as the current one; the caller still has to place it
// and show it, since noAnim is set.
Ref<GameMessage> Hollin::bubble(const Ref<platform::Group>& parent, const std::string& text, double width,
                                double height) {
  GameMessage::Options o;
  o.parent = parent;
  o.width = width;
  o.height = height;
  o.fSize = 50;
  o.text = text;
  o.noAnim = true;
  o.clickToContinue = true;
  auto m = GameMessage::create(o);
  m->name = "tutorialMessage";
  gameMessage = m;
  return m;
}

// Called by create() and again by wordFound() when the word being taught is found. The first call
// decides whether this level has the tutorial; on other levels trainingPhase stays empty and no
// phase is shown. Otherwise it goes from 0 to phase 1, then one further each time.
void Hollin::nextTrainingPhase() {
  if (!trainingPhase) {
    // Level 10 marks itself as the tutorial level of this install; the tutorial runs there
    // at every visit.
    platform::Json stored = app_settings::get(app_settings::hollinExplained);
    if (stored.is_null() && puzzleIndex == tutorialLevel) {
      stored = tutorialLevel;
      app_settings::set(app_settings::hollinExplained, stored);
    }
    if (!stored.is_number() ||
        storedValue::integer(&stored, app_settings::hollinExplained, -1, 0, app_settings::kMaxLevel,
                             {"HollinHelp", app_settings::fileName}) != puzzleIndex)
      return;
    trainingPhase = 0;
  }
  showTrainingPhase(*trainingPhase + 1);
}

void Hollin::clearTrainingGroup() {
  if (!trainingGroup) return;
  auto g = trainingGroup;
  // The member is emptied before the fade, so the next phase can put its own layer there while
  // this one is still closing.
  trainingGroup = nullptr;
  if (g->userData.is_object() && g->userData.value("spotlight", false)) {
    HowToPlay::stop();
    if (g->effect) {
      // The opening widens for 300 ms, and the layer is removed only after that.
      platform::tweenTo(g, {prop::effectAperture(1), aspectRatio(0.5)}, 300).then([raw = g.get()] {
        raw->removeSelf();
      });
    } else {
      g->removeSelf();
    }
  } else if (g->userData.is_object() && g->userData.value("hand", false)) {
    HowToPlay::stop();
    g->removeSelf();
  } else {
    g->removeSelf();
  }
}

// Phases 1 and 2 lead on when their message completes, 3 to 5 when the word shown is found or the
// phase is passed over, and 6 ends in clearHelp(). Whatever the former phase left in trainingGroup
// goes first.
void Hollin::showTrainingPhase(int phase) {
  trainingPhase = phase;
  clearTrainingGroup();
  const double W = contentW_;
  auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
  auto slide = [](const Ref<GameMessage>& m, Ms in, Ms out, std::function<void()> next) {
    GameMessage::MoveOptions s;
    s.delay = in;
    m->show(s);
    m->onComplete = std::move(next);
    GameMessage::MoveOptions h;
    h.delay = out;
    m->hide(h);
  };
  switch (phase) {
    case 1: {
      auto layer = display::newRect(self, area().width / 2, area().height / 2,
                                    area().width * 2, area().height * 2);
      layer->name = "tutorialLayer";
      layer->fill = {0, 0, 0, 1};
      layer->alpha = 0;
      platform::tweenTo(layer, {prop::alpha(0.4)}, 200).delay(3000);
      if (sceneController) {
        if (sceneController->imgGroup) sceneController->imgGroup->toFront();
        if (sceneController->header) sceneController->header->toFront();
      }
      trainingGroup = layer;
      auto m = bubble(self, "كل صورة بالأعلى ترمز لكلمة واحدة فقط!", 0.5 * W, 220);
      m->x = W / 2;
      m->y = area().height / 2;
      slide(m, 3000, 6000, [this] { showTrainingPhase(2); });
      break;
    }
    case 2: {
      auto m = bubble(self, "جد الكلمات\nبإستعمال الحروف\nبخطوط مستقيمة!", 0.5 * W, 220);
      m->x = W / 2;
      m->y = area().height / 2;
      slide(m, 100, 4000, [this] { showTrainingPhase(3); });
      break;
    }
    case 3:
      showWordHelp("أفقي!", 1, true);
      break;
    case 4:
      showWordHelp("عمودي!", 2, true);
      break;
    case 5:
      showWordHelp("أو مائل!", 3, false);
      break;
    case 6: {
      // With no word awaited, later finds no longer reach nextTrainingPhase().
      trainWordToFind.reset();
      if (alive(gameMessage)) gameMessage->hide();
      auto m = bubble(grid, "أحسنت!\nالآن جد بقية الكلمات", 0.5 * W, 220);
      m->x = 0;
      m->y = 0;
      slide(m, 100, 4300, [this] { clearHelp(); });
      break;
    }
    default:
      break;
  }
}

void Hollin::showWordHelp(const char* text, int skipAbove, bool withSpotlight) {
  if (alive(gameMessage)) gameMessage->hide();
  auto unfound = hollin->getUnfoundWord();
  if (!unfound) {
    clearHelp();
    return;
  }
  // The number paired with the unfound word picks the phase: with 2, phase 3 (limit 1) moves on
  // and phase 4 (limit 2) shows the word; with 4, phases 3 to 5 all pass and phase 6 follows.
  if (unfound->second > skipAbove) {
    showTrainingPhase(*trainingPhase + 1);
    return;
  }
  const auto cells = hollin->getWordCells(unfound->first);
  if (cells.empty()) {
    clearHelp();
    return;
  }
  trainWordToFind = unfound->first;
  auto m = bubble(grid, text, 200, 120);
  m->x = 0;
  m->y = grid->top() + 320;
  GameMessage::MoveOptions s;
  s.delay = 200;
  m->show(s);

  grid::Cells path = {{cells.front().row, cells.front().col}, {cells.back().row, cells.back().col}};
  HowToPlay::showHelpForLevel(path, grid, 1000, true, 1.4);
  if (auto hand = HowToPlay::finger()) hand->xScale = hand->yScale = 0.9;
  if (withSpotlight) {
    trainingGroup = spotlight(cells);
  } else {
    // An empty group stands in where nothing is darkened; its hand flag makes clearTrainingGroup()
    // stop the hand.
    auto marker = display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
    marker->userData = {{"hand", true}};
    trainingGroup = marker;
  }
}

Ref<platform::DisplayObject> Hollin::spotlight(const std::vector<Cell>& cells) {
  const auto& a = area();
  auto layer = display::newRect(grid, 0, 0, a.width, a.height);
  // The layer covers the whole screen from inside the grid.
  const auto origin = grid->localToContent(0, 0);
  // Positions are local to the grid, so its screen origin is taken off: with a width of 640 and
  // the origin at x 320, x becomes 0.
  layer->x = a.width / 2 - origin.x;
  layer->y = a.height / 2 - origin.y;
  layer->name = "tutorialSpotlight";
  layer->fill = {0, 0, 0, 1};
  layer->alpha = 0;
  layer->userData = {{"spotlight", true}};
  auto first = getTileAt(cells.front()), last = getTileAt(cells.back());
  const int n = int(cells.size());
  // The ratio follows the run: four cells in a row give 1 / 12, four in a column 5.2 / 2 = 2.6. A
  // single cell is treated as a column.
  const bool row = cells.size() > 1 && cells[0].row == cells[1].row;
  const double w = row ? 3.0 * n : 2, h = row ? 1 : 1.3 * n;
  auto& fx = layer->setEffect("filter.iris");
  if (first && last) {
    const auto p = grid->localToContent((first->x + last->x) / 2, (first->y + last->y) / 2);
    // The effect gets its centre as a fraction of the area, so a midpoint at 160 of 640 becomes
    // 0.25.
    fx.params["centerX"] = p.x / a.width;
    fx.params["centerY"] = p.y / a.height;
  }
  fx.params["aperture"] = 0.1;
  fx.params["smoothness"] = 0.05;
  fx.params["aspectRatio"] = h / w;
  platform::tweenTo(layer, {prop::alpha(0.4)}, 600).delay(1000).ease(easing::inOutSine);
  // The opening narrows while the layer is still darkening, which ends at 1600 ms.
  platform::tweenTo(layer, {prop::effectAperture(0.09)}, 400).delay(1400).ease(easing::inOutSine);
  return layer;
}

// Ends the help from any phase, for a closed level as for a completed tutorial. trainingPhase
// keeps its value; the test on it spares levels without the tutorial the call to HowToPlay.
void Hollin::clearHelp() {
  trainWordToFind.reset();
  clearTrainingGroup();
  if (alive(gameMessage)) gameMessage->hide();
  gameMessage = nullptr;
  if (trainingPhase) HowToPlay::stop();
}
