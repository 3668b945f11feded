/*
 * Holds the cairo surfaces drawn for display groups and counts their bytes. A caller gets a
 * group's record through of or find, hands finished surfaces to keep or keepGliding, and calls
 * dropStale once the record's runs and roles describe the current plan. sweep then empties records
 * by frame number. Surfaces leave here through release, which lowers bytes_ and gives up the cairo
 * reference together, so the count and the surfaces stay in step.
 */
#include "platform/render/still_layers.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform::render {
namespace {

std::size_t bytesOf(cairo_surface_t* s) {
  if (!s) return 0;
  return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

}  // namespace

bool StillLayerCache::sameFraction(const Picture& p, double x, double y) {
  // Floor, unlike truncation, gives negative places the same fraction as positive ones: -0.25 and
  // 3.75 both give 0.75.
  auto fraction = [](double v) { return v - std::floor(v); };
  return std::abs(fraction(p.tx) - fraction(x)) < 1e-3 && std::abs(fraction(p.ty) - fraction(y)) < 1e-3;
}

std::vector<PixelBox> StillLayerCache::inkedTiles(cairo_surface_t* surface) {
  std::vector<PixelBox> boxes;
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  // Bytes to 32-bit pixels; the scan below reads alpha from the top byte of each.
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  // Without pixels to read, the whole surface counts as inked, so nothing is left unpainted.
  if (!data) return {{0, 0, w, h}};
  for (int ty = 0; ty < h; ty += kTile) {
    const int y1 = std::min(h, ty + kTile);
    int open = -1;  // the first tile of the boxes's run in this row of tiles
    for (int tx = 0; tx < w; tx += kTile) {
      const int x1 = std::min(w, tx + kTile);
      bool inked = false;
      for (int y = ty; y < y1 && !inked; ++y) {
        const std::uint32_t* row = data + std::ptrdiff_t(y) * stride;
        for (int x = tx; x < x1; ++x)
          if (row[x] >> 24) {
            inked = true;
            break;
          }
      }
      // With w 100 and ink in the tiles at 32 and 64, open becomes 32 and the empty tile at 96
      // closes the box as left 32, right 96.
      if (inked && open < 0) open = tx;
      if (!inked && open >= 0) {
        boxes.push_back({open, ty, tx, y1});
        open = -1;
      }
    }
    // A run reaching the right edge ends at w, as the last tile may be narrower than kTile.
    if (open >= 0) boxes.push_back({open, ty, w, y1});
  }
  return boxes;
}

StillLayerCache::~StillLayerCache() {
  for (auto& [k, g] : map_) dropAll(g);
}

void StillLayerCache::dropAll(Group& g) {
  for (auto& p : g.pictures) release(p);
  g.pictures.clear();
  for (auto& [c, p] : g.gliding) release(p);
  g.gliding.clear();
}

void StillLayerCache::release(const Picture& p) {
  bytes_ -= bytesOf(p.surface);
  if (p.surface) cairo_surface_destroy(p.surface);
}

StillLayerCache::Group& StillLayerCache::of(const DisplayObject& obj) {
  Group& g = map_[&obj];
  if (g.owner.lock().get() != &obj) {
    // Group holds bare surface pointers, so overwriting it without this would leak them and leave
    // bytes_ too high.
    dropAll(g);
    g = Group{};
    g.owner = obj.weak_from_this();
  }
  return g;
}

StillLayerCache::Group* StillLayerCache::find(const DisplayObject& obj) {
  auto it = map_.find(&obj);
  return it == map_.end() || it->second.owner.lock().get() != &obj ? nullptr : &it->second;
}

void StillLayerCache::keep(Group& g, const Picture& picture) {
  for (auto it = g.pictures.begin(); it != g.pictures.end(); ++it)
    if (it->key == picture.key) {
      release(*it);
      g.pictures.erase(it);
      break;
    }
  // The limit passed on is the room beside the newcomer: 10 MiB leaves 54 of 64. For an oversized
  // picture the unsigned subtraction would wrap, hence 0.
  const std::size_t size = bytesOf(picture.surface);
  dropOldestUntil(size > kMaxBytes ? 0 : kMaxBytes - size, &g);
  g.pictures.push_back(picture);
  bytes_ += size;
}

void StillLayerCache::keepGliding(Group& g, const DisplayObject* child, const Picture& picture) {
  if (auto it = g.gliding.find(child); it != g.gliding.end()) {
    release(it->second);
    g.gliding.erase(it);
  }
  const std::size_t size = bytesOf(picture.surface);
  dropOldestUntil(size > kMaxBytes ? 0 : kMaxBytes - size, &g);
  g.gliding[child] = picture;
  bytes_ += size;
}

void StillLayerCache::dropStale(Group& g) {
  std::erase_if(g.pictures, [&](Picture& p) {
    const bool used = std::any_of(g.runs.begin(), g.runs.end(), [&](const Run& r) { return r.key == p.key; });
    if (!used) release(p);
    return !used;
  });
  std::erase_if(g.gliding, [&](auto& entry) {
    const auto role = g.roles.find(entry.first);
    // A child that is now drawn live or belongs to a run loses its own picture.
    const bool used = role != g.roles.end() && (role->second == kGlide || role->second == kTurn);
    if (!used) release(entry.second);
    return !used;
  });
}

void StillLayerCache::sweep(std::uint64_t frame) {
  for (auto it = map_.begin(); it != map_.end();) {
    auto owner = it->second.owner.lock();
    if (!owner || owner->isRemoved()) {
      dropAll(it->second);
      it = map_.erase(it);
      continue;
    }
    // Only the pictures go; the record keeps its children's change history. Shown at 100, a group
    // keeps them at frame 130 and loses them at 131.
    if (frame > it->second.shownAt + kUnusedFrames) dropAll(it->second);
    ++it;
  }
}

std::size_t StillLayerCache::pictures() const {
  std::size_t n = 0;
  for (const auto& [k, g] : map_) n += g.pictures.size() + g.gliding.size();
  return n;
}

void StillLayerCache::dropOldestUntil(std::size_t bytes, const Group* keepGroup) {
  // Groups without pictures are passed over, so each round empties one that has some and the loop
  // ends.
  while (bytes_ > bytes) {
    Group* oldest = nullptr;
    for (auto& [k, g] : map_)
      if (&g != keepGroup && (!g.pictures.empty() || !g.gliding.empty()) && (!oldest || g.shownAt < oldest->shownAt))
        oldest = &g;
    if (!oldest) return;
    dropAll(*oldest);
  }
}

}  // namespace platform::render
