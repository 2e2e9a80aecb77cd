/*
 * Handles input and drawing for the local service's advert; with another service, or with no
 * advert showing, both entry points do nothing. Input and drawing take the skip area from the same
 * function, one with the configured screen size and the other with the draw list's size, so the
 * two sizes must agree for presses to land on the visible button.
 */
#include "platform/ad_overlay.h"

#include <string>

#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace lk {

namespace {

// The cast gives null for any other service, so callers need a single null check for both cases.
LocalAdsService* shown_local_advert(Engine& engine) {
  auto* ads = dynamic_cast<LocalAdsService*>(&engine.ads());
  return ads && ads->showing() ? ads : nullptr;
}

DrawCommand rect(Vec2 center, Vec2 size, Color color) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Rect;
  d.center = center;
  d.size = size;
  d.color = color;
  return d;
}

DrawCommand text(std::string s, Vec2 center, Vec2 size, float font_size, Color color) {
  DrawCommand d;
  d.kind = DrawCommand::Kind::Text;
  d.text = std::move(s);
  d.center = center;
  d.size = size;
  d.font_size = font_size;
  d.color = color;
  return d;
}

}  // namespace

// Scales with the screen and sits near the top right corner. At 1000 by 500 the size is 160 by 45
// and the corners are (810, 25) and (970, 70).
ScreenRect test_advert_skip_rect(int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const Vec2 size{w * 0.16f, h * 0.09f};
  const Vec2 min{w - size.x - w * 0.03f, h * 0.05f};
  return {min, min + size};
}

void route_test_advert(Engine& engine) {
  LocalAdsService* ads = shown_local_advert(engine);
  // Without a countdown no skip button is drawn, so presses must not skip either.
  if (!ads || !ads->counts_down()) return;
  const auto& cfg = engine.config();
  const ScreenRect skip = test_advert_skip_rect(cfg.screen_width, cfg.screen_height);
  bool pressed = false;
  // Collects over every pointer first, so several fingers on the button still cause one skip.
  engine.input().each_pointer([&](const PointerState& p) {
    pressed = pressed || (p.pressed && skip.contains(p.position));
  });
  if (pressed) ads->skip();
}

void draw_test_advert(Engine& engine, DrawList& out) {
  LocalAdsService* ads = shown_local_advert(engine);
  if (!ads) return;
  const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
  const Color white{1, 1, 1, 1};
  // Commands are appended back to front: the opaque backdrop, the card, then the text.
  out.commands.push_back(rect({w / 2, h / 2}, {w, h}, {0.05f, 0.06f, 0.1f, 1}));
  out.commands.push_back(rect({w / 2, h * 0.45f}, {w * 0.6f, h * 0.5f}, {0.16f, 0.2f, 0.32f, 1}));
  out.commands.push_back(
      text("Test advert", {w / 2, h * 0.36f}, {w * 0.6f, h * 0.12f}, h * 0.08f, white));
  const std::string left = "Reward in " + std::to_string(ads->seconds_left()) + " s";
  out.commands.push_back(
      text(left, {w / 2, h * 0.52f}, {w * 0.6f, h * 0.08f}, h * 0.05f, {0.9f, 0.85f, 0.4f, 1}));
  if (!ads->counts_down()) return;
  const ScreenRect skip = test_advert_skip_rect(out.width, out.height);
  const Vec2 center = (skip.min + skip.max) * 0.5f, size = skip.max - skip.min;
  out.commands.push_back(rect(center, size, {0.85f, 0.3f, 0.25f, 1}));
  out.commands.push_back(text("Skip", center, size, size.y * 0.5f, white));
}

}  // namespace lk
