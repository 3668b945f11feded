/*
 * Walks the display tree depth first to find which objects show and which take touches, and gives
 * the result as lists or as JSON. A query sets up a Walker with one output chosen; run() starts at
 * the stage's root with the screen as the clip, and visit() hands down a Context of placement,
 * clips, alpha and touch reach gathered from above. Results travel back up: a leaf is judged by
 * its own clipped box, a group by the boxes of its children.
 */
#include "platform/display/on_screen.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/stage.hpp"

namespace platform::onscreen {
namespace {


const char* kindName(Kind k) {
  switch (k) {
    case Kind::Group: return "group";
    case Kind::Container: return "container";
    case Kind::Image: return "image";
    case Kind::Sprite: return "sprite";
    case Kind::Text: return "text";
    case Kind::Rect: return "rect";
    case Kind::RoundedRect: return "roundedRect";
    case Kind::Circle: return "circle";
    case Kind::Line: return "line";
    case Kind::ScrollView: return "scrollView";
    case Kind::Custom: return "custom";
  }
  return "custom";
}

// Takes all four corners, since a turn can make a different corner the outermost: a 10 x 10 box
// turned by 45 degrees gives a box about 14.1 on each side.
Bounds transformed(const Affine& m, const Bounds& b) {
  const Point pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMin, b.yMax}),
                        m.apply({b.xMax, b.yMax})};
  Bounds r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const auto& p : pts) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}

// Boxes that do not meet give an inverted result, which covers() then refuses: x from 0 to 10
// against 20 to 30 gives xMin 20 and xMax 10.
Bounds intersect(const Bounds& a, const Bounds& b) {
  return {std::max(a.xMin, b.xMin), std::max(a.yMin, b.yMin), std::min(a.xMax, b.xMax), std::min(a.yMax, b.yMax)};
}
Bounds unite(const Bounds& a, const Bounds& b) {
  return {std::min(a.xMin, b.xMin), std::min(a.yMin, b.yMin), std::max(a.xMax, b.xMax), std::max(a.yMax, b.yMax)};
}
// Something of it is left: a point is not, a line without thickness is.
bool covers(const Bounds& b) {
  return b.xMax >= b.xMin && b.yMax >= b.yMin && (b.xMax > b.xMin || b.yMax > b.yMin);
}

double hundredths(double v) { return std::round(v * 100) / 100; }

struct Context {
  Affine m;
  Bounds clip;
  Bounds inner;         // the clips of containers alone, without the screen's edges
  double alpha = 1;
  bool shown = true;    // this object's ancestors are all visible and not transparent
  bool reached = true;  // touches are offered to this object's subtree (as the stage hit-tests)
};

// One walk over the tree for both the list and the description.
struct Walker {
  std::vector<Shown>* list = nullptr;
  std::vector<Shown>* hiddenTouch = nullptr;
  // When set, visit() needs a non-null node, as it writes through it unchecked.
  bool describe = false;

  // True when `o` is shown; `box` gets its shown part and `node` (when describing) its JSON,
  // left null when neither it nor anything in it shows or takes touches.
  bool visit(const Ref<DisplayObject>& o, const Context& up, Bounds& box, Json* node) {
    if (o->isRemoved()) return false;
    const bool opaque = o->isVisible && o->alpha > 0;
    // Showing and touch reach part ways here: an invisible object with isHitTestable set stays
    // reached although neither it nor anything below it shows.
    Context here{up.m * o->localTransform(), up.clip, up.inner, up.alpha * o->alpha, up.shown && opaque,
                 up.reached && (opaque || o->isHitTestable)};
    // A hidden subtree is worth walking only for touches, so the plain list of shown objects stops
    // here.
    if (!here.shown && !((describe || hiddenTouch) && here.reached)) return false;
    // The entry goes in before the children's, so that a group precedes them in drawing order. An
    // index is kept because the children's push_back may move the vector's storage.
    const std::size_t slot = list ? list->size() : 0;
    if (list && here.shown) list->push_back({o, {}, here.alpha});

    bool shown = false;
    Json kids = Json::array();
    if (o->isGroup()) {
      Context inner = here;
      if (o->clipsChildren()) {
        const Bounds cb = transformed(here.m, static_cast<const Container&>(*o).clipBounds());
        inner.clip = intersect(up.clip, cb);
        inner.inner = intersect(up.inner, cb);
      }
      for (const auto& child : std::static_pointer_cast<Group>(o)->children()) {
        Bounds b;
        Json kid;
        if (visit(child, inner, b, describe ? &kid : nullptr)) {
          // The first shown child sets the box outright, so whatever it held on entry does not
          // widen it.
          box = shown ? unite(box, b) : b;
          shown = true;
        }
        // A child can fill its node and still return false, when it is hidden but touchable or
        // holds something that is, so the JSON is tested apart from the result.
        if (!kid.is_null()) kids.push_back(std::move(kid));
      }
    } else {
      box = intersect(transformed(here.m, o->localBounds()), up.clip);
      shown = here.shown && covers(box);
    }

    if (list && here.shown) {
      // If nothing showed, the children have already taken their own entries out, so the slot is
      // the last element and erasing it shifts nothing.
      if (shown)
        (*list)[slot].box = box;
      else
        list->erase(list->begin() + std::ptrdiff_t(slot));
    }
    if (hiddenTouch && !shown && here.reached && (o->hasTouchListeners() || o->hasTapListeners())) {
      const Bounds hitBox = intersect(transformed(here.m, o->localBounds()), up.clip);
      if (covers(hitBox)) hiddenTouch->push_back({o, hitBox, here.alpha});
    }
    if (describe) {
      const Bounds hitBox = intersect(transformed(here.m, o->localBounds()), up.clip);
      const bool touchable =
          here.reached && (o->hasTouchListeners() || o->hasTapListeners()) && covers(hitBox);
      if (shown || touchable || !kids.empty()) {
        const Bounds& b = shown ? box : hitBox;
        Json n = {{"kind", kindName(o->kind())}};
        if (!o->name.empty()) n["name"] = o->name;
        if (o->kind() == Kind::Text) n["text"] = static_cast<const Text&>(*o).text();
        if (o->kind() == Kind::Image && !static_cast<const Image&>(*o).file.empty())
          n["file"] = static_cast<const Image&>(*o).file;
        auto list = [](const Bounds& v) {
          return Json::array({hundredths(v.xMin), hundredths(v.yMin), hundredths(v.xMax), hundredths(v.yMax)});
        };
        n["bounds"] = list(b);
        // Where a leaf reaches past the screen's edges (the clips of containers still cut it).
        if (!o->isGroup()) {
          const Bounds whole = intersect(transformed(here.m, o->localBounds()), up.inner);
          // The margin is half of a hundredth, as a smaller overhang could vanish in the rounding.
          // On a screen 320 wide, a leaf from 300 to 340 gets bounds up to 320 and an extent up to
          // 340.
          if (covers(whole) && (whole.xMin < b.xMin - 0.005 || whole.yMin < b.yMin - 0.005 ||
                                whole.xMax > b.xMax + 0.005 || whole.yMax > b.yMax + 0.005))
            n["extent"] = list(whole);
        }
        if (o->kind() == Kind::Text && shown) {
          const Bounds ink = static_cast<const Text&>(*o).inkBounds();
          if (covers(ink)) n["ink"] = list(intersect(transformed(here.m, ink), up.inner));
        }
        n["alpha"] = hundredths(here.alpha);
        n["visible"] = shown;
        n["touchable"] = touchable;
        // Which of the two it answers: a layer that takes touches lets taps through to what
        // lies under it.
        if (touchable) n["takes"] = o->hasTouchListeners() && o->hasTapListeners() ? "both"
                                    : o->hasTapListeners()                          ? "taps"
                                                                                    : "touches";
        if (!kids.empty()) n["children"] = std::move(kids);
        *node = std::move(n);
      }
    }
    return shown;
  }

  void run(const Stage& stage, Json* node) {
    const auto& area = stage.content();
    Context top;
    top.clip = {0, 0, area.width, area.height};
    // Wide enough to stand for no clip at all, so that only containers narrow it.
    top.inner = {-1e9, -1e9, 1e9, 1e9};
    Bounds box;
    // The stage's root is placed like any object; the walk starts above it.
    visit(stage.root(), top, box, node);
  }
};

}  // namespace

std::vector<Shown> shownObjects(const Stage& stage) {
  std::vector<Shown> out;
  Walker w;
  w.list = &out;
  w.run(stage, nullptr);
  return out;
}

std::vector<Shown> hiddenTouchAreas(const Stage& stage) {
  std::vector<Shown> out;
  Walker w;
  w.hiddenTouch = &out;
  w.run(stage, nullptr);
  return out;
}

Json describe(const Stage& stage) {
  Json root;
  Walker w;
  w.describe = true;
  w.run(stage, &root);
  return root;
}

// A space is held back until the next other character arrives, which drops those at the end; one
// at the start is not noted because out is still empty. "  a  b " becomes "a b".
std::string squeezeSpaces(std::string_view s) {
  std::string out;
  bool space = false;
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// Only name is squeezed here, so wanted must already be in that form. "tile:2" finds "tile:2" and
// "tile:2:x" but not "tile:21"; a wanted text ending in ":" works as a plain prefix, and an empty
// one matches nothing.
bool nameMatches(std::string_view name, std::string_view wanted) {
  if (wanted.empty()) return false;
  const std::string n = squeezeSpaces(name);
  if (n.size() < wanted.size() || n.compare(0, wanted.size(), wanted) != 0) return false;
  return n.size() == wanted.size() || wanted.back() == ':' || n[wanted.size()] == ':';
}

bool takesTouchAt(const Stage& stage, Point p) {
  return !stage.hitTest(p.x, p.y, true).empty() || !stage.hitTest(p.x, p.y, false).empty();
}

}  // namespace platform::onscreen
