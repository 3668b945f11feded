#include "platform/render/dirty_regions.hpp"

#include <algorithm>

namespace platform::render {

PixelBox PixelBox::unite(const PixelBox& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(x0, o.x0), std::min(y0, o.y0), std::max(x1, o.x1), std::max(y1, o.y1)};
}

PixelBox PixelBox::intersect(const PixelBox& o) const {
  PixelBox r{std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
  return r.empty() ? PixelBox{} : r;
}

std::vector<PixelBox> FrameDiff::merge(std::vector<PixelBox> boxes, std::size_t maxBoxes) {
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(), [](const PixelBox& b) { return b.empty(); }), boxes.end());
  if (boxes.size() > 64) {
    // Many small changes: their common box (the screen's busy part, as a rule).
    PixelBox all;
    for (auto& b : boxes) all = all.unite(b);
    return {all};
  }
  // Overlapping boxes, and boxes whose union costs little more than the two, become one;
  // then the cheapest pairs until few enough remain.
  auto waste = [](const PixelBox& a, const PixelBox& b) { return a.unite(b).area() - a.area() - b.area(); };
  bool merged = true;
  while (merged) {
    merged = false;
    for (std::size_t i = 0; i < boxes.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const auto& a = boxes[i];
        const auto& b = boxes[j];
        if (a.intersects(b) || waste(a, b) <= (a.area() + b.area()) / 4) {
          boxes[i] = a.unite(b);
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
      }
    if (!merged && boxes.size() > maxBoxes) {
      std::size_t bi = 0, bj = 1;
      long long best = -1;
      for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
          if (const long long w = waste(boxes[i], boxes[j]); best < 0 || w < best) best = w, bi = i, bj = j;
      boxes[bi] = boxes[bi].unite(boxes[bj]);
      boxes.erase(boxes.begin() + std::ptrdiff_t(bj));
      merged = true;
    }
  }
  return boxes;
}

FrameDiff::Result FrameDiff::finish(int w, int h, bool forceFull, double fullShare) {
  Result r;
  std::vector<PixelBox> boxes;
  if (!forceFull) {
    index_.clear();
    index_.reserve(last_.size());
    for (std::size_t i = 0; i < last_.size(); ++i) index_.emplace(last_[i].obj, i);
    std::vector<char> seen(last_.size(), 0);
    std::size_t lastIndex = 0;
    bool first = true;
    for (const Piece& p : next_) {
      auto it = index_.find(p.obj);
      if (it != index_.end() && !seen[it->second]) {
        const Piece& old = last_[it->second];
        // The same object only while it is alive: an address may be taken by a new one.
        const auto alive = old.owner.lock();
        if (alive && alive.get() == p.obj) {
          seen[it->second] = 1;
          if (!first && it->second < lastIndex) {
            forceFull = true;  // two pieces changed places in the drawing order
            break;
          }
          first = false;
          lastIndex = it->second;
          if (p.changing || old.changing || p.key != old.key || !(p.box == old.box)) {
            boxes.push_back(old.box);
            if (!(p.box == old.box)) boxes.push_back(p.box);
          }
          continue;
        }
      }
      boxes.push_back(p.box);
    }
    if (!forceFull)
      for (std::size_t i = 0; i < last_.size(); ++i)
        if (!seen[i]) boxes.push_back(last_[i].box);
  }
  std::swap(last_, next_);
  next_.clear();
  if (forceFull) {
    r.full = true;
    return r;
  }
  const PixelBox screen{0, 0, w, h};
  for (auto& b : boxes) b = b.intersect(screen);
  r.boxes = merge(std::move(boxes));
  long long area = 0;
  for (auto& b : r.boxes) area += b.area();
  if (double(area) > fullShare * double(w) * double(h)) {
    r.full = true;
    r.boxes.clear();
  }
  return r;
}

}  // namespace platform::render
