// A float RGBA raster with a transform stack; shapes are given in local coordinates.
#pragma once

#include <string>
#include <vector>

#include "shape.hpp"

namespace lk::gen {

// p' = (a x + c y + tx, b x + d y + ty)
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine then(const Affine& m) const;  // this first, then m
  Affine inverse() const;
  float scale() const;
};

class Canvas {
 public:
  Canvas(int w, int h);
  int width() const { return w_; }
  int height() const { return h_; }

  void push() { stack_.push_back(xf_); }
  void pop();
  void translate(Vec2 by);
  void rotate(float deg);
  void rotate_about(Vec2 pivot, float deg);
  void scale(float sx, float sy);
  void scale(float s) { scale(s, s); }
  // Mirror the x axis about the canvas centre (enemies face left).
  void flip_x();

  void fill(const Shape& s, const Paint& paint);
  // Fill with a dark rim `width` wide outside the shape.
  void draw(const Shape& s, const Paint& paint, Color outline, float width);
  // Only the rim of `s`: a band of `width` centred on its edge.
  void stroke(const Shape& s, Color color, float width);
  // Soft light that fades to nothing `radius` beyond the shape.
  void glow(const Shape& s, Color color, float radius);

  // Pulls colours toward grey and darkens them, e.g. for a fallen figure.
  void desaturate(float amount, float darken);
  void fade(float k);

  std::vector<unsigned char> rgba8() const;

 private:
  template <class F>
  void raster(const Shape& s, float pad, F&& shade);
  void blend(int idx, Color c, float coverage);

  int w_;
  int h_;
  std::vector<float> px_;  // premultiplied RGBA
  Affine xf_;
  std::vector<Affine> stack_;
};

// Writes `rgba` (w*h*4 bytes) as a PNG; false on failure.
bool save_png(const std::string& path, int w, int h, const std::vector<unsigned char>& rgba);

}  // namespace lk::gen
