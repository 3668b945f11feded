#pragma once
// Draws the display tree with Cairo and Pango into an ARGB image of the content area at a
// chosen pixel scale (device pixels per content unit).
//
// Alpha multiplies down the tree (a group at 0.5 halves its children); masks, fill filters
// and blend modes on groups draw the subtree off-screen first. Pictures that have no pixels
// draw as a marked placeholder box of the object's size and are named once on the console.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/render/dirty_regions.hpp"
#include "platform/render/filters.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;
typedef struct _PangoLayout PangoLayout;

namespace platform {
class Runtime;
class Stage;
}  // namespace platform

namespace platform::render {

class CairoImage;
class Renderer;

// What a kind's draw() gets: the Cairo context in the object's local space (content units),
// the alpha to draw with, and the renderer's own drawing of the standard parts.
class DrawContext {
 public:
  cairo_t* cairo() const { return cr_; }
  double opacity() const { return opacity_; }
  // Draws a child with its own transform, alpha, mask and filter.
  void drawChild(const DisplayObject& child) const;
  // The standard kinds' drawing, for kinds that build on them.
  void drawImage(const DisplayObject& obj, const ImageData* data, const ImageSheet* sheet, int frame) const;
  void drawText(const Text& text) const;
  void drawShape(const Shape& shape) const;

 private:
  friend class Renderer;
  DrawContext(Renderer& r, cairo_t* cr, double opacity) : renderer_(r), cr_(cr), opacity_(opacity) {}
  Renderer& renderer_;
  cairo_t* cr_;
  double opacity_;
};
class FilterCache;
class StillLayerCache;
struct Signature;

struct RendererOptions {
  double pixelScale = 1;
  Rgba clearColor{0, 0, 0, 1};  // what shows where nothing is drawn
  // Each frame redraws only the boxes of what changed since the last one (the whole frame
  // when most of it changed, nothing when nothing did); false redraws everything each time.
  bool dirtyRegions = true;
  // A wobble over content that holds still lays its pixels straight into the frame where it
  // can (the same pixels as painting them from a picture of their own); false paints always.
  bool wobbleOver = true;
  // A wobble leaves out what an opaque wobble drawn over it later covers whole (the same
  // pixels in the end); false works out every pixel.
  bool wobbleLeavesCovered = true;
  // Threads besides the drawing one that share a wobble over a large picture (fewer when the
  // processor has fewer; the same pixels); 0 keeps all on the drawing thread. The renderer
  // made last decides for the process.
  int pixelHelpers = 3;
  // A cached group that holds something moving (a wobble, a playing sprite, a child that
  // changes frame after frame) keeps its still children as pictures: each run of them
  // between two moving ones is one picture, painted where the run stands in the drawing
  // order, and the moving children are drawn live between them (one that only moves, from a
  // picture of its own on whole pixels). False draws such a group directly.
  bool stillLayers = true;
};

class Renderer {
 public:
  Renderer(Stage& stage, RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Brings the frame image up to date with the stage: the first frame and one after
  // redrawAll() are drawn whole, later ones only where something changed.
  void render();
  // The next render() draws the whole frame (after the image was written to from outside).
  void redrawAll() { fullNext_ = true; }
  // Device pixel boxes the last render() drew: the whole frame, a few boxes, or none.
  const std::vector<PixelBox>& lastRedrawn() const { return redraw_; }
  // The frame image: ARGB32, premultiplied, pixelWidth() x pixelHeight(); nullptr until the
  // first render().
  cairo_surface_t* frame() const { return frame_; }
  int pixelWidth() const { return pw_; }
  int pixelHeight() const { return ph_; }
  double pixelScale() const { return options_.pixelScale; }
  // render() calls so far, whether or not they had anything to draw.
  std::uint64_t framesDrawn() const { return drawn_; }
  // A copy of the frame image (nullptr before the first render).
  std::shared_ptr<CairoImage> snapshot() const;
  // Writes the frame image as PNG to a path of the machine (headless screenshots).
  bool writePng(const std::string& path) const;

  // Draws `obj` and its subtree into cr, whose matrix maps content units to its pixels.
  // withOwnTransform false draws it as if it stood at the origin unrotated and unscaled.
  void drawObject(cairo_t* cr, const DisplayObject& obj, bool withOwnTransform = true);

  // Seconds since the runtime started, read by the custom vertex effect and the wobble.
  double effectTime() const;

  // Layouts kept for text objects (for tests of the cache).
  std::size_t cachedLayouts() const { return layouts_.size(); }
  std::uint64_t layoutBuilds() const { return layoutBuilds_; }
  // Pixel filters run so far (a filtered object whose drawing did not change is painted from
  // the picture kept last time, without running its filter), and the pictures kept.
  std::uint64_t filterRuns() const { return filterRuns_; }
  // Pictures of cached groups drawn so far (a cached group that did not change is painted
  // from the picture it has).
  std::uint64_t cachedGroupDraws() const { return cachedGroupDraws_; }
  std::size_t cachedFilterPictures() const;
  // Pictures of the still runs (and gliding children) of moving cached groups made so far,
  // and those kept now.
  std::uint64_t cachedLayerDraws() const { return layerDraws_; }
  std::size_t cachedLayerPictures() const;
  std::size_t cachedLayerBytes() const;
  // Pixels wobbles left to an opaque wobble drawn over them, so far.
  std::uint64_t wobblePixelsLeftCovered() const { return leftCovered_; }

 private:
  friend class DrawContext;
  struct LayoutEntry {
    std::weak_ptr<DisplayObject> owner;
    std::uint64_t version = 0;
    double width = -1;
    PangoLayout* layout = nullptr;
    bool measured = false;  // ink and logical hold the layout's extents (Pango units)
    int ink[4] = {0, 0, 0, 0}, logical[4] = {0, 0, 0, 0};
  };
  // What the last survey found of an object: the device pixels its drawing may touch (its
  // subtree's for a group), and whether it is drawn as one piece.
  // How a cached group is drawn this frame.
  struct CachePlan {
    std::uint64_t key = 0;
    bool fromPicture = false;  // else drawn directly
    int changes = 0;
    PixelBox box;  // of a picture to make (empty when the one kept stands)
  };
  struct Surveyed {
    PixelBox box;
    bool piece = false;
    std::optional<CachePlan> cache;
  };
  // Lists the pieces of this frame (dirty regions) and the boxes of everything drawn.
  PixelBox survey(const DisplayObject& obj, const cairo_matrix_t* parent, double opacity, const PixelBox& clip,
                  int depth);
  bool deviceExtent(const DisplayObject& obj, const cairo_matrix_t* m, int depth, Bounds& out);
  bool inRedraw(const PixelBox& box) const;
  void draw(cairo_t* cr, const DisplayObject& obj, double opacity, bool applyTransform);
  void drawContent(cairo_t* cr, const DisplayObject& obj, double opacity);
  void drawImage(cairo_t* cr, const DisplayObject& obj, const ImageData* data, const ImageSheet* sheet, int frame,
                 double opacity);
  void drawText(cairo_t* cr, const Text& t, double opacity);
  void drawShape(cairo_t* cr, const Shape& s, double opacity);
  void drawPlaceholder(cairo_t* cr, const DisplayObject& obj, const std::string& name, double opacity);
  void drawMasked(cairo_t* cr, const DisplayObject& obj, double opacity);
  void drawFiltered(cairo_t* cr, const DisplayObject& obj, double opacity);
  void drawPixelFiltered(cairo_t* cr, const DisplayObject& obj, double opacity);
  // False when the content is to be drawn afresh this time. whole: the content's pixels.
  // s, made or grown to at least w x h pixels.
  static cairo_surface_t* reusable(cairo_surface_t*& s, int w, int h);
  bool drawWobbleOfKept(cairo_t* cr, const DisplayObject& obj, double opacity, const PixelBox& whole, double pad);
  // The key of the content a wobble keeps, drawn with the matrix m.
  std::uint64_t keptWobbleKey(const DisplayObject& obj, const cairo_matrix_t& m, double pad, bool* timed = nullptr);
  // Where, in each row of the device pixels `part` that the wobble of obj is about to draw, a
  // wobble drawn after it in the same picture lays opaque pixels: x0, x1 per row, in the
  // part's own pixels. False when nothing is known to cover it.
  bool coveredLater(const DisplayObject& obj, const PixelBox& part, std::vector<int>& x0, std::vector<int>& x1);
  // The pixels of cr's target under the device pixels `part`, when a normal paint at `op`
  // there may be written straight into them; x, y: the target's pixel offset from device space.
  struct OverTarget : filters::Over {
    int x = 0, y = 0;
  };
  std::optional<OverTarget> overTarget(cairo_t* cr, const PixelBox& part, double op, BlendMode blend);
  // False when the group is to be drawn directly this time.
  bool drawCached(cairo_t* cr, const DisplayObject& obj, double opacity);
  // Decides whether the cached group is painted from a picture (true) or drawn directly.
  bool planCached(const DisplayObject& obj, const cairo_matrix_t& m, const Signature& sig, CachePlan& plan);
  // A moving cached group: sorts its children into the still runs and the moving ones, for
  // this frame (the survey plans it; drawing paints the runs' pictures between the others).
  void planLayers(const DisplayObject& obj, const cairo_matrix_t& m);
  // False when the group is to be drawn directly this time.
  bool drawLayered(cairo_t* cr, const DisplayObject& obj, double opacity);
  // Inside a layered group's drawing: true when obj was taken care of (its run painted, or
  // left out of the run being made); else it is drawn as usual.
  bool layerHandles(cairo_t* cr, const DisplayObject& obj, double opacity, bool& live);
  bool paintLayer(cairo_t* cr, int index);
  // A child of a layered group drawn alone into a picture at device resolution: with the
  // device matrix base, and its own transform on it when ownTransform; m is its device matrix
  // (for its extent). nullptr where it does not fit a picture, or shows nothing (shows false).
  cairo_surface_t* childPicture(const DisplayObject& obj, const cairo_matrix_t& base, bool ownTransform,
                                const cairo_matrix_t& m, PixelBox& box, bool& shows);
  bool paintGliding(cairo_t* cr, const DisplayObject& obj, double opacity);
  bool paintTurning(cairo_t* cr, const DisplayObject& obj, double opacity);
  PangoLayout* layoutFor(const Text& t);
  // The layout's ink and logical rectangles (x, y, width, height in Pango units), kept with it.
  const LayoutEntry& measuredLayout(const Text& t);
  void sweepLayouts();

  Stage& stage_;
  RendererOptions options_;
  int pw_ = 0, ph_ = 0;
  cairo_surface_t* frame_ = nullptr;
  // Pictures used again frame after frame: the wobble's output, and content drawn for it.
  cairo_surface_t* scratch_ = nullptr;
  cairo_surface_t* offscreen_ = nullptr;
  std::uint64_t drawn_ = 0;
  std::unordered_map<const DisplayObject*, LayoutEntry> layouts_;
  std::uint64_t layoutBuilds_ = 0;
  std::unique_ptr<FilterCache> filterCache_;
  std::uint64_t filterRuns_ = 0;
  std::uint64_t leftCovered_ = 0;
  std::uint64_t cachedGroupDraws_ = 0;
  std::uint64_t layerDraws_ = 0;
  std::unique_ptr<StillLayerCache> layers_;
  struct ActiveLayers;
  ActiveLayers* activeLayers_ = nullptr;  // the layered group being drawn, innermost
  int depth_ = 0;
  // What draw() is inside of, outermost first: each object, the matrix and opacity it was
  // drawn under (its parent's, before its own place).
  struct Drawing {
    const DisplayObject* obj;
    Affine parent;
    double opacity;
  };
  std::vector<Drawing> drawing_;
  // Dirty regions.
  FrameDiff diff_;
  std::unordered_map<const DisplayObject*, Surveyed> surveyed_;
  std::vector<PixelBox> redraw_;
  bool fullNext_ = true;
  bool drawingStage_ = false;  // render() is drawing the stage (the survey's plans hold)
  bool cull_ = false;          // and leaves out what lies outside the boxes to redraw
};

// Puts a renderer on the runtime: the file image provider and the Pango text metrics on the
// stage, and a frame hook that redraws after every frame in which something happened (and
// on the first). onFrame runs after each redraw (the desktop window uploads the image).
namespace detail {
// The renderer install() made last (captures draw with it when it is still there).
void setActive(const std::shared_ptr<Renderer>& r);
std::shared_ptr<Renderer> active();
}  // namespace detail

std::shared_ptr<Renderer> install(Runtime& rt, RendererOptions options = {},
                                  std::function<void(Renderer&)> onFrame = {});

}  // namespace platform::render
