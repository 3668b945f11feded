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
  auto fraction = [](double v) { return v - std::floor(v); };
  return std::abs(fraction(p.tx) - fraction(x)) < 1e-3 && std::abs(fraction(p.ty) - fraction(y)) < 1e-3;
}

StillLayerCache::~StillLayerCache() {
  for (auto& [k, g] : map_)
    for (auto& p : g.pictures) release(p);
}

void StillLayerCache::release(Picture& p) {
  bytes_ -= bytesOf(p.surface);
  if (p.surface) cairo_surface_destroy(p.surface);
  p.surface = nullptr;
}

StillLayerCache::Group& StillLayerCache::of(const DisplayObject& obj) {
  Group& g = map_[&obj];
  if (g.owner.lock().get() != &obj) {
    for (auto& p : g.pictures) release(p);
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
  const std::size_t size = bytesOf(picture.surface);
  dropOldestUntil(size > kMaxBytes ? 0 : kMaxBytes - size, &g);
  g.pictures.push_back(picture);
  bytes_ += size;
}

void StillLayerCache::dropStale(Group& g) {
  std::erase_if(g.pictures, [&](Picture& p) {
    const bool used = std::any_of(g.runs.begin(), g.runs.end(), [&](const Run& r) { return r.key == p.key; });
    if (!used) release(p);
    return !used;
  });
}

void StillLayerCache::sweep(std::uint64_t frame) {
  for (auto it = map_.begin(); it != map_.end();) {
    auto owner = it->second.owner.lock();
    if (!owner || owner->isRemoved()) {
      for (auto& p : it->second.pictures) release(p);
      it = map_.erase(it);
      continue;
    }
    if (frame > it->second.shownAt + kUnusedFrames) {
      for (auto& p : it->second.pictures) release(p);
      it->second.pictures.clear();
    }
    ++it;
  }
}

std::size_t StillLayerCache::pictures() const {
  std::size_t n = 0;
  for (const auto& [k, g] : map_) n += g.pictures.size();
  return n;
}

void StillLayerCache::dropOldestUntil(std::size_t bytes, const Group* keepGroup) {
  while (bytes_ > bytes) {
    Group* oldest = nullptr;
    for (auto& [k, g] : map_)
      if (&g != keepGroup && !g.pictures.empty() && (!oldest || g.shownAt < oldest->shownAt)) oldest = &g;
    if (!oldest) return;
    for (auto& p : oldest->pictures) release(p);
    oldest->pictures.clear();
  }
}

}  // namespace platform::render
