#include "platform/render/filters.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/render/pixel_workers.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// Eight pixels at a time where the processor has AVX2 (chosen when the program runs): the
// same 16-bit sums as the four-at-a-time paths, so the same pixels.
#define PV_AVX2 __attribute__((target("avx2")))
#endif

namespace platform::render::filters {
namespace {

struct Pixels {
  std::uint32_t* data;
  int w, h, stride;  // stride in pixels
  std::uint32_t& at(int x, int y) { return data[size_t(y) * stride + x]; }
  std::uint32_t at(int x, int y) const { return data[size_t(y) * stride + x]; }
};

Pixels pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s) / 4};
}

// --- Gaussian blur -------------------------------------------------------------------------

// Wider blurs run on a copy reduced so that their sigma there is 1.5 to 3 pixels: the Gaussian
// has then all but removed what the reduction could alias.
constexpr double kDirectSigma = 3;
constexpr int kWeightBits = 16;

// The sampled Gaussian over -r..r in fixed point, summing to exactly 1 << kWeightBits.
std::vector<int> kernel(double sigma, int& r) {
  r = std::max(1, int(std::ceil(sigma * 3)));
  std::vector<double> w(size_t(2 * r + 1));
  double sum = 0;
  for (int i = -r; i <= r; ++i) sum += w[size_t(i + r)] = std::exp(-double(i) * i / (2 * sigma * sigma));
  std::vector<int> k(w.size());
  int total = 0;
  for (size_t i = 0; i < w.size(); ++i) total += k[i] = int(std::lround(w[i] / sum * (1 << kWeightBits)));
  k[size_t(r)] += (1 << kWeightBits) - total;
  return k;
}

std::uint32_t pack(const int* acc) {
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    int v = (acc[c] + (1 << (kWeightBits - 1))) >> kWeightBits;
    out |= std::uint32_t(std::clamp(v, 0, 255)) << (c * 8);
  }
  return out;
}

// Outside the picture is transparent: what lies at the edge fades out.
void blurRows(Pixels p, double sigma) {
  int r = 0;
  const auto k = kernel(sigma, r);
  std::vector<int> line(size_t(p.w + 2 * r) * 4, 0), acc(4);
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x) {
      const std::uint32_t px = p.at(x, y);
      for (int c = 0; c < 4; ++c) line[size_t(x + r) * 4 + c] = int(px >> (c * 8) & 0xFF);
    }
    for (int x = 0; x < p.w; ++x) {
      int a[4] = {0, 0, 0, 0};
      const int* src = &line[size_t(x) * 4];
      for (int i = 0; i <= 2 * r; ++i) {
        const int wt = k[size_t(i)];
        a[0] += wt * src[i * 4];
        a[1] += wt * src[i * 4 + 1];
        a[2] += wt * src[i * 4 + 2];
        a[3] += wt * src[i * 4 + 3];
      }
      p.at(x, y) = pack(a);
    }
  }
}

void blurColumns(Pixels p, double sigma) {
  int r = 0;
  const auto k = kernel(sigma, r);
  // Planar copies of the rows, so each output row adds whole rows.
  std::vector<int> src(size_t(p.w) * p.h * 4);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const std::uint32_t px = p.at(x, y);
      for (int c = 0; c < 4; ++c) src[(size_t(y) * p.w + x) * 4 + c] = int(px >> (c * 8) & 0xFF);
    }
  std::vector<int> acc(size_t(p.w) * 4);
  for (int y = 0; y < p.h; ++y) {
    std::fill(acc.begin(), acc.end(), 0);
    for (int i = -r; i <= r; ++i) {
      const int yy = y + i;
      if (yy < 0 || yy >= p.h) continue;
      const int wt = k[size_t(i + r)];
      const int* row = &src[size_t(yy) * p.w * 4];
      for (size_t j = 0; j < acc.size(); ++j) acc[j] += wt * row[j];
    }
    for (int x = 0; x < p.w; ++x) p.at(x, y) = pack(&acc[size_t(x) * 4]);
  }
}

void blurDirect(Pixels p, double sx, double sy) {
  if (sx > 0.05) blurRows(p, sx);
  if (sy > 0.05) blurColumns(p, sy);
}

// The mean of each fx x fy block (blocks cut by the edge average what they hold).
std::vector<std::uint32_t> reduce(const Pixels& p, int fx, int fy, int& w, int& h) {
  w = (p.w + fx - 1) / fx;
  h = (p.h + fy - 1) / fy;
  std::vector<std::uint32_t> out(size_t(w) * h);
  for (int by = 0; by < h; ++by)
    for (int bx = 0; bx < w; ++bx) {
      int sum[4] = {0, 0, 0, 0}, n = 0;
      for (int y = by * fy; y < std::min(p.h, (by + 1) * fy); ++y)
        for (int x = bx * fx; x < std::min(p.w, (bx + 1) * fx); ++x, ++n)
          for (int c = 0; c < 4; ++c) sum[c] += int(p.at(x, y) >> (c * 8) & 0xFF);
      std::uint32_t v = 0;
      for (int c = 0; c < 4; ++c) v |= std::uint32_t((sum[c] + n / 2) / n) << (c * 8);
      out[size_t(by) * w + bx] = v;
    }
  return out;
}

// Bilinear, with the samples' edge values held beyond the edge (weights in 1/256).
void enlarge(const Pixels& small, int fx, int fy, Pixels p) {
  struct Tap {
    int i0, i1, w1;
  };
  auto taps = [](int n, int f, int limit) {
    std::vector<Tap> t(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double s = std::clamp((i + 0.5) / f - 0.5, 0.0, double(limit - 1));
      const int i0 = int(s);
      t[size_t(i)] = {i0, std::min(i0 + 1, limit - 1), int(std::lround((s - i0) * 256))};
    }
    return t;
  };
  const auto cols = taps(p.w, fx, small.w), rows = taps(p.h, fy, small.h);
  std::vector<int> line(size_t(small.w) * 4);
  for (int y = 0; y < p.h; ++y) {
    const Tap& r = rows[size_t(y)];
    // The row between the two sample rows, then across it.
    for (int x = 0; x < small.w; ++x) {
      const std::uint32_t a = small.at(x, r.i0), b = small.at(x, r.i1);
      for (int c = 0; c < 4; ++c) {
        const int va = int(a >> (c * 8) & 0xFF), vb = int(b >> (c * 8) & 0xFF);
        line[size_t(x) * 4 + c] = va * (256 - r.w1) + vb * r.w1;
      }
    }
    for (int x = 0; x < p.w; ++x) {
      const Tap& t = cols[size_t(x)];
      const int* a = &line[size_t(t.i0) * 4];
      const int* b = &line[size_t(t.i1) * 4];
      std::uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        const int v = (a[c] * (256 - t.w1) + b[c] * t.w1 + (1 << 15)) >> 16;
        out |= std::uint32_t(std::clamp(v, 0, 255)) << (c * 8);
      }
      p.at(x, y) = out;
    }
  }
}

// --- Sampling ------------------------------------------------------------------------------

std::uint32_t sampleBilinear(const Pixels& p, double x, double y) {
  x -= 0.5;
  y -= 0.5;
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  auto get = [&](int xx, int yy) -> std::uint32_t {
    if (xx < 0 || yy < 0 || xx >= p.w || yy >= p.h) return 0;
    return p.at(xx, yy);
  };
  const std::uint32_t q[4] = {get(x0, y0), get(x0 + 1, y0), get(x0, y0 + 1), get(x0 + 1, y0 + 1)};
  const double wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    double v = 0;
    for (int k = 0; k < 4; ++k) v += wgt[k] * ((q[k] >> (c * 8)) & 0xFF);
    out |= std::uint32_t(std::clamp(int(v + 0.5), 0, 255)) << (c * 8);
  }
  return out;
}

// --- Shifts by a fraction of a pixel (the wobble) -------------------------------------------

// A shift split into whole pixels and a fraction in 1/256.
struct Step {
  int whole = 0, weight = 0;
};

Step stepOf(double d) {
  const double f = std::floor(d);
  Step s{int(f), int(std::lround((d - f) * 256))};
  if (s.weight == 256) {
    s.weight = 0;
    ++s.whole;
  }
  return s;
}

// a * (256 - w) + b * w, over 256, on the four channels at once (two by two).
inline std::uint32_t blend(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t v = 256 - w;
  const std::uint32_t rb = (((a & 0x00FF00FFu) * v + (b & 0x00FF00FFu) * w + 0x00800080u) >> 8) & 0x00FF00FFu;
  const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * v + ((b >> 8) & 0x00FF00FFu) * w + 0x00800080u) & 0xFF00FF00u;
  return rb | ag;
}

bool wideKernels = true;
// A wobble over at least this many pixels shares its rows out among the pixel workers.
constexpr double kSharedPixels = 96 * 1024;

#if defined(PV_AVX2)
bool hasAvx2() {
  static const bool yes = __builtin_cpu_supports("avx2");
  return yes && wideKernels;
}

// (p * wp + q * wq + 128) >> 8 on 16-bit channels.
PV_AVX2 inline __m256i mix256(__m256i p, __m256i q, __m256i wp, __m256i wq) {
  const __m256i half = _mm256_set1_epi16(128);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(_mm256_mullo_epi16(p, wp), _mm256_mullo_epi16(q, wq)), half), 8);
}

// out[x] = blend(src[x], src[x + 1], wt) from x on, eight at a time; where it stopped.
PV_AVX2 int shiftRow8(const std::uint32_t* src, std::uint32_t* out, int x, int end, std::uint32_t wt) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i wb = _mm256_set1_epi16(short(wt)), wa = _mm256_set1_epi16(short(256 - wt));
  for (; x + 8 <= end; x += 8) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x + 1));
    const __m256i lo = mix256(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), wa, wb);
    const __m256i hi = mix256(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), wa, wb);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_packus_epi16(lo, hi));
  }
  return x;
}
#endif

// out[x] = in[x + offset + s] between pixels, transparent beyond the ends of in (n pixels).
void shiftRow(const std::uint32_t* in, int n, std::uint32_t* out, int w, int offset, Step s) {
  const int o = offset + s.whole;
  auto at = [&](int x) { return x < 0 || x >= n ? 0u : in[x]; };
  // Where both neighbours lie inside the row, no bounds to test.
  const int lo = std::clamp(-o, 0, w), hi = std::clamp(n - 1 - o, lo, w);
  const auto wt = std::uint32_t(s.weight);
  for (int x = 0; x < lo; ++x) out[x] = blend(at(x + o), at(x + o + 1), wt);
  const std::uint32_t* src = in + o;
  int x = lo;
#if defined(PV_AVX2)
  if (hasAvx2()) x = shiftRow8(src, out, x, hi, wt);
#endif
#if defined(__SSE2__)
  // Four pixels at a time, the channels as 16-bit numbers (255 * 256 still fits).
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
  const __m128i wb = _mm_set1_epi16(short(wt)), wa = _mm_set1_epi16(short(256 - wt));
  for (; x + 4 <= hi; x += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x + 1));
    auto mix = [&](__m128i p, __m128i q) {
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wa), _mm_mullo_epi16(q, wb)), half), 8);
    };
    const __m128i lo16 = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
    const __m128i hi16 = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo16, hi16));
  }
#endif
  for (; x < hi; ++x) out[x] = blend(src[x], src[x + 1], wt);
  for (x = std::max(hi, lo); x < w; ++x) out[x] = blend(at(x + o), at(x + o + 1), wt);
}

// Each column's shift down: its steps, their whole pixels on their own (for comparing eight
// at once) and each weight four times over (for its four channels, in the blends four or
// eight columns at a time).
struct Columns {
  std::vector<Step> steps;
  std::vector<std::int32_t> wholes;
  std::vector<std::uint16_t> weights;
  explicit Columns(std::vector<Step> s) : steps(std::move(s)), wholes(steps.size()), weights(steps.size() * 4) {
    for (size_t x = 0; x < steps.size(); ++x) {
      wholes[x] = steps[x].whole;
      std::fill_n(&weights[x * 4], 4, std::uint16_t(steps[x].weight));
    }
  }
};

// out[x] = rows(x, y + shift of column x) between two rows, for one output row y and x from
// x0 up to x1: `base` is rows' row y + reach, `w` their width.
#if defined(PV_AVX2)
// The eight blends of columns x .. x + 7 between rows r and r + w, at their own weights.
PV_AVX2 inline __m256i shiftColumnsBlend8(const std::uint32_t* r, int w, const std::uint16_t* weights) {
  const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r + w));
  // Columns x .. x + 3 and x + 4 .. x + 7, four weights each; unpacking works within each
  // half, so the low unpack takes columns 0, 1 and 4, 5, the high one 2, 3 and 6, 7.
  const __m256i w0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights));
  const __m256i w1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + 16));
  const __m256i wlo = _mm256_permute2x128_si256(w0, w1, 0x20), whi = _mm256_permute2x128_si256(w0, w1, 0x31);
  const __m256i lo = mix256(_mm256_unpacklo_epi8(a, zero), _mm256_unpacklo_epi8(b, zero), _mm256_sub_epi16(full, wlo), wlo);
  const __m256i hi = mix256(_mm256_unpackhi_epi8(a, zero), _mm256_unpackhi_epi8(b, zero), _mm256_sub_epi16(full, whi), whi);
  return _mm256_packus_epi16(lo, hi);
}

// shiftColumnsOfRow eight columns at a time; where it stopped. Eight columns mostly share
// their whole shift, or their shifts lie on two neighbouring whole pixels, where the wave
// crosses one (every few columns on a steep one): then both blends are made, each column
// keeping its own.
PV_AVX2 int shiftColumns8(const std::uint32_t* base, int w, int x, int end, const Columns& columns, std::uint32_t* out) {
  const std::int32_t* wholes = columns.wholes.data();
  const std::uint16_t* weights = columns.weights.data();
  for (; x + 8 <= end; x += 8) {
    const int whole = wholes[x];
    const __m256i these = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(wholes + x));
    const __m256i same = _mm256_cmpeq_epi32(these, _mm256_set1_epi32(whole));
    const std::uint32_t* r = base + std::ptrdiff_t(whole) * w + x;
    if (_mm256_movemask_epi8(same) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), shiftColumnsBlend8(r, w, weights + size_t(x) * 4));
      continue;
    }
    const __m256i below = _mm256_cmpeq_epi32(these, _mm256_set1_epi32(whole + 1));
    const __m256i above = _mm256_cmpeq_epi32(these, _mm256_set1_epi32(whole - 1));
    __m256i lower;  // the columns on the lower of the two, from the row at the higher one
    if (_mm256_movemask_epi8(_mm256_or_si256(same, below)) == -1) {
      lower = below;
    } else if (_mm256_movemask_epi8(_mm256_or_si256(same, above)) == -1) {
      lower = same;
      r -= w;
    } else {
      for (int k = x; k < x + 8; ++k) {
        const Step c = columns.steps[size_t(k)];
        const std::uint32_t* p = base + std::ptrdiff_t(c.whole) * w + k;
        out[k] = blend(p[0], p[w], std::uint32_t(c.weight));
      }
      continue;
    }
    const __m256i upper = shiftColumnsBlend8(r, w, weights + size_t(x) * 4);
    const __m256i down = shiftColumnsBlend8(r + w, w, weights + size_t(x) * 4);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), _mm256_blendv_epi8(upper, down, lower));
  }
  return x;
}
#endif

void shiftColumnsOfRow(const std::uint32_t* base, int w, int x0, int x1, const Columns& columns, std::uint32_t* out) {
  int x = x0;
  const std::vector<Step>& steps = columns.steps;
#if defined(PV_AVX2)
  if (hasAvx2()) x = shiftColumns8(base, w, x, x1, columns, out);
#endif
#if defined(__SSE2__)
  // Four columns at a time where they share their whole shift (most do: the wave is gentle).
  const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(256);
  const std::vector<std::uint16_t>& weights = columns.weights;
  for (; x + 4 <= x1; x += 4) {
    const int whole = steps[size_t(x)].whole;
    if (steps[size_t(x) + 3].whole != whole || steps[size_t(x) + 1].whole != whole ||
        steps[size_t(x) + 2].whole != whole) {
      for (int k = x; k < x + 4; ++k) {
        const Step c = steps[size_t(k)];
        const std::uint32_t* r = base + std::ptrdiff_t(c.whole) * w + k;
        out[k] = blend(r[0], r[w], std::uint32_t(c.weight));
      }
      continue;
    }
    const std::uint32_t* r = base + std::ptrdiff_t(whole) * w + x;
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r + w));
    const __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[size_t(x) * 4]));
    const __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[size_t(x) * 4 + 8]));
    auto mix = [&](__m128i p, __m128i q, __m128i wq) {
      const __m128i wp = _mm_sub_epi16(full, wq);
      return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(p, wp), _mm_mullo_epi16(q, wq)), half), 8);
    };
    const __m128i lo16 = mix(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero), wlo);
    const __m128i hi16 = mix(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero), whi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(lo16, hi16));
  }
#endif
  for (; x < x1; ++x) {
    const Step c = steps[size_t(x)];
    const std::uint32_t* r = base + std::ptrdiff_t(c.whole) * w + x;
    out[x] = blend(r[0], r[w], std::uint32_t(c.weight));
  }
}

// x * a / 255 rounded as Cairo's pixel library rounds it, on 16-bit channels.
inline std::uint32_t mul255(std::uint32_t x, std::uint32_t a) {
  const std::uint32_t t = x * a + 0x80;
  return (t + (t >> 8)) >> 8;
}

// Premultiplied src[x] laid over dest[x] at alpha m (0..255): the source scaled by m, then
// d = s + d * (255 - source alpha), each product rounded and the sum capped as Cairo's OVER
// paint does, so the pixels are those a paint with that alpha makes.
#if defined(PV_AVX2)
PV_AVX2 inline __m256i mul256(__m256i v, __m256i a) {
  return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(v, a), _mm256_set1_epi16(0x80)), _mm256_set1_epi16(0x0101));
}
PV_AVX2 inline __m256i alphas256(__m256i v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }

// overRow eight pixels at a time; where it stopped.
PV_AVX2 int overRow8(const std::uint32_t* src, std::uint32_t* dest, int x, int w, std::uint32_t m) {
  const __m256i zero = _mm256_setzero_si256(), mask = _mm256_set1_epi16(short(m)), ones = _mm256_set1_epi16(0xFF);
  const __m256i opaque = _mm256_set1_epi32(int(0xFF000000u));
  for (; x + 8 <= w; x += 8) {
    const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + x));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(s, zero)) == -1) continue;  // nothing to lay
    if (m == 255 && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, opaque), opaque)) == -1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x), s);  // covers what lay there whole
      continue;
    }
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + x));
    __m256i slo = _mm256_unpacklo_epi8(s, zero), shi = _mm256_unpackhi_epi8(s, zero);
    if (m != 255) {
      slo = mul256(slo, mask);
      shi = mul256(shi, mask);
    }
    const __m256i dlo = mul256(_mm256_unpacklo_epi8(d, zero), _mm256_xor_si256(alphas256(slo), ones));
    const __m256i dhi = mul256(_mm256_unpackhi_epi8(d, zero), _mm256_xor_si256(alphas256(shi), ones));
    const __m256i r = _mm256_adds_epu8(_mm256_packus_epi16(slo, shi), _mm256_packus_epi16(dlo, dhi));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x), r);
  }
  return x;
}
#endif

void overRow(const std::uint32_t* src, std::uint32_t* dest, int w, std::uint32_t m) {
  int x = 0;
#if defined(PV_AVX2)
  if (hasAvx2()) x = overRow8(src, dest, x, w, m);
#endif
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(0x80), by257 = _mm_set1_epi16(0x0101);
  const __m128i mask = _mm_set1_epi16(short(m)), ones = _mm_set1_epi16(0xFF);
  auto mul = [&](__m128i v, __m128i a) {
    return _mm_mulhi_epu16(_mm_adds_epu16(_mm_mullo_epi16(v, a), round), by257);
  };
  // The alpha of each pixel spread over its four channels.
  auto alphas = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); };
  for (; x + 4 <= w; x += 4) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xFFFF) continue;  // nothing to lay
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + x));
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    if (m != 255) {
      slo = mul(slo, mask);
      shi = mul(shi, mask);
    }
    const __m128i dlo = mul(_mm_unpacklo_epi8(d, zero), _mm_xor_si128(alphas(slo), ones));
    const __m128i dhi = mul(_mm_unpackhi_epi8(d, zero), _mm_xor_si128(alphas(shi), ones));
    const __m128i r = _mm_adds_epu8(_mm_packus_epi16(slo, shi), _mm_packus_epi16(dlo, dhi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + x), r);
  }
#endif
  for (; x < w; ++x) {
    const std::uint32_t s = src[x];
    if (s == 0) continue;
    std::uint32_t c[4];
    for (int k = 0; k < 4; ++k) c[k] = (s >> (8 * k)) & 0xFF;
    if (m != 255)
      for (auto& v : c) v = mul255(v, m);
    const std::uint32_t ia = 255 - c[3], d = dest[x];
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) out |= std::min(255u, c[k] + mul255((d >> (8 * k)) & 0xFF, ia)) << (8 * k);
    dest[x] = out;
  }
}

// Where a row of the unturned wobble samples its content: up to three runs of output pixels,
// each at one sideways step. Drifting content moves inside the box (and wraps round at its
// left edge when it repeats); what lies outside the box keeps the row's own shift.
struct Run {
  int x0 = 0, x1 = 0;
  Step step;
};
struct RowDrift {
  bool on = false;
  double by = 0;      // in pixels of the content, to the right
  double period = 0;  // of the repeat in pixels (0: none)
  double first = 0, last = 0;  // the box's first and last whole pixels of the content
};

int rowRuns(const RowDrift& d, int w, int fromX, double shift, Run (&runs)[4]) {
  if (!d.on) {
    runs[0] = {0, w, stepOf(shift)};
    return 1;
  }
  // Output pixel x samples the content at x + fromX + shift (drift left out).
  auto firstAt = [&](double p) { return std::clamp(int(std::ceil(p - fromX - shift)), 0, w); };
  const int a = firstAt(d.first), b = std::max(a, firstAt(d.last));
  const int c = d.period > 0 ? std::clamp(firstAt(d.first + d.by), a, b) : a;
  int n = 0;
  auto add = [&](int x0, int x1, double s) {
    if (x1 > x0) runs[n++] = {x0, x1, stepOf(s)};
  };
  add(0, a, shift);
  add(a, c, shift - d.by + d.period);  // wrapped round from the right
  add(c, b, shift - d.by);
  add(b, w, shift);
  return n;
}

// Where a row of n pixels holds anything but transparent ones: from its first such pixel a
// up to after its last, b (a == b when it holds none). Four pixels at a time from each end.
void paintedSpan(const std::uint32_t* p, int n, int& a, int& b) {
  a = 0;
  while (a + 4 <= n && (p[a] | p[a + 1] | p[a + 2] | p[a + 3]) == 0) a += 4;
  while (a < n && p[a] == 0) ++a;
  b = n;
  while (b - 4 >= a && (p[b - 1] | p[b - 2] | p[b - 3] | p[b - 4]) == 0) b -= 4;
  while (b > a && p[b - 1] == 0) --b;
}

// Calls f(a, b) for the parts of [x0, x1) outside [h0, h1).
template <class F>
void outside(int x0, int x1, int h0, int h1, F&& f) {
  if (h1 <= h0 || h1 <= x0 || h0 >= x1) {
    if (x1 > x0) f(x0, x1);
    return;
  }
  if (h0 > x0) f(x0, h0);
  if (x1 > h1) f(h1, x1);
}

}  // namespace

void setWideKernels(bool on) { wideKernels = on; }

bool isPixelFilter(const std::string& n) {
  return n == "filter.blur" || n == "filter.blurGaussian" || n == "filter.desaturate" || n == "filter.grayscale" ||
         n == "filter.bulge" || n == "filter.wobble";
}

void gaussianBlur(cairo_surface_t* s, double sx, double sy) {
  sx = std::isfinite(sx) ? std::max(0.0, sx) : 0;
  sy = std::isfinite(sy) ? std::max(0.0, sy) : 0;
  Pixels p = pixelsOf(s);
  if (p.w <= 0 || p.h <= 0 || (sx <= 0.05 && sy <= 0.05)) return;
  const int fx = sx > kDirectSigma ? int(std::ceil(sx / kDirectSigma)) : 1;
  const int fy = sy > kDirectSigma ? int(std::ceil(sy / kDirectSigma)) : 1;
  if (fx == 1 && fy == 1) {
    blurDirect(p, sx, sy);
  } else {
    // On the reduced copy the blur is narrower by the factor, less what the reduction (a box
    // of the factor's width) and the enlarging (a tent one sample wide) already blur.
    auto reduced = [](double sigma, int f) {
      if (f == 1) return sigma;
      const double v = sigma * sigma / (f * f) - (1.0 - 1.0 / (f * f)) / 12 - 1.0 / 6;
      return std::sqrt(std::max(0.0, v));
    };
    int w = 0, h = 0;
    auto small = reduce(p, fx, fy, w, h);
    Pixels sp{small.data(), w, h, w};
    blurDirect(sp, reduced(sx, fx), reduced(sy, fy));
    enlarge(sp, fx, fy, p);
  }
  cairo_surface_mark_dirty(s);
}

void desaturate(cairo_surface_t* s, double intensity) {
  Pixels p = pixelsOf(s);
  double k = std::clamp(intensity, 0.0, 1.0);
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      std::uint32_t& px = p.at(x, y);
      double r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
      double l = 0.2126 * r + 0.7152 * g + 0.0722 * b;
      auto mix = [&](double c) { return std::uint32_t(std::clamp(int(c + (l - c) * k + 0.5), 0, 255)); };
      px = (px & 0xFF000000u) | (mix(r) << 16) | (mix(g) << 8) | mix(b);
    }
  cairo_surface_mark_dirty(s);
}

void bulge(cairo_surface_t* s, const Affine& toLocal, const Bounds& box, double intensity) {
  if (!std::isfinite(intensity) || std::abs(intensity - 1) < 1e-6 || box.width() <= 0 || box.height() <= 0) return;
  auto fromLocal = toLocal.inverse();
  if (!fromLocal) return;
  // A pixel at radius r (1 on the ellipse) shows what lies at r * (1 - a * (1 - r)^2): at the
  // centre the picture grows by 1 / (1 - a), on the rim it meets the rest unmoved and smooth.
  const double magnification = std::max(0.25, intensity * intensity);
  const double a = std::clamp(1 - 1 / magnification, -3.0, 0.95);
  Pixels p = pixelsOf(s);
  std::vector<std::uint32_t> src(p.data, p.data + size_t(p.h) * p.stride);
  const Pixels in{src.data(), p.w, p.h, p.stride};
  const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  const double rx = box.width() / 2, ry = box.height() / 2;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      const Point l = toLocal.apply({x + 0.5, y + 0.5});
      const double dx = (l.x - cx) / rx, dy = (l.y - cy) / ry;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r >= 1) continue;
      const double k = 1 - a * (1 - r) * (1 - r);
      const Point sp = fromLocal->apply({cx + dx * k * rx, cy + dy * k * ry});
      p.at(x, y) = sampleBilinear(in, sp.x, sp.y);
    }
  cairo_surface_mark_dirty(s);
}

void wobble(cairo_surface_t* s, const Affine& toLocal, const Bounds& box, double amplitude, double t,
            const Drift& drift) {
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  wobble(s, w, h, 0, 0, s, w, h, toLocal, box, amplitude, t, drift);
}

int alphaOfPaint(double opacity) {
  // A paint at about full opacity is a plain paint; any other goes through a solid mask of
  // the opacity in 16 bits, of which the top 8 are used.
  if (!(opacity < double(0xFF00) / double(0xFFFF))) return 255;
  if (!(opacity > 0)) return 0;
  return int(std::uint16_t(opacity * 65535.0 + 0.5) >> 8);
}

void wobble(cairo_surface_t* from, int fromW, int fromH, int fromX, int fromY, cairo_surface_t* to, int w, int h,
            const Affine& toLocal, const Bounds& box, double amplitude, double t, const Drift& drift,
            const Over* over, const Hidden* hidden, double subX, double subY) {
  Pixels in = pixelsOf(from);
  in.w = std::clamp(fromW, 0, in.w);
  in.h = std::clamp(fromH, 0, in.h);
  Pixels out = pixelsOf(to);
  w = std::clamp(w, 0, out.w);
  h = std::clamp(h, 0, out.h);
  if (over && (from == to || !over->pixels)) over = nullptr;
  if (hidden && (!hidden->x0 || !hidden->x1)) hidden = nullptr;
  // What output row y leaves to what is drawn over it, inside the row.
  auto hiddenAt = [&](int y, int& a, int& b) {
    a = b = 0;
    if (!hidden) return;
    a = std::clamp(hidden->x0[y], 0, w);
    b = std::clamp(hidden->x1[y], a, w);
  };
  // Lays what the other ways wrote into `to` over the picture `over` names.
  auto layOver = [&] {
    if (!over) return;
    for (int y = 0; y < h; ++y) overRow(&out.at(0, y), over->pixels + std::ptrdiff_t(y) * over->stride, w, std::uint32_t(over->alpha));
  };
  // In place, the ways that read pixels already written read a copy.
  std::vector<std::uint32_t> copy;
  auto readCopy = [&] {
    if (from != to) return;
    copy.assign(in.data, in.data + size_t(in.h) * in.stride);
    in.data = copy.data();
  };
  auto copyOver = [&] {
    readCopy();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int sx = x + fromX, sy = y + fromY;
        out.at(x, y) = sx < 0 || sy < 0 || sx >= in.w || sy >= in.h ? 0u : in.at(sx, sy);
      }
    cairo_surface_mark_dirty(to);
    layOver();
  };
  if (!std::isfinite(amplitude)) amplitude = 0;
  if (!std::isfinite(subX) || !std::isfinite(subY)) subX = subY = 0;
  if ((amplitude == 0 && drift.none() && subX == 0 && subY == 0) || box.width() <= 0 || box.height() <= 0)
    return copyOver();
  const double twoPi = 2 * std::numbers::pi, half = amplitude / 2;
  // Rows move sideways by a wave down the box, columns up and down by one across it.
  auto across = [&](double v) { return std::sin(twoPi * (v * 2 + t * 0.5)) * half; };
  auto down = [&](double u) { return std::sin(twoPi * (u * 2 + t * 0.4)) * half; };
  const bool repeats = drift.repeat > 0 && std::isfinite(drift.repeat);
  if (std::abs(toLocal.b) < 1e-12 && std::abs(toLocal.c) < 1e-12 && std::abs(toLocal.a) > 1e-12) {
    // Unturned: a row's sideways shift is one number for the whole row and a column's one for
    // the whole column, so the blends take one weight per row and column, in 8-bit fixed point.
    RowDrift rd;
    if (!drift.none()) {
      rd.on = true;
      rd.by = drift.by / toLocal.a;
      // Pixel k's centre lies at k + 0.5 in the content; the box's whole pixels inside it.
      const double u0 = (box.xMin - toLocal.e) / toLocal.a, u1 = (box.xMax - toLocal.e) / toLocal.a;
      rd.first = std::ceil(std::min(u0, u1) - 0.5);
      rd.last = std::floor(std::max(u0, u1) - 0.5);
      if (repeats) {
        rd.period = drift.repeat / std::abs(toLocal.a);
        rd.by = std::fmod(rd.by, rd.period);
        if (rd.by < 0) rd.by += rd.period;
      }
    }
    Run runs[4];
    std::vector<Step> columns(static_cast<size_t>(w));
    int reach = 0;
    for (int x = 0; x < w; ++x) {
      columns[size_t(x)] = stepOf(down((toLocal.apply({x + fromX + 0.5 - subX, 0}).x - box.xMin) / box.width()) - subY);
      reach = std::max({reach, std::abs(columns[size_t(x)].whole), std::abs(columns[size_t(x)].whole + 1)});
    }
    // (The wave follows the content: a row of `from` is where the content is; an output
    // pixel shows the content subX, subY to its left and above.)
    auto rowShift = [&](double sy) { return across((toLocal.apply({0, sy + 0.5}).y - box.yMin) / box.height()) - subX; };
    // The rows' wave changes by this much from one pixel row to the next (most steeply).
    const double slope = std::abs(half) * twoPi * 2 / std::max(1e-9, box.height() / std::abs(toLocal.d));
    if (slope * reach > 1.0 / 8) {
      // Steep waves: each pixel blends its four neighbours at its own row's shift.
      readCopy();
      auto get = [&](int xx, int yy) { return xx < 0 || yy < 0 || xx >= in.w || yy >= in.h ? 0u : in.at(xx, yy); };
      for (int y = 0; y < h; ++y) {
        std::uint32_t* o = &out.at(0, y);
        const int n = rowRuns(rd, w, fromX, rowShift(y + fromY - subY), runs);
        int ha = 0, hb = 0;
        hiddenAt(y, ha, hb);
        std::fill(o + ha, o + hb, 0u);  // transparent: nothing to lay over
        for (int k = 0; k < n; ++k) {
          const Step r = runs[k].step;
          const auto rw = std::uint32_t(r.weight);
          outside(runs[k].x0, runs[k].x1, ha, hb, [&](int xa, int xb) {
            for (int x = xa; x < xb; ++x) {
              const Step c = columns[size_t(x)];
              const int x0 = x + fromX + r.whole, y0 = y + fromY + c.whole;
              std::uint32_t top, bottom;
              if (x0 >= 0 && y0 >= 0 && x0 + 1 < in.w && y0 + 1 < in.h) {
                const std::uint32_t* p = &in.data[size_t(y0) * in.stride + x0];
                top = blend(p[0], p[1], rw);
                bottom = blend(p[in.stride], p[in.stride + 1], rw);
              } else {
                top = blend(get(x0, y0), get(x0 + 1, y0), rw);
                bottom = blend(get(x0, y0 + 1), get(x0 + 1, y0 + 1), rw);
              }
              o[x] = blend(top, bottom, std::uint32_t(c.weight));
            }
          });
        }
      }
      cairo_surface_mark_dirty(to);
      layOver();
      return;
    }
    // Gentle waves (the sea, drawn every frame over large areas): two passes, rows sideways
    // then columns up and down. Taking each row's shift before the columns' moves a sample by
    // the slope times the column shift: under an eighth of a pixel here.
    // Made a band of rows at a time into a few rows kept at hand: output row y reads the
    // shifted rows y .. y + 2 * reach (row r is the picture's row r - reach + fromY), so a band
    // needs the rows of its own and 2 * reach more, which the next band keeps. Each picture
    // row is read before any output row at or below it is written, so in place needs no copy.
    constexpr int kBand = 32;
    const int held = kBand + 2 * reach + 1;
    // What of shifted row r some output row still needs: outside what all its readers hide.
    auto hiddenOfRow = [&](int r, int& a, int& b) {
      a = 0;
      b = w;
      for (int y = std::max(0, r - 2 * reach); y <= std::min(h - 1, r); ++y) {
        int ya = 0, yb = 0;
        hiddenAt(y, ya, yb);
        a = std::max(a, ya);
        b = std::min(b, yb);
      }
    };
    // Shifted row r into `row`; [ea, eb) is where it may hold anything but transparent pixels
    // (an island's picture is mostly clear round its shore: what is clear stays clear).
    auto makeRow = [&](int r, std::uint32_t* row, int& ea, int& eb) {
      ea = w;
      eb = 0;
      const int sy = r - reach + fromY;
      if (sy < 0 || sy >= in.h) {
        std::fill(row, row + w, 0u);
        return;
      }
      const std::uint32_t* src = &in.data[size_t(sy) * in.stride];
      int sa = 0, sb = in.w;
      if (wideKernels) paintedSpan(src, in.w, sa, sb);
      int ha = 0, hb = 0;
      if (hidden) hiddenOfRow(r, ha, hb);
      Run runs[4];
      const int runCount = rowRuns(rd, w, fromX, rowShift(sy), runs);
      for (int k = 0; k < runCount; ++k) {
        // Output pixel x blends the source's x + o and x + o + 1.
        const int o = fromX + runs[k].step.whole;
        const int a = std::clamp(sa - o - 1, runs[k].x0, runs[k].x1), b = std::clamp(sb - o, a, runs[k].x1);
        outside(runs[k].x0, runs[k].x1, ha, hb, [&](int x0, int x1) {
          const int pa = std::clamp(a, x0, x1), pb = std::clamp(b, pa, x1);
          std::fill(row + x0, row + pa, 0u);
          if (pb > pa) shiftRow(src, in.w, row + pa, pb - pa, fromX + pa, runs[k].step);
          std::fill(row + pb, row + x1, 0u);
        });
        if (b > a) {
          ea = std::min(ea, a);
          eb = std::max(eb, b);
        }
      }
    };
    const Columns shifts(std::move(columns));
    // Output rows ya up to yb (each thread with rows of its own at hand).
    auto outputRows = [&](int ya, int yb) {
      static thread_local std::vector<std::uint32_t> rows;
      static thread_local std::vector<int> spans;  // each held row's [ea, eb)
      if (rows.size() < size_t(w) * held) rows.resize(size_t(w) * held);
      if (spans.size() < size_t(held) * 2) spans.resize(size_t(held) * 2);
      int first = ya, made = ya;  // rows[0] holds shifted row `first`; rows up to `made` are made
      for (int y0 = ya; y0 < yb; y0 += kBand) {
        const int y1 = std::min(yb, y0 + kBand), need = y1 + 2 * reach;
        if (y0 > first) {
          if (made > y0) {
            std::copy(rows.data() + size_t(y0 - first) * w, rows.data() + size_t(made - first) * w, rows.data());
            std::copy(spans.data() + size_t(y0 - first) * 2, spans.data() + size_t(made - first) * 2, spans.data());
          }
          first = y0;
        }
        for (int r = std::max(made, first); r < need; ++r) {
          const size_t i = size_t(r - first);
          makeRow(r, rows.data() + i * w, spans[i * 2], spans[i * 2 + 1]);
        }
        made = need;
        for (int y = y0; y < y1; ++y) {
          const std::uint32_t* base = rows.data() + size_t(y + reach - first) * w;
          std::uint32_t* row = &out.at(0, y);
          // Output row y blends shifted rows y .. y + 2 * reach: beyond their spans it is clear.
          int ua = w, ub = 0;
          for (size_t i = size_t(y - first); i <= size_t(y - first + 2 * reach); ++i) {
            ua = std::min(ua, spans[i * 2]);
            ub = std::max(ub, spans[i * 2 + 1]);
          }
          int ha = 0, hb = 0;
          hiddenAt(y, ha, hb);
          outside(0, w, ha, hb, [&](int x0, int x1) {
            const int pa = std::clamp(ua, x0, x1), pb = std::clamp(ub, pa, x1);
            if (!over) std::fill(row + x0, row + pa, 0u);
            if (pb > pa) {
              shiftColumnsOfRow(base, w, pa, pb, shifts, row);
              // Laid over as soon as it is made, while it is at hand.
              if (over) overRow(row + pa, over->pixels + std::ptrdiff_t(y) * over->stride + pa, pb - pa, std::uint32_t(over->alpha));
            }
            if (!over) std::fill(row + pb, row + x1, 0u);
          });
          if (!over && hb > ha) std::fill(row + ha, row + hb, 0u);
        }
      }
    };
    // A large picture's rows are shared out in parts, taken by whoever is free, large ones
    // first and the last of 16 rows: a thread that comes late (the machine busy) holds the
    // others up by a small part at most. In place, a part would write rows another still reads.
    PixelWorkers& workers = PixelWorkers::shared();
    if (from == to || workers.helpers() == 0 || double(w) * h < kSharedPixels) {
      outputRows(0, h);
    } else {
      const std::vector<int> starts = workers.shares(h, 16);
      workers.run(int(starts.size()) - 1, [&](int i) { outputRows(starts[size_t(i)], starts[size_t(i) + 1]); });
    }
    cairo_surface_mark_dirty(to);
    if (over) return;
  } else {
    readCopy();
    // Turned: the drift moves each sample along the content's own sideways direction.
    const auto fromLocal = toLocal.inverse();
    double by = repeats ? std::fmod(drift.by, drift.repeat) : drift.by;
    if (repeats && by < 0) by += drift.repeat;
    // A sample within half a pixel of the left edge would blend in what lies outside: it
    // wraps round too.
    const double halfPixel = 0.5 * std::hypot(toLocal.a, toLocal.b);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Point l = toLocal.apply({x + fromX + 0.5 - subX, y + fromY + 0.5 - subY});
        const double dx = across((l.y - box.yMin) / box.height()), dy = down((l.x - box.xMin) / box.width());
        Point p{x + fromX + 0.5 + dx - subX, y + fromY + 0.5 + dy - subY};
        if (fromLocal && !drift.none()) {
          const Point at = toLocal.apply(p);
          if (at.x >= box.xMin && at.x < box.xMax) {
            double sx = at.x - by;
            if (repeats && sx < box.xMin + halfPixel) sx += drift.repeat;
            p = fromLocal->apply({sx, at.y});
          }
        }
        out.at(x, y) = sampleBilinear(in, p.x, p.y);
      }
  }
  cairo_surface_mark_dirty(to);
  layOver();
}

}  // namespace platform::render::filters
