#pragma once
// The display tree. The tree owns its objects; everybody else holds Ref<T> handles. A handle
// never dangles: after removal the object is inert (isRemoved() is true, it is no longer
// drawn, hit, tweened or called back), and its memory lives until the last handle goes.
//
// Coordinates are content units. An object's local origin is its (x, y) point; the box of an
// image, text or shape spans [-anchorX*w, (1-anchorX)*w] x [-anchorY*h, (1-anchorY)*h].
// Groups are placed by their origin (anchors do not apply). Rotation is in degrees,
// clockwise. Child indices are 1-based, as the game's code counts them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/clock.hpp"
#include "platform/core/lifetime.hpp"
#include "platform/core/tween.hpp"

namespace platform::files {
enum class Dir;  // Resource, Documents, Caches, Temporary (platform/services/files.hpp)
}

namespace platform::render {
class DrawContext;  // platform/render/renderer.hpp
}

namespace platform {

using Json = nlohmann::json;

class DisplayObject;
class Group;
class Stage;
template <class T>
using Ref = std::shared_ptr<T>;
template <class T>
using WeakRef = std::weak_ptr<T>;

enum class Kind { Group, Container, Image, Sprite, Text, Rect, RoundedRect, Circle, Line, ScrollView, Custom };
enum class BlendMode { Normal, Add, Multiply, Screen };

struct Rgba {
  double r = 1, g = 1, b = 1, a = 1;
};
struct Point {
  double x = 0, y = 0;
};
struct Bounds {
  double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  double width() const { return xMax - xMin; }
  double height() const { return yMax - yMin; }
  bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
};

// 2D affine transform: (x, y) -> (a*x + c*y + e, b*x + d*y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Point apply(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine operator*(const Affine& o) const;  // this after o
  std::optional<Affine> inverse() const;
  static Affine of(double x, double y, double rotationDeg, double sx, double sy);
};

// --- Input events ------------------------------------------------------------------------

enum class TouchPhase { Began, Moved, Ended, Cancelled };
// "began", "moved", "ended", "cancelled" (scripts and logs).
const char* nameOf(TouchPhase phase);
std::optional<TouchPhase> touchPhaseNamed(std::string_view name);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  double x = 0, y = 0, xStart = 0, yStart = 0;
  Ms time = 0;
  int id = 0;                       // touch id
  WeakRef<DisplayObject> target;    // the object receiving the event (empty for global listeners)
  bool beganOnTarget = false;       // this touch's "began" phase was hit-tested onto the target
};
struct TapEvent {
  int numTaps = 1;
  double x = 0, y = 0;
  WeakRef<DisplayObject> target;
};
using TouchListener = std::function<bool(const TouchEvent&)>;  // true: consumed
using TapListener = std::function<bool(const TapEvent&)>;

// --- Pictures ----------------------------------------------------------------------------

// Decoded pixels, owned by the renderer's image provider.
class ImageData {
 public:
  virtual ~ImageData() = default;
  int pixelWidth = 0, pixelHeight = 0;
};

// Loads pictures for the tree. The renderer installs the real one; without it every image
// is missing.
class ImageProvider {
 public:
  virtual ~ImageProvider() = default;
  // nullptr when the file is missing or does not decode.
  virtual std::shared_ptr<ImageData> load(const std::string& name, files::Dir dir) = 0;
};

struct SheetFrame {
  double x = 0, y = 0, width = 0, height = 0;  // rectangle in sheet content units
  // The trimmed-source box: the image made from the frame has the source size and shows the
  // rectangle's pixels at (sourceX, sourceY) inside it.
  bool trimmed = false;
  double sourceX = 0, sourceY = 0, sourceWidth = 0, sourceHeight = 0;
  double imageWidth() const { return trimmed ? sourceWidth : width; }
  double imageHeight() const { return trimmed ? sourceHeight : height; }
};

class ImageSheet {
 public:
  // descriptor: {frames: [{x, y, width, height[, sourceX, sourceY, sourceWidth,
  // sourceHeight]}], sheetContentWidth?, sheetContentHeight?}. Without the two content sizes
  // the rectangles are file pixels. nullptr (and a console line) when the picture is missing
  // or the descriptor is malformed.
  static std::shared_ptr<ImageSheet> create(const std::string& file, files::Dir dir, const Json& descriptor);
  // From already decoded pixels (tests, captures).
  static std::shared_ptr<ImageSheet> create(std::shared_ptr<ImageData> data, const Json& descriptor,
                                            const std::string& nameForLog = "sheet");

  int frameCount() const { return int(frames_.size()); }
  // 1-based; nullptr outside the range.
  const SheetFrame* frame(int index) const;
  // Frames may be given names (index is 1-based).
  void setFrameNames(std::map<std::string, int> names) { names_ = std::move(names); }
  int frameIndex(const std::string& name) const;  // 0 when unknown
  const std::shared_ptr<ImageData>& data() const { return data_; }
  // File pixels per sheet content unit.
  double pixelScaleX() const { return scaleX_; }
  double pixelScaleY() const { return scaleY_; }

 private:
  std::shared_ptr<ImageData> data_;
  std::vector<SheetFrame> frames_;
  std::map<std::string, int> names_;
  double scaleX_ = 1, scaleY_ = 1;
};

// --- Effects -----------------------------------------------------------------------------

struct Mask {
  std::string file;
  std::shared_ptr<ImageData> image;  // nullptr when the file is missing
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0;
};

// A fill filter ("filter.linearWipe", "filter.blur", "filter.desaturate", "filter.iris",
// "filter.bulge", "filter.wobble", "filter.grayscale") or the custom vertex effect
// ("myWobble"), with its parameters (tweenable as "effect.<param>").
struct Effect {
  std::string name;
  std::map<std::string, double, std::less<>> params;
};

// A picture repeated over a shape (a repeating fill), offset by x, y (fractions of the picture).
struct FillPattern {
  std::string file;
  std::shared_ptr<ImageData> image;
  double x = 0, y = 0, scaleX = 1, scaleY = 1;
  bool repeat = true;
};

// --- Objects -----------------------------------------------------------------------------

class DisplayObject : public Tweenable, public std::enable_shared_from_this<DisplayObject> {
 public:
  explicit DisplayObject(Kind k) : kind_(k) {}
  ~DisplayObject() override;
  DisplayObject(const DisplayObject&) = delete;
  DisplayObject& operator=(const DisplayObject&) = delete;

  Kind kind() const { return kind_; }

  // What a kind is and does. A kind of its own (Kind::Custom, made in any library) derives
  // from DisplayObject or Group and overrides these; the stage, the input and the renderer
  // ask them and know no list of kinds.
  // Draws the object's own content in its local space (the renderer has applied the
  // transform, alpha, masks and filters; ctx.opacity() is the alpha to draw with).
  virtual void draw(render::DrawContext& ctx) const;
  // A group holds children (the tree removes, hit-tests and draws them through it).
  virtual bool isGroup() const { return false; }
  // Its children show and take touches only inside its own box.
  virtual bool clipsChildren() const { return false; }
  // For a kind of its own: a number that changes whenever its drawing changes in a way its
  // common fields (fill, size, children, ...) do not show, so that a filtered picture of it
  // is kept while the number stands. None (the default): it may change at any time, and a
  // filter over it runs on every frame drawn.
  virtual std::optional<std::uint64_t> drawingVersion() const { return std::nullopt; }

  double x = 0, y = 0;
  double xScale = 1, yScale = 1;  // negative mirrors
  double rotation = 0;            // degrees, clockwise
  double alpha = 1;
  bool isVisible = true;
  bool isHitTestable = false;  // takes touches even when invisible or transparent
  double anchorX = 0.5, anchorY = 0.5;
  BlendMode blendMode = BlendMode::Normal;
  Rgba fill{1, 1, 1, 1};    // shape fill, image tint (multiply), text colour
  Rgba stroke{0, 0, 0, 0};  // shape outline
  double strokeWidth = 0;
  std::shared_ptr<Mask> mask;
  std::shared_ptr<Effect> effect;
  std::shared_ptr<FillPattern> fillPattern;
  std::string name;         // for logs and tests
  Json userData;            // the game's own fields on this object

  virtual void setFillColor(double r, double g, double b, double a = 1) { fill = {r, g, b, a}; }
  void setStrokeColor(double r, double g, double b, double a = 1) { stroke = {r, g, b, a}; }
  void translate(double dx, double dy) { x += dx; y += dy; }
  void scale(double sx, double sy) { xScale *= sx; yScale *= sy; }
  void rotate(double deg) { rotation += deg; }

  // A mask picture (resource or documents file); false when it does not load.
  bool setMask(const std::string& file, files::Dir dir);
  void clearMask() { mask.reset(); }
  // Sets a fill filter or the custom effect by name with default parameters.
  Effect& setEffect(const std::string& effectName);
  void clearEffect() { effect.reset(); }

  // Unscaled size. Groups: the extent of their children; texts: measured (or the box given).
  virtual double width() const { return width_; }
  virtual double height() const { return height_; }
  virtual void setWidth(double w) { width_ = w; }
  virtual void setHeight(double h) { height_ = h; }

  Group* parent() const { return parent_; }
  Ref<Group> parentRef() const;
  bool isRemoved() const { return removed_; }
  void removeSelf();
  void toFront();
  void toBack();

  // Transform of this object's local space into its parent's and into content space.
  Affine localTransform() const { return Affine::of(x, y, rotation, xScale, yScale); }
  Affine contentTransform() const;
  Point localToContent(double lx, double ly) const;
  Point contentToLocal(double cx, double cy) const;
  // The local box (see the top of this file); groups: their children's extent.
  virtual Bounds localBounds() const;
  Bounds contentBounds() const;
  // True when the content point lies in this object's box (groups: in a child's).
  virtual bool hitsContentPoint(double cx, double cy) const;

  // Listeners; the ids remove them. A removed object drops all of them.
  int addTouchListener(TouchListener fn);
  int addTapListener(TapListener fn);
  void removeTouchListener(int id);
  void removeTapListener(int id);
  bool hasTouchListeners() const { return !touch_.empty(); }
  bool hasTapListeners() const { return !tap_.empty(); }
  // Called once when the object is removed, however that happens.
  void addFinalizeListener(std::function<void()> fn) { finalize_.push_back(std::move(fn)); }

  // Tweenable: x, y, xScale, yScale, rotation, alpha, width, height, anchorX, anchorY,
  // maskX, maskY, maskScaleX, maskScaleY, maskRotation, fill.x, fill.y, fill.scaleX,
  // fill.scaleY, fill.r/g/b/a, effect.<param>.
  bool tweenGet(std::string_view prop, double& out) const override;
  void tweenSet(std::string_view prop, double value) override;
  bool tweenAlive() const override { return !removed_; }
  bool tweenKeptAlive() const override { return false; }

  // Ends at removal (or when the object is freed without having been removed): whatever was
  // started with this object as its Owner ends with it.
  const Lifetime& lifetime() const { return lifetime_; }

  // Listener dispatch, used by the input layer.
  bool deliverTouch(const TouchEvent& e);
  bool deliverTap(const TapEvent& e);

  // The stage this object belongs to (nullptr until inserted).
  bool isOnStage() const;
  // True when this object and all its ancestors are visible (for input).
  bool isHittableChain() const;

 protected:
  double width_ = 0, height_ = 0;

 private:
  friend class Group;
  friend class Stage;
  Kind kind_;
  Group* parent_ = nullptr;
  bool removed_ = false;
  int nextListener_ = 1;
  std::vector<std::pair<int, std::shared_ptr<TouchListener>>> touch_;
  std::vector<std::pair<int, std::shared_ptr<TapListener>>> tap_;
  std::vector<std::function<void()>> finalize_;
  Lifetime lifetime_;
};

class Group : public DisplayObject {
 public:
  Group() : DisplayObject(Kind::Group) {}
  explicit Group(Kind k) : DisplayObject(k) {}

  // Inserts on top; an object that has a parent moves here. False (with a console line)
  // when this group or the child was removed, or the child is an ancestor of this group.
  // A group whose children live in an inner group (a scroll view's scrolled content) puts
  // them there, through whatever handle it is called.
  bool insert(const Ref<DisplayObject>& child);
  // 1-based position: 1 puts it behind the others; past the end puts it on top.
  bool insert(int index, const Ref<DisplayObject>& child);

  bool isGroup() const override { return true; }
  void draw(render::DrawContext& ctx) const override;
  // Drawn into a picture of its own and painted from it on later frames until something
  // inside changes (any child's place, look, text, picture or children), so a group of
  // static art costs one paint a frame. Its alpha then fades the picture as a whole, and its
  // place is kept to whole device pixels. A group that changes on most frames, or holds
  // something that moves with time, keeps its still children as pictures of their own
  // between the moving ones (see RendererOptions::stillLayers).
  bool cacheDrawing = false;
  bool remove(const Ref<DisplayObject>& child);  // removes it (and its subtree) for good
  bool remove(int index);
  int numChildren() const { return int(children_.size()); }
  Ref<DisplayObject> child(int index) const;  // 1-based, nullptr outside
  const std::vector<Ref<DisplayObject>>& children() const { return children_; }
  int indexOf(const DisplayObject* child) const;  // 1-based, 0 when absent

  double width() const override;
  double height() const override;
  void setWidth(double) override {}
  void setHeight(double) override {}
  Bounds localBounds() const override;
  bool hitsContentPoint(double cx, double cy) const override;

 protected:
  // Where insert() puts children: this group, or an inner one.
  virtual Group* contentGroup() { return this; }
  // Inserts into this group itself (a kind's own parts).
  bool insertHere(int index, const Ref<DisplayObject>& child);

 private:
  friend class DisplayObject;
  friend class Stage;
  void detach(DisplayObject* child);
  std::vector<Ref<DisplayObject>> children_;
};

// A group that clips its children to a w x h box around its anchor point.
class Container : public Group {
 public:
  Container(double w, double h) : Group(Kind::Container) { cw_ = w; ch_ = h; }
  double width() const override { return cw_; }
  double height() const override { return ch_; }
  void setWidth(double w) override { cw_ = w; }
  void setHeight(double h) override { ch_ = h; }
  Bounds clipBounds() const;  // in local coordinates
  Bounds localBounds() const override { return clipBounds(); }
  bool hitsContentPoint(double cx, double cy) const override;
  bool clipsChildren() const override { return true; }
  void draw(render::DrawContext& ctx) const override;

 protected:
  explicit Container(Kind k, double w, double h) : Group(k) { cw_ = w; ch_ = h; }

 private:
  double cw_, ch_;
};

class Image : public DisplayObject {
 public:
  Image() : DisplayObject(Kind::Image) {}
  std::shared_ptr<ImageData> data;  // whole picture, or the sheet's picture
  std::shared_ptr<ImageSheet> sheet;
  int frame = 0;  // 1-based frame of `sheet`, 0 for a whole picture
  std::string file;
  double naturalWidth = 0, naturalHeight = 0;
  // Refills the image with another file, keeping its size; false when it does not load.
  bool setImage(const std::string& file, files::Dir dir);
  void draw(render::DrawContext& ctx) const override;
};

struct SpriteSequence {
  std::string name;
  int start = 1, count = 1;    // frames start .. start+count-1, unless `frames` is given
  std::vector<int> frames;     // explicit frame list (repeats allowed)
  Ms time = 1000;              // one pass over the frames, split evenly
  int loopCount = 0;           // 0: forever, n: n passes
  std::string loopDirection = "forward";
  std::vector<int> frameList() const;
};

class Sprite : public DisplayObject {
 public:
  Sprite() : DisplayObject(Kind::Sprite) {}
  std::shared_ptr<ImageSheet> sheet;
  std::vector<SpriteSequence> sequences;

  bool setSequence(const std::string& name);  // shows its first frame, stopped
  void play();
  void pause();
  bool isPlaying() const { return playing_; }
  int currentFrame() const;      // sheet frame shown (1-based)
  int frameInSequence() const { return index_ + 1; }
  const std::string& sequence() const { return seqName_; }
  // Advanced by the stage once per frame.
  void update(Ms now);
  void draw(render::DrawContext& ctx) const override;

 private:
  const SpriteSequence* current() const;
  std::string seqName_;
  int seqIndex_ = 0;
  int index_ = 0;
  bool playing_ = false;
  Ms playedBefore_ = 0;  // ms of the sequence already played before the last play()
  Ms playStart_ = 0;
};

enum class TextAlign { Left, Center, Right };

class TextMetrics;

class Text : public DisplayObject {
 public:
  Text() : DisplayObject(Kind::Text) {}
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& font() const { return font_; }
  void setFont(std::string f);
  double fontSize() const { return fontSize_; }
  void setFontSize(double s);
  TextAlign align = TextAlign::Left;
  double wrapWidth() const { return wrap_; }  // 0: no wrapping
  void setWrapWidth(double w);
  double boxHeight() const { return boxHeight_; }  // 0: as measured
  void setBoxHeight(double h) { boxHeight_ = h; }

  double width() const override;
  double height() const override;
  void setWidth(double w) override { setWrapWidth(w); }
  void setHeight(double h) override { boxHeight_ = h; }
  // Measured size of the text (without the box), re-measured after any change.
  double measuredWidth() const;
  double measuredHeight() const;
  // Where its glyphs put ink, in its local space (empty for an empty text).
  Bounds inkBounds() const;
  // Bumped on every change that needs a new layout (the renderer caches by it).
  std::uint64_t layoutVersion() const { return version_; }
  void draw(render::DrawContext& ctx) const override;

 private:
  void remeasure() const;
  bool stale() const;
  std::string text_, font_;
  double fontSize_ = 14;
  double wrap_ = 0, boxHeight_ = 0;
  mutable bool measured_ = false;
  mutable double mw_ = 0, mh_ = 0;
  mutable std::uint64_t gen_ = 0;
  std::uint64_t version_ = 1;
};

class Shape : public DisplayObject {
 public:
  explicit Shape(Kind k) : DisplayObject(k) {}
  double cornerRadius = 0;      // rounded rect
  std::vector<Point> points;    // line / polyline, in local coordinates
  Bounds localBounds() const override;
  void draw(render::DrawContext& ctx) const override;
};

// --- Factories ---------------------------------------------------------------------------
// A null parent puts the object on the stage's top layer.
namespace display {
Ref<Group> newGroup(const Ref<Group>& parent = nullptr);
Ref<Container> newContainer(const Ref<Group>& parent, double w, double h);
// nullptr when the picture is missing or does not decode.
Ref<Image> newImage(const Ref<Group>& parent, const std::string& file, files::Dir dir);
Ref<Image> newImage(const Ref<Group>& parent, const std::string& file, files::Dir dir, double w, double h);
Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet, int frame);
Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet, int frame, double w, double h);
// An image of already decoded pixels (captures).
Ref<Image> newImage(const Ref<Group>& parent, const std::shared_ptr<ImageData>& data, double w, double h);
Ref<Sprite> newSprite(const Ref<Group>& parent, const std::shared_ptr<ImageSheet>& sheet,
                      std::vector<SpriteSequence> sequences);

struct TextOptions {
  std::string text;
  Ref<Group> parent;
  double x = 0, y = 0;
  double width = 0;   // wrap width; 0: one line per "\n"
  double height = 0;  // box height; 0: as measured
  std::string font;   // a registered font name; unknown or empty: the default font
  double fontSize = 14;
  TextAlign align = TextAlign::Left;
};
Ref<Text> newText(const TextOptions& options);
Ref<Shape> newRect(const Ref<Group>& parent, double x, double y, double w, double h);
Ref<Shape> newRoundedRect(const Ref<Group>& parent, double x, double y, double w, double h, double radius);
Ref<Shape> newCircle(const Ref<Group>& parent, double x, double y, double radius);
Ref<Shape> newLine(const Ref<Group>& parent, std::vector<Point> points);
// Puts obj into parent (or the top layer): for kinds made outside this file.
void place(const Ref<DisplayObject>& obj, const Ref<Group>& parent);
}  // namespace display

}  // namespace platform
