/*
 * Implements the tree of display objects: placement, bounds, hit tests, listeners, tweened
 * properties, pictures, sprites, text and shapes. Each object computes a local transform and local
 * bounds; content coordinates come from multiplying the transforms up the parent chain, and hit
 * tests go back through the inverse. Parents own their children through strong references, while
 * parent_ is a plain pointer that insertHere() and detach() keep in step with children_. Removal
 * is passed to the current runtime's stage. The factories at the end fill an object in first and
 * place it in the tree last.
 */
#include "platform/display/display.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/console.hpp"
#include "platform/core/guard.hpp"
#include "platform/core/runtime.hpp"
#include "platform/display/stage.hpp"

namespace platform {

// --- Affine ------------------------------------------------------------------------------

Affine Affine::operator*(const Affine& o) const {
  // The product applies the right-hand transform first, then this one.
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
          a * o.e + c * o.f + e, b * o.e + d * o.f + f};
}

std::optional<Affine> Affine::inverse() const {
  double det = a * d - b * c;
  // A scale of 0 on either axis flattens the plane and has no inverse, so callers must handle the
  // empty result.
  if (std::abs(det) < 1e-12) return std::nullopt;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // For scale 2 and offset 10 the inverse has scale 0.5 and offset -(0.5 * 10) = -5: a point 10
  // maps to 30, and 30 maps back to 15 - 5 = 10.
  return Affine{ia, ib, ic, id, -(ia * e + ic * f), -(ib * e + id * f)};
}

// Scales first, then rotates, then moves to x, y. At 90 degrees and scale 1 the point (1, 0) lands
// at (0, 1) before the move.
Affine Affine::of(double x, double y, double rotationDeg, double sx, double sy) {
  double r = rotationDeg * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  // Screen y points down, so a positive angle turns clockwise on screen.
  return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
}

// --- Touch phases ------------------------------------------------------------------------

const char* nameOf(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

std::optional<TouchPhase> touchPhaseNamed(std::string_view name) {
  for (auto p : {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended, TouchPhase::Cancelled})
    if (name == nameOf(p)) return p;
  return std::nullopt;
}

// --- DisplayObject -----------------------------------------------------------------------

DisplayObject::~DisplayObject() = default;

Ref<Group> DisplayObject::parentRef() const {
  if (!parent_) return nullptr;
  // The cast holds because parent_ is a Group; the strong reference returned keeps the parent
  // alive while the caller uses it.
  return std::static_pointer_cast<Group>(parent_->shared_from_this());
}

// Does nothing on an object already removed, or when there is no current runtime whose stage could
// do the removal.
void DisplayObject::removeSelf() {
  if (removed_) return;
  auto* rt = Runtime::currentOrNull();
  if (!rt) return;
  rt->stage().removeSubtree(shared_from_this());
}

void DisplayObject::toFront() {
  if (removed_ || !parent_) return;
  // Holds the object while erase() drops the parent's reference, which may be the last one.
  auto self = shared_from_this();
  auto& v = parent_->children_;
  std::erase(v, self);
  v.push_back(self);
}

void DisplayObject::toBack() {
  if (removed_ || !parent_) return;
  auto self = shared_from_this();
  auto& v = parent_->children_;
  std::erase(v, self);
  v.insert(v.begin(), self);
}

Affine DisplayObject::contentTransform() const {
  Affine m = localTransform();
  // Each parent is multiplied in from the left, so a point passes through the object's own
  // transform first and the topmost ancestor's last. For an object outside the stage the result is
  // relative to its topmost ancestor.
  for (const Group* p = parent_; p; p = p->parent_) m = p->localTransform() * m;
  return m;
}

Point DisplayObject::localToContent(double lx, double ly) const { return contentTransform().apply({lx, ly}); }

Point DisplayObject::contentToLocal(double cx, double cy) const {
  auto inv = contentTransform().inverse();
  // The origin stands in when a zero scale in the chain leaves no inverse; a caller that must tell
  // the two apart has to test the inverse itself, as hitsContentPoint() does.
  if (!inv) return {0, 0};
  return inv->apply({cx, cy});
}

Bounds DisplayObject::localBounds() const {
  double w = width(), h = height();
  // The anchor is the local origin: with width 100, anchorX 0.5 gives -50 to 50 and anchorX 0
  // gives 0 to 100.
  return {-anchorX * w, -anchorY * h, (1 - anchorX) * w, (1 - anchorY) * h};
}

namespace {
// All four corners are needed because rotation can make any of them the extreme. The upright box
// can be larger than the object: a square of side 100 centred on its anchor and turned by 45
// degrees gives about -70.7 to 70.7 on both axes.
Bounds transformBounds(const Affine& m, const Bounds& b) {
  Point pts[4] = {m.apply({b.xMin, b.yMin}), m.apply({b.xMax, b.yMin}), m.apply({b.xMin, b.yMax}),
                  m.apply({b.xMax, b.yMax})};
  Bounds r{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (auto& p : pts) {
    r.xMin = std::min(r.xMin, p.x);
    r.yMin = std::min(r.yMin, p.y);
    r.xMax = std::max(r.xMax, p.x);
    r.yMax = std::max(r.yMax, p.y);
  }
  return r;
}
}  // namespace

Bounds DisplayObject::contentBounds() const { return transformBounds(contentTransform(), localBounds()); }

// Tests in local space, so a rotated object is hit only inside its own rectangle and not in the
// corners of contentBounds(). An object flattened by a zero scale is not hit.
bool DisplayObject::hitsContentPoint(double cx, double cy) const {
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  Point p = inv->apply({cx, cy});
  return localBounds().contains(p.x, p.y);
}

bool DisplayObject::setMask(const std::string& file, files::Dir dir) {
  auto* rt = Runtime::currentOrNull();
  auto* provider = rt ? rt->stage().imageProvider() : nullptr;
  auto img = provider ? provider->load(file, dir) : nullptr;
  // Checked before mask is touched, so a failed load leaves the earlier mask in place.
  if (!img) {
    console::print("display: mask \"" + file + "\" does not load");
    return false;
  }
  // A new object rather than a changed one, so the offset, scale and rotation of an earlier mask
  // do not carry over.
  mask = std::make_shared<Mask>();
  mask->file = file;
  mask->image = std::move(img);
  return true;
}

// Replaces any earlier effect and its parameters. The keys have no "effect." prefix, which
// tweenGet() and tweenSet() strip. A tween can only start on a parameter present in this table, so
// a new effect needs its parameters listed here to be tweenable.
Effect& DisplayObject::setEffect(const std::string& effectName) {
  effect = std::make_shared<Effect>();
  effect->name = effectName;
  auto& p = effect->params;
  if (effectName == "filter.linearWipe") {
    p = {{"directionX", 1}, {"directionY", 0}, {"smoothness", 0.05}, {"progress", 0}};
  } else if (effectName == "filter.blur" || effectName == "filter.blurGaussian") {
    p = {{"horizontalBlurSize", 1}, {"verticalBlurSize", 1}};
  } else if (effectName == "filter.desaturate") {
    p = {{"intensity", 0.5}};
  } else if (effectName == "filter.iris") {
    p = {{"centerX", 0.5}, {"centerY", 0.5}, {"aperture", 0}, {"aspectRatio", 1}, {"smoothness", 0}};
  } else if (effectName == "filter.bulge") {
    p = {{"intensity", 1}};
  } else if (effectName == "filter.wobble") {
    p = {{"amplitude", 10}};
  }
  return *effect;
}

int DisplayObject::addTouchListener(TouchListener fn) {
  // The 0 tells the caller that nothing was registered.
  if (removed_) return 0;
  int id = nextListener_++;
  // Kept behind a shared pointer, so the snapshot taken during delivery shares the function, and a
  // listener that removes itself is not destroyed while it runs.
  touch_.emplace_back(id, std::make_shared<TouchListener>(std::move(fn)));
  return id;
}

int DisplayObject::addTapListener(TapListener fn) {
  if (removed_) return 0;
  int id = nextListener_++;
  tap_.emplace_back(id, std::make_shared<TapListener>(std::move(fn)));
  return id;
}

void DisplayObject::removeTouchListener(int id) {
  std::erase_if(touch_, [id](auto& e) { return e.first == id; });
}
void DisplayObject::removeTapListener(int id) {
  std::erase_if(tap_, [id](auto& e) { return e.first == id; });
}

// Calls the listeners in the order they were added until one returns true, which ends the
// delivery. It works on a snapshot because listeners may add or remove others: one added now waits
// for the next event, and one removed now is skipped. The result tells the caller whether the
// touch was taken.
bool DisplayObject::deliverTouch(const TouchEvent& e) {
  // A listener may drop the last outside reference to this object; this one keeps it valid until
  // the loop ends.
  auto keep = shared_from_this();
  auto snapshot = touch_;
  for (auto& [id, fn] : snapshot) {
    if (removed_) return true;  // removed by an earlier listener: the touch ends here
    bool stillThere = std::any_of(touch_.begin(), touch_.end(), [id = id](auto& x) { return x.first == id; });
    if (!stillThere) continue;
    if (guardedBool("touch listener", [&e, fn = fn] { return (*fn)(e); })) return true;
  }
  return false;
}

// Follows the same rules as deliverTouch(), on the tap list: snapshot, skip what was removed, stop
// at the first true.
bool DisplayObject::deliverTap(const TapEvent& e) {
  auto keep = shared_from_this();
  auto snapshot = tap_;
  for (auto& [id, fn] : snapshot) {
    if (removed_) return true;
    bool stillThere = std::any_of(tap_.begin(), tap_.end(), [id = id](auto& x) { return x.first == id; });
    if (!stillThere) continue;
    if (guardedBool("tap listener", [&e, fn = fn] { return (*fn)(e); })) return true;
  }
  return false;
}

bool DisplayObject::isOnStage() const {
  auto* rt = Runtime::currentOrNull();
  if (!rt || removed_) return false;
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  // Being in some tree is not enough: the topmost ancestor must be the root of the current
  // runtime's stage.
  return o == rt->stage().root().get();
}

bool DisplayObject::isHittableChain() const {
  for (const DisplayObject* o = this; o; o = o->parent_) {
    if (o->removed_) return false;
    // Each link of the chain must pass by itself, so isHitTestable on a child does not make up for
    // a hidden parent, or for one with alpha 0.
    if (!((o->isVisible && o->alpha > 0) || o->isHitTestable)) return false;
  }
  return true;
}

// A false result makes a tween leave the property out, so a mask, fill pattern or effect has to be
// set before the tween reads its start values. The four colour channels are matched ahead of the
// "fill." prefix because, unlike the rest of that family, they need no fill pattern.
bool DisplayObject::tweenGet(std::string_view p, double& out) const {
  if (removed_) return false;
  if (p == "x") out = x;
  else if (p == "y") out = y;
  else if (p == "xScale") out = xScale;
  else if (p == "yScale") out = yScale;
  else if (p == "rotation") out = rotation;
  else if (p == "alpha") out = alpha;
  else if (p == "width") out = width();
  else if (p == "height") out = height();
  else if (p == "anchorX") out = anchorX;
  else if (p == "anchorY") out = anchorY;
  else if (p == "fill.r") out = fill.r;
  else if (p == "fill.g") out = fill.g;
  else if (p == "fill.b") out = fill.b;
  else if (p == "fill.a") out = fill.a;
  else if (p.starts_with("mask")) {
    if (!mask) return false;
    if (p == "maskX") out = mask->x;
    else if (p == "maskY") out = mask->y;
    else if (p == "maskScaleX") out = mask->scaleX;
    else if (p == "maskScaleY") out = mask->scaleY;
    else if (p == "maskRotation") out = mask->rotation;
    else return false;
  } else if (p.starts_with("fill.")) {
    if (!fillPattern) return false;
    if (p == "fill.x") out = fillPattern->x;
    else if (p == "fill.y") out = fillPattern->y;
    else if (p == "fill.scaleX") out = fillPattern->scaleX;
    else if (p == "fill.scaleY") out = fillPattern->scaleY;
    else return false;
  } else if (p.starts_with("effect.")) {
    if (!effect) return false;
    // Strips the 7 characters of "effect.", so "effect.progress" looks up "progress".
    auto it = effect->params.find(p.substr(7));
    if (it == effect->params.end()) return false;
    out = it->second;
  } else {
    return false;
  }
  return true;
}

// Writes to a mask, pattern or effect that has gone since the tween started are ignored, because
// the null test is part of each branch condition. Width and height go through their setters, which
// a group or text may treat differently from a plain field.
void DisplayObject::tweenSet(std::string_view p, double v) {
  if (removed_) return;
  if (p == "x") x = v;
  else if (p == "y") y = v;
  else if (p == "xScale") xScale = v;
  else if (p == "yScale") yScale = v;
  else if (p == "rotation") rotation = v;
  else if (p == "alpha") alpha = v;
  else if (p == "width") setWidth(v);
  else if (p == "height") setHeight(v);
  else if (p == "anchorX") anchorX = v;
  else if (p == "anchorY") anchorY = v;
  else if (p == "fill.r") fill.r = v;
  else if (p == "fill.g") fill.g = v;
  else if (p == "fill.b") fill.b = v;
  else if (p == "fill.a") fill.a = v;
  else if (p.starts_with("mask") && mask) {
    if (p == "maskX") mask->x = v;
    else if (p == "maskY") mask->y = v;
    else if (p == "maskScaleX") mask->scaleX = v;
    else if (p == "maskScaleY") mask->scaleY = v;
    else if (p == "maskRotation") mask->rotation = v;
  } else if (p.starts_with("fill.") && fillPattern) {
    if (p == "fill.x") fillPattern->x = v;
    else if (p == "fill.y") fillPattern->y = v;
    else if (p == "fill.scaleX") fillPattern->scaleX = v;
    else if (p == "fill.scaleY") fillPattern->scaleY = v;
  } else if (p.starts_with("effect.") && effect) {
    // Creates the parameter when it is missing, unlike tweenGet(), which refuses an unknown one.
    effect->params[std::string(p.substr(7))] = v;
  }
}

// --- Group -------------------------------------------------------------------------------

bool Group::insert(const Ref<DisplayObject>& child) { return insert(numChildren() + 1, child); }

bool Group::insert(int index, const Ref<DisplayObject>& child) {
  // A group can name another group to receive its children; the comparison with this stops the
  // call from forwarding to itself for ever.
  Group* target = contentGroup();
  if (target && target != this) return target->insert(index, child);
  return insertHere(index, child);
}

// Moves the child here from wherever it is. The checks come before any change, so a refused insert
// leaves both trees as they were.
bool Group::insertHere(int index, const Ref<DisplayObject>& child) {
  if (!child) return false;
  if (isRemoved()) {
    console::print("display: insert into a removed group refused");
    return false;
  }
  if (child->isRemoved()) {
    console::print("display: insert of a removed object refused");
    return false;
  }
  // Starts at this group, so inserting a group into itself is refused as well. A cycle would make
  // each walk along parent_ endless.
  for (const DisplayObject* p = this; p; p = p->parent_)
    if (p == child.get()) {
      console::print("display: a group cannot hold its own ancestor");
      return false;
    }
  // The argument may refer to the very element of the old parent's children_ that detach() erases,
  // so a copy holds the object through the move.
  auto keep = child;
  if (child->parent_) child->parent_->detach(child.get());
  // Clamped after the detach, since a move within one group has just shortened the list. With A,
  // B, C, inserting A at 4 leaves two children, clamps to 3 and gives position 2: B, C, A.
  int pos = std::clamp(index, 1, numChildren() + 1) - 1;
  children_.insert(children_.begin() + pos, keep);
  keep->parent_ = this;
  return true;
}

// Only unlinks the child, which stays usable and can be inserted elsewhere; remove() instead goes
// through removeSelf().
void Group::detach(DisplayObject* child) {
  std::erase_if(children_, [child](const Ref<DisplayObject>& c) { return c.get() == child; });
  child->parent_ = nullptr;
}

bool Group::remove(const Ref<DisplayObject>& child) {
  if (!child || child->parent_ != this) return false;
  child->removeSelf();
  return true;
}

bool Group::remove(int index) {
  auto c = child(index);
  if (!c) return false;
  c->removeSelf();
  return true;
}

Ref<DisplayObject> Group::child(int index) const {
  // Indexes count from 1, matching indexOf(), where 0 means not found.
  if (index < 1 || index > numChildren()) return nullptr;
  return children_[index - 1];
}

int Group::indexOf(const DisplayObject* c) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == c) return i + 1;
  return 0;
}

// Joins the children's boxes, each brought into this group's space. Hidden children count too,
// since isVisible is not looked at here.
Bounds Group::localBounds() const {
  bool any = false;
  Bounds r;
  for (auto& c : children_) {
    Bounds b = transformBounds(c->localTransform(), c->localBounds());
    // An empty group that does not clip has no extent of its own.
    if (c->isGroup() && !c->clipsChildren() && std::static_pointer_cast<Group>(c)->children_.empty()) continue;
    // The first box replaces r, so the default box does not take part in the union.
    if (!any) {
      r = b;
      any = true;
    } else {
      r.xMin = std::min(r.xMin, b.xMin);
      r.yMin = std::min(r.yMin, b.yMin);
      r.xMax = std::max(r.xMax, b.xMax);
      r.yMax = std::max(r.yMax, b.yMax);
    }
  }
  return r;
}

// Worked out from the children on each call, before the group's own scale is applied.
double Group::width() const { return localBounds().width(); }
double Group::height() const { return localBounds().height(); }

// A group is hit only where a visible child is hit, so the gaps between its children let the point
// through.
bool Group::hitsContentPoint(double cx, double cy) const {
  for (auto& c : children_)
    if (c->isVisible && c->hitsContentPoint(cx, cy)) return true;
  return false;
}

Bounds Container::clipBounds() const {
  return {-anchorX * cw_, -anchorY * ch_, (1 - anchorX) * cw_, (1 - anchorY) * ch_};
}

// Only the clip box decides: an empty spot inside it counts as a hit, and a child reaching outside
// it does not.
bool Container::hitsContentPoint(double cx, double cy) const {
  auto inv = contentTransform().inverse();
  if (!inv) return false;
  Point p = inv->apply({cx, cy});
  return clipBounds().contains(p.x, p.y);
}

// --- Image -------------------------------------------------------------------------------

bool Image::setImage(const std::string& f, files::Dir dir) {
  if (isRemoved()) return false;
  auto* rt = Runtime::currentOrNull();
  auto* provider = rt ? rt->stage().imageProvider() : nullptr;
  auto img = provider ? provider->load(f, dir) : nullptr;
  // Nothing has been changed yet, so a failed load keeps the old picture.
  if (!img) {
    console::print("display: image \"" + f + "\" does not load");
    return false;
  }
  data = std::move(img);
  // The new picture is used whole, so the link to a sheet and its frame number must go. Width and
  // height stay as they were.
  sheet.reset();
  frame = 0;
  file = f;
  return true;
}

// --- ImageSheet --------------------------------------------------------------------------

std::shared_ptr<ImageSheet> ImageSheet::create(const std::string& file, files::Dir dir, const Json& descriptor) {
  auto* rt = Runtime::currentOrNull();
  auto* provider = rt ? rt->stage().imageProvider() : nullptr;
  auto img = provider ? provider->load(file, dir) : nullptr;
  if (!img) {
    console::print("display: sheet picture \"" + file + "\" does not load");
    return nullptr;
  }
  return create(std::move(img), descriptor, file);
}

std::shared_ptr<ImageSheet> ImageSheet::create(std::shared_ptr<ImageData> data, const Json& d,
                                               const std::string& nameForLog) {
  // The order matters: the type and contains() are tested before the lookup, so a missing table is
  // reported and not read.
  if (!data || !d.is_object() || !d.contains("frames") || !d["frames"].is_array()) {
    console::print("display: sheet \"" + nameForLog + "\" has no frame table");
    return nullptr;
  }
  auto sheet = std::make_shared<ImageSheet>();
  sheet->data_ = std::move(data);
  // Only ever clears ok and does not set it, so one flag can collect the outcome of several reads.
  auto num = [](const Json& j, const char* k, bool& ok) -> double {
    if (!j.contains(k) || !j[k].is_number()) {
      ok = false;
      return 0;
    }
    return j[k].get<double>();
  };
  for (const auto& f : d["frames"]) {
    bool ok = f.is_object();
    SheetFrame fr;
    if (ok) {
      fr.x = num(f, "x", ok);
      fr.y = num(f, "y", ok);
      fr.width = num(f, "width", ok);
      fr.height = num(f, "height", ok);
    }
    // One bad frame rejects the whole sheet: frames are addressed by position, and skipping one
    // would shift the numbers of all that follow.
    if (!ok) {
      console::print("display: sheet \"" + nameForLog + "\" has a malformed frame");
      return nullptr;
    }
    if (f.contains("sourceWidth") && f.contains("sourceHeight")) {
      bool ok2 = true;
      fr.sourceX = f.contains("sourceX") ? num(f, "sourceX", ok2) : 0;
      fr.sourceY = f.contains("sourceY") ? num(f, "sourceY", ok2) : 0;
      fr.sourceWidth = num(f, "sourceWidth", ok2);
      fr.sourceHeight = num(f, "sourceHeight", ok2);
      // A source field that is not a number only leaves the frame marked as untrimmed; the frame
      // itself is kept.
      fr.trimmed = ok2;
    }
    sheet->frames_.push_back(fr);
  }
  if (d.contains("sheetContentWidth") && d["sheetContentWidth"].is_number() && d.contains("sheetContentHeight") &&
      d["sheetContentHeight"].is_number()) {
    double cw = d["sheetContentWidth"].get<double>(), ch = d["sheetContentHeight"].get<double>();
    if (cw > 0 && ch > 0) {
      // Picture pixels per descriptor unit: a picture 2048 pixels wide with sheetContentWidth 1024
      // gives 2. Both sizes must be positive, which also rules out a division by zero.
      sheet->scaleX_ = sheet->data_->pixelWidth / cw;
      sheet->scaleY_ = sheet->data_->pixelHeight / ch;
    }
  }
  return sheet;
}

const SheetFrame* ImageSheet::frame(int index) const {
  if (index < 1 || index > frameCount()) return nullptr;
  // Points into the sheet's own storage, so it is valid only while the sheet lives.
  return &frames_[index - 1];
}

int ImageSheet::frameIndex(const std::string& name) const {
  // An unknown name gives 0, which frame() then answers with null.
  auto it = names_.find(name);
  return it == names_.end() ? 0 : it->second;
}

// --- Sprite ------------------------------------------------------------------------------

std::vector<int> SpriteSequence::frameList() const {
  // An explicit list wins over the range; otherwise start 5 and count 3 give 5, 6, 7.
  if (!frames.empty()) return frames;
  std::vector<int> v;
  for (int i = 0; i < count; ++i) v.push_back(start + i);
  return v;
}

const SpriteSequence* Sprite::current() const {
  if (sequences.empty()) return nullptr;
  // Clamped because sequences can be replaced by a shorter list after seqIndex_ was set.
  return &sequences[std::clamp(seqIndex_, 0, int(sequences.size()) - 1)];
}

// Selecting a sequence also rewinds and stops it, so play() must follow. An unknown name changes
// nothing.
bool Sprite::setSequence(const std::string& n) {
  for (size_t i = 0; i < sequences.size(); ++i)
    if (sequences[i].name == n) {
      seqIndex_ = int(i);
      seqName_ = n;
      index_ = 0;
      playing_ = false;
      playedBefore_ = 0;
      return true;
    }
  return false;
}

void Sprite::play() {
  // A second play() while playing must not reset playStart_, or the time since the first would be
  // lost.
  if (isRemoved() || playing_ || !current()) return;
  auto* rt = Runtime::currentOrNull();
  playStart_ = rt ? rt->now() : 0;
  playing_ = true;
}

void Sprite::pause() {
  if (!playing_) return;
  auto* rt = Runtime::currentOrNull();
  Ms now = rt ? rt->now() : playStart_;
  // Adds up the time over several spells: play at 1000, pause at 1300 and play again at 2000, and
  // by 2100 the sprite has played 300 + 100 = 400 ms.
  playedBefore_ += now - playStart_;
  playing_ = false;
}

// Turns the position in the sequence into a sheet frame number, with 1 as the fallback when there
// is no sequence or its list is empty.
int Sprite::currentFrame() const {
  auto* s = current();
  if (!s) return 1;
  auto list = s->frameList();
  if (list.empty()) return 1;
  return list[std::clamp(index_, 0, int(list.size()) - 1)];
}

// Derives the frame from the total time played and not from the previous frame, so irregular
// updates do not change the speed.
void Sprite::update(Ms now) {
  if (!playing_ || isRemoved()) return;
  auto* s = current();
  if (!s) return;
  auto list = s->frameList();
  int n = int(list.size());
  if (n == 0) return;
  // Time per frame; a sequence without a time advances one frame per millisecond.
  double per = s->time > 0 ? double(s->time) / n : 1.0;
  Ms played = playedBefore_ + (now - playStart_);
  long long step = (long long)(double(played) / per);
  // With 4 frames over 400 ms, 950 ms is step 9. Endless, that shows position 9 % 4 = 1; with
  // loopCount 2 the limit is 8, so the sprite stops at position 3. The played time is cleared so
  // that the next play() starts from the beginning.
  if (s->loopCount > 0 && step >= (long long)n * s->loopCount) {
    index_ = n - 1;  // a finite sequence stops on its last frame
    playing_ = false;
    playedBefore_ = 0;
    return;
  }
  index_ = int(step % n);
}

// --- Text --------------------------------------------------------------------------------

void Text::setText(std::string t) {
  // An unchanged value returns early, here and in the setters below, so it neither forces a new
  // measurement nor raises the version.
  if (t == text_) return;
  text_ = std::move(t);
  measured_ = false;
  ++version_;
}
void Text::setFont(std::string f) {
  if (f == font_) return;
  font_ = std::move(f);
  measured_ = false;
  ++version_;
}
void Text::setFontSize(double s) {
  if (s == fontSize_) return;
  fontSize_ = s;
  measured_ = false;
  ++version_;
}
void Text::setWrapWidth(double w) {
  if (w == wrap_) return;
  // Negative widths are stored as 0, which width() takes as no fixed width.
  wrap_ = std::max(0.0, w);
  measured_ = false;
  ++version_;
}

// Fills the cached size, which is why a const method may write it. Without a runtime the size is 0
// and measured_ is not set, so a later read measures properly.
void Text::remeasure() const {
  auto* rt = Runtime::currentOrNull();
  if (!rt) {
    mw_ = mh_ = 0;
    return;
  }
  gen_ = rt->stage().metricsGeneration();
  TextSize sz = rt->stage().textMetrics().measureAligned(text_, font_, fontSize_, wrap_, align);
  mw_ = sz.width;
  mh_ = sz.height;
  measured_ = true;
}

bool Text::stale() const {
  if (!measured_) return true;
  auto* rt = Runtime::currentOrNull();
  // A new metrics generation makes an earlier measurement out of date even though the text has not
  // changed. Without a runtime the old measurement is kept.
  return rt && rt->stage().metricsGeneration() != gen_;
}
double Text::measuredWidth() const {
  if (stale()) remeasure();
  return mw_;
}
double Text::measuredHeight() const {
  if (stale()) remeasure();
  return mh_;
}
Bounds Text::inkBounds() const {
  auto* rt = Runtime::currentOrNull();
  if (!rt || text_.empty()) return {};
  const InkBox ink = rt->stage().textMetrics().inkOf(text_, font_, fontSize_, wrap_, align);
  // Top left corner of the text box in local space; the ink box is an offset from it. With width
  // 100, anchorX 0.5 and ink.x 3, the left edge is -50 + 3 = -47.
  const double L = -anchorX * width(), T = -anchorY * height();
  return {L + ink.x, T + ink.y, L + ink.x + ink.width, T + ink.y + ink.height};
}
// A wrap width is the width, however short the text is; only without one does the measured size
// count.
double Text::width() const { return wrap_ > 0 ? wrap_ : measuredWidth(); }
double Text::height() const { return boxHeight_ > 0 ? boxHeight_ : measuredHeight(); }

// --- Shape -------------------------------------------------------------------------------

Bounds Shape::localBounds() const {
  // Only lines are bounded by their points; the other kinds use the anchored width and height.
  if (kind() != Kind::Line) return DisplayObject::localBounds();
  if (points.empty()) return {};
  Bounds b{points[0].x, points[0].y, points[0].x, points[0].y};
  for (auto& p : points) {
    b.xMin = std::min(b.xMin, p.x);
    b.yMin = std::min(b.yMin, p.y);
    b.xMax = std::max(b.xMax, p.x);
    b.yMax = std::max(b.yMax, p.y);
  }
  // Half the stroke lies on each side: a line from (0, 0) to (100, 0) with strokeWidth 4 covers -2
  // to 102 across and -2 to 2 down.
  double h = strokeWidth / 2;
  return {b.xMin - h, b.yMin - h, b.xMax + h, b.yMax + h};
}

// --- Factories ---------------------------------------------------------------------------

namespace display {

void place(const Ref<DisplayObject>& obj, const Ref<Group>& parent) {
  if (parent) {
    parent->insert(obj);
    return;
  }
  // Without a parent the object goes to the stage's top layer. With no runtime either it stays
  // outside any tree, and only the caller's reference keeps it alive.
  if (auto* rt = Runtime::currentOrNull()) rt->stage().topLayer()->insert(obj);
}

Ref<Group> newGroup(const Ref<Group>& parent) {
  auto g = std::make_shared<Group>();
  place(g, parent);
  return g;
}

Ref<Container> newContainer(const Ref<Group>& parent, double w, double h) {
  auto c = std::make_shared<Container>(w, h);
  place(c, parent);
  return c;
}

namespace {
std::shared_ptr<ImageData> loadPicture(const std::string& file, files::Dir dir) {
  auto* rt = Runtime::currentOrNull();
  auto* provider = rt ? rt->stage().imageProvider() : nullptr;
  // Null has three causes here: no runtime, no image provider, or a failed load.
  return provider ? provider->load(file, dir) : nullptr;
}
}  // namespace

Ref<Image> newImage(const Ref<Group>& parent, const std::string& file, files::Dir dir) {
  auto data = loadPicture(file, dir);
  // Returns before anything is created, so a missing picture leaves no empty object in the tree.
  if (!data) return nullptr;
  auto img = std::make_shared<Image>();
  img->data = data;
  img->file = file;
  img->naturalWidth = data->pixelWidth;
  img->naturalHeight = data->pixelHeight;
  img->setWidth(data->pixelWidth);
  img->setHeight(data->pixelHeight);
  place(img, parent);
  return img;
}

Ref<Image> newImage(const Ref<Group>& parent, const std::string& file, files::Dir dir, double w, double h) {
  auto img = newImage(parent, file, dir);
  if (img) {
    // Changes only the shown size; naturalWidth and naturalHeight keep the picture's own.
    img->setWidth(w);
    img->setHeight(h);
  }
  return img;
}

Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet, int frame) {
  if (!sheet) return nullptr;
  auto* f = sheet->frame(frame);
  if (!f) {
    console::print("display: sheet frame " + std::to_string(frame) + " does not exist");
    return nullptr;
  }
  auto img = std::make_shared<Image>();
  img->sheet = sheet;
  // The image holds the whole sheet picture, and frame says which part of it is meant.
  img->data = sheet->data();
  img->frame = frame;
  img->naturalWidth = f->imageWidth();
  img->naturalHeight = f->imageHeight();
  img->setWidth(img->naturalWidth);
  img->setHeight(img->naturalHeight);
  place(img, parent);
  return img;
}

Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet, int frame, double w,
                    double h) {
  auto img = newImage(parent, sheet, frame);
  if (img) {
    img->setWidth(w);
    img->setHeight(h);
  }
  return img;
}

Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageData>& data, double w, double h) {
  if (!data) return nullptr;
  auto img = std::make_shared<Image>();
  img->data = data;
  img->naturalWidth = data->pixelWidth;
  img->naturalHeight = data->pixelHeight;
  img->setWidth(w);
  img->setHeight(h);
  place(img, parent);
  return img;
}

Ref<Sprite> newSprite(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet,
                      std::vector<SpriteSequence> sequences) {
  if (!sheet || sequences.empty()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->sheet = sheet;
  s->sequences = std::move(sequences);
  // Selects the first sequence by name so that seqName_ is filled in too. The sprite is not
  // playing yet; play() starts it.
  s->setSequence(s->sequences.front().name);
  auto* f = sheet->frame(s->currentFrame());
  // The size comes from the first frame; if the sheet lacks that frame, the sprite is still made
  // and keeps its default size.
  if (f) {
    s->setWidth(f->imageWidth());
    s->setHeight(f->imageHeight());
  }
  place(s, parent);
  if (auto* rt = Runtime::currentOrNull()) rt->stage().registerSprite(s);
  return s;
}

Ref<Text> newText(const TextOptions& o) {
  auto t = std::make_shared<Text>();
  t->setText(o.text);
  t->setFont(o.font);
  t->setFontSize(o.fontSize);
  t->setWrapWidth(o.width);
  t->setBoxHeight(o.height);
  t->align = o.align;
  t->x = o.x;
  t->y = o.y;
  place(t, o.parent);
  return t;
}

Ref<Shape> newRect(const Ref<Group>& parent, double x, double y, double w, double h) {
  auto s = std::make_shared<Shape>(Kind::Rect);
  s->x = x;
  s->y = y;
  s->setWidth(w);
  s->setHeight(h);
  place(s, parent);
  return s;
}

Ref<Shape> newRoundedRect(const Ref<Group>& parent, double x, double y, double w, double h, double radius) {
  auto s = std::make_shared<Shape>(Kind::RoundedRect);
  s->x = x;
  s->y = y;
  s->setWidth(w);
  s->setHeight(h);
  s->cornerRadius = radius;
  place(s, parent);
  return s;
}

Ref<Shape> newCircle(const Ref<Group>& parent, double x, double y, double radius) {
  auto s = std::make_shared<Shape>(Kind::Circle);
  s->x = x;
  s->y = y;
  // A circle is stored as a box of twice the radius, so bounds and anchors work as for a
  // rectangle.
  s->setWidth(radius * 2);
  s->setHeight(radius * 2);
  place(s, parent);
  return s;
}

Ref<Shape> newLine(const Ref<Group>& parent, std::vector<Point> points) {
  auto s = std::make_shared<Shape>(Kind::Line);
  // The points are in the line's own coordinates, and x and y are left alone; moving the line
  // later shifts all the points together.
  s->points = std::move(points);
  s->strokeWidth = 1;
  s->stroke = {1, 1, 1, 1};
  place(s, parent);
  return s;
}

}  // namespace display
}  // namespace platform
