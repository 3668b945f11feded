/*
 * Builds the band above the play area that shows a level's question picture, and runs its zoom,
 * lens and bounce. build() first copies the measures into members, then picks one drawing path by
 * puzzle: a proverb row, a sheet of word parts or a single picture. The picture paths settle place
 * and scale before they add the icon and controls, because later steps read the box height and
 * scale left by earlier ones. Gestures then work on scaleGroup: extended stays set from the start
 * of a zoom until the way back has finished, and homeX_ and homeY_ hold the place it returns to.
 */
#include "board/picture_area.hpp"

#include <algorithm>
#include <cmath>

#include "board/board_header.hpp"
#include "board/puzzle_view.hpp"
#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/comm_utils_anim.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"
#include "platform/input/input.hpp"
#include "puzzle/draw/mthl_row.hpp"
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

void log(const std::string& line) { platform::console::print("pictureArea: " + line); }

platform::Rgba rgba(const colors::RGBA& c) { return {c.r, c.g, c.b, c.a}; }

// An empty or unreadable colour gives nothing, which build() takes as a record without a
// background colour.
std::optional<platform::Rgba> colourOf(const std::string& hex) {
  if (hex.empty()) return std::nullopt;
  auto c = colors::toRGB(hex);
  if (!c) return std::nullopt;
  return rgba(*c);
}

// Returns a reference, so the empty result is a static string that outlives the call.
const std::string& bgColorOf(const Puzzle& p) {
  static const std::string none;
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->bgColor;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return h->bgColor;
  if (auto* s = dynamic_cast<const SyllPuzzle*>(&p)) return s->bgColor;
  return none;
}

std::shared_ptr<const platform::Json> sheetInfoOf(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->sheetInfo;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return h->sheetInfo;
  return nullptr;
}

bool silhouetteOf(const Puzzle& p) {
  if (auto* f = dynamic_cast<const FillPuzzle*>(&p)) return f->thel;
  if (auto* h = dynamic_cast<const HollinPuzzle*>(&p)) return h->thel;
  return false;
}

// The picture's own size (before any scale).
double naturalW(const platform::DisplayObject& o) { return std::max(1.0, o.width()); }
// Both sizes are at least 1, because the fit and zoom scales divide by them.
double naturalH(const platform::DisplayObject& o) { return std::max(1.0, o.height()); }

// A held reference can outlast the object's time on the display, so a non-null one is not enough.
bool alive(const Ref<platform::DisplayObject>& o) { return o && !o->isRemoved(); }

}  // namespace

// --- Picture names ------------------------------------------------------------------------------

namespace pictureArea {

namespace {
// Only the part after the last slash is searched for a dot, so "a.b/cat" becomes "a.b/cat.png"
// while "cat.jpg" stays as it is.
std::string withExtension(std::string file) {
  const auto slash = file.rfind('/');
  if (file.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos) file += ".png";
  return file;
}
}  // namespace

// For a shipped record with folder "x/fill/", both "cat" and "x/fill/cat" give "x/fill/cat.png": a
// name that starts with "x/" is a whole path and gets no folder. A downloaded name never takes
// that branch and must pass the bare-name check.
std::optional<std::string> resolve(const std::string& name, const Source& source) {
  if (!source.downloaded && name.rfind("x/", 0) == 0) {
    if (!platform::files::isResourcePath(name)) return std::nullopt;
    return withExtension(name);
  }
  if (!platform::files::isBareName(name)) return std::nullopt;
  return withExtension(source.folder + name);
}

}  // namespace pictureArea

// --- Building -----------------------------------------------------------------------------------

std::shared_ptr<PictureArea> PictureArea::show(Options options) {
  auto area = std::make_shared<PictureArea>();
  area->build(options);
  return area;
}

// With a top inset of 40, a band of 450 and a header of 77, originY is 265 and bottom is 490. The
// background is centred at 245 and 490 high, so it also covers the inset, and imgHeight, the part
// below the header, is 373.
void PictureArea::build(const Options& o) {
  auto& ca = platform::Runtime::current().stage().content();
  puzzle_ = o.puzzle;
  header_ = o.header;
  W_ = ca.width;
  H_ = o.headerHeight;
  P_ = o.pictureHeight;
  top_ = o.topInset;
  banner_ = o.bannerHeight;
  notched_ = o.notched;
  reserved_ = o.headerReserved;
  hideScale = o.hideScale;
  areaHeight = P_;
  originX = W_ / 2;
  originY = top_ + P_ / 2;

  // 1. The group; the letter mix draws its own background and starts under the header.
  group = platform::display::newGroup(o.parent);
  group->name = "picture";
  // Here the play area starts right under the header, and imgBg, image and scaleGroup stay null,
  // so users of these members must check them.
  if (!puzzle_ || puzzle_->type == Puzzle::Type::CookWords) {
    bottom = top_ + H_;
    return;
  }
  // 2. The band's background, up to the screen's top edge.
  imgBg = platform::display::newRect(group, originX, (top_ + P_) / 2, W_, P_ + top_);
  imgBg->name = "imgBg";
  if (auto c = colors::toRGB(colors::headerBg, 0.6)) imgBg->setFillColor(c->r, c->g, c->b, c->a);
  imgHeight = P_ - H_;
  imgTop = H_ / 2;
  bottom = top_ + P_;
  if (auto c = colourOf(bgColorOf(*puzzle_))) {
    bgColorSet_ = true;
    bgColor_ = *c;
  }
  if (puzzle_->type == Puzzle::Type::Crosswrod) return;

  // Proverbs are tested before sheets because a downloaded proverb can carry sheet info too, and
  // it must still be drawn as a row.
  if (puzzleView::isProverb(*puzzle_)) {
    drawProverb(o);
  } else if (sheetInfoOf(*puzzle_) &&
             (puzzle_->type == Puzzle::Type::FillWord || puzzle_->type == Puzzle::Type::Hollin)) {
    drawSheet(o);
  } else {
    drawPicture(o);
  }
}

// Stands in for a picture that cannot be shown: the caller places and scales the box like a real
// picture, so the later steps need no special case.
Ref<platform::DisplayObject> PictureArea::missing(const Ref<platform::Group>& parent, double w, double h,
                                                  const std::string& what) {
  log(what);
  placeholder = true;
  auto box = platform::display::newRoundedRect(parent, 0, 0, w, h, 18);
  box->setFillColor(0.55, 0.6, 0.62, 0.45);
  box->setStrokeColor(1, 1, 1, 0.6);
  box->strokeWidth = 4;
  box->name = "placeholder";
  return box;
}

// 3. A proverb: the row of symbol pictures, which takes the scale-by value as its own scale.
void PictureArea::drawProverb(const Options& o) {
  if (bgColorSet_) {
    // Covers the band below the header only: moving the centre down by half the header and taking
    // its height off keeps the lower edge at bottom.
    bg = platform::display::newRect(group, originX, originY + H_ / 2, W_, P_ - H_);
    bg->name = "bgColor";
    bg->setFillColor(bgColor_.r, bgColor_.g, bgColor_.b);
  }
  mthlRow::LevelOptions lo;
  lo.parent = group;
  lo.name = o.image;
  // Zero and negative values fall back to 1, so the -1 that means "fill the height" elsewhere has
  // no such effect on a proverb row.
  lo.scaleBy = o.scaleBy.value_or(1) > 0 ? o.scaleBy.value_or(1) : 1;
  lo.explainedLevel = o.explainedLevel;
  lo.originX = originX;
  lo.areaCenterY = originY;
  auto* fill = dynamic_cast<FillPuzzle*>(puzzle_.get());
  if (o.source.downloaded) {
    // A downloaded row: its inline descriptor and its picture in the documents directory.
    if (!platform::files::isBareName(o.image)) {
      log("the proverb picture \"" + o.image + "\" is not a plain file name");
      lo.name = "";
    }
    lo.folder = "";
    // The options take a plain pointer, so the empty descriptor is static and stays valid after
    // this call. It stands in when a downloaded row has no descriptor of its own.
    static const platform::Json noFrames = platform::Json::object();
    lo.downloadedSheet = fill && fill->sheetInfo ? fill->sheetInfo.get() : &noFrames;
  } else {
    if (!platform::files::isBareName(o.image)) {
      log("the proverb picture \"" + o.image + "\" is not a plain file name");
      lo.name = "";
    }
    lo.folder = o.source.folder;
  }
  proverbRow = mthlRow::showMthImages(lo);
  sheetScale = proverbRow->rowScale();
  image = proverbRow->group();
  if (image) {
    image->name = "mthlGroup";
    image->userData["orgScale"] = proverbRow->rowScale();
  }
}

// 4. A sheet picture: one part per word, each at its place, in the zooming group.
void PictureArea::drawSheet(const Options& o) {
  scaleGroup = platform::display::newGroup(group);
  scaleGroup->name = "scaleGroup";
  scaleGroup->x = homeX_ = originX;
  scaleGroup->y = homeY_ = originY;
  auto sheetGroup = platform::display::newGroup(scaleGroup);
  sheetGroup->name = "sheetImages";
  // Record coordinates are multiplied by the same factor as the parts: at a width of 640 it is 0.8
  // and a mark at x 100 lands at 80. Above 800 nothing is enlarged.
  const double s = sheetScale = std::min(W_ / 800, 1.0);
  const bool silhouette = silhouetteOf(*puzzle_);
  // 2. Silhouettes stand on white, or on the record's colour.
  if (silhouette || bgColorSet_) {
    bg = platform::display::newRect(sheetGroup, 0, H_ / 2, W_, P_ - H_);
    bg->name = "sheetBg";
    if (bgColorSet_) bg->setFillColor(bgColor_.r, bgColor_.g, bgColor_.b);
    else bg->setFillColor(1, 1, 1);
  }
  // 3. The sheet: the kind's folder + the name + ".png", or the downloaded file.
  std::shared_ptr<platform::ImageSheet> sheet;
  // A failure here does not end the drawing: sheet stays null and every word still gets a box in
  // its place, so the words keep their display objects.
  auto file = pictureArea::resolve(o.image, o.source);
  if (!file) {
    log("the sheet picture \"" + o.image + "\" is not a plain file name");
  } else {
    sheet = platform::ImageSheet::create(*file, o.source.dir, *sheetInfoOf(*puzzle_));
    if (!sheet) log("the sheet " + *file + " does not load");
  }
  placeholder = !sheet;
  // 4. Every word's part.
  auto part = [&](int frame, double x, double y) -> Ref<platform::DisplayObject> {
    // Never returns null: without a sheet or the wanted frame, a box takes the part's place. A
    // missing frame is logged only when the sheet did load, since its failure to load has been
    // logged already.
    Ref<platform::DisplayObject> shown;
    if (sheet && sheet->frame(frame)) shown = platform::display::newImage(sheetGroup, sheet, frame);
    if (!shown) {
      auto box = platform::display::newRoundedRect(sheetGroup, 0, 0, 100, 100, 12);
      box->setFillColor(0.55, 0.6, 0.62, 0.45);
      box->name = "placeholder";
      shown = box;
      if (sheet) log("the sheet has no frame " + std::to_string(frame));
    }
    shown->x = x;
    shown->y = y;
    shown->xScale = shown->yScale = s;
    return shown;
  };
  // Stores a word's parts in its entry's objects. A silhouette gets the same frame twice at one
  // place: blackened as "backImg", and in colour as "img" with alpha 0. Otherwise there is only
  // "backImg", so code that looks up "img" must expect it to be absent.
  auto place = [&](std::map<std::string, Ref<platform::DisplayObject>>& objects, int frame, double x, double y) {
    auto back = part(frame, x, y);
    back->name = "backImg";
    objects["backImg"] = back;
    if (!silhouette) return;
    back->setFillColor(0, 0, 0);
    auto coloured = part(frame, x, y);
    coloured->name = "img";
    coloured->alpha = 0;  // shown when its word is found
    objects["img"] = coloured;
  };
  if (auto* fill = dynamic_cast<FillPuzzle*>(puzzle_.get())) {
    if (fill->wordToPos) {
      for (auto& [word, entry] : *fill->wordToPos) {
        // The first mark gives the part's place, so an entry without marks cannot be drawn.
        if (!entry || entry->marks.empty()) continue;
        place(entry->objects, entry->ext.value_or(0), entry->marks.front().x * s, entry->marks.front().y * s);
      }
    }
    // 5. The subtitle of a silhouette picture that can zoom turns dark blue and pops in.
    if (silhouette && o.zoomable && header_ && header_->title.subtitle) {
      auto sub = header_->title.subtitle;
      if (auto c = colors::toRGB(colors::darkBlue)) sub->setFillColor(c->r, c->g, c->b);
      tweenFrom(sub, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0)}, 600).delay(700);
    }
  } else if (auto* hollin = dynamic_cast<HollinPuzzle*>(puzzle_.get())) {
    for (auto& entry : hollin->entries) {
      if (!entry) continue;
      const auto& pos = entry->pos;
      // Without ext data, a pos of {120, 80, 5, 2} means x 120, y 80 and frame 2; the third value
      // is not used here. With ext data the frame comes from extFrame alone, or is 0. extX and
      // extY each replace their own coordinate, and a pos that is too short counts as 0.
      const int frame = entry->hasExt ? entry->extFrame.value_or(0) : pos.size() >= 4 ? int(pos[3]) : 0;
      const double x = entry->extX.value_or(pos.size() >= 1 ? pos[0] : 0);
      const double y = entry->extY.value_or(pos.size() >= 2 ? pos[1] : 0);
      // Placing it again would overwrite the references to the first parts, which would stay on
      // the display with no entry pointing to them.
      if (entry->objects.count("backImg")) continue;  // a text listed twice
      place(entry->objects, frame, x * s, y * s);
    }
  }
  image = sheetGroup;
  // Set before applyScaleBy, which replaces it when a scale is given.
  image->userData["orgScale"] = 1.0;
  if (o.scaleBy) applyScaleBy(o);
  if (o.zoomable) {
    zoomable = true;
    addZoomIcon(o);
    addControls(o);
  }
}

// 5. One picture file.
void PictureArea::drawPicture(Options o) {
  if (bgColorSet_) {
    const bool whole = o.zoomable && puzzleView::subtitle(*puzzle_) == std::nullopt;
    bg = whole ? platform::display::newRect(group, originX, originY, W_, P_)
               : platform::display::newRect(group, originX, originY + H_ / 2, W_, P_ - H_);
    bg->name = "bgColor";
    bg->setFillColor(bgColor_.r, bgColor_.g, bgColor_.b);
  }
  auto file = pictureArea::resolve(o.image, o.source);
  Ref<platform::DisplayObject> picture;
  if (!file) {
    picture = missing(group, 0.6 * W_, 0.6 * (P_ - H_), "the picture \"" + o.image + "\" is not a plain file name");
  } else if (auto img = platform::display::newImage(group, *file, o.source.dir)) {
    picture = img;
  } else {
    picture = missing(group, 0.6 * W_, 0.6 * (P_ - H_), "the picture " + *file + " is missing");
  }
  picture->name = "questionImage";
  image = picture;
  pictureScale = 1;
  if (!o.zoomable) {
    // At its own size, in the middle of the band below the header (the art is drawn to fit it).
    picture->x = originX;
    picture->y = originY + H_ / 2 + o.offsetY;
    imgDy = H_ / 2 + o.offsetY;
    // A picture too wide for the screen is fitted and zoomable after all, its icon dimmed.
    if (!o.scaleBy && naturalW(*picture) > W_ + 10) {
      // o is this call's own copy, so the change steers the steps below without touching the
      // caller's options. The member hideScale is set as well, because addZoomIcon and zoomOut
      // read that one.
      o.zoomable = true;
      o.hideScale = hideScale = true;
    }
  }
  // The order matters: placeZoomable sets the fit, orgScale records it, and applyScaleBy then
  // overrides both when a scale is given. boxH_, set by placeZoomable, is also read by
  // applyScaleBy and addZoomIcon.
  if (o.zoomable) placeZoomable(picture, o);
  picture->userData["orgScale"] = picture->xScale;
  if (o.scaleBy) applyScaleBy(o);
  if (o.zoomable) {
    zoomable = true;
    addZoomIcon(o);
    addControls(o);
  } else {
    addBounce();
  }
}

// Fitted into W x B and set on the box's lower edge (a word search in the band's middle), in
// the zooming group, which stands at the picture's middle so that it zooms about it.
void PictureArea::placeZoomable(const Ref<platform::DisplayObject>& picture, const Options&) {
  // A 1000 by 500 picture in a box of 800 by 450 gets the scale min(0.8, 0.9) = 0.8 and is 400
  // high. Its centre moves 25 down, which puts its lower edge on the box's. With the header
  // reserved, the box is shorter by H_ and its middle lies H_ / 2 lower.
  boxH_ = reserved_ ? P_ - H_ : P_;
  const double s = std::min(W_ / naturalW(*picture), boxH_ / naturalH(*picture));
  pictureScale = s;
  picture->xScale = picture->yScale = s;
  double y = (boxH_ - naturalH(*picture) * s) / 2 + (reserved_ ? H_ / 2 : 0);
  if (puzzle_->type == Puzzle::Type::Hollin) y = H_ / 2;
  imgDy = y;
  scaleGroup = platform::display::newGroup(group);
  scaleGroup->name = "scaleGroup";
  scaleGroup->x = homeX_ = originX;
  scaleGroup->y = homeY_ = originY + y;
  // The picture moves from the band into the zooming group, so its position is now local: at 0, 0
  // it turns and scales about its own middle.
  scaleGroup->insert(picture);
  picture->x = picture->y = 0;
  picture->userData["orgY"] = 0;
}

// 7. A fixed scale, or -1: the height below the header filled (capped by maxFv).
void PictureArea::applyScaleBy(const Options& o) {
  if (!image) return;
  const double h = naturalH(*image);
  double factor = *o.scaleBy;
  // For a 250 high picture with 373 free below the header the factor is 1.492. In a word search
  // with maxFv 0.25 at a width of 640 the cap is 1.25 * 640 / 800 = 1, so 1 is used.
  if (factor == -1) {
    factor = (P_ - H_) / h;
    if (auto* hollin = dynamic_cast<HollinPuzzle*>(puzzle_.get()); hollin && hollin->maxFv)
      factor = std::min(factor, (1 + *hollin->maxFv) * W_ / 800);
  }
  // Zero, other negative values and NaN leave the scale and place as they were.
  if (!(factor > 0)) return;
  pictureScale = factor;
  image->xScale = image->yScale = factor;
  image->userData["orgScale"] = factor;
  // boxH_ is still 0 when placeZoomable has not run, as for sheets and unzoomable pictures; the
  // height is then chosen from the notch and the subtitle.
  const double B = boxH_ > 0 ? boxH_ : (notched_ || o.subtitle ? P_ - H_ : P_);
  double y = (B - h * factor) / 2;
  const bool sheetGroup = image->name == "sheetImages";
  if (puzzle_->type == Puzzle::Type::Hollin) y = sheetGroup ? 0 : H_ / 2;
  const bool inScaleGroup = scaleGroup && image->parent() == scaleGroup.get();
  // A single picture stays at 0, 0 in its group, so the group itself moves and its home with it,
  // or zoomOut would return to the old place. A sheet group moves inside scaleGroup, and a picture
  // outside it is placed in the band's own coordinates.
  if (inScaleGroup && image->name == "questionImage") {
    scaleGroup->y = homeY_ = originY + y;
  } else if (inScaleGroup) {
    image->y = y;
  } else {
    image->y = originY + y;
  }
  imgDy = y;
}

// 6. The zoom icon at the band's lower right; dimmed after 2 s with hide-scale.
void PictureArea::addZoomIcon(const Options& o) {
  const double B = boxH_ > 0 ? boxH_ : (notched_ || o.subtitle ? P_ - H_ : P_);
  scaleIcon = platform::display::newImage(group, kScaleIcon, platform::files::Dir::Resource);
  // Without the icon there is no scaleArea either; zooming then depends on the double tap.
  if (!scaleIcon) {
    log("the zoom icon is missing");
    return;
  }
  scaleIcon->name = "scaleIcon";
  scaleIcon->x = originX + 0.45 * W_;
  scaleIcon->y = originY + B / 2 - scaleIcon->height() / 2;
  if (hideScale) {
    scaleIcon->alpha = 0.7;
    // Two tweens, because relative() turns values into offsets: the icon sinks by 5 and loses 0.1
    // of scale, while alpha must reach 0.25 itself.
    tweenTo(scaleIcon, {prop::y(5), prop::xScale(-0.1), prop::yScale(-0.1)}, 300).delay(2000).relative();
    tweenTo(scaleIcon, {prop::alpha(0.25)}, 300).delay(2000);
  }
  scaleArea = platform::display::newRect(group, scaleIcon->x, scaleIcon->y, 2 * scaleIcon->width(),
                                         2 * scaleIcon->height());
  scaleArea->name = "scaleArea";
  scaleArea->isVisible = false;
  // The rectangle is invisible and twice the icon's size, which makes a larger target for the
  // finger; it has to be made hit-testable explicitly.
  scaleArea->isHitTestable = true;
  scaleArea->addTapListener([this](const platform::TapEvent&) {
    zoomIn();
    return true;
  });
  // Takes touches on the icon, so that they do not go on to the picture and start the lens.
  scaleArea->addTouchListener([](const platform::TouchEvent&) { return true; });
}

void PictureArea::addControls(const Options&) {
  if (!scaleGroup) return;
  scaleGroup->addTapListener([this](const platform::TapEvent& e) { return onTap(e); });
  scaleGroup->addTouchListener([this](const platform::TouchEvent& e) { return onTouch(e); });
  // The header slides away unless the picture keeps below it.
  if (!reserved_ && header_) {
    auto* syll = dynamic_cast<SyllPuzzle*>(puzzle_.get());
    const Ms delay = syll && syll->wordDraw ? kHeaderAwayHiddenWords : kHeaderAway;
    // extended is checked when the timer fires, not when it is set: a zoom begun in the meantime
    // hides the header itself. Puzzles with wordDraw wait 4000 instead of 650.
    platform::after(*group, delay, [this] {
      if (header_ && !extended) header_->hide();
    });
  }
}

void PictureArea::addBounce() {
  if (!image) return;
  image->addTapListener([this](const platform::TapEvent&) {
    // The two steps are relative, -0.3 and then +0.3, so they bring back the starting scale,
    // whatever it was. Taps in between are swallowed, since overlapping steps would mix their
    // offsets.
    if (bouncing_) return true;
    bouncing_ = true;
    tweenTo(image, {prop::xScale(-0.3), prop::yScale(-0.3)}, 500)
        .relative()
        .ease(comm::utils::inOutCubicOvershoot2)
        .then([this] {
          tweenTo(image, {prop::xScale(0.3), prop::yScale(0.3)}, 500)
              .relative()
              .delay(50)
              .ease(easing::outBack)
              .then([this] { bouncing_ = false; });
        });
    return true;
  });
}

// --- Taps and the lens --------------------------------------------------------------------------

bool PictureArea::onTap(const platform::TapEvent& e) {
  // A double tap only zooms in and does nothing on a zoomed picture; a single tap zooms out, or
  // toggles the header when not zoomed. A header slide still running is cancelled first, so that
  // it does not run on during the zoom.
  if (e.numTaps >= 2) {
    if (!extended) {
      if (header_ && !header_->hidden) platform::Runtime::current().tweens().cancelTarget(header_.get());
      zoomIn();
    }
  } else if (extended) {
    zoomOut();
  } else if (header_) {
    header_->toggle();
  }
  return true;
}

bool PictureArea::onTouch(const platform::TouchEvent& e) {
  auto& rt = platform::Runtime::current();
  // The lens waits for a hold of kLensDelay, so a quick tap ends before it opens. A new touch
  // first clears the previous lens and timer, and focus keeps the finger's later events coming to
  // scaleGroup. The lens opens where the finger went down; moves before that are not followed.
  switch (e.phase) {
    case platform::TouchPhase::Began: {
      magShowTimer.cancel();
      closeLens();
      const platform::Point at{e.x, e.y};
      magShowTimer = platform::after(*group, kLensDelay, [this, at] { openLens(at); });
      rt.input().setFocus(scaleGroup, e.id);
      break;
    }
    case platform::TouchPhase::Moved:
      if (alive(magnifier)) {
        platform::TouchEvent t = e;
        magnifier->move(t);
        rt.input().setFocus(scaleGroup, e.id);
      }
      break;
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Cancelled:
      magShowTimer.cancel();
      closeLensAnimated();
      rt.input().clearFocus(e.id);
      break;
  }
  return true;
}

void PictureArea::openLens(platform::Point at) {
  magShowTimer = {};
  if (!group || group->isRemoved()) return;
  magnifier = ImageMagnifier::show(at);
  // Inserted into the parent view rather than the group, so the lens is not turned or scaled with
  // the picture.
  if (auto view = group->parentRef()) view->insert(magnifier);
  platform::Point p = at;
  magnifier->move(p);
  magnifierTrans = tweenFrom(magnifier, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0.1)}, kLensPop);
}

void PictureArea::closeLensAnimated() {
  if (!alive(magnifier)) return;
  magnifierTrans.cancel();
  auto lens = magnifier;
  // The member is cleared at once, so later moves no longer reach the closing lens; the tween's
  // callback holds the last reference needed to destroy it.
  magnifier = nullptr;
  magnifierTrans = tweenTo(lens, {prop::xScale(0.2), prop::yScale(0.2), prop::alpha(0.1)}, kLensPop).then([lens] {
    lens->destroy();
  });
}

// Can be called with nothing open or pending: it then just resets the handles.
void PictureArea::closeLens() {
  magShowTimer.cancel();
  magShowTimer = {};
  magnifierTrans.cancel();
  magnifierTrans = {};
  if (magnifier) magnifier->destroy();
  magnifier = nullptr;
}

// --- Zoom ---------------------------------------------------------------------------------------

bool PictureArea::isWide() const {
  auto pic = image;
  if (!pic) return false;
  // A 1000 by 800 picture counts as wide, since 1000 exceeds 960; one of 900 by 800 does not and
  // is zoomed upright.
  return naturalW(*pic) > 1.2 * naturalH(*pic);
}

void PictureArea::makeOverlay(const platform::Rgba& c, Ms delay, Ms time) {
  auto& ca = platform::Runtime::current().stage().content();
  overlay = platform::display::newRect(group, ca.centerX(), ca.centerY(), ca.width, ca.height);
  overlay->name = "zoomOverlay";
  overlay->setFillColor(c.r, c.g, c.b, c.a);
  overlay->isHitTestable = true;
  overlay->addTouchListener([](const platform::TouchEvent&) { return true; });
  overlay->addTapListener([this](const platform::TapEvent&) {
    zoomOut();
    return true;
  });
  overlay->alpha = 0;
  tweenTo(overlay, {prop::alpha(1)}, time).delay(delay);
  // The picture and its controls stand in front of it.
  if (scaleGroup) scaleGroup->toFront();
  if (scaleArea) scaleArea->toFront();
  if (scaleIcon) scaleIcon->toFront();
}

void PictureArea::zoomIn() {
  // Done before the guard below. The pending dimming must be cancelled, or it would bring the
  // hidden icon back to alpha 0.25.
  if (scaleIcon) {
    platform::Runtime::current().tweens().cancelTarget(scaleIcon.get());  // its dimming, too
    scaleIcon->alpha = 0;
  }
  if (scaleArea) scaleArea->isHitTestable = false;
  if (extended || !scaleGroup || !image) return;
  // Set before the tweens start, so a second call during the zoom returns above, and the delayed
  // header timer leaves the header alone.
  extended = true;
  auto& ca = platform::Runtime::current().stage().content();
  group->toFront();
  const double s = pictureScale > 0 ? pictureScale : 1;
  const double pw = naturalW(*image), ph = naturalH(*image);
  const double centreY = ca.height / 2 - banner_ / 2;
  if (isWide()) {
    if (notched_ && header_) header_->toFront();
    makeOverlay(bgColorSet_ ? bgColor_ : platform::Rgba{0, 0, 0, 1}, bgColorSet_ ? 0 : 300, bgColorSet_ ? 200 : 500);
    // Turned on its side, the picture's width runs along the screen's height. With a height of
    // 1200, banner 100, inset 40 and width 800, a 1600 by 800 picture gets min(0.65, 1, 2) = 0.65.
    // Shown at 0.5, its group needs 0.65 / 0.5 = 1.3. Dividing last keeps the limit of 2 in terms
    // of the picture's own size.
    const double z = std::min({(ca.height - banner_ - 1.5 * top_) / pw, W_ / ph, 2.0}) / s;
    tweenTo(scaleGroup, {prop::rotation(90)}, 400).delay(100);
    tweenTo(scaleGroup, {prop::xScale(z), prop::yScale(z)}, 500).delay(20).ease(easing::inBack);
    tweenTo(scaleGroup, {prop::x(ca.centerX()), prop::y(centreY)}, 500)
        .ease(comm::utils::inOutCubicOvershoot2)
        .then([this] {
          if (header_) header_->hide();
        });
  } else {
    if (!alive(overlay))
      makeOverlay(bgColorSet_ ? bgColor_ : platform::Rgba{0, 0, 0, 0.6}, 0, 200);
    // Upright, the zoom has no upper limit: a 600 by 800 picture shown at 0.5 on a screen of 800
    // by 1200 gets min(2.67, 3) = 2.67.
    const double z = std::min(W_ / (pw * s), ca.height / (ph * s));
    tweenTo(scaleGroup, {prop::xScale(z), prop::yScale(z), prop::x(ca.centerX()), prop::y(centreY)}, 200)
        .ease(comm::utils::inOutCubicOvershoot2)
        .then([this] {
          extended = true;
          if (header_) header_->hide();
        });
  }
}

void PictureArea::zoomOut() {
  if (!scaleGroup) return;
  if (alive(overlay)) {
    auto layer = overlay;
    // The member is cleared before the fade ends, so a later zoom builds its own overlay while
    // this one removes itself.
    overlay = nullptr;
    tweenTo(layer, {prop::alpha(0)}, 100).delay(100).then([layer] { layer->removeSelf(); });
  }
  if (header_) {
    header_->show();
    header_->toFront();
  }
  // Returns scaleGroup to the home that placement stored, at scale 1; the picture's own fit scale
  // lies on image and is not touched.
  tweenTo(scaleGroup, {prop::rotation(0), prop::xScale(1), prop::yScale(1), prop::x(homeX_), prop::y(homeY_)})
      .ease(comm::utils::inOutCubicOvershoot2)
      .then([this] {
        // With hideScale the icon stays invisible after the first zoom, but its area takes taps
        // again, so that corner still zooms.
        if (scaleIcon) scaleIcon->alpha = hideScale ? 0 : 1;
        if (scaleArea) scaleArea->isHitTestable = true;
        // Cleared only at the end, so a zoomIn during the way back does not start a competing
        // zoom. The header shown for the return slides away again unless the picture keeps below
        // it.
        extended = false;
        if (!reserved_ && header_) header_->hide(500);
      });
}
