// The board's answer to a found word: the word's part of the picture, its check marks and the
// hidden-word marks of syllable levels; and the picture tutorial of the first level, which
// introduces the picture before the scattered-words screen introduces its letters.
#include <algorithm>

#include "board/kit/game_message.hpp"
#include "board/picture_area.hpp"
#include "board/kit/marker.hpp"
#include "puzzle/draw/mthl_row.hpp"
#include "board/scene_board.hpp"
#include "foundation/device/comm_device.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/display/stage.hpp"
#include "platform/services/files.hpp"
#include "puzzle/model/fill_puzzle.hpp"
#include "puzzle/model/hollin_puzzle.hpp"
#include "puzzle/model/syll_puzzle.hpp"

using platform::Ms;
using platform::Ref;
using platform::tweenFrom;
using platform::tweenTo;
namespace prop = platform::prop;
namespace easing = platform::easing;

namespace {

// Where one check mark goes, before wordFound multiplies it by the picture's scale; scale is the
// mark's own factor.
struct Position {
  double x = 0, y = 0, scale = 1;
};

// The picture's resting scale, which tweens and the tutorial leave alone: with orgScale 0.8 the
// tutorial shrinks the picture to 0.4, and this still answers 0.8. The current xScale is only the
// fallback, and no image counts as 1.
double orgScaleOf(const Ref<platform::DisplayObject>& image) {
  if (!image) return 1;
  const auto& s = image->userData;
  if (s.is_object() && s.contains("orgScale") && s["orgScale"].is_number()) return s["orgScale"].get<double>();
  return image->xScale;
}

double contentWidth() { return platform::Runtime::current().stage().content().width; }

// Where the picture's centre lies in the group its marks go into: the zooming group holds the
// picture itself; a group made for the marks stands beside it in the picture group.
platform::Point pictureCentreIn(const Ref<platform::DisplayObject>& image, const Ref<platform::Group>& group) {
  // Example: a picture at (400, 225) beside a group made at the same point gives (0, 0), while a
  // picture inside the group gives its own x and y.
  if (image->parent() == group.get()) return {image->x, image->y};
  return {image->x - group->x, image->y - group->y};
}

}  // namespace

Ref<platform::DisplayObject> scene_board::questionImage() const {
  // The name check matters, as the area's image may be something other than the question picture.
  // The search below covers direct children only, so a picture moved into a deeper group is found
  // through pictureArea.
  if (pictureArea && pictureArea->image && pictureArea->image->name == "questionImage") return pictureArea->image;
  if (!imgGroup) return nullptr;
  for (const auto& child : imgGroup->children())
    if (child->name == "questionImage") return child;
  return nullptr;
}

Ref<platform::Group> scene_board::pictureScaleGroup() {
  if (scaleGroup && !scaleGroup->isRemoved()) return scaleGroup;
  if (!imgGroup) return nullptr;
  scaleGroup = platform::display::newGroup(imgGroup);
  scaleGroup->name = "scaleGroup";
  // With its origin on the picture's centre, the group zooms about that centre, and marks can be
  // placed relative to it. Without a question picture it stays at the picture group's origin.
  if (auto image = questionImage()) {
    scaleGroup->x = image->x;
    scaleGroup->y = image->y;
  }
  return scaleGroup;
}

void scene_board::markLetters(bool isInitial, int fromLetter, int toLetter) {
  auto* syll = dynamic_cast<SyllPuzzle*>(puzzle_.get());
  if (!syll || !syll->wordDraw) return;
  const std::string word = syll->getCurrWordHint().first;
  auto image = questionImage();
  auto group = pictureScaleGroup();
  if (word.empty() || !image || !group) return;
  Marker::Options o;
  o.animate = true;
  o.delay = isInitial ? 2500 : 500;
  // The resting scale and not the current one, so marks made while the picture is animating still
  // fit it afterwards.
  o.scale = orgScaleOf(image);
  const auto at = pictureCentreIn(image, group);
  o.x = at.x;
  o.y = at.y;
  o.fromSprite = fromLetter;
  o.toSprite = toLetter;
  Marker::markWord(group, word, *syll->wordDraw, o);
}

// Fill and word-search levels reveal a part and collect positions, which the common end turns into
// check marks; syllable levels hand the word to Marker and return early. Only that branch reads
// now.
void scene_board::wordFound(const std::string& word, std::optional<Ms> delay, bool now) {
  const Ms d = delay.value_or(0);
  std::vector<Position> positions;
  // revealPart moves this to d + 500 when a silhouette is coloured, so the check marks do not come
  // before the part they belong to.
  Ms markDelay = d;
  // A part of a sheet picture: coloured over its black shape in silhouette mode, else a beat.
  auto revealPart = [&](const std::map<std::string, Ref<platform::DisplayObject>>& objects, bool silhouette,
                        double beatScale, Ms beatTime, Ms beatAt) {
    auto img = objects.count("img") ? objects.at("img") : nullptr;
    auto back = objects.count("backImg") ? objects.at("backImg") : nullptr;
    if (silhouette && img) {
      // With d at 0 the colour fades in from 0 to 700 ms and the part swells from 250 to 600. The
      // black shape stays beneath until the swelling ends, so no hole shows in the picture.
      img->alpha = 0;
      tweenTo(img, {prop::alpha(1)}, 700).delay(d).ease(easing::inCirc);
      // Read before the tween is made, because tweenFrom ends at the scale the image has now and
      // starts from 92 percent of it.
      const double s = img->xScale;
      tweenFrom(img, {prop::xScale(0.92 * s), prop::yScale(0.92 * s)}, 350)
          .delay(d + 250)
          .ease(comm::utils::inOutCubicOvershoot2)
          .then([b = back.get()] {
            if (b) b->removeSelf();
          });
      comm::utils::oneBeatTransition(img, d + beatAt, beatTime, beatScale);
      markDelay = d + 500;
    } else if (back) {
      comm::utils::oneBeatTransition(back, d + 150, 150, 1.1);
    }
  };
  if (auto* fill = dynamic_cast<FillPuzzle*>(puzzle_.get())) {
    if (!fill->wordToPos) return;
    auto it = fill->wordToPos->find(word);
    // A word without an entry ends here, with neither a part nor check marks.
    if (it == fill->wordToPos->end() || !it->second) return;
    // On a content width of 640 this is 0.8 and the beat 0.88; from 800 upwards it stays at 1 and
    // the beat at 1.1.
    const double sheetScale = std::min(contentWidth() / 800, 1.0);
    revealPart(it->second->objects, fill->thel, 1.1 * sheetScale, 200, 600);
    for (const auto& m : it->second->marks) positions.push_back({m.x, m.y, m.scale.value_or(1)});
  } else if (auto* hollin = dynamic_cast<HollinPuzzle*>(puzzle_.get())) {
    // The map is searched by the normalised word, while itemToPos below gets the word as it came.
    // The two are independent: a word without a part can still get its check mark.
    auto it = hollin->wordToPos.find(HollinPuzzle::normalise(word));
    if (it != hollin->wordToPos.end() && it->second) {
      revealPart(it->second->objects, hollin->thel, 1.03, 250, 500);
      const auto& e = *it->second;
      if (!hollin->sheetInfo && !e.extFile.empty()) showExtraPicture(e.extFile, e.extX.value_or(0), e.extY.value_or(0), d);
    }
    // Two numbers are the least a place needs; the third is an optional scale, so {120, 80} is
    // marked at scale 1 and {120, 80, 0.5} at half size.
    if (auto pos = hollin->itemToPos(word); pos && pos->size() >= 2)
      positions.push_back({(*pos)[0], (*pos)[1], pos->size() >= 3 ? (*pos)[2] : 1.0});
  } else if (auto* syll = dynamic_cast<SyllPuzzle*>(puzzle_.get())) {
    if (!syll->wordDraw) return;
    auto image = questionImage();
    auto group = pictureScaleGroup();
    if (!image || !group) return;
    Marker::Options o;
    o.animate = now;
    o.delay = d;
    o.scale = orgScaleOf(image);
    const auto at = pictureCentreIn(image, group);
    o.x = at.x;
    o.y = at.y;
    Marker::markWord(group, word, *syll->wordDraw, o);
    return;
  }
  if (positions.empty()) return;
  auto group = pictureScaleGroup();
  if (!group) return;
  // One group collects the marks of all words found so far. It is brought to the front each time,
  // since parts or pictures may have been added to the parent since.
  if (!checkedGroup || checkedGroup->isRemoved()) {
    checkedGroup = platform::display::newGroup(group);
    checkedGroup->name = "checkMarks";
  }
  checkedGroup->toFront();
  // The marks follow the picture's scale, capped by the level's sheet scale (1 without a sheet
  // picture or a proverb row).
  auto picture = pictureArea && pictureArea->image ? pictureArea->image : questionImage();
  // Example: a resting scale of 0.5 under a cap of 1 puts the place (100, -40) at (50, -20) with a
  // half-size mark; a resting scale of 1.2 is cut to 1.
  const double k = std::min(orgScaleOf(picture), pictureArea ? pictureArea->sheetScale : 1.0);
  // Added after the scaling, so imgDy is in the group's units and not in the picture's pixels.
  const double dy = puzzle_->type == Puzzle::Type::FillWord ? imgDy : 0;
  for (const auto& p : positions) {
    auto mark = platform::display::newImage(checkedGroup, checkFile, platform::files::Dir::Resource);
    if (!mark) return;
    mark->name = "checkMark";
    // The point 35.4 percent across and 84 percent down the mark lies on the place, and the mark
    // grows out of that point.
    mark->anchorX = 0.354;
    mark->anchorY = 0.84;
    mark->alpha = 0.7;
    mark->x = p.x * k;
    mark->y = p.y * k + dy;
    const double s = p.scale * k;
    mark->xScale = mark->yScale = s;
    // The tween runs towards the values set above, so position, scale and alpha must be final
    // before it is made.
    tweenFrom(mark, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 600)
        .delay(markDelay)
        .ease(comm::utils::inOutCubicOvershoot2);
  }
}

void scene_board::showExtraPicture(const std::string& name, double x, double y, Ms delay) {
  auto image = questionImage();
  if (!image || !image->parent()) return;
  pictureArea::Source source;
  source.folder = "x/hollin/";
  const auto file = pictureArea::resolve(name, source);
  // The picture's own parent is used, so the extra picture shares its coordinates and zooms with
  // it.
  auto parent = std::static_pointer_cast<platform::Group>(image->parent()->shared_from_this());
  auto extra = file ? platform::display::newImage(parent, *file, platform::files::Dir::Resource) : nullptr;
  if (!extra) {
    platform::console::print("scene_board: the word's extra picture \"" + name + "\" is missing");
    return;
  }
  parent->insert(parent->indexOf(image.get()) + 1, extra);  // over the picture, under its marks
  extra->name = "extraPicture";
  const double s = image->xScale;
  // Turns a top-left corner in picture pixels into a centre. A picture 800 wide at x 400 with
  // scale 0.5, and an extra 100 wide at x 200: 400 + 0.5 * (200 - 400 + 50) = 325.
  extra->x = image->x + s * (x - image->width() / 2 + extra->width() / 2);
  extra->y = image->y + s * (y - image->height() / 2 + extra->height() / 2);
  extra->xScale = extra->yScale = 0.99 * s;
  tweenFrom(extra, {prop::xScale(0.2 * 0.99 * s), prop::yScale(0.2 * 0.99 * s), prop::alpha(0)}, 600)
      .delay(delay)
      .ease(comm::utils::inOutCubicOvershoot2);
}

void scene_board::shakeMthl(Ms delay, int passes) {
  // A level without a proverb row simply does nothing.
  if (pictureArea && pictureArea->proverbRow) pictureArea->proverbRow->shake(delay, passes);
}

// --- The picture tutorial of the first level -----------------------------------------------------

bool scene_board::showTraining(int phase) {
  // This guard lets several triggers ask for the same phase: the bubble's click, its timer and the
  // explicit call after doClick can all request phase 2, and only the first gets through.
  if (phase <= trainPhase_) return false;
  trainPhase_ = phase;
  // Drops the automatic step still waiting from the last phase, for example the 1500 ms timer when
  // the player taps the bubble first.
  tutorialTimer.cancel();
  auto image = questionImage();
  const double W = contentWidth();
  if (phase == 1) {
    // Without a picture group the phase still counts as shown: it has been recorded and the answer
    // is true.
    if (!imgGroup) return true;
    GameMessage::Options m;
    m.parent = imgGroup;
    m.width = 0.32 * W;
    m.height = 180;
    m.fSize = 42;
    m.text = "في كل مرحلة\nتظهر صورة";
    m.noAnim = true;
    m.onClicked = [this] { showTraining(2); };
    imgMessage = GameMessage::create(m);
    imgMessage->name = "pictureMessage";
    imgMessage->x = image ? image->x : W / 2;
    imgMessage->y = (image ? image->y : imgBottom - pictureH_ / 2) + headerH_ / 2 + comm_device::safeAreaTop();
    // Half the resting scale; phase 2 grows the picture back to the full one.
    if (image) image->xScale = image->yScale = 0.5 * orgScaleOf(image);
    tweenFrom(imgMessage, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 350).ease(easing::outCubic);
    tutorialTimer = after(1500, [this] {
      if (imgMessage && !imgMessage->isRemoved()) imgMessage->doClick();
      showTraining(2);
    });
  } else if (phase == 2) {
    if (!imgGroup) return true;
    GameMessage::Options a;
    a.parent = imgGroup;
    a.width = 80;
    a.height = 100;
    a.fSize = 60;
    a.text = "←";
    a.noBg = true;
    a.noAnim = true;
    auto arrow = GameMessage::create(a);
    arrow->name = "pictureArrow";
    // Left of where the first bubble moves to, pointing at the picture.
    const double bubbleLeft = imgMessage ? imgMessage->x + 0.33 * W - 0.45 * imgMessage->width() : 0.6 * W;
    arrow->x = bubbleLeft - 45;
    // Never over the picture it points at (on a wide screen the bubble stops close to it).
    if (image && image->parent() == imgGroup.get())
      arrow->x = std::max(arrow->x, image->x + 0.5 * image->width() * orgScaleOf(image) + 28);
    arrow->y = (imgMessage ? imgMessage->y : 0) + 65;
    tweenFrom(arrow, {prop::xScale(0.1), prop::alpha(0)}, 200).delay(100);
    auto bubble = imgMessage;
    if (bubble && !bubble->isRemoved())
      tweenTo(bubble, {prop::x(0.33 * W), prop::xScale(-0.1), prop::yScale(-0.1)}, 200).relative();
    // Runs once the picture has grown, so the 4000 ms of reading time start from there. The
    // arrow's fade then enters phase 3, which draws nothing but keeps phases 1 and 2 from showing
    // again.
    auto leave = [this, bubble, arrow] {
      tutorialTimer = after(4000, [this, bubble, arrow] {
        if (bubble && !bubble->isRemoved())
          tweenTo(bubble, {prop::xScale(0.1), prop::yScale(0.1), prop::alpha(0)}, 250)
              .ease(easing::inCubic)
              .then([b = bubble.get()] { b->removeSelf(); });
        tweenTo(arrow, {prop::alpha(0)}, 100).then([this, a = arrow.get()] {
          a->removeSelf();
          showTraining(3);
        });
      });
    };
    if (image) {
      const double s = orgScaleOf(image);
      tweenTo(image, {prop::alpha(1), prop::xScale(s), prop::yScale(s)}, 400)
          .ease(comm::utils::inOutCubicOvershoot2)
          .then(leave);
    } else {
      // With no picture to wait for, the countdown starts at once and the tutorial still reaches
      // its end.
      leave();
    }
  }
  return true;
}
