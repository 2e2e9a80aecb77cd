/*
 * Builds the list of draw commands for one picture, back to front. The live path gathers sprites
 * and world canvases into one sorted sequence, adds the overlay canvases, then the bars around the
 * game's view and the test advert. The path for a scene built aside walks the given roots itself
 * and takes sprites only, seen through the first camera it meets. Both start by resetting the list
 * to the configured screen size, since the final cull measures against that size.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>

#include "platform/ad_overlay.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/screen_fit.h"
#include "platform/ui.h"

namespace lk {

namespace {

// A sprite or a world canvas, so both kinds sort together. Exactly one of the two pointers is set,
// and the draw loop tells them apart by testing `sprite`.
struct WorldItem {
  int order;
  uint64_t seq;
  const SpriteRenderer* sprite = nullptr;
  const Canvas* canvas = nullptr;
};

void draw_sprite(const SpriteRenderer& sr, const Camera& cam, DrawList& out) {
  const GameObject& o = sr.game_object();
  const SpriteAsset* a = sr.sprite.asset;
  if (!a) return;
  Quat q = o.rotation();
  Vec3 s = o.lossy_scale();
  Vec3 ax = q.rotate({1, 0, 0});
  Vec3 ay = q.rotate({0, 1, 0});
  // Rotated axes flattened to x and y, so a sprite turned out of the screen plane gets shorter
  // edges.
  Vec2 ex{ax.x * s.x, ax.y * s.x}, ey{ay.x * s.y, ay.y * s.y};  // world edge directions
  float ppu = cam.pixels_per_unit();
  // One hundred image pixels make one world unit: a 200 pixel wide image at scale 1 and 50 screen
  // pixels per unit is 200 / 100 * 1 * 50 = 100 wide.
  float w = a->width / 100.0f * ex.length() * ppu;
  float h = a->height / 100.0f * ey.length() * ppu;
  if (w < 0.01f || h < 0.01f) return;
  // The cross product turns negative when one scale axis is negative. With both negative it stays
  // positive, and the angle below becomes a half turn instead.
  bool mirrored = ex.x * ey.y - ex.y * ey.x < 0;
  // Screen rotation (clockwise, y down) from the image's up direction.
  float up_ccw = to_degrees(std::atan2(-ey.x, ey.y));
  DrawCommand d;
  d.kind = DrawCommand::Kind::Sprite;
  d.asset = a->path;
  d.center = cam.world_to_screen(o.position());
  d.size = {w, h};
  d.angle = -up_ccw;
  // A mirroring scale and flipX cancel each other out.
  d.flip_x = mirrored != sr.flipX;
  d.color = sr.color;
  d.object = o.serial();
  out.commands.push_back(std::move(d));
}

DrawCommand bar(float x, float y, float w, float h) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Rect;
  d.center = {x + w * 0.5f, y + h * 0.5f};
  d.size = {w, h};
  d.color = {0, 0, 0, 1};
  return d;
}

// Bars over whatever lies outside the game's view (the world reaches past it), and on a phone
// held upright the hint to turn it, in the bar above the game.
void draw_outside_view(const Engine& engine, DrawList& out) {
  const PixelRect v = game_view(out.width, out.height);
  const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
  // What the view leaves over: on a 1920 high screen a view at y 600 with height 608 leaves 712
  // below.
  const float below = h - (v.y + v.h), right = w - (v.x + v.w);
  if (v.y > 0) out.commands.push_back(bar(0, 0, w, v.y));
  if (below > 0) out.commands.push_back(bar(0, v.y + v.h, w, below));
  if (v.x > 0) out.commands.push_back(bar(0, 0, v.x, h));
  if (right > 0) out.commands.push_back(bar(v.x + v.w, 0, right, h));
  if (!engine.config().phone_screen || !is_portrait(out.width, out.height) || v.y <= 0) return;
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.text = kTurnPhoneHint;
  d.center = {w * 0.5f, v.y * 0.5f};
  d.size = {w * 0.9f, v.y * 0.5f};
  d.font_size = std::min(w * 0.08f, v.y * 0.25f);
  d.color = {1, 1, 1, 0.9f};
  out.commands.push_back(std::move(d));
}

// The active objects' sprite renderers and the first camera among them, in scene order.
void collect_aside(const GameObject& o, std::vector<const SpriteRenderer*>& sprites,
                   const Camera*& cam) {
  // Returning here drops the whole subtree, as children of an inactive object are not shown
  // either.
  if (!o.active_self()) return;
  for (const auto& b : o.behaviours()) {
    if (!b->enabled()) continue;
    if (auto* sr = dynamic_cast<const SpriteRenderer*>(b.get()); sr && sr->visible && sr->sprite)
      sprites.push_back(sr);
    if (auto* c = dynamic_cast<const Camera*>(b.get()); c && !cam) cam = c;
  }
  for (const GameObject* child : o.children()) collect_aside(*child, sprites, cam);
}

}  // namespace

// Nothing of a command off the screen is drawn, so it is dropped (menus keep their other pages
// beside the visible one, and loading their pictures would cost the first frame).
void cull(DrawList& out, std::size_t from) {
  auto& cmds = out.commands;
  auto off = [&](const DrawCommand& d) {
    float a = to_radians(d.angle);
    float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    // Half extents of the upright box around the turned rectangle: 100 by 20 at 90 degrees gives
    // hx 10 and hy 50. A box that only touches the screen's edge counts as off.
    float hx = (std::fabs(d.size.x) * c + std::fabs(d.size.y) * s) * 0.5f;
    float hy = (std::fabs(d.size.x) * s + std::fabs(d.size.y) * c) * 0.5f;
    return d.center.x + hx <= 0 || d.center.y + hy <= 0 || d.center.x - hx >= out.width ||
           d.center.y - hy >= out.height;
  };
  // Keeps the order of the remaining commands, which is their painting order. Commands before
  // `from` are not tested.
  cmds.erase(std::remove_if(cmds.begin() + static_cast<long>(from), cmds.end(), off), cmds.end());
}

void build_draw_list(Engine& engine, DrawList& out) {
  out.reset(engine.config().screen_width, engine.config().screen_height);
  out.scene = engine.scene_index();
  Camera* cam = engine.main_camera();
  if (cam) out.clear = cam->background;
  std::vector<WorldItem> items;
  std::vector<const Canvas*> overlays;
  if (cam)
    for (SpriteRenderer* sr : engine.find_all<SpriteRenderer>())
      if (sr->enabled() && sr->visible && sr->sprite)
        items.push_back({sr->order, sr->state().seq, sr, nullptr});
  for (Canvas* c : engine.find_all<Canvas>()) {
    if (!c->enabled()) continue;
    // Nested canvases draw with their parent canvas.
    const GameObject* p = c->game_object().parent();
    bool nested = false;
    for (; p; p = p->parent())
      if (p->get_component<Canvas>()) nested = true;
    if (nested) continue;
    if (c->overlay())
      overlays.push_back(c);
    else if (cam)
      items.push_back({c->order, c->state().seq, nullptr, c});
  }
  // The sequence number settles equal orders, so overlapping items do not swap places between
  // frames.
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    return a.order != b.order ? a.order < b.order : a.seq < b.seq;
  });
  // Items are gathered only when there is a camera, so `cam` is never null inside this loop.
  for (const WorldItem& it : items) {
    if (it.sprite)
      draw_sprite(*it.sprite, *cam, out);
    else
      engine.ui().draw_canvas(*it.canvas, out);
  }
  // Equal orders keep the sequence in which find_all returned them.
  std::stable_sort(overlays.begin(), overlays.end(),
                   [](const Canvas* a, const Canvas* b) { return a->order < b->order; });
  for (const Canvas* c : overlays) engine.ui().draw_canvas(*c, out);
  draw_outside_view(engine, out);
  draw_test_advert(engine, out);
  cull(out, 0);
}

void build_scene_draw_list(Engine& engine, const std::vector<GameObject*>& roots, DrawList& out) {
  out.reset(engine.config().screen_width, engine.config().screen_height);
  std::vector<const SpriteRenderer*> sprites;
  const Camera* cam = nullptr;
  for (const GameObject* root : roots) collect_aside(*root, sprites, cam);
  // Without an active, enabled camera nothing can be placed, and the list stays as the reset left
  // it.
  if (!cam) return;
  std::stable_sort(
      sprites.begin(), sprites.end(), [](const SpriteRenderer* a, const SpriteRenderer* b) {
        return a->order != b->order ? a->order < b->order : a->state().seq < b->state().seq;
      });
  for (const SpriteRenderer* sr : sprites) draw_sprite(*sr, *cam, out);
  cull(out, 0);
}

}  // namespace lk
