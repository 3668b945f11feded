#include "platform/render/filters.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::render::filters {
namespace {

struct Pixels {
  std::uint32_t* data;
  int w, h, stride;  // stride in pixels
  std::uint32_t& at(int x, int y) { return data[size_t(y) * stride + x]; }
};

Pixels pixelsOf(cairo_surface_t* s) {
  cairo_surface_flush(s);
  return {reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s)), cairo_image_surface_get_width(s),
          cairo_image_surface_get_height(s), cairo_image_surface_get_stride(s) / 4};
}

// One box pass along a line of n pixels with the given step, radius r (whole pixels).
void boxLine(std::uint32_t* line, int n, int step, int r, std::vector<std::uint32_t>& tmp) {
  if (r <= 0 || n <= 1) return;
  tmp.resize(size_t(n));
  for (int i = 0; i < n; ++i) tmp[size_t(i)] = line[size_t(i) * step];
  int sum[4] = {0, 0, 0, 0};
  auto add = [&](std::uint32_t p, int sign) {
    for (int c = 0; c < 4; ++c) sum[c] += sign * int((p >> (c * 8)) & 0xFF);
  };
  const int width = 2 * r + 1;
  for (int i = -r; i <= r; ++i) add(tmp[size_t(std::clamp(i, 0, n - 1))], 1);
  for (int i = 0; i < n; ++i) {
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c) out |= std::uint32_t((sum[c] + width / 2) / width) << (c * 8);
    line[size_t(i) * step] = out;
    add(tmp[size_t(std::clamp(i - r, 0, n - 1))], -1);
    add(tmp[size_t(std::clamp(i + r + 1, 0, n - 1))], 1);
  }
}

std::uint32_t sampleBilinear(Pixels& p, double x, double y) {
  x -= 0.5;
  y -= 0.5;
  int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  double fx = x - x0, fy = y - y0;
  auto get = [&](int xx, int yy) -> std::uint32_t {
    if (xx < 0 || yy < 0 || xx >= p.w || yy >= p.h) return 0;
    return p.at(xx, yy);
  };
  std::uint32_t q[4] = {get(x0, y0), get(x0 + 1, y0), get(x0, y0 + 1), get(x0 + 1, y0 + 1)};
  double wgt[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
  std::uint32_t out = 0;
  for (int c = 0; c < 4; ++c) {
    double v = 0;
    for (int k = 0; k < 4; ++k) v += wgt[k] * ((q[k] >> (c * 8)) & 0xFF);
    out |= std::uint32_t(std::clamp(int(v + 0.5), 0, 255)) << (c * 8);
  }
  return out;
}

}  // namespace

bool isPixelFilter(const std::string& n) {
  return n == "filter.blur" || n == "filter.blurGaussian" || n == "filter.desaturate" || n == "filter.grayscale" ||
         n == "filter.bulge" || n == "filter.wobble";
}

void blur(cairo_surface_t* s, double rx, double ry) {
  Pixels p = pixelsOf(s);
  // Three box passes of radius r approximate a Gaussian of about the same size.
  int bx = int(std::lround(std::max(0.0, rx) / 2)), by = int(std::lround(std::max(0.0, ry) / 2));
  std::vector<std::uint32_t> tmp;
  for (int pass = 0; pass < 3; ++pass) {
    if (bx > 0)
      for (int y = 0; y < p.h; ++y) boxLine(&p.at(0, y), p.w, 1, bx, tmp);
    if (by > 0)
      for (int x = 0; x < p.w; ++x) boxLine(&p.at(x, 0), p.h, p.stride, by, tmp);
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
  if (std::abs(intensity - 1) < 1e-6 || box.width() <= 0 || box.height() <= 0) return;
  auto fromLocal = toLocal.inverse();
  if (!fromLocal) return;
  Pixels p = pixelsOf(s);
  std::vector<std::uint32_t> src(p.data, p.data + size_t(p.h) * p.stride);
  Pixels in{src.data(), p.w, p.h, p.stride};
  const double cx = (box.xMin + box.xMax) / 2, cy = (box.yMin + box.yMax) / 2;
  const double rx = box.width() / 2, ry = box.height() / 2;
  for (int y = 0; y < p.h; ++y)
    for (int x = 0; x < p.w; ++x) {
      Point l = toLocal.apply({x + 0.5, y + 0.5});
      double dx = (l.x - cx) / rx, dy = (l.y - cy) / ry;
      double r = std::sqrt(dx * dx + dy * dy);
      if (r >= 1 || r <= 0) continue;
      // Inside the circle the radius is remapped: r^intensity pulls the middle outward.
      double k = std::pow(r, intensity) / r;
      Point srcLocal{cx + dx * k * rx, cy + dy * k * ry};
      Point sp = fromLocal->apply(srcLocal);
      p.at(x, y) = sampleBilinear(in, sp.x, sp.y);
    }
  cairo_surface_mark_dirty(s);
}

void wobble(cairo_surface_t* s, double amplitude, double t) {
  if (amplitude == 0) return;
  Pixels p = pixelsOf(s);
  std::vector<std::uint32_t> src(p.data, p.data + size_t(p.h) * p.stride);
  Pixels in{src.data(), p.w, p.h, p.stride};
  const double twoPi = 6.283185307179586;
  for (int y = 0; y < p.h; ++y) {
    double v = double(y) / std::max(1, p.h);
    double dx = std::sin(twoPi * (v * 2 + t * 0.5)) * amplitude * 0.5;
    for (int x = 0; x < p.w; ++x) {
      double u = double(x) / std::max(1, p.w);
      double dy = std::sin(twoPi * (u * 2 + t * 0.4)) * amplitude * 0.5;
      p.at(x, y) = sampleBilinear(in, x + 0.5 + dx, y + 0.5 + dy);
    }
  }
  cairo_surface_mark_dirty(s);
}

}  // namespace platform::render::filters
