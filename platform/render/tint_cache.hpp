#pragma once
// Copies of pictures kept between frames: multiplied by a colour (a tinted picture costs one
// paint of its tinted copy, made once per picture, part of it and colour), reduced to a
// smaller size (a picture drawn well under its own size is filtered down once, not on every
// paint), and turned (a picture drawn turned at the same angle and scale frame after frame is
// sampled once and then laid on whole pixels). The copies of a picture are let go once it is
// freed, and any copy that goes unused for a while.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/display/display.hpp"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace platform::render {

// A rectangle of a picture's pixels.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class TintCache {
 public:
  TintCache() = default;
  ~TintCache();
  TintCache(const TintCache&) = delete;
  TintCache& operator=(const TintCache&) = delete;

  // The part `part` of `src` (an image surface) with its colour channels multiplied by c's,
  // its alpha kept; c is taken in `levels` steps per channel. The cache owns the copy: use it
  // (or reference it) before the next call. nullptr for a surface in an error state.
  cairo_surface_t* tinted(cairo_surface_t* src, const PixelRect& part, const Rgba& c, int levels = 256);
  // True when every pixel of src is white at its own alpha (colour channels equal to the
  // alpha): such a picture is tinted exactly by masking a colour through it.
  bool isWhite(cairo_surface_t* src);
  // The part `part` of `src` reduced to w x h pixels, each the average of the part's pixels
  // under it (its edges padded outward). The cache owns it, as above.
  cairo_surface_t* reduced(cairo_surface_t* src, const PixelRect& part, int w, int h);

  // What painting src (whole, unpadded, default filter) through the user-to-device matrix m
  // lays on the frame, as a picture to paint upright with its top-left pixel at (x, y) of
  // the frame's unturned space: the same pixels, sampled once. A copy is made when a paint
  // in `frame` has the same turn, scale and place within a pixel (to 1/4096 of a pixel) as
  // one in this frame or the one before it, so a picture that keeps turning costs nothing
  // more; until then surface is nullptr (paint src directly). The cache owns the copy, as
  // above.
  struct Laid {
    cairo_surface_t* surface = nullptr;
    int x = 0, y = 0;
  };
  Laid turned(cairo_surface_t* src, const cairo_matrix_t& m, std::uint64_t frame);

  // Lets go of the copies of freed pictures and of those unused since the sweep before.
  void sweep();
  std::size_t copies() const { return copies_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  struct Key {
    std::uint64_t picture;
    int x, y, w, h;
    std::uint32_t colour;
    int reducedW = 0, reducedH = 0;  // a reduced copy's size (none for a tinted one)
    std::array<std::int64_t, 6> turn{};  // a turned copy's matrix, its place within a pixel
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Copy {
    cairo_surface_t* surface = nullptr;
    std::uint64_t usedAt = 0;
    int x = 0, y = 0;  // a turned copy's top-left pixel from the whole part of its place
  };
  cairo_surface_t* find(const Key& key);
  cairo_surface_t* keep(const Key& key, cairo_surface_t* copy);
  void drop(std::unordered_map<Key, Copy, KeyHash>::iterator it);
  void dropOldestUntil(std::size_t bytes);

  std::unordered_map<Key, Copy, KeyHash> copies_;
  std::unordered_map<std::uint64_t, bool> white_;
  struct Seen {
    std::uint64_t frame = 0, sweep = 0;
  };
  std::unordered_map<Key, Seen, KeyHash> turnsSeen_;  // turns painted once, when
  std::size_t bytes_ = 0;
  std::uint64_t sweeps_ = 0;
};

// The process's tint cache (the renderer and the particle painter share it).
TintCache& tints();

}  // namespace platform::render
