#include "platform/backend/sdl/painter.h"

#include <cmath>
#include <numbers>
#include <string_view>
#include <unordered_set>

#include "platform/heap.h"

namespace lk::sdl {
namespace {

constexpr Color kMissingSprite{1, 0, 1, 1};
// Degrees between the turns a sprite whose angle keeps changing is drawn at.
constexpr int kTurnStep = 6;

int whole_degrees(float angle) {
  int a = static_cast<int>(std::lround(angle)) % 360;
  return a < 0 ? a + 360 : a;
}

// Clockwise on screen, where y points down.
Vec2 rotate(Vec2 v, float degrees) {
  float r = to_radians(degrees);
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Painter::Painter(SDL_Renderer* renderer, SDL_Surface* software_target, Log& log)
    : renderer_(renderer),
      target_(software_target),
      images_(software_target ? nullptr : renderer, log) {
  if (software_target) heap_tune_for_window();
}

void Painter::paint(const DrawList& list) {
  ++frame_;
  view_w_ = list.width;
  view_h_ = list.height;
  if (list.scene != scene_ && scene_ != -1) let_go_before(list);
  // Whatever lies under an opaque command over the whole view is never seen.
  std::size_t first = list.commands.size();
  while (first > 0 && !covers_view(list.commands[first - 1])) --first;
  covered_ = first > 0;
  hiding_ = first > 1;
  if (!covered_) first = 1;
  // Pixels painted into directly need no clearing where such a command paints them all.
  if (!covered_ || !target_) {
    SDL_Color clear = to_sdl(list.clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer_);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  preload_sprites(list, first - 1);
  for (std::size_t i = first - 1; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.color.a <= 0) continue;
    switch (c.kind) {
      case DrawCommand::Kind::Sprite:
        draw_sprite(c);
        break;
      case DrawCommand::Kind::Rect:
        draw_rect(c.center, c.size, c.angle, c.color);
        break;
      case DrawCommand::Kind::Text:
        draw_text(c);
        break;
    }
  }
  SDL_RenderFlush(renderer_);
  tidy(list.scene);
}

// The old scene's pictures go before the new scene's are decoded, so both never coexist.
void Painter::let_go_before(const DrawList& list) {
  std::unordered_set<std::string_view> drawn;
  for (const DrawCommand& c : list.commands)
    if (c.kind == DrawCommand::Kind::Sprite) drawn.insert(c.asset);
  images_.release_sprites_except(drawn, [&](const Image& image) { variants_.forget(image); });
}

bool Painter::covers_view(const DrawCommand& c) {
  if (c.kind == DrawCommand::Kind::Text || to_sdl(c.color).a != 255 ||
      whole_degrees(c.angle) % 180 != 0 || c.center.x - c.size.x / 2 > 0 ||
      c.center.y - c.size.y / 2 > 0 || c.center.x + c.size.x / 2 < view_w_ ||
      c.center.y + c.size.y / 2 < view_h_)
    return false;
  if (c.kind == DrawCommand::Kind::Rect) return true;
  const Image* image = images_.sprite(c.asset, frame_);
  return image && ((image->solid && image->color.a == 255) || image->opaque);
}

void Painter::tidy(int scene) {
  auto forget = [&](const Image& image) { variants_.forget(image); };
  for (const Image* image : copied_) images_.drop_source(image, frame_);
  copied_.clear();
  for (const Image* image : copied_labels_) images_.drop_label_source(image, frame_);
  copied_labels_.clear();
  if (covered_ && let_go_of_hidden_ && scene == scene_) {
    // A scene is on its way behind a cover (its loading screen): what the cover hides goes
    // now, before the new scene's pictures arrive.
    let_go_of_undrawn(true);
    let_go_of_hidden_ = false;
  }
  if (scene != scene_) {
    let_go_of_hidden_ = false;
    // The first frame of a scene shows most of what it needs; the rest loads as it appears.
    if (scene_ != -1) let_go_of_undrawn(false);
    scene_ = scene;
  }
  // A background at the bottom covers the view but hides nothing: a panel closed over it goes.
  variants_.sweep_big(frame_, hiding_);
  if (frame_ % kSweepEveryFrames == 0) {
    images_.drop_idle_sources(frame_);
    images_.sweep(frame_, forget);
    variants_.sweep(frame_);
  }
}

void Painter::let_go_of_undrawn(bool keep_waiting) {
  images_.trim(
      frame_, [&](const Image& image) { variants_.forget(image); }, keep_waiting);
  variants_.sweep_unused_since(frame_);
  heap_give_back();  // many small pictures were freed: hand their pages back
}

void Painter::preload_sprites(const DrawList& list, std::size_t from) {
  wanted_.clear();
  big_looks_.clear();
  for (std::size_t i = from; i < list.commands.size(); ++i) {
    const DrawCommand& c = list.commands[i];
    if (c.kind != DrawCommand::Kind::Sprite || c.color.a <= 0 ||
        outside_view(c.center, c.size, c.angle))
      continue;
    wanted_.push_back(c.asset);
    long w = std::lround(c.size.x), h = std::lround(c.size.y);
    if (w > 0 && h > 0 && std::size_t(w) * std::size_t(h) * 4 >= VariantCache::kBigBytes)
      big_looks_.emplace_back(c.asset, Shape{int(w), int(h), whole_degrees(c.angle), c.flip_x,
                                             c.flip_y, to_sdl(c.color)});
  }
  images_.preload(wanted_);
}

void Painter::release_unwanted_big_copies(const Image& image, std::string_view sprite) {
  looks_.clear();
  for (const auto& [asset, look] : big_looks_)
    if (asset == sprite) looks_.push_back(look);
  variants_.release_big_unwanted(image, frame_, looks_);
}

void Painter::draw_sprite(const DrawCommand& c) {
  if (outside_view(c.center, c.size, c.angle)) return;
  const Image* image = images_.sprite(c.asset, frame_);
  if (image && image->solid)
    draw_solid(c.center, c.size, c.angle,
               {c.color.r * image->color.r / 255.0f, c.color.g * image->color.g / 255.0f,
                c.color.b * image->color.b / 255.0f, c.color.a * image->color.a / 255.0f});
  else if (image)
    draw_image(*image, c.center, c.size, c.angle, c.flip_x, c.flip_y, c.color, c.asset);
  else
    draw_rect(c.center, c.size, c.angle,
              {kMissingSprite.r, kMissingSprite.g, kMissingSprite.b, c.color.a});
}

bool Painter::outside_view(Vec2 center, Vec2 size, float angle) const {
  int degrees = whole_degrees(angle);
  bool square = degrees % 90 == 0;
  float r = to_radians(static_cast<float>(degrees));
  float c = square ? float(degrees % 180 == 0) : std::fabs(std::cos(r));
  float s = square ? float(degrees % 180 != 0) : std::fabs(std::sin(r));
  // Half the turned bounding box; a slanted one gets a pixel to spare for its rounding.
  float spare = square ? 0.0f : 1.0f;
  float hx = (size.x * c + size.y * s) / 2 + spare, hy = (size.x * s + size.y * c) / 2 + spare;
  return center.x + hx <= 0 || center.y + hy <= 0 || center.x - hx >= view_w_ ||
         center.y - hy >= view_h_;
}

void Painter::draw_rect(Vec2 center, Vec2 size, float angle, Color color) {
  if (size.x <= 0 || size.y <= 0) return;
  SDL_Color col = to_sdl(color);
  if (whole_degrees(angle) == 0) {
    SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
    SDL_FRect rect{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    SDL_RenderFillRectF(renderer_, &rect);
    return;
  }
  Vec2 half{size.x / 2, size.y / 2};
  const Vec2 corners[4] = {
      {-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}};
  SDL_Vertex vertices[4];
  for (int i = 0; i < 4; ++i) {
    Vec2 p = center + rotate(corners[i], angle);
    vertices[i] = SDL_Vertex{{p.x, p.y}, col, {0, 0}};
  }
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, vertices, 4, indices, 6);
}

void Painter::draw_solid(Vec2 center, Vec2 size, float angle, Color color) {
  if (!target_ || whole_degrees(angle) % 180 != 0) {
    draw_rect(center, size, angle, color);
    return;
  }
  // The whole pixels a baked copy of the picture would have covered.
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  if (w <= 0 || h <= 0) return;
  SDL_Rect rect{static_cast<int>(std::lround(center.x - w / 2.0f)),
                static_cast<int>(std::lround(center.y - h / 2.0f)), w, h};
  SDL_Color col = to_sdl(color);
  SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
  SDL_RenderFillRect(renderer_, &rect);
}

void Painter::draw_text(const DrawCommand& c) {
  int pixel_size = static_cast<int>(std::lround(c.font_size));
  const Image* image = images_.label(c.asset, pixel_size, c.align, c.text, frame_);
  if (!image) return;
  float x = c.center.x;
  if (c.align == TextAlign::Left) x = c.center.x - c.size.x / 2 + image->w / 2.0f;
  if (c.align == TextAlign::Right) x = c.center.x + c.size.x / 2 - image->w / 2.0f;
  // A turned label turns about its rectangle's centre, like every other command.
  Vec2 label_center = c.center + rotate({x - c.center.x, 0}, c.angle);
  draw_image(*image, label_center, {float(image->w), float(image->h)}, c.angle, false, false,
             c.color);
}

void Painter::draw_image(const Image& image, Vec2 center, Vec2 size, float angle, bool flip_x,
                         bool flip_y, Color color, std::string_view sprite) {
  int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
  if (w <= 0 || h <= 0) return;
  SDL_Color col = to_sdl(color);
  if (image.texture) {
    SDL_SetTextureColorMod(image.texture, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(image.texture, col.a);
    SDL_FRect dst{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, image.texture, nullptr, &dst, angle, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return;
  }
  int degrees = whole_degrees(angle);
  bool untouched = w == image.w && h == image.h && degrees == 0 && !flip_x && !flip_y &&
                   col.r == 255 && col.g == 255 && col.b == 255 && col.a == 255;
  // An opaque picture drawn as it is needs no copy: blitting it is already a row copy.
  bool as_it_is =
      untouched && image.opaque && image.surface && image.surface->format->BytesPerPixel == 4;
  Shape shape{w, h, degrees, flip_x, flip_y, col};
  // Whole-pixel placement keeps the blit unscaled.
  SDL_Rect whole{static_cast<int>(std::lround(center.x - w / 2.0f)),
                 static_cast<int>(std::lround(center.y - h / 2.0f)), w, h};
  if (!as_it_is && !cut_to_view(shape, whole, view_w_, view_h_)) return;
  if (degrees % 180 != 0 && variants_.turning(image, shape, frame_) &&
      !variants_.has(image, shape)) {
    // Still turning: the nearest of a few coarser turns, each shared by several frames.
    shape.angle = (degrees + kTurnStep / 2) / kTurnStep * kTurnStep % 360;
    shape.passing = true;
  }
  const bool fresh = !as_it_is && !variants_.has(image, shape);
  const bool label = sprite.empty();
  if (fresh && !label && std::size_t(w) * std::size_t(h) * 4 >= VariantCache::kBigBytes)
    release_unwanted_big_copies(image, sprite);
  if (fresh && image.dropped && !copy_from_file(image, sprite, shape) &&
      !(label ? images_.restore_label(&image) : images_.restore(&image))) {
    // Its file broke since it was first read (that is warned about): shown as missing.
    if (!label)
      draw_rect(center, size, angle,
                {kMissingSprite.r, kMissingSprite.g, kMissingSprite.b, color.a});
    return;
  }
  const Image& baked = as_it_is ? image : variants_.get(image, shape, frame_);
  if (!baked) return;
  if (fresh && !label && ImageCache::large(image) && degrees % 180 == 0) {
    // A big picture's pixels go as soon as its copy is made, before the frame's other pictures
    // add theirs.
    cuts_.insert_or_assign(std::string(sprite), shape);
    images_.drop_source(&image, frame_);
  }
  if (fresh) (label ? copied_labels_ : copied_).push_back(&image);
  SDL_Rect dst{static_cast<int>(std::lround(center.x - baked.w / 2.0f)),
               static_cast<int>(std::lround(center.y - baked.h / 2.0f)), baked.w, baked.h};
  if (shape.part.w > 0) dst = {whole.x + shape.part.x, whole.y + shape.part.y, baked.w, baked.h};
  // Rects queued through the renderer must land before this blit covers them.
  SDL_RenderFlush(renderer_);
  SDL_BlitSurface(baked.surface, nullptr, target_, &dst);
}

bool Painter::cut_to_view(Shape& shape, const SDL_Rect& whole, int view_w, int view_h) {
  if (shape.angle % 180 != 0 || shape.w * shape.h <= view_w * view_h / 2) return true;
  // A big copy is cut to the view (a half turn is a mirrored copy, cut where it lands): the
  // rest of it would never be seen.
  SDL_Rect view{0, 0, view_w, view_h}, seen;
  if (!SDL_IntersectRect(&whole, &view, &seen)) return false;
  shape.part = {seen.x - whole.x, seen.y - whole.y, seen.w, seen.h};
  return true;
}

bool Painter::big_look(const DrawCommand& c, int view_w, int view_h, Shape& look) {
  if (c.kind != DrawCommand::Kind::Sprite || c.color.a <= 0 || whole_degrees(c.angle) != 0)
    return false;
  int w = static_cast<int>(std::lround(c.size.x)), h = static_cast<int>(std::lround(c.size.y));
  if (w <= 0 || h <= 0 || std::size_t(w) * std::size_t(h) * 4 < VariantCache::kBigBytes)
    return false;
  look = Shape{w, h, 0, c.flip_x, c.flip_y, to_sdl(c.color)};
  SDL_Rect whole{static_cast<int>(std::lround(c.center.x - w / 2.0f)),
                 static_cast<int>(std::lround(c.center.y - h / 2.0f)), w, h};
  return cut_to_view(look, whole, view_w, view_h);
}

bool Painter::copy_from_file(const Image& image, std::string_view path, const Shape& shape) {
  if (path.empty() || shape.angle % 180 != 0 || !images_.streams(&image, frame_)) return false;
  std::string error;
  Image cut = VariantCache::bake_from_file(std::string(path), image.w, image.h, shape, error);
  if (!cut) return false;  // decoded whole instead, which warns if that fails too
  variants_.adopt(image, shape, cut);
  return true;
}

void Painter::adopt_cut(const std::string& path, int w, int h, const Shape& shape, Image cut) {
  const Image* image = images_.adopt_unheld(path, w, h);
  images_.streams(image, frame_);
  variants_.adopt(*image, shape, cut);
}

}  // namespace lk::sdl
