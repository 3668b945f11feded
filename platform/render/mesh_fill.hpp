#pragma once
// Triangles of a picture laid straight into a picture of the frame's pixels: each triangle is
// an affine piece of the source moved onto its place (a waving cloth is a grid of them). One
// pass over the few pixels each triangle covers, instead of one Cairo fill per triangle
// (which spends far more on setting up than on the pixels of a small triangle).
#include <cstdint>
#include <vector>

#include "platform/display/display.hpp"

namespace platform::render {

// Premultiplied 32-bit pixels (Cairo's ARGB32, or RGB24 with opaque set), read only.
struct PixelSource {
  const unsigned char* data = nullptr;
  int stride = 0, width = 0, height = 0;
  bool opaque = false;
};

// A triangle of the source (its pixels' space) and where it lands (the target's pixels).
struct MeshTriangle {
  Point from[3], to[3];
};

// Lays the triangles, in order, onto target (ARGB32 pixels, width x height, rows `stride`
// bytes apart; its pixel (0, 0) stands at (ox, oy) of the `to` space). A pixel whose centre lies inside a triangle's
// `to` takes the source at the point the triangle's affine map sends that centre to, sampled
// as Cairo samples a picture at about its own size (bilinear between the four nearest
// pixels, in steps of 1/128 of a pixel, the edges padded outward), and replaces what the
// earlier triangles left there.
void fillTriangles(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src,
                   const std::vector<MeshTriangle>& triangles);

// The whole picture cut into an n x n grid of cells, each cell two triangles split along its
// diagonal from the top right to the bottom left, with the grid's (n + 1) x (n + 1) corners
// moved to `to` (row by row: corner (i, j) at to[j * (n + 1) + i] comes from the picture's
// point (i * width / n, j * height / n)). Laid into target, which must be clear (same
// conventions as fillTriangles): a pixel whose centre lies inside a triangle takes the
// source as fillTriangles samples it, and the moved grid's outline is antialiased: every
// pixel comes out times the share of it that lies inside the outline, and a pixel its edge
// crosses whose centre lies outside takes the colour of the triangle along that edge, carried
// past it. Shared edges cost nothing and leave no cracks: the triangles meet exactly.
void fillGrid(unsigned char* target, int stride, int width, int height, int ox, int oy, const PixelSource& src, int n,
              const std::vector<Point>& to);

}  // namespace platform::render
