#pragma once
// What a frame draws, as plain data in screen pixels (origin top left). The engine fills it from
// the scene; a renderer backend (SDL window, SDL software surface for screenshots) consumes it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"

namespace lk {

enum class TextAlign { Left, Center, Right };

struct DrawCommand {
  enum class Kind { Sprite, Rect, Text };
  Kind kind = Kind::Sprite;
  // Sprite: image file path (PNG). Rect: unused. Text: font file path (TTF).
  std::string asset;
  // Destination rectangle centre and size in pixels; rotation in degrees, clockwise on screen,
  // about the centre. flip_x mirrors horizontally (a 180 degree turn about y).
  Vec2 center;
  Vec2 size;
  float angle = 0;
  bool flip_x = false;
  bool flip_y = false;
  Color color;
  uint64_t object = 0;  // serial of the scene object drawn, 0 for the engine's own
  // Text only.
  std::string text;
  float font_size = 24;  // pixels
  TextAlign align = TextAlign::Center;
};

struct DrawList {
  int width = 1280;
  int height = 720;
  Color clear{0.1f, 0.1f, 0.12f, 1};
  int scene = -1;  // build index of the scene drawn; renderers trim their caches when it changes
  // Labels shrunk to fit their rects, as renderers need; a list built only for where things lie
  // (the state dump) skips the measuring.
  bool fit_text = true;
  std::vector<DrawCommand> commands;  // drawn in order
  void reset(int w, int h) {
    width = w;
    height = h;
    commands.clear();
  }
};

}  // namespace lk
