// First-time help of the scattered-words screen: the guided tutorial of level 1 (its phases 3
// and 5; the board's picture tutorial holds 1 and 2), the proverb intro of the first proverb
// level the player opens, and the one-time message on stone cells.
#include <algorithm>

#include "board/board_header.hpp"
#include "board/kit/game_message.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/scene_board.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "screens/fill_word.hpp"

using platform::Ms;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;

namespace {

// Whether the stone message was shown, read from the settings once per run.
std::optional<bool>& stoneMsgShown() {
  // Empty means the setting has not been read yet, which differs from a stored false.
  static std::optional<bool> shown;
  return shown;
}

// Emptying the cache makes the next query read the settings again, so one test's answer does not
// leak into the next.
PV_TEST_RESET([] { stoneMsgShown().reset(); })

const platform::ContentArea& area() { return platform::Runtime::current().stage().content(); }

// The width is a share of the content area's width, while the height and font size are used as
// given.
struct Bubble {
  std::string text;
  double widthFraction = 0.33, height = 200, fontSize = 46;
};

// A message bubble in `parent`, standing at (x, y).
Ref<GameMessage> bubble(const Ref<platform::Group>& parent, const Bubble& b, double x, double y,
                        std::function<void()> onClicked = {}, bool tapHides = false) {
  // The bubble is created with its own animation off; the callers bring it in through slideIn. Its
  // name is a shared default that a caller may replace, as the picture tip does.
  GameMessage::Options o;
  o.parent = parent;
  o.width = b.widthFraction * area().width;
  o.height = b.height;
  o.fSize = b.fontSize;
  o.text = b.text;
  o.noAnim = true;
  o.clickToContinue = tapHides;
  o.onClicked = std::move(onClicked);
  auto m = GameMessage::create(o);
  m->name = "tutorialMessage";
  m->x = x;
  m->y = y;
  return m;
}

// With no time given, the option stays unset and show decides the duration.
void slideIn(const Ref<GameMessage>& m, Ms delay, std::optional<Ms> time = {}, std::function<void()> onStart = {}) {
  GameMessage::MoveOptions o;
  o.delay = delay;
  o.time = time;
  o.onStart = std::move(onStart);
  m->show(o);
}

void slideOut(const Ref<GameMessage>& m, Ms delay) {
  GameMessage::MoveOptions o;
  o.delay = delay;
  m->hide(o);
}

// A held Ref can outlive the object's place on screen, so a null check alone is not enough before
// touching a bubble or overlay.
bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

// One double beat of the picture around its own scale (a picture is drawn scaled to fit).
void beatAtOwnScale(const Ref<platform::DisplayObject>& image, Ms duration, Ms delay) {
  // The steps multiply the scale found on entry, so the last one returns the picture to its fitted
  // size. At scale 0.5 and duration 1200, the tweens go to 0.535, 0.5175, 0.535 and 0.5, starting
  // at 0, 300, 900 and 1200. The picture rests from 600 to 900, and the beat ends at 1500, a
  // quarter past the given duration.
  const double s = image->xScale;
  const Ms quarter = duration / 4;
  const double steps[] = {1.07, 1.035, 1.07, 1};
  const Ms starts[] = {0, quarter, 3 * quarter, 3 * quarter + quarter};
  for (int k = 0; k < 4; ++k)
    tweenTo(image, {prop::xScale(steps[k] * s), prop::yScale(steps[k] * s)}, quarter)
        .delay(delay + starts[k])
        .ease(k % 2 == 0 ? platform::Easing(comm::utils::inOutCubicOvershoot) : platform::Easing());
}

}  // namespace

// --- The level-1 tutorial ----------------------------------------------------------------------

// The tutorial's bubbles in the grid stand on its bottom edge, clear of the first word's
// letters that the hand traces on the top row.
double FillWord::tutorialBubbleY() const { return grid->bottom() + 10; }

// Phase 5 can be reached by a tap on the phase 3 bubble or by the timer. Whichever comes first
// raises prevPhase, so the other call returns here and the bubbles are not built twice.
bool FillWord::showTraining(int phase) {
  if (phase <= trainInfo.prevPhase) return false;
  if (alive(trainInfo.prevMessage)) trainInfo.prevMessage->hide();
  trainInfo.prevMessage = nullptr;
  trainInfo.prevPhase = phase;
  trainInfo.nextTime.cancel();
  const double W = area().width;
  if (phase == 3) {
    auto self = std::static_pointer_cast<platform::Group>(shared_from_this());
    backgroundOverlay = platform::display::newRect(self, area().centerX(), area().centerY(), area().width, area().height);
    backgroundOverlay->name = "tutorialOverlay";
    backgroundOverlay->setFillColor(0, 0, 0);
    backgroundOverlay->alpha = 0;
    tweenTo(backgroundOverlay, {prop::alpha(0.4)}, 200).delay(4000);
    // The overlay was just added on top of the screen's children, so the grid is raised to keep
    // its letters undimmed.
    grid->toFront();
    declineInput = true;
    firstTraining = true;
    auto m = bubble(grid, {"وهنا تظهر\nحروف مبعثرة"}, 0, tutorialBubbleY(), [this] { showTraining(5); });
    slideIn(m, 2500, 700);
    trainInfo.prevMessage = m;
    // The wave starts at 3100, just before the bubble has finished sliding in at 3200 (2500 +
    // 700).
    entryWave(3100);
    trainInfo.nextTime = platform::after(*this, 5700, [this] { showTraining(5); });
    return true;
  }
  // A phase other than 3 or 5 is recorded as shown but displays nothing.
  if (phase != 5) return true;
  auto* board = sceneController;
  auto image = board ? board->questionImage() : nullptr;
  if (!board || !board->imgGroup || !image || image->height() <= 0) return true;
  auto pictureGroup = board->imgGroup;
  const double pictureH = image->height() * image->yScale;
  const double listH = wordsHolder->height();
  // The tip starts below the picture's lower edge by 0.55 of the word list's height. It later
  // shifts sideways, then rises to 0.52 above that edge: for a list 100 high, from 55 below to 52
  // above.
  auto picture = bubble(pictureGroup, {"جد كلمات لها علاقة بالصورة", 0.3, 150}, image->x,
                        image->y + pictureH / 2 + 0.55 * listH);
  picture->name = "pictureTip";
  slideIn(picture, 300);
  tweenTo(picture, {prop::x(0.35 * W)}, 200).delay(3000).ease(platform::easing::outQuad);
  tweenTo(picture, {prop::y(image->y + pictureH / 2 - 0.52 * listH)}, 100).delay(3400).ease(platform::easing::inQuad);
  if (alive(backgroundOverlay)) {
    // The picture is raised and beaten only if the overlay is still there. The header is raised
    // last so the picture group does not cover it.
    tweenTo(backgroundOverlay, {prop::alpha(0.25)}, 500).delay(700).onStart([board, pictureGroup, image] {
      pictureGroup->toFront();
      beatAtOwnScale(image, 1200, 600);
      if (board->header) board->header->toFront();
    });
  }
  auto find = bubble(grid, {"جد كلمة:\n" + fill->cellsToWord(fill->words.front())}, 0, tutorialBubbleY());
  // Input opens when this bubble starts to slide in, at 3500, together with the tracing help. The
  // raw pointer keeps the callback from owning its own bubble.
  slideIn(find, 3500, 800, [this, f = find.get()] {
    declineInput = false;
    grid::Cells cells;
    for (const auto& c : fill->words.front()) cells.push_back({c.row, c.col});
    HowToPlay::showHelpForLevel(cells, grid, 1000);
    f->toFront();
  });
  trainInfo.prevMessage = find;
  return true;
}

// The first word is recognised by its text, the later steps by the number of words found: two
// brings the prompt for the last word, three hides it. The text is tested first, so the count
// matters only for other words.
void FillWord::trainingWordFound(const std::string& text) {
  const auto replace = [this](const Bubble& b) {
    if (alive(trainInfo.prevMessage)) trainInfo.prevMessage->hide();
    // Over the top row: the first word, found by now.
    auto m = bubble(grid, b, 0, grid->top() + grid->getCellHight() / 2);
    slideIn(m, 500);
    trainInfo.prevMessage = m;
  };
  if (text == fill->cellsToWord(fill->words.front())) {
    HowToPlay::stop();
    firstTraining = false;
    if (alive(backgroundOverlay)) backgroundOverlay->removeSelf();
    backgroundOverlay = nullptr;
    replace({"أحسنت!\n الآن جد كلمة " + std::string(tutorialSecondWord), 0.45});
  } else if (fill->foundWords.size() == 2) {
    replace({"أحسنت!\n إستعمل بقية الحروف لإيجاد الكلمة الأخيرة", 0.6, 220});
  } else if (fill->foundWords.size() == 3 && alive(trainInfo.prevMessage)) {
    trainInfo.prevMessage->hide();
    trainInfo.prevMessage = nullptr;
  }
}

// --- The proverb intro -------------------------------------------------------------------------

void FillWord::proverbIntro() {
  // The first proverb level opened stores its index, and the intro belongs to that level from then
  // on. If level 12 is stored, reopening 12 plays it again, while 13 returns early.
  platform::Json stored = app_settings::get(app_settings::mthlExplained);
  if (stored.is_null()) {
    stored = puzzleIndex;
    app_settings::set(app_settings::mthlExplained, stored);
  }
  if (!stored.is_number() || stored.get<double>() != double(puzzleIndex)) return;
  // The three bubbles share one spot and take turns: 2000 to 5000, 5000 to 8000 and 8000 to 10000.
  // Each slides in as the one before starts to leave, so the delays must be changed together.
  const double top = grid->top();
  auto first = bubble(grid, {"الرموز والتعابير تعبّر\nعن مثل أو حكمة", 0.5, 200, 48}, 0, top);
  slideIn(first, 2000);
  slideOut(first, 5000);
  auto second = bubble(grid, {"من اليمين إلى اليسار", 0.5, 200, 48}, 0, top);
  slideIn(second, 5000);
  slideOut(second, 8000);
  if (sceneController) sceneController->shakeMthl(5000, 2);
  auto third = bubble(grid, {"هل يمكنك معرفتها ؟!!", 0.5, 200, 48}, 0, top, {}, true);
  slideIn(third, 8000);
  slideOut(third, 10000);
  auto subtitle = sceneController ? sceneController->title.subtitle : nullptr;
  if (!alive(subtitle)) return;
  // The resting scale and position are saved before the subtitle is hidden and lifted, since the
  // tweens must end on them. It drops from 9950, and at 10000 it appears enlarged by 2 (scale 1
  // becomes 3) and shrinks back over 1000.
  const double sx = subtitle->xScale, sy = subtitle->yScale, y = subtitle->y;
  subtitle->alpha = 0;
  subtitle->y = y - 100;
  tweenTo(subtitle, {prop::y(y)}, 950).delay(9950);
  platform::after(*subtitle, 10000, [subtitle, sx, sy] {
    subtitle->xScale = sx + 2;
    subtitle->yScale = sy + 2;
    tweenTo(subtitle, {prop::alpha(1), prop::xScale(sx), prop::yScale(sy)}, 1000).ease(comm::utils::inOutCubicOvershoot);
  });
}

// --- The stone message -------------------------------------------------------------------------

bool FillWord::stoneMessageShown() {
  auto& shown = stoneMsgShown();
  // Only a stored true counts as shown; a missing or different value lets the message appear.
  if (!shown) shown = app_settings::get(app_settings::stoneMsgShown) == platform::Json(true);
  return *shown;
}

void FillWord::stoneMessage(const Ref<EmptyTile>& stone) {
  if (stoneMessageShown()) return;
  auto layer = platform::display::newRect(grid, 0, 0, area().width, 1.2 * area().height);
  layer->name = "stoneOverlay";
  layer->setFillColor(0, 0, 0);
  layer->alpha = 0;
  tweenTo(layer, {prop::alpha(0.4)}, 600);
  // The stone is raised after the layer is added, so it stays bright while the layer dims the rest
  // of the grid.
  stone->toFront();
  // Both the setting and the cached answer change before the animation ends, so touching a stone
  // meanwhile does not start a second message.
  app_settings::set(app_settings::stoneMsgShown, true);
  stoneMsgShown() = true;
  auto m = bubble(grid, {"المربع الحجري\n لا يمكن إستخدامه", 0.5, 250, 50}, 0, 0);
  slideIn(m, 100, 800);
  GameMessage::MoveOptions out;
  out.delay = 2500;
  // The layer goes once the bubble has finished hiding, so the grid stays dimmed for as long as
  // the message shows.
  out.onComplete = [l = layer.get()] { l->removeSelf(); };
  m->hide(out);
  comm::utils::shakeIt(stone, 5, 2, 30, 180, 0, 1000);
}

// Cancelling the timer keeps phase 5 from opening after the help has been cleared.
void FillWord::clearHelp() {
  HowToPlay::stop();
  trainInfo.nextTime.cancel();
}
