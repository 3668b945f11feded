/*
 * Assembles dialog frames from corner, side and centre pictures, and supplies the touch and layout
 * helpers used around them. A frame is built once around its origin and keeps references to its
 * pieces, so a later height change moves the edges and resizes only the middle parts. Pictures
 * that fail to load stay null, and later steps check for that. The close icon gets its tap through
 * the same invisible touch area that other objects can use, while the press effect is a separate
 * listener on the object itself.
 */
#include "foundation/ui_helpers/comm_utils_dialog.hpp"

#include <algorithm>
#include <memory>

#include "foundation/config/colors.hpp"
#include "foundation/ui_helpers/sounds.hpp"
#include "platform/core/console.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"
#include "platform/services/files.hpp"

namespace comm::utils {

using platform::DisplayObject;
using platform::Image;
using platform::Ref;
using platform::TweenParams;

namespace {

constexpr const char* kFolder = "res/ui2/popup/common/";
// Thickness of the frame's border in the layout: the sides are this wide, and the middle parts get
// what is left after one such piece at either end.
constexpr double kPiece = 64;

platform::Runtime& runtime() { return platform::Runtime::current(); }

Ref<Image> picture(const Ref<platform::Group>& parent, const std::string& name) {
  auto img = platform::display::newImage(parent, kFolder + name, platform::files::Dir::Resource);
  if (!img) platform::console::print("comm.utils: frame picture \"" + name + "\" is missing");
  return img;
}

// Sizes are held at zero or more because the callers subtract two border pieces: a frame 100 wide
// would otherwise ask for -28.
Ref<Image> stretched(const Ref<platform::Group>& parent, const std::string& name, double w, double h) {
  auto img = platform::display::newImage(parent, kFolder + name, platform::files::Dir::Resource,
                                         std::max(0.0, w), std::max(0.0, h));
  if (!img) platform::console::print("comm.utils: frame picture \"" + name + "\" is missing");
  return img;
}

void place(const Ref<DisplayObject>& o, double x, double y, double rotation) {
  if (!o) return;
  o->x = x;
  o->y = y;
  o->rotation = rotation;
}

// Only a real boolean true counts. The type checks come before the read, so user data of another
// shape, or a noSound that is a number or a string, simply means that the sound plays.
bool noSoundOf(const DisplayObject& o) {
  auto it = o.userData.is_object() ? o.userData.find("noSound") : o.userData.end();
  return it != o.userData.end() && it->is_boolean() && it->get<bool>();
}

// Multiplies the scale of the group itself and of every ancestor. A null group gives 1, so an
// object without a parent is treated as unscaled.
double totalScaleX(const platform::Group* g) {
  double s = 1;
  for (; g; g = g->parent()) s *= g->xScale;
  return s;
}
double totalScaleY(const platform::Group* g) {
  double s = 1;
  for (; g; g = g->parent()) s *= g->yScale;
  return s;
}

}  // namespace

// Matches the whole string, in lower case. Anything else keeps the member's initial 550 and is
// reported, so a frame can still be built.
DialogWidth::DialogWidth(std::string_view letter) {
  if (letter == "a")
    value = 500;
  else if (letter == "b")
    value = 550;
  else if (letter == "c")
    value = 600;
  else if (letter == "d")
    value = 700;
  else
    platform::console::print("comm.utils: unknown frame width \"" + std::string(letter) + "\", using 550");
}

Ref<DialogFrame> buildDialogBg(const Ref<platform::Group>& parent, DialogWidth width, double height,
                               bool hasCloseIcon, DialogCloseAction closeAction, const std::string& style,
                               const std::string& headerName, double headerScale) {
  const double W = width.value, H = height;
  auto frame = std::make_shared<DialogFrame>();
  frame->name = "dialogFrame";
  platform::display::place(frame, parent);
  frame->width_ = W;
  frame->height_ = H;
  // Creation order is stacking order inside the frame: pieces first, then content, header, close
  // icon and touch area. Moving one of these steps changes what covers what.
  frame->pieces = platform::display::newGroup(frame);

  const std::string base = "popup_" + (style.empty() ? std::string("common") : style);
  const auto& P = frame->pieces;
  frame->topLeft = picture(P, base + "_corner.png");
  frame->topRight = picture(P, base + "_corner.png");
  frame->bottomRight = picture(P, base + "_corner.png");
  frame->bottomLeft = picture(P, base + "_corner.png");
  // Corners are placed by their real picture width, or by the border size if the first one is
  // missing. For 550 x 400 and 64 wide corners, the centres lie at x = -243 or 243 and y = -168 or
  // 168. One picture serves all four by quarter turns.
  double c = frame->topLeft ? frame->topLeft->width() : kPiece;
  place(frame->topLeft, -(W - c) / 2, -(H - c) / 2, 0);
  place(frame->topRight, (W - c) / 2, -(H - c) / 2, 90);
  place(frame->bottomRight, (W - c) / 2, (H - c) / 2, 180);
  place(frame->bottomLeft, -(W - c) / 2, (H - c) / 2, 270);

  const std::string side = base + "_side.png";
  // The side picture is upright, so its length is passed as the height even for the top and
  // bottom, and the rotation then lays it flat. A 550 wide frame gets a top side 64 x 422.
  frame->topSide = stretched(P, side, kPiece, W - 2 * kPiece);
  place(frame->topSide, 0, -H / 2 + kPiece / 2, 90);
  frame->bottomSide = stretched(P, side, kPiece, W - 2 * kPiece);
  place(frame->bottomSide, 0, H / 2 - kPiece / 2, -90);
  frame->leftSide = stretched(P, side, kPiece, H - 2 * kPiece);
  place(frame->leftSide, -W / 2 + kPiece / 2, 0, 0);
  frame->rightSide = stretched(P, side, kPiece, H - 2 * kPiece);
  place(frame->rightSide, W / 2 - kPiece / 2, 0, 180);
  frame->center = stretched(P, base + "_center.png", W - 2 * kPiece, H - 2 * kPiece);
  place(frame->center, 0, 0, 0);

  frame->content = platform::display::newGroup(frame);

  if (!headerName.empty()) {
    frame->head = picture(frame, "popup_header_" + headerName + ".png");
    // Checked after loading, not by name: if the picture is missing, the close icon below takes
    // its place for a frame without a header.
    if (frame->head) {
      frame->head->xScale = frame->head->yScale = headerScale;
      place(frame->head, 0, -H / 2 + 9, 0);
    }
  }

  if (hasCloseIcon) {
    frame->closeIcon = picture(frame, "popup_close.png");
    if (auto& icon = frame->closeIcon) {
      icon->name = "close";
      if (frame->head) {
        const auto& h = *frame->head;
        // The offsets are shares of the header's drawn size, so the icon keeps its spot on the
        // picture at any headerScale.
        icon->x = h.x + 0.41 * h.width() * headerScale;
        icon->y = h.y + 0.28 * h.height() * headerScale;
      } else {
        icon->x = W / 2 - 51.2;
        icon->y = -H / 2 + 38.4;
        if (auto rgb = colors::toRGB(colors::darkBlue)) icon->setFillColor(rgb->r, rgb->g, rgb->b);
      }
      // Keeps the icon's centre from passing the frame's right edge. With a header 800 wide at
      // scale 1, 0.41 of it is 328, which a 550 wide frame cuts to 275.
      icon->x = std::min(icon->x, W / 2);
      TouchAreaOptions area;
      area.object = icon;
      area.parent = frame;
      area.widthMult = area.heightMult = 2.2;
      // The area is the frame's own: its listener goes with the frame and may hold it.
      area.onTap = [f = frame, action = std::move(closeAction)](const platform::TapEvent&) {
        // Without a close action the tap counts as not handled and may go on to what lies below.
        return action && action(f);
      };
      frame->closeIconTouchArea = addTouchArea(area);
    }
  }
  return frame;
}

// Works out where the top and bottom edges go, then puts the middle parts halfway between them.
// Growing from 400 to 500 moves the side centres from -168 and 168 to -218 and 218; with "top"
// they become -268 and 168, the middle moves to -50 and its height becomes 372. Edges are read
// from the pieces' present y, so let an animated change finish before the next call.
void DialogFrame::updateHeight(double newHeight, UpdateHeightOptions options) {
  const double d = newHeight - height_;
  // If a side picture is missing, its place is computed with the formula used when the frame was
  // built.
  const double topY = topSide ? topSide->y : -height_ / 2 + kPiece / 2;
  const double bottomY = bottomSide ? bottomSide->y : height_ / 2 - kPiece / 2;
  double newTop, newBottom, move;
  if (options.changeSide == "top") {
    newTop = topY - d;
    newBottom = bottomY;
    move = -d;
  } else if (options.changeSide == "bottom") {
    newTop = topY;
    newBottom = bottomY + d;
    // Header and close icon are shifted by the top edge's movement, which is none here. Any value
    // of changeSide other than "top" and "bottom" means both.
    move = 0;
  } else {
    newTop = topY - d / 2;
    newBottom = bottomY + d / 2;
    move = -d / 2;
  }
  const double middle = (newTop + newBottom) / 2;
  const double middleHeight = std::max(0.0, newHeight - 2 * kPiece);

  auto& tw = runtime().tweens();
  // Sets or tweens one part. The options are copied for each tween, since the same easing serves
  // all the parts.
  auto apply = [&](const Ref<DisplayObject>& o, double y, bool resize) {
    if (!o) return;
    if (options.anim) {
      TweenParams p;
      p.set(platform::prop::y, y);
      if (resize) p.set(platform::prop::height, middleHeight);
      p.time = options.animTime;
      p.transition = options.ease;
      tw.to(o, std::move(p));
    } else {
      o->y = y;
      if (resize) o->setHeight(middleHeight);
    }
  };
  for (auto& o : {topSide, topLeft, topRight}) apply(o, newTop, false);
  for (auto& o : {bottomSide, bottomLeft, bottomRight}) apply(o, newBottom, false);
  for (auto& o : {center, leftSide, rightSide}) apply(o, middle, true);
  // The null test sits in the argument as well, because y is read before `apply` gets to its own
  // check.
  apply(head, head ? head->y + move : 0, false);
  apply(closeIcon, closeIcon ? closeIcon->y + move : 0, false);
  apply(closeIconTouchArea, closeIconTouchArea ? closeIconTouchArea->y + move : 0, false);
  // Takes effect at once even when the pieces are still moving, so frameHeight() tells the target
  // height.
  height_ = newHeight;
}

void addTouchEffects(const Ref<DisplayObject>& obj, bool relativeScale) {
  if (!obj) return;
  struct State {
    bool remembered = false;
    double sx = 1, sy = 1;
  };
  // Shared by all events of this listener, so the remembered scale outlives a single touch.
  auto state = std::make_shared<State>();
  // A removed object drops its listeners, so this one may hold the object.
  obj->addTouchListener([o = obj, state, relativeScale](const platform::TouchEvent& e) {
    // Remembered once and never read again: a second press during the spring-back would otherwise
    // take a half-shrunk scale as the normal one. An object at 0.8 goes to 0.76 and returns to
    // 0.8; later changes to its own scale are not picked up.
    if (relativeScale && !state->remembered) {
      state->remembered = true;
      state->sx = o->xScale;
      state->sy = o->yScale;
    }
    auto& rt = runtime();
    auto scaleTo = [&](double f, platform::Ms time) {
      TweenParams p;
      p.set(platform::prop::xScale, state->sx * f).set(platform::prop::yScale, state->sy * f);
      p.time = time;
      rt.tweens().to(o, std::move(p));
    };
    if (e.phase == platform::TouchPhase::Began) {
      if (!noSoundOf(*o)) Sounds::play(Sounds::tap);
      // With the focus, the end of the touch still reaches the object after the finger has slid
      // off it, so it can return to its size.
      rt.input().setFocus(o, e.id);
      scaleTo(0.95, 50);
    } else if (e.phase == platform::TouchPhase::Ended || e.phase == platform::TouchPhase::Cancelled) {
      scaleTo(1, 65);
      // Released only if this object still holds it, so a focus that has since gone to another
      // object is left alone.
      if (rt.input().focus(e.id) == o) rt.input().clearFocus(e.id);
    }
    return true;
  });
}

Ref<platform::Shape> addTouchArea(const TouchAreaOptions& options) {
  const auto& obj = options.object;
  if (!obj) {
    platform::console::print("comm.utils: addTouchArea without an object");
    return nullptr;
  }
  Ref<platform::Group> parent = options.parent ? options.parent : obj->parentRef();
  // Centred on the object, in the area's own group.
  platform::Point at{obj->x, obj->y};
  // The object's x and y belong to its own parent. For another group they are converted through
  // content coordinates; in the same group they can be used as they are.
  if (parent && obj->parent() && obj->parent() != parent.get()) {
    auto c = obj->parent()->localToContent(obj->x, obj->y);
    at = parent->contentToLocal(c.x, c.y);
  }
  auto area = platform::display::newRect(parent, at.x, at.y, obj->width() * options.widthMult,
                                         obj->height() * options.heightMult);
  area->name = "touchArea";
  area->isVisible = false;
  // An invisible object is normally skipped by hit testing, so this flag is what lets the area
  // receive touches.
  area->isHitTestable = true;

  struct State {
    bool touched = false;
  };
  auto state = std::make_shared<State>();
  const bool noSound = options.noSound;
  area->addTouchListener([state, noSound](const platform::TouchEvent& e) {
    if (e.phase == platform::TouchPhase::Began) {
      state->touched = true;
      if (!noSound) Sounds::play(Sounds::tap);
    } else if (e.phase == platform::TouchPhase::Cancelled) {
      state->touched = false;
    }
    // Not consuming the touch lets it reach the object below, where the press effect, if asked
    // for, is listening.
    return false;
  });
  const bool requireNew = options.requireNewTouch && bool(options.onTap);
  area->addTapListener([state, requireNew, onTap = options.onTap](const platform::TapEvent& e) {
    if (requireNew) {
      // Each touch start is good for one tap: the flag is used up here and dropped on cancel. A
      // tap whose touch began elsewhere finds it unset and is passed on.
      if (!state->touched) return false;
      state->touched = false;
    }
    return onTap ? onTap(e) : false;
  });
  if (options.touchEffect) addTouchEffects(obj);
  return area;
}

void changeObjGroup(const Ref<DisplayObject>& obj, const Ref<platform::Group>& group, bool keepScale) {
  if (!obj || !group) return;
  // The position and both total scales must be taken before the insert, which changes the object's
  // parent.
  platform::Point screen = obj->parent() ? obj->parent()->localToContent(obj->x, obj->y)
                                         : platform::Point{obj->x, obj->y};
  double fx = 1, fy = 1;
  if (!keepScale) {
    double nx = totalScaleX(group.get()), ny = totalScaleY(group.get());
    // Going from a total scale of 0.5 to one of 2 gives 0.25, so a scale of 1 becomes 0.25 and
    // looks the same size. A target scale of zero leaves the factor at 1 instead of dividing by
    // it.
    if (nx != 0) fx = totalScaleX(obj->parent()) / nx;
    if (ny != 0) fy = totalScaleY(obj->parent()) / ny;
  }
  // A refused insert leaves the object's position and scales untouched.
  if (!group->insert(obj)) return;
  obj->xScale *= fx;
  obj->yScale *= fy;
  auto local = group->contentToLocal(screen.x, screen.y);
  obj->x = local.x;
  obj->y = local.y;
}

void fixTextSize(const Ref<platform::Text>& text, double maxSize, double boxWidth, double boxHeight) {
  // At 21 or less the bounds start no more than 1 apart, so there would be nothing to search.
  if (!text || maxSize <= 21) return;
  double lo = 20, hi = maxSize;
  // Each round halves the range: a maxSize of 40 takes five measurements, from a range of 20 down
  // to 0.625. The bounds themselves are never tried.
  while (hi - lo > 1) {
    double mid = (lo + hi) / 2;
    text->setFontSize(mid);
    if (text->measuredWidth() > boxWidth || text->measuredHeight() > boxHeight)
      hi = mid;
    else
      lo = mid;
  }
}

}  // namespace comm::utils
