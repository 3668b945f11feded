/*
 * Reduces an object tree to one hash and a timed flag, and keeps at most one entry per object
 * under a key the caller gives. drawingSignature() starts walk(), which feeds a single Hasher from
 * the root down. The cache looks entries up by object address and then asks the weak owner whether
 * that address still belongs to the same object. It holds one reference to each kept surface, and
 * whatever removes an entry must destroy that reference and keep bytes_ equal to the sum of the
 * sizes left.
 */
#include "platform/render/filter_cache.hpp"

#include <cairo.h>

#include <bit>
#include <string_view>

#include "platform/render/fonts.hpp"

namespace platform::render {
namespace {

// A picture last used in frame 10 survives the sweep of frame 130 and goes in that of frame 131.
constexpr std::uint64_t kUnusedFrames = 120;           // drawn frames a picture waits unused
constexpr std::size_t kMaxBytes = std::size_t(256) << 20;  // all kept pictures together

// The result depends on the order of the calls. Text has to come as a string_view: a char pointer
// would pick the const void* overload and hash the address.
struct Hasher {
  std::uint64_t h = 0x9E3779B97F4A7C15ull;
  void add(std::uint64_t v) {
    // splitmix64 over the running value and the new one.
    std::uint64_t z = h ^ (v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    h = z ^ (z >> 31);
  }
  // 0.0 and -0.0 compare equal but differ in their bits, so both are hashed as 0.0.
  void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
  void add(int v) { add(std::uint64_t(std::int64_t(v))); }
  void add(bool v) { add(std::uint64_t(v)); }
  void add(const void* p) { add(std::uint64_t(reinterpret_cast<std::uintptr_t>(p))); }
  void add(std::string_view s) {
    // The length goes first to keep neighbouring strings apart: "ab", "c" hashes other values than
    // "a", "bc".
    add(std::uint64_t(s.size()));
    for (unsigned char c : s) add(std::uint64_t(c));
  }
  void add(const Rgba& c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
};

bool isTimedEffect(const Effect& fx) {
  if (fx.name == "myWobble") return true;
  if (fx.name != "filter.wobble") return false;
  // A wobble of no amplitude holds still.
  auto it = fx.params.find(std::string_view("amplitude"));
  // A missing amplitude counts as moving; only an explicit 0 holds still.
  return it == fx.params.end() || it->second != 0;
}

// Only ever sets `timed`, never clears it, so one moving effect marks the whole tree.
void addEffect(Hasher& h, const Effect& fx, bool& timed) {
  h.add(std::string_view(fx.name));
  for (auto& [k, v] : fx.params) {
    h.add(std::string_view(k));
    h.add(v);
  }
  if (isTimedEffect(fx)) timed = true;
}

void walk(Hasher& h, const DisplayObject& o, bool root, bool& timed, int depth, bool ownEffect = true) {
  h.add(int(o.kind()));
  if (depth > 200) return;  // the renderer does not draw deeper either
  if (!root) {
    // A child's own place and look; the root's are applied outside the filter.
    h.add(o.isVisible);
    h.add(o.alpha);
    h.add(o.x);
    h.add(o.y);
    h.add(o.xScale);
    h.add(o.yScale);
    h.add(o.rotation);
    h.add(int(o.blendMode));
    if (o.mask) {
      h.add(o.mask->image.get());
      h.add(o.mask->x);
      h.add(o.mask->y);
      h.add(o.mask->scaleX);
      h.add(o.mask->scaleY);
      h.add(o.mask->rotation);
    }
    // What lies inside a hidden child can change, or be timed, without touching the signature;
    // showing it again changes the hash through isVisible.
    if (!o.isVisible) return;
  }
  if (o.effect && (!root || ownEffect)) addEffect(h, *o.effect, timed);
  h.add(o.anchorX);
  h.add(o.anchorY);
  h.add(o.fill);
  h.add(o.stroke);
  h.add(o.strokeWidth);
  if (o.fillPattern) {
    auto& p = *o.fillPattern;
    h.add(p.image.get());
    h.add(p.x);
    h.add(p.y);
    h.add(p.scaleX);
    h.add(p.scaleY);
    h.add(p.repeat);
  }
  switch (o.kind()) {
    case Kind::Image: {
      auto& i = static_cast<const Image&>(o);
      h.add(i.data.get());
      h.add(i.sheet.get());
      h.add(i.frame);
      h.add(i.naturalWidth);
      h.add(i.naturalHeight);
      h.add(o.width());
      h.add(o.height());
      return;
    }
    case Kind::Sprite: {
      auto& s = static_cast<const Sprite&>(o);
      h.add(s.sheet.get());
      h.add(s.currentFrame());
      h.add(o.width());
      h.add(o.height());
      return;
    }
    case Kind::Text: {
      auto& t = static_cast<const Text&>(o);
      // The characters are not hashed here, so a change of text shows only through
      // layoutVersion().
      h.add(t.layoutVersion());
      h.add(int(t.align));
      h.add(t.wrapWidth());
      h.add(t.boxHeight());
      h.add(Fonts::get().generation());
      return;
    }
    case Kind::Rect:
    case Kind::RoundedRect:
    case Kind::Circle:
    case Kind::Line: {
      auto& s = static_cast<const Shape&>(o);
      h.add(o.width());
      h.add(o.height());
      h.add(s.cornerRadius);
      // The count keeps the coordinates from running into the values hashed after them.
      h.add(std::uint64_t(s.points.size()));
      for (auto& p : s.points) {
        h.add(p.x);
        h.add(p.y);
      }
      return;
    }
    case Kind::Custom:
      // A kind of its own says when its drawing changes, or it counts as changing always.
      if (auto v = o.drawingVersion())
        h.add(*v);
      else
        timed = true;
      // Unlike the kinds that return above, a custom one goes on to its clip size and children.
      break;
    default: break;
  }
  if (o.clipsChildren()) {
    h.add(o.width());
    h.add(o.height());
  }
  if (o.isGroup()) {
    auto& g = static_cast<const Group&>(o);
    h.add(g.numChildren());
    // Children are hashed in list order, so swapping two of them gives another hash.
    for (auto& c : g.children())
      if (!c->isRemoved()) walk(h, *c, false, timed, depth + 1);
  }
}

std::size_t bytesOf(cairo_surface_t* s) {
  if (!s) return 0;
  return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

}  // namespace

Signature drawingSignature(const DisplayObject& obj, bool ownEffect) {
  Hasher h;
  Signature s;
  walk(h, obj, true, s.timed, 0, ownEffect);
  s.hash = h.h;
  return s;
}

FilterCache::~FilterCache() { clear(); }

void FilterCache::clear() {
  for (auto& [k, e] : map_)
    if (e.surface) cairo_surface_destroy(e.surface);
  map_.clear();
  bytes_ = 0;
}

// A new object may get the address of a freed one; the expired owner then locks to null and the
// old picture is not taken for its own. The pointer returned holds until the entry is erased.
const FilterCache::Entry* FilterCache::find(const DisplayObject& obj, std::uint64_t key, std::uint64_t frame) {
  auto it = map_.find(&obj);
  if (it == map_.end() || it->second.key != key || !it->second.surface || it->second.owner.lock().get() != &obj)
    return nullptr;
  it->second.usedAt = frame;
  return &it->second;
}

// Leaves usedAt alone, and the entry may have no surface.
const FilterCache::Entry* FilterCache::peek(const DisplayObject& obj) const {
  auto it = map_.find(&obj);
  return it == map_.end() || it->second.owner.lock().get() != &obj ? nullptr : &it->second;
}

// `obj` is only compared, never dereferenced.
void FilterCache::touch(const DisplayObject* obj, std::uint64_t frame) {
  auto it = map_.find(obj);
  if (it != map_.end() && it->second.owner.lock().get() == obj) it->second.usedAt = frame;
}

// The old entry is erased before `entry` is read, so `entry` must not be the one inside map_, and
// its surface needs a reference of its own.
void FilterCache::store(const DisplayObject& obj, const Entry& entry) {
  if (auto it = map_.find(&obj); it != map_.end()) {
    bytes_ -= bytesOf(it->second.surface);
    if (it->second.surface) cairo_surface_destroy(it->second.surface);
    map_.erase(it);
  }
  const std::size_t size = bytesOf(entry.surface);
  // A 56 MiB picture leaves 200 MiB for the others. One over the limit empties the cache and is
  // still kept; the test stops the unsigned subtraction from wrapping.
  dropOldestUntil(size > kMaxBytes ? 0 : kMaxBytes - size);
  map_[&obj] = entry;
  bytes_ += size;
}

void FilterCache::sweep(std::uint64_t frame) {
  for (auto it = map_.begin(); it != map_.end();) {
    auto owner = it->second.owner.lock();
    if (!owner || owner->isRemoved() || frame > it->second.usedAt + kUnusedFrames) {
      bytes_ -= bytesOf(it->second.surface);
      if (it->second.surface) cairo_surface_destroy(it->second.surface);
      it = map_.erase(it);
    } else {
      ++it;
    }
  }
}

// Scans the whole map for each entry it drops. Entries without a surface can go too, though they
// free no bytes.
void FilterCache::dropOldestUntil(std::size_t bytes) {
  while (bytes_ > bytes && !map_.empty()) {
    auto oldest = map_.begin();
    for (auto it = map_.begin(); it != map_.end(); ++it)
      if (it->second.usedAt < oldest->second.usedAt) oldest = it;
    bytes_ -= bytesOf(oldest->second.surface);
    if (oldest->second.surface) cairo_surface_destroy(oldest->second.surface);
    map_.erase(oldest);
  }
}

}  // namespace platform::render
