/*
 * Paints shapes into a float pixel buffer, then turns it into bytes and a PNG. Transform calls
 * only change the current matrix; each shape call goes through raster, which maps pixels back to
 * local coordinates and hands a shader their distance to the edge in pixels, and the shader ends
 * in blend. Colours stay premultiplied until rgba8 divides the alpha out.
 */
#include "canvas.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/backend/sdl/png_file.h"

namespace lk::gen {

Affine Affine::then(const Affine& m) const {
  return {m.a * a + m.c * b, m.b * a + m.d * b,          m.a * c + m.c * d,
          m.b * c + m.d * d, m.a * tx + m.c * ty + m.tx, m.b * tx + m.d * ty + m.ty};
}

// Needs a non-zero determinant, so neither axis may be scaled to 0.
Affine Affine::inverse() const {
  const float det = a * d - b * c;
  const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// Square root of the area factor: scale(2, 8) counts as 4, and a mirrored matrix still gives a
// positive value.
float Affine::scale() const {
  return std::sqrt(std::abs(a * d - b * c));
}

Canvas::Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.f) {}

// Needs an unmatched push, since back() on an empty vector is undefined.
void Canvas::pop() {
  xf_ = stack_.back();
  stack_.pop_back();
}

// The new step goes in front of the current matrix, so the transform called last acts first on a
// shape's points. rotate and scale follow the same rule.
void Canvas::translate(Vec2 by) {
  xf_ = Affine{1, 0, 0, 1, by.x, by.y}.then(xf_);
}

void Canvas::rotate(float deg) {
  const float c = std::cos(radians(deg)), s = std::sin(radians(deg));
  xf_ = Affine{c, s, -s, c, 0, 0}.then(xf_);
}

void Canvas::rotate_about(Vec2 pivot, float deg) {
  translate(pivot);
  rotate(deg);
  translate(pivot * -1);
}

void Canvas::scale(float sx, float sy) {
  xf_ = Affine{sx, 0, 0, sy, 0, 0}.then(xf_);
}

// Assumes the matrix so far is a plain uniform scale. With width 128 and scale 2, local x 10
// becomes 64 - 10 = 54 and lands on pixel 108, the mirror of 20.
void Canvas::flip_x() {
  translate({static_cast<float>(w_) / xf_.scale(), 0});
  scale(-1, 1);
}

template <class F>
void Canvas::raster(const Shape& s, float pad, F&& shade) {
  const Box b = expand(s.box, pad);
  const Vec2 corners[4] = {{b.x0, b.y0}, {b.x1, b.y0}, {b.x0, b.y1}, {b.x1, b.y1}};
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const Vec2& c : corners) {
    const Vec2 q = xf_.apply(c);
    x0 = std::min(x0, q.x);
    y0 = std::min(y0, q.y);
    x1 = std::max(x1, q.x);
    y1 = std::max(y1, q.y);
  }
  // The spare pixel leaves room for the soft edge, and the clamps keep indices inside px_. A shape
  // wholly off the canvas gives empty loops.
  const int ix0 = std::max(0, static_cast<int>(std::floor(x0)) - 1);
  const int iy0 = std::max(0, static_cast<int>(std::floor(y0)) - 1);
  const int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1)) + 1);
  const int iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)) + 1);
  const Affine inv = xf_.inverse();
  const float k = xf_.scale();
  for (int y = iy0; y <= iy1; ++y) {
    for (int x = ix0; x <= ix1; ++x) {
      const Vec2 local = inv.apply({x + 0.5f, y + 0.5f});
      shade((y * w_ + x) * 4, local, s.sdf(local) * k, k);
    }
  }
}

void Canvas::blend(int idx, Color c, float coverage) {
  const float a = c.a * coverage;
  if (a <= 0) return;
  float* p = &px_[idx];
  const float keep = 1 - a;
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

void Canvas::fill(const Shape& s, const Paint& paint) {
  raster(s, 0, [&](int idx, Vec2 local, float d, float) {
    const float cov = clamp01(0.5f - d);
    if (cov > 0) blend(idx, paint.at(local), cov);
  });
}

void Canvas::draw(const Shape& s, const Paint& paint, Color outline, float width) {
  // Rim and fill are mixed first and blended once, so nothing behind shows through where they
  // meet. With width 2 at scale 1, d = 0.25 gives a quarter paint and full coverage, and d = 2
  // gives half coverage.
  raster(s, width, [&](int idx, Vec2 local, float d, float k) {
    const float w = width * k;
    const float cov = clamp01(0.5f - (d - w));
    if (cov <= 0) return;
    const float inner = clamp01(0.5f - d);
    blend(idx, inner >= 1 ? paint.at(local) : mix(outline, paint.at(local), inner), cov);
  });
}

void Canvas::stroke(const Shape& s, Color color, float width) {
  raster(s, width, [&](int idx, Vec2, float d, float k) {
    const float cov = clamp01(0.5f - (std::abs(d) - width * k / 2));
    if (cov > 0) blend(idx, color, cov);
  });
}

void Canvas::glow(const Shape& s, Color color, float radius) {
  raster(s, radius, [&](int idx, Vec2, float d, float k) {
    // Inside the shape d is negative, so t is 1; halfway out t is 0.5 and the squared strength
    // 0.25.
    const float t = 1 - clamp01(d / (radius * k));
    if (t > 0) blend(idx, color, t * t);
  });
}

void Canvas::desaturate(float amount, float darken) {
  for (size_t i = 0; i < px_.size(); i += 4) {
    float* p = &px_[i];
    const float lum = 0.3f * p[0] + 0.55f * p[1] + 0.15f * p[2];
    for (int c = 0; c < 3; ++c) p[c] = (p[c] + (lum - p[c]) * amount) * (1 - darken);
  }
}

void Canvas::fade(float k) {
  // Scaling premultiplied colour and alpha together changes only the opacity.
  for (float& v : px_) v *= k;
}

std::vector<unsigned char> Canvas::rgba8() const {
  std::vector<unsigned char> out(px_.size(), 0);
  for (size_t i = 0; i < px_.size(); i += 4) {
    const float a = clamp01(px_[i + 3]);
    const auto a8 = static_cast<unsigned char>(a * 255.f + 0.5f);
    // Skipping here leaves the pixel all zero and keeps the division below away from a zero alpha.
    if (a8 == 0) continue;
    for (int c = 0; c < 3; ++c)
      out[i + c] = static_cast<unsigned char>(clamp01(px_[i + c] / a) * 255.f + 0.5f);
    out[i + 3] = a8;
  }
  return out;
}

bool save_png(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba) {
  bool opaque = true;
  for (size_t i = 3; i < rgba.size() && opaque; i += 4) opaque = rgba[i] == 255;
  // Opaque backdrops go out as RGB: a quarter less to compress and to ship.
  const int bpp = opaque ? 3 : 4;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(
      0, w, h, bpp * 8, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  for (int y = 0; y < h; ++y) {
    // The surface may pad its rows, so each one starts at a multiple of pitch.
    auto* row = static_cast<unsigned char*>(s->pixels) + y * s->pitch;
    const unsigned char* src = &rgba[static_cast<size_t>(y) * w * 4];
    if (!opaque) {
      std::memcpy(row, src, static_cast<size_t>(w) * 4);
      continue;
    }
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < 3; ++c) row[x * 3 + c] = src[x * 4 + c];
  }
  std::string png, error;
  bool ok = lk::sdl::encode_png(s, png, error);
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "lk_gen_assets: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::ofstream out(path, std::ios::binary);
  out.write(png.data(), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(out);
}

}  // namespace lk::gen
