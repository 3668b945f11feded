// First-time help of the word-syllables screen: the guided syllables tutorial (level 12, or
// whichever level syllExplained names), the hidden-words tutorial of levels whose picture hides
// the words (its free first syllable and the magnifier demonstration), the clear tip and the
// double-tap hint on the picture.
//
//   syllables tutorial   1 dim the screen, "extract words from the picture"   (bubble, then 2)
//                        2 "tap the syllables to build words"                  (bubble, then 3)
//                        3 the first word, tile by tile under the guide        (found: 4)
//                        4 the second word, the grid dimmed but for its tiles (found: 5)
//                        5 "well done, now find the rest"; the next word found shows the
//                          double-tap hint on the picture
//   hidden-words         1 "find the words hidden in the picture"              (bubble, then 2)
//                        2 "can you find <first word>?" and, 2000 ms later, its first syllable
//                          free                                                 (bubble, then 3)
//                        3 "long press for the magnifier"; 2000 ms later the lens glides over
//                          the picture under a long-pressing hand
#include <algorithm>

#include "board/board_header.hpp"
#include "board/kit/how_to_play.hpp"
#include "board/kit/magnifier.hpp"
#include "board/scene_board.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/stores/app_settings.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/test_resets.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "screens/syllable.hpp"
#include "ui/dialogs/toast.hpp"

using platform::Ms;
using platform::Ref;
using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

const platform::ContentArea& area() { return platform::Runtime::current().stage().content(); }
Ms now() { return platform::Runtime::current().now(); }

// Empty until the first toast is shown. Being a function static it outlives a single screen, so
// the spacing also holds from one Syllable to the next.
std::optional<Ms>& lastToast() {
  static std::optional<Ms> at;
  return at;
}
PV_TEST_RESET([] { lastToast().reset(); })

int settingInt(const char* key) { return int(app_settings::getInt(key)); }

// Holding a reference does not mean the object is still displayed: one that was removed elsewhere
// may still be held here.
bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

}  // namespace

// --- Shared pieces -----------------------------------------------------------------------------

void Syllable::tutorialToast(const std::string& text) {
  // A request sooner than toastSpacing after the last shown toast is dropped, not queued. It
  // leaves the stored time alone, so steady tapping still brings up a toast once per spacing.
  const Ms t = now();
  if (lastToast() && t - *lastToast() < toastSpacing) return;
  lastToast() = t;
  ToastOptions o;
  o.duration = 2000;
  o.yOffset = 0.45 * area().height;
  Toast::show(text, o);
}

// Steps 3 and 4 set trainWordToFind, and then the text names the word to enter. Before them and
// after the closing step it is empty and the text just asks for patience.
std::string Syllable::guideToastText() const {
  if (!trainWordToFind.empty()) return "رجاءً إتبع تعليمات التمرين\nوأدخل كلمة " + trainWordToFind;
  return "رجاءً إنتظر وإتبع تعليمات التمرين";
}

// Orders the show and, if hideAfter is given, the hide in the same call. Without it no hide is
// ordered here: steps 3 and 4 use that for the word to enter, and the step that follows hides
// gameMessage itself. The next callback is what carries a tutorial to its following step.
Ref<GameMessage> Syllable::bubble(const std::string& text, double w, double h, double fsize, double x, double y,
                                  Ms showAfter, std::optional<Ms> hideAfter, std::function<void()> next) {
  GameMessage::Options o;
  o.parent = std::static_pointer_cast<platform::Group>(shared_from_this());
  o.width = w;
  o.height = h;
  o.fSize = fsize;
  o.text = text;
  o.noAnim = true;
  o.clickToContinue = true;
  o.onComplete = std::move(next);
  auto m = GameMessage::create(o);
  m->name = "tutorialMessage";
  m->x = x;
  m->y = y;
  GameMessage::MoveOptions show;
  show.delay = showAfter;
  m->show(show);
  if (hideAfter) {
    GameMessage::MoveOptions hide;
    hide.delay = *hideAfter;
    m->hide(hide);
  }
  return m;
}

// The rectangle starts invisible and is the part that darkens, while the returned group is the
// handle: removing it takes the darkness away. x and y are the centre in the parent's coordinates,
// so step 1 passes the screen centre and step 4 passes 0, 0 of the grid.
Ref<platform::Group> Syllable::dimLayer(const Ref<platform::Group>& parent, double w, double h, double x, double y,
                                        double alpha, Ms time, Ms delay) {
  auto layer = platform::display::newGroup(parent);
  layer->name = "tutorialLayer";
  auto rect = platform::display::newRect(layer, x, y, w, h);
  rect->setFillColor(0, 0, 0);
  rect->alpha = 0;
  tweenTo(rect, {prop::alpha(alpha)}, time).delay(delay);
  return layer;
}

// The picture and the header stand in front of the tutorial's dark layers.
void Syllable::bringPictureToFront() {
  if (!sceneController) return;
  if (sceneController->imgGroup) sceneController->imgGroup->toFront();
  if (sceneController->header) sceneController->header->toFront();
}

// The hide hook runs first because it stops the tapping hand, which is not put into trainingGroup
// here. Both members are emptied, so a second call does nothing.
void Syllable::clearTutorials() {
  if (trainingGroupHide) trainingGroupHide();
  trainingGroupHide = nullptr;
  if (alive(trainingGroup)) trainingGroup->removeSelf();
  trainingGroup = nullptr;
}

// The first visit to level 12 with nothing stored writes 12, and the comparison below then starts
// the syllables tutorial at once. On level 15 with nothing stored the setting stays empty, and the
// hidden-words tutorial gets its chance if the level has a wordDraw. At most one of the two
// starts.
void Syllable::chooseTutorial() {
  const platform::Json explained = app_settings::get(app_settings::syllExplained);
  if (explained.is_null() && puzzleIndex == 12) app_settings::set(app_settings::syllExplained, 12);
  const bool levelSet = app_settings::get(app_settings::syllExplained).is_number();
  if (levelSet && app_settings::getInt(app_settings::syllExplained) == puzzleIndex) {
    // Phase 0 stands before the first step: the run function adds its step before it chooses a
    // case.
    trainingPhase = 0;
    runSyllablesTutorial();
  } else if (app_settings::get(app_settings::hidWordsExplained).is_null() && syll->wordDraw) {
    trainingPhase = 0;
    runHiddenWordsTutorial();
  }
}

// While a word is being trained, finding another one does not move the tutorial on. The closing
// step empties trainWordToFind and sets trainTapImage, so the next found word takes the second
// branch.
void Syllable::afterWordFound(const std::string& word) {
  if (!trainWordToFind.empty() && word == trainWordToFind) {
    runSyllablesTutorial();
  } else if (trainTapImage) {
    showDoubleTapHint();
  }
}

// --- The syllables tutorial ----------------------------------------------------------------------

void Syllable::runSyllablesTutorial(int step) {
  // Once three words are found the player needs no more guiding, so the tutorial stops before the
  // phase advances.
  if (syll->getFoundWords().size() >= 3) return;
  clearTutorials();
  trainingPhase += step;
  const double W = area().width;
  const double gx = grid->x, gy = grid->y, gh = grid->getHeight();
  switch (trainingPhase) {
    case 1: {
      // The guide exists but names no tile until step 3 fills it; the closing step resets it
      // altogether.
      trainNextTile = Guide{};
      trainingGroup = dimLayer(std::static_pointer_cast<platform::Group>(shared_from_this()), W, area().height, area().centerX(), area().centerY(), 0.4, 200, 3000);
      bringPictureToFront();
      gameMessage = bubble("إستخرج كلمات مستوحاة من الصورة!", W / 2, 220, 50, gx, gy - 0.2 * gh, 3000, 6000,
                           [this] { runSyllablesTutorial(); });
      break;
    }
    case 2:
      gameMessage = bubble("قم بالضغط على المقاطع لتبني كلمات!", W / 2, 220, 50, gx, gy, 100, 4000,
                           [this] { runSyllablesTutorial(); });
      break;
    case 3: {
      // The number that comes with the word must be 1 here and at most 2 in step 4; otherwise the
      // step is skipped by running the next one. A word with 2 is passed on from step 3 and
      // accepted by step 4, while one with 3 falls through both to the closing step.
      auto unfound = syll->getUnfoundWord();
      if (!unfound || unfound->second != 1) {
        runSyllablesTutorial();
        return;
      }
      trainWordToFind = unfound->first;
      gameMessage = bubble("أدخل كلمة:\" " + trainWordToFind + "\"", 350, 150, 50, gx, gy + 0.45 * gh, 200,
                           std::nullopt, nullptr);
      // If no cells are known for the word the list is empty, and guideAnimation then schedules no
      // taps.
      const auto cells = syll->getWordCells(trainWordToFind).value_or(std::vector<int>{});
      trainNextTile = Guide{cells, 0};
      guideAnimation(cells);
      break;
    }
    case 4: {
      // The bubble of step 3 has no hide time of its own, so it has to go before the new one takes
      // its place in gameMessage.
      if (alive(gameMessage)) gameMessage->hide();
      auto unfound = syll->getUnfoundWord();
      if (!unfound || unfound->second > 2) {
        runSyllablesTutorial();
        return;
      }
      trainWordToFind = unfound->first;
      gameMessage = bubble("الآن جد كلمة: \"" + trainWordToFind + "\"", 350, 150, 50, gx + 0.1 * W, gy + 0.5 * gh,
                           200, std::nullopt, nullptr);
      const auto cells = syll->getWordCells(trainWordToFind).value_or(std::vector<int>{});
      // The layer lies in the grid over its tiles; the word's tiles come in front of it as it
      // starts to darken.
      trainingGroup = dimLayer(grid, W, gh + 30, 0, 0, 0.3, 800, 2000);
      // The 2000 ms match the delay of the layer's darkening. The picture and header are raised
      // again last, so that they stay in front after the tiles have moved.
      platform::after(*trainingGroup, 2000, [this, cells] {
        for (int index : cells)
          if (auto tile = tileAt(index)) tile->toFront();
        bringPictureToFront();
      });
      trainNextTile = Guide{cells, 0};
      break;
    }
    default:
      // From here on no tile is prescribed, and the empty word sends afterWordFound to its picture
      // hint, which trainTapImage arms.
      trainNextTile.reset();
      trainWordToFind.clear();
      if (alive(gameMessage)) gameMessage->hide();
      gameMessage = bubble("أحسنت!\nالآن جد بقية الكلمات", W / 2, 220, 50, gx, gy, 100, 3300, nullptr);
      trainTapImage = true;
      break;
  }
}

// The group draws nothing; it is there to carry the timers and to be removed by clearTutorials.
// Five passes run over the word, 4000 ms apart, with 1000 ms between tiles. The second tile of the
// third pass is due at 1500 + 8000 + 500 + 1000 = 11000 ms.
void Syllable::guideAnimation(const std::vector<int>& cells) {
  auto group = platform::display::newGroup(std::static_pointer_cast<platform::Group>(shared_from_this()));
  group->name = "wordGuide";
  trainingGroup = group;
  trainingGroupHide = [] { HowToPlay::stop(); };
  for (int r = 1; r <= 5; ++r) {
    const Ms pass = 1500 + 4000 * (r - 1);
    for (std::size_t j = 1; j <= cells.size(); ++j) {
      const int index = cells[j - 1];
      platform::after(*group, pass + 500 + 1000 * Ms(j - 1), [this, index] {
        auto tile = tileAt(index);
        if (!tile) return;
        // The tile's scale is read when its turn comes, so the pulse shrinks to 0.9 of it and
        // returns to the same value, whatever it is.
        const double s = tile->xScale;
        tweenTo(tile, {prop::xScale(0.9 * s), prop::yScale(0.9 * s)}, 400).then([t = tile.get(), s] {
          tweenTo(t->shared_from_this(), {prop::xScale(s), prop::yScale(s)}, 400).delay(0);
        });
        // A tile already tapped still pulses, but no hand asks for it again.
        if (tileState(index).tapped) return;
        HowToPlay::TapOptions o;
        o.taps = 1;
        // The place is in grid coordinates and lies towards the tile's lower right: for a tile of
        // 100 by 100 it is 35 right of and 65 below the tile's position. That way the hand covers
        // less of the syllable.
        HowToPlay::tapPlace(grid, tile->x + 0.35 * tile->width(), tile->y + 0.65 * tile->height(), o);
        if (auto hand = HowToPlay::finger()) hand->xScale = hand->yScale = 0.8;
      });
    }
  }
}

void Syllable::showDoubleTapHint() {
  // Cleared first, so the hint comes once and not after each further word.
  trainTapImage = false;
  if (sceneController && sceneController->imgGroup) {
    auto picture = sceneController->imgGroup;
    HowToPlay::TapOptions o;
    o.taps = 2;
    o.firstDelay = 1500;
    o.interval = 500;
    auto image = sceneController->questionImage();
    // Without a question image the hand taps the origin of the picture group.
    HowToPlay::tapPlace(picture, image ? image->x : 0, image ? image->y : 0, o);
  }
  bubble("يمكنك الضغط على الصورة مرتين لتكبيرها", area().width / 2, 220, 50, grid->x, grid->y, 100, 3500, nullptr);
}

// --- The hidden-words tutorial -------------------------------------------------------------------

void Syllable::runHiddenWordsTutorial(int step) {
  // Two found words end this tutorial, one fewer than the three that end the syllables tutorial.
  if (syll->getFoundWords().size() >= 2) return;
  trainingPhase += step;
  const double x = grid->x, y = grid->y - grid->getHeight();
  switch (trainingPhase) {
    case 1:
      bubble("جد الكلمات المخبّأة في الصورة", 456, 240, 45, x, y, 3000, 6000, [this] { runHiddenWordsTutorial(); });
      break;
    case 2:
      // With a word already found the question and the free syllable are not needed, so the
      // tutorial goes straight on to the magnifier.
      if (!syll->getFoundWords().empty()) {
        runHiddenWordsTutorial();
        return;
      }
      bubble("هل يمكنك إيجاد كلمة " + syll->getWords().front() + " ؟", 456, 240, 45, x, y, 0, 3000,
             [this] { runHiddenWordsTutorial(); });
      // The syllable is given while the question is still up, since its hide is ordered for 3000
      // ms. The timer is kept in a member so that it can be reached outside this step.
      exposeTime = platform::after(*this, 2000, [this] { exposeFirst(true); });
      break;
    case 3:
      // The continuation leads to phase 4, which has no case of its own, and so the tutorial ends
      // there.
      bubble("إضغط مطولاً لاستعمال العدسة المكبرة", 456, 240, 45, x, y, 0, 3000, [this] { runHiddenWordsTutorial(); });
      magTimer = platform::after(*this, 2000, [this] { magnifierDemo(); });
      break;
    default:
      break;
  }
}

void Syllable::magnifierDemo() {
  if (!sceneController) return;
  auto image = sceneController->questionImage();
  auto scaleGroup = sceneController->pictureScaleGroup();
  if (!image || !scaleGroup) return;
  const platform::Json& u = image->userData;
  // The recorded orgScale is preferred to the present xScale, so the lens keeps its path even if
  // the picture is scaled differently at this moment.
  const double s = u.is_object() && u.contains("orgScale") && u["orgScale"].is_number() ? u["orgScale"].get<double>()
                                                                                      : image->xScale;
  const double w = image->width(), h = image->height(), py = image->y;
  auto lens = ImageMagnifier::show();
  scaleGroup->insert(lens);
  magnifier = lens;
  // The start and end of the glide share this x, so the lens moves straight up, by 0.1 * h + 80.
  // For a picture 400 high that is from 120 to 0, plus half of py at both ends.
  lens->x = -0.35 * w * s;
  lens->y = 0.5 * py + 0.3 * h;
  auto hand = HowToPlay::longTap(lens, 500, 3000);
  if (hand) {
    hand->x = 25;
    hand->y = 90;
    hand->xScale = hand->yScale = comm_device::isTall() ? 0.73 : 0.82;
  }
  auto content = lens->maskedGroup;
  // The content starts flat and unseen and opens from 700 to 1300 ms, before the glide begins at
  // 1500. The glide ends at 3000, and after a pause of 300 the content closes within another 300.
  content->alpha = 0;
  content->xScale = 0.5;
  content->yScale = 0.1;
  tweenTo(content, {prop::alpha(1), prop::xScale(1), prop::yScale(1)}, 600).delay(700).ease(easing::outBack);
  // The lens stands in the board's picture: its steps end with the screen too.
  tweenTo(lens, {prop::x(-0.35 * w * s), prop::y(0.5 * py + 0.2 * h - 80)}, 1500)
      .delay(1500)
      .owner(*this)
      .then([this, l = lens.get()] {
        tweenTo(l->maskedGroup, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 300)
            .delay(300)
            .ease(easing::inBack)
            .owner(*this)
            .then([this, l] {
              // The member is emptied before the lens is destroyed, so it does not keep pointing
              // at a dead one. magnifierShown is set here, at the end, and therefore not by a
              // demonstration that was cut short.
              magnifier = nullptr;
              magnifierShown = true;
              l->destroy();
            });
      });
}

// --- The clear tip -----------------------------------------------------------------------------

void Syllable::clearTip(const std::string& text) {
  // The count is kept in the settings, so the tip is limited to two showings over all runs and not
  // per screen.
  if (settingInt(app_settings::syllClearExplained) >= 2) return;
  const Ms t = now();
  if (cleanMsgTime && t - *cleanMsgTime < 8000) return;
  // The time is noted before the words are checked. A text that does belong to a word therefore
  // also starts the 8000 ms wait: after one at 0 s, a hopeless text at 5 s gets no tip.
  cleanMsgTime = t;
  // A text found anywhere inside a word, not just at its start, may still lead to that word, so
  // there is no reason to advise clearing.
  for (const auto& word : syll->getWords())
    if (word.find(text) != std::string::npos) return;
  app_settings::set(app_settings::syllClearExplained, settingInt(app_settings::syllClearExplained) + 1);
  HowToPlay::TapOptions o;
  o.taps = 2;
  o.interval = 2000;
  HowToPlay::tapPlace(std::static_pointer_cast<platform::Group>(shared_from_this()), inputField->x,
                      inputField->y + inputField->fieldHeight() / 4, o);
  if (auto hand = HowToPlay::finger()) hand->xScale = hand->yScale = 0.7;
  bubble("يمكنك إزالة المقاطع بالضغط هنا", area().width / 2, 220, 50, area().centerX(), area().centerY(), 0, 4000,
         nullptr);
}
