#pragma once
// Filtered pictures and pictures of cached groups kept between frames: an object with a pixel filter (blur, desaturate,
// bulge) is drawn off-screen and filtered only when something its drawing depends on has
// changed; otherwise the picture of the last time is painted again. Moving the object by whole
// device pixels keeps its picture; turning or scaling it, changing it, its children or the
// filter's parameters makes a new one. Filters that move with time (the wobble, the vertex
// effect anywhere inside) and filters over a kind of its own that gives no drawingVersion()
// are drawn anew every frame and not kept.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/display/display.hpp"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::render {

struct Signature {
  std::uint64_t hash = 0;
  bool timed = false;  // the drawing changes with time by itself
};

// What the drawing of `obj` and its subtree depends on, leaving out its own place, turn, scale,
// alpha, blend mode and mask (the renderer applies those outside the filter).
// ownEffect false leaves out the object's own effect (what is drawn before it runs).
Signature drawingSignature(const DisplayObject& obj, bool ownEffect = true);

class FilterCache {
 public:
  struct Entry {
    std::weak_ptr<const DisplayObject> owner;
    std::uint64_t key = 0;
    double tx = 0, ty = 0;  // the device translation the picture was made at
    int x = 0, y = 0;       // where its corner went then, in device pixels
    cairo_surface_t* surface = nullptr;  // none while a cached group changes frame after frame
    std::uint64_t usedAt = 0;
    int changes = 0;  // frames in a row whose key differed from the one before
    // Of a wobble's kept content, for each row of the picture: where its longest run of
    // opaque pixels starts and ends (two numbers a row; empty when not worked out).
    std::vector<int> opaque;
  };
  FilterCache() = default;
  ~FilterCache();
  FilterCache(const FilterCache&) = delete;
  FilterCache& operator=(const FilterCache&) = delete;

  // The picture kept for `obj` under `key`, or nullptr. Marks it used in `frame`.
  const Entry* find(const DisplayObject& obj, std::uint64_t key, std::uint64_t frame);
  // What is kept for `obj` under any key, or nullptr.
  const Entry* peek(const DisplayObject& obj) const;
  // Marks what is kept for `obj` used in `frame` (it still shows, though it was not drawn).
  void touch(const DisplayObject* obj, std::uint64_t frame);
  // Keeps `surface` (takes its reference) as the picture of `obj`, replacing the last one.
  void store(const DisplayObject& obj, const Entry& entry);
  // Lets go of the pictures of removed or freed objects and of those not drawn for a while.
  void sweep(std::uint64_t frame);
  std::size_t size() const { return map_.size(); }
  void clear();

 private:
  void dropOldestUntil(std::size_t bytes);
  std::unordered_map<const DisplayObject*, Entry> map_;
  std::size_t bytes_ = 0;
};

}  // namespace platform::render
