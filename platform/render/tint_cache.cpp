/*
 * Makes altered copies of cairo image surfaces and hands back the same copy while its inputs stay
 * equal. Tinted, reduced and turned copies share one map, keyed by a number attached to the source
 * surface plus the details of the change. A lookup marks the copy with the current sweep count,
 * and sweep removes what was not marked since the sweep before, along with copies of freed
 * sources. Inserting first evicts the longest unused copies to make room, which is why a returned
 * surface is only borrowed until the next call.
 */
#include "platform/render/tint_cache.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::render {
namespace {

constexpr std::size_t kMaxBytes = std::size_t(128) << 20;  // all copies together

// Every picture surface that was ever tinted carries a number of its own (never used again,
// unlike its address); when the surface is freed its number goes on the freed list, which
// the next sweep clears out of the cache.
cairo_user_data_key_t pictureKey;
// Numbers start at 1, leaving 0 to mean that a surface could not be given one.
std::uint64_t nextPicture = 1;

std::vector<std::uint64_t>& freedPictures() {
  static auto* list = new std::vector<std::uint64_t>();  // outlives every surface
  return *list;
}

// Cairo calls this when the surface is destroyed. It only notes the number and leaves the cache's
// maps alone.
void pictureFreed(void* data) {
  auto* id = static_cast<std::uint64_t*>(data);
  freedPictures().push_back(*id);
  delete id;
}

// The number travels with the surface as user data, so later calls find the same one. When it
// cannot be attached the result is 0, and the copying methods then return no copy.
std::uint64_t pictureOf(cairo_surface_t* s) {
  if (auto* id = static_cast<std::uint64_t*>(cairo_surface_get_user_data(s, &pictureKey))) return *id;
  auto* id = new std::uint64_t(nextPicture++);
  if (cairo_surface_set_user_data(s, &pictureKey, id, pictureFreed) != CAIRO_STATUS_SUCCESS) {
    delete id;
    return 0;
  }
  return *id;
}

std::size_t bytesOf(cairo_surface_t* s) {
  return std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s));
}

}  // namespace

// Fields are mixed in one after another, so swapped values such as w and h hash differently.
// Equality compares the whole key, so a collision costs time but cannot return the wrong copy.
std::size_t TintCache::KeyHash::operator()(const Key& k) const {
  std::uint64_t h = k.picture * 0x9E3779B97F4A7C15ull;
  for (std::uint64_t v : {std::uint64_t(k.x), std::uint64_t(k.y), std::uint64_t(k.w), std::uint64_t(k.h),
                          std::uint64_t(k.colour), std::uint64_t(k.reducedW), std::uint64_t(k.reducedH)})
    h = (h ^ v) * 0xBF58476D1CE4E5B9ull + (h >> 29);
  for (std::int64_t v : k.turn) h = (h ^ std::uint64_t(v)) * 0xBF58476D1CE4E5B9ull + (h >> 29);
  return std::size_t(h);
}

TintCache::~TintCache() {
  for (auto& [k, c] : copies_) cairo_surface_destroy(c.surface);
}

cairo_surface_t* TintCache::tinted(cairo_surface_t* src, const PixelRect& part, const Rgba& c, int levels) {
  // At least 2, because levels - 1 is a divisor; at most 256, because levels - 1 has to fit the
  // top byte of the key's colour.
  levels = std::clamp(levels, 2, 256);
  // Rounds to the nearest step: 0.5 in 16 levels is 7.5, which becomes step 8 and multiplies by
  // 8/15. Nearby colours thus share a copy.
  const auto level = [&](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * (levels - 1))); };
  const std::uint32_t r = level(c.r), g = level(c.g), b = level(c.b);
  const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  PixelRect p = part;
  p.x = std::clamp(p.x, 0, sw);
  p.y = std::clamp(p.y, 0, sh);
  // The size is limited after the origin, as it depends on it: in a picture 100 wide, x 90 with
  // width 20 is cut to 10.
  p.width = std::clamp(p.width, 0, sw - p.x);
  p.height = std::clamp(p.height, 0, sh - p.y);
  const std::uint64_t picture = pictureOf(src);
  if (!picture) return nullptr;
  // The level count belongs in the key because a step means nothing alone: step 1 is full strength
  // with 2 levels and nearly black with 256.
  const Key key{picture, p.x, p.y, p.width, p.height, r << 16 | g << 8 | b | std::uint32_t(levels - 1) << 24};
  if (cairo_surface_t* kept = find(key)) return kept;

  const double k = 1.0 / (levels - 1);
  const double f[3] = {b * k, g * k, r * k};  // in the pixel's byte order: blue, green, red
  // Pending drawing must reach the pixels before they are read directly.
  cairo_surface_flush(src);
  const bool opaque = cairo_image_surface_get_format(src) != CAIRO_FORMAT_ARGB32;
  // An empty part still gets a surface, one transparent pixel at least, since the copy loop then
  // writes nothing.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, p.width), std::max(1, p.height));
  cairo_surface_flush(out);
  const int ss = cairo_image_surface_get_stride(src), os = cairo_image_surface_get_stride(out);
  const unsigned char* sd = cairo_image_surface_get_data(src);
  unsigned char* od = cairo_image_surface_get_data(out);
  // Premultiplied channels times the colour: the alpha stays, so the copy keeps the edges.
  std::uint8_t table[3][256];
  // Each channel has only 256 values, so the products are worked out once and looked up per pixel.
  // With a factor of 0.5, 200 becomes 100.
  for (int ch = 0; ch < 3; ++ch)
    for (int v = 0; v < 256; ++v) table[ch][v] = std::uint8_t(std::lround(v * f[ch]));
  for (int y = 0; y < p.height; ++y) {
    auto* in = reinterpret_cast<const std::uint32_t*>(sd + std::size_t(p.y + y) * ss) + p.x;
    auto* o = reinterpret_cast<std::uint32_t*>(od + std::size_t(y) * os);
    for (int x = 0; x < p.width; ++x) {
      const std::uint32_t px = in[x];
      o[x] = (opaque ? 0xFF000000u : px & 0xFF000000u) | std::uint32_t(table[2][px >> 16 & 0xFF]) << 16 |
             std::uint32_t(table[1][px >> 8 & 0xFF]) << 8 | table[0][px & 0xFF];
    }
  }
  // Cairo has to be told of pixels written behind its back.
  cairo_surface_mark_dirty(out);
  return keep(key, out);
}

cairo_surface_t* TintCache::reduced(cairo_surface_t* src, const PixelRect& part, int w, int h) {
  const int sw = cairo_image_surface_get_width(src), sh = cairo_image_surface_get_height(src);
  // Unlike tinted, a part that reaches outside the picture is refused, not cut.
  if (part.x < 0 || part.y < 0 || part.width <= 0 || part.height <= 0 || part.x + part.width > sw ||
      part.y + part.height > sh || w <= 0 || h <= 0)
    return nullptr;
  const std::uint64_t picture = pictureOf(src);
  if (!picture) return nullptr;
  // The positive w and h keep this key apart from tinted and turned ones, which leave the reduced
  // size at 0.
  const Key key{picture, part.x, part.y, part.width, part.height, 0, w, h};
  if (cairo_surface_t* kept = find(key)) return kept;
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(out);
  // One user unit is now one source pixel: a part 200 wide reduced to 50 gets a scale of 0.25, and
  // the rectangle filled below covers the whole copy.
  cairo_scale(cr, double(w) / part.width, double(h) / part.height);
  cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
  cairo_matrix_t m;
  cairo_matrix_init_translate(&m, part.x, part.y);
  cairo_pattern_set_matrix(pat, &m);
  // Padding repeats the border pixels, so filtering at the picture's border does not mix in
  // transparency.
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_pattern_set_filter(pat, CAIRO_FILTER_GOOD);
  cairo_set_source(cr, pat);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, 0, 0, part.width, part.height);
  cairo_fill(cr);
  cairo_pattern_destroy(pat);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return keep(key, out);
}

TintCache::Laid TintCache::turned(cairo_surface_t* src, const cairo_matrix_t& m, std::uint64_t frame) {
  // Steps the matrix is told apart by: its turn and scale all but exactly (they come out the
  // same every frame for a picture that stands still), its place to 1/4096 of a pixel.
  constexpr double kTurnSteps = 1 << 30, kPlaceSteps = 4096;
  constexpr double kMaxScale = 64;
  constexpr std::size_t kMaxPixels = std::size_t(1) << 20;
  // Written as a negated comparison so that NaN is refused too. The bound also keeps the steps
  // below within 64 bits: 64 times 2^30 is 2^36.
  for (double v : {m.xx, m.yx, m.xy, m.yy})
    if (!(std::abs(v) <= kMaxScale)) return {};
  if (!(std::abs(m.x0) < 1e9 && std::abs(m.y0) < 1e9)) return {};
  if (cairo_surface_get_type(src) != CAIRO_SURFACE_TYPE_IMAGE) return {};
  const std::uint64_t picture = pictureOf(src);
  if (!picture) return {};
  // Splitting off whole pixels lets a picture moved by whole pixels reuse its copy. Floor keeps
  // the rest positive: -3.25 becomes -4 and 0.75.
  const double ix = std::floor(m.x0), iy = std::floor(m.y0), fx = m.x0 - ix, fy = m.y0 - iy;
  auto step = [](double v, double steps) { return std::int64_t(std::llround(v * steps)); };
  Key key{picture, 0, 0, 0, 0, 0};
  key.turn = {step(m.xx, kTurnSteps), step(m.yx, kTurnSteps), step(m.xy, kTurnSteps),
              step(m.yy, kTurnSteps), step(fx, kPlaceSteps),  step(fy, kPlaceSteps)};
  if (auto it = copies_.find(key); it != copies_.end()) {
    it->second.usedAt = sweeps_;
    return {it->second.surface, int(ix) + it->second.x, int(iy) + it->second.y};
  }
  // A turn painted once is only noted; painted again in the next frame, it gets its copy.
  const auto [seen, first] = turnsSeen_.try_emplace(key, Seen{frame, sweeps_});
  if (first) return {};
  // Noted in frame 10, a turn is held in frame 10 or 11; in frame 12 it is only noted afresh. The
  // first test keeps the unsigned subtraction from wrapping.
  const bool held = frame >= seen->second.frame && frame - seen->second.frame <= 1;
  seen->second = {frame, sweeps_};
  if (!held) return {};
  turnsSeen_.erase(seen);

  // The picture's box on the frame, and as far as the filter reaches past its edges.
  const double w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
  // The extremes of a turned rectangle lie at its corners, so mapping the four of them gives the
  // box.
  double xMin = 1e300, yMin = 1e300, xMax = -1e300, yMax = -1e300;
  for (auto [u, v] : {std::pair{0.0, 0.0}, {w, 0.0}, {0.0, h}, {w, h}}) {
    const double x = m.xx * u + m.xy * v + fx, y = m.yx * u + m.yy * v + fy;
    xMin = std::min(xMin, x), xMax = std::max(xMax, x), yMin = std::min(yMin, y), yMax = std::max(yMax, y);
  }
  // An enlarged pixel spreads half its scale past the edge: scale 1 gives a margin of 3, scale 4
  // gives 4.
  const double reach = 2 + std::ceil(0.5 * std::max(std::hypot(m.xx, m.yx), std::hypot(m.xy, m.yy)));
  const int x0 = int(std::floor(xMin - reach)), y0 = int(std::floor(yMin - reach));
  const int cw = int(std::ceil(xMax + reach)) - x0, ch = int(std::ceil(yMax + reach)) - y0;
  if (cw <= 0 || ch <= 0 || std::size_t(cw) * std::size_t(ch) > kMaxPixels) return {};
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cw, ch);
  cairo_t* cr = cairo_create(out);
  cairo_matrix_t at = m;
  // Moves the box's corner to the copy's origin but keeps the fraction, so sampling matches a
  // direct paint: fx 0.75 with x0 -4 gives 4.75.
  at.x0 = fx - x0;
  at.y0 = fy - y0;
  cairo_set_matrix(cr, &at);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  keep(key, out);
  // keep stores the copy without an offset. It is filled in here, relative to the whole-pixel
  // place, so later hits add their own ix and iy.
  Copy& kept = copies_[key];
  kept.x = x0;
  kept.y = y0;
  return {out, int(ix) + x0, int(iy) + y0};
}

cairo_surface_t* TintCache::find(const Key& key) {
  auto it = copies_.find(key);
  if (it == copies_.end()) return nullptr;
  it->second.usedAt = sweeps_;
  return it->second.surface;
}

// The key must not be in the map yet, or its old surface would be overwritten without being freed;
// callers look it up first. Evicting before inserting keeps the new copy from being its own
// victim.
cairo_surface_t* TintCache::keep(const Key& key, cairo_surface_t* copy) {
  const std::size_t size = bytesOf(copy);
  dropOldestUntil(size > kMaxBytes ? 0 : kMaxBytes - size);
  copies_[key] = {copy, sweeps_};
  bytes_ += size;
  return copy;
}

bool TintCache::isWhite(cairo_surface_t* s) {
  const std::uint64_t picture = pictureOf(s);
  // The answer is remembered by number, so later changes to the surface's pixels are not noticed.
  // A surface without a number is scanned on each call.
  if (auto it = white_.find(picture); picture && it != white_.end()) return it->second;
  cairo_surface_flush(s);
  bool white = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* d = cairo_image_surface_get_data(s);
  for (int y = 0; y < h && white; ++y) {
    auto* row = reinterpret_cast<const std::uint32_t*>(d + std::size_t(y) * stride);
    for (int x = 0; x < w && white; ++x) {
      const int a = int(row[x] >> 24);
      // Allows 2 steps of rounding from premultiplication: at alpha 128, channels from 126 to 130
      // still count as white.
      for (int ch = 0; ch < 3; ++ch)
        if (std::abs(int(row[x] >> (ch * 8) & 0xFF) - a) > 2) white = false;
    }
  }
  if (picture) white_[picture] = white;
  return white;
}

void TintCache::drop(std::unordered_map<Key, Copy, KeyHash>::iterator it) {
  // The size is read from the surface, so this has to come before destroying it.
  bytes_ -= bytesOf(it->second.surface);
  cairo_surface_destroy(it->second.surface);
  copies_.erase(it);
}

void TintCache::sweep() {
  auto& freed = freedPictures();
  std::sort(freed.begin(), freed.end());
  auto gone = [&](std::uint64_t p) { return p == 0 || std::binary_search(freed.begin(), freed.end(), p); };
  for (auto it = copies_.begin(); it != copies_.end();) {
    // Erasing invalidates only the erased entry's iterator, so the next one is taken first.
    auto next = std::next(it);
    // With sweeps_ at 7, a copy used since the last sweep carries 7 and stays. The count then
    // becomes 8, and without another use the next sweep drops it.
    if (gone(it->first.picture) || it->second.usedAt < sweeps_) drop(it);
    it = next;
  }
  for (auto it = white_.begin(); it != white_.end();) it = gone(it->first) ? white_.erase(it) : std::next(it);
  for (auto it = turnsSeen_.begin(); it != turnsSeen_.end();)
    it = gone(it->first.picture) || it->second.sweep < sweeps_ ? turnsSeen_.erase(it) : std::next(it);
  // Cleared only after the three maps have been checked against it.
  freed.clear();
  ++sweeps_;
}

void TintCache::dropOldestUntil(std::size_t bytes) {
  while (bytes_ > bytes && !copies_.empty()) {
    auto oldest = copies_.begin();
    for (auto it = copies_.begin(); it != copies_.end(); ++it)
      if (it->second.usedAt < oldest->second.usedAt) oldest = it;
    drop(oldest);
  }
}

TintCache& tints() {
  static auto* cache = new TintCache();  // lives for the process, like the pictures it copies
  return *cache;
}

}  // namespace platform::render
