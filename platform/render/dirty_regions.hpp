#pragma once
// What changed on screen between two frames. The renderer lists, frame after frame, every
// piece of the tree it draws as one unit (a picture, a text, a shape, a cached or filtered
// group...) with a key of everything its pixels depend on and the device pixels it may touch.
// Comparing two lists gives the boxes to redraw: the old and the new box of each piece that
// changed, appeared or went away. A change in the drawing order of pieces both frames show
// asks for the whole frame, and so do boxes covering most of it.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {
class DisplayObject;
}

namespace platform::render {

// A rectangle of device pixels, [x0, x1) x [y0, y1).
struct PixelBox {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x1 <= x0 || y1 <= y0; }
  long long area() const { return empty() ? 0 : (long long)(x1 - x0) * (y1 - y0); }
  bool intersects(const PixelBox& o) const { return !empty() && !o.empty() && x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  PixelBox unite(const PixelBox& o) const;
  PixelBox intersect(const PixelBox& o) const;
  bool operator==(const PixelBox&) const = default;
};

class FrameDiff {
 public:
  struct Piece {
    const DisplayObject* obj = nullptr;
    std::weak_ptr<const DisplayObject> owner;  // tells a freed object from a new one at its address
    std::uint64_t key = 0;
    PixelBox box;
    bool changing = false;  // changes by itself (timed effects): redrawn whenever it shows
  };
  struct Result {
    bool full = false;
    std::vector<PixelBox> boxes;  // when not full: disjoint enough boxes to redraw (maybe none)
  };

  // Starts this frame's list.
  void begin() { next_.clear(); }
  void add(Piece p) { next_.push_back(std::move(p)); }
  // Compares this frame's list with the last one's and keeps it for the next frame.
  // fullShare: the part of the w x h frame above which the whole frame is redrawn.
  Result finish(int w, int h, bool forceFull, double fullShare = 0.55);
  const std::vector<Piece>& pieces() const { return last_; }

  // Boxes merged until at most `maxBoxes` remain and no two overlap (touching boxes whose
  // union wastes little become one).
  static std::vector<PixelBox> merge(std::vector<PixelBox> boxes, std::size_t maxBoxes = 12);

 private:
  std::vector<Piece> last_, next_;
  std::unordered_map<const DisplayObject*, std::size_t> index_;
};

}  // namespace platform::render
