/*
 * Turns nested, anchored rectangles into frames in canvas space, and uses the same frames to draw
 * elements and to find the control under a pointer. frame_of climbs to the canvas; canvas units
 * then become pixels through the overlay's scale and origin, or through the camera for a world
 * canvas. Input goes from route_input to route_pointer, which keeps what was pressed in a Grip
 * until the release, and ends in a button's bindings or a slider's value. Drawing walks the tree
 * parent first; hit testing collects images in that order and searches backwards, so the image
 * drawn last wins.
 */
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/ads.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/screen_fit.h"

namespace lk {

// The right operand is applied first: parent * child takes a point from the child's frame to the
// parent's, the order frame_of depends on.
Affine2 Affine2::operator*(const Affine2& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine2 Affine2::inverse() const {
  float det = a * d - b * c;
  // A frame flattened by a zero scale has no inverse; the identity is returned rather than
  // dividing by zero.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

void run_binding(const Binding& b, float value) {
  if (!b.op) return;
  // Without a target component the binding shows or hides its object by arg.b, and op is not
  // called, though it must still be set.
  if (!b.target.id().index) {
    if (GameObject* o = b.object.get()) o->set_active(b.arg.b);
    return;
  }
  Behaviour* t = b.target.get();
  if (!t || t->state().destroying) return;
  OpArg arg = b.arg;
  // The live value replaces both numbers of the stored argument in a local copy; the integer is
  // cut towards zero, so 2.9 passes 2.
  if (b.pass_value) {
    arg.f = value;
    arg.i = static_cast<int32_t>(value);
  }
  b.op->call(*t, arg);
}

void Button::click() {
  if (!gate_open()) return;
  // Looping over a copy lets a handler edit the list. The listeners are copied only after the
  // bindings have run, so one added by a binding already runs in this click.
  Bindings copy = onClick;
  for (const Binding& b : copy) run_binding(b, 0);
  auto listeners = listeners_;
  for (auto& fn : listeners) fn();
}

void Button::refuse() {
  auto listeners = refusals_;
  for (auto& fn : listeners) fn();
}

float Slider::normalized_value() const {
  // Not clamped here: a value outside the range gives a result outside 0..1, and sync_fill limits
  // it. An empty or reversed range gives 0.
  return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
}

void Slider::sync_fill() {
  if (Image* f = fill.get()) f->fillAmount = std::clamp(normalized_value(), 0.0f, 1.0f);
}

void Slider::set_value(float v) {
  // std::clamp needs its low bound first, so a reversed range is put in order.
  float clamped = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (clamped == value) return;
  value = clamped;
  sync_fill();
  auto copy = onValueChanged.list;
  // The field is read again for each call: if a binding moves the slider, the bindings after it
  // receive the newer value.
  for (const Binding& b : copy) run_binding(b, value);
}

// ---- Layout -------------------------------------------------------------------------------

namespace {
// Keeps the x and y parts of the rotated, scaled axes. A quarter turn about z with scale 1 gives
// the columns (0, 1) and (-1, 0).
Affine2 local_frame(const GameObject& o, Vec2 pivot_pos) {
  Quat q = o.local_rotation();
  Vec3 s = o.local_scale();
  Vec3 ax = q.rotate({1, 0, 0});
  Vec3 ay = q.rotate({0, 1, 0});
  return {ax.x * s.x, ax.y * s.x, ay.x * s.y, ay.y * s.y, pivot_pos.x, pivot_pos.y};
}
}  // namespace

// Recurses through the parents until a canvas is reached, on every call, as nothing is cached. It
// fails if an object on the way has no RectTransform or the chain ends without a canvas.
bool UiSystem::frame_of(const GameObject& o, UiFrame& out) const {
  // A laid-out element never had a canvas: no need to look for one.
  if (const Canvas* c = o.laid_out() ? nullptr : o.get_component<Canvas>()) {
    out.canvas = c;
    out.canvas_object = &o;
    out.m = {};
    // An overlay's rectangle starts at (0, 0), its bottom left; a world canvas lies around its
    // pivot, and its RectTransform's size replaces the reference size.
    if (c->overlay()) {
      out.rect_min = {0, 0};
      out.rect_max = canvas_size(*c);
    } else {
      Vec2 size = c->referenceSize, pivot{0.5f, 0.5f};
      if (const RectTransform* r = o.rect_transform()) size = r->size, pivot = r->pivot;
      out.rect_min = {-size.x * pivot.x, -size.y * pivot.y};
      out.rect_max = {out.rect_min.x + size.x, out.rect_min.y + size.y};
    }
    return true;
  }
  const RectTransform* r = o.rect_transform();
  if (!r || !o.parent()) return false;
  UiFrame pf;
  if (!frame_of(*o.parent(), pf)) return false;
  Vec2 amin{pf.rect_min.x + (pf.rect_max.x - pf.rect_min.x) * r->anchorMin.x,
            pf.rect_min.y + (pf.rect_max.y - pf.rect_min.y) * r->anchorMin.y};
  Vec2 amax{pf.rect_min.x + (pf.rect_max.x - pf.rect_min.x) * r->anchorMax.x,
            pf.rect_min.y + (pf.rect_max.y - pf.rect_min.y) * r->anchorMax.y};
  // With separate anchors, size is added to the span between them: anchors 0 and 1 in a parent
  // 1280 wide with size.x -40 give 1240. With equal anchors size is the width itself.
  float w = r->anchorMin.x == r->anchorMax.x ? r->size.x : (amax.x - amin.x) + r->size.x;
  float h = r->anchorMin.y == r->anchorMax.y ? r->size.y : (amax.y - amin.y) + r->size.y;
  Vec2 ref{amin.x + (amax.x - amin.x) * r->pivot.x, amin.y + (amax.y - amin.y) * r->pivot.y};
  Vec2 pivot_pos = ref + r->anchoredPosition;
  out.canvas = pf.canvas;
  out.canvas_object = pf.canvas_object;
  out.m = pf.m * local_frame(o, pivot_pos);
  out.rect_min = {-w * r->pivot.x, -h * r->pivot.y};
  out.rect_max = {out.rect_min.x + w, out.rect_min.y + h};
  return true;
}

Vec3 UiSystem::local_to_world(const GameObject& o, Vec3 local) const {
  UiFrame f;
  if (!frame_of(o, f)) return local;
  Vec2 p = f.m.apply(local.xy());
  if (f.canvas->overlay()) return {p.x, p.y, 0};
  return f.canvas_object->transform_point({p.x, p.y, 0});
}

Vec3 UiSystem::pivot_world(const GameObject& o) const {
  return local_to_world(o, {0, 0, 0});
}

// Shifts the element by the difference between its present and wanted pivot, so its anchors need
// not be solved for. The shift is taken into canvas units, then into the parent's frame where
// anchoredPosition lives. The z of `world` is ignored.
void UiSystem::set_pivot_world(GameObject& o, Vec3 world) {
  RectTransform* r = o.rect_transform();
  if (!r || !o.parent()) return;
  UiFrame pf;
  if (!frame_of(*o.parent(), pf)) return;
  Vec3 now = pivot_world(o);
  Vec2 delta{world.x - now.x, world.y - now.y};
  if (!pf.canvas->overlay()) {
    Vec3 s = pf.canvas_object->lossy_scale();
    Vec3 d = pf.canvas_object->rotation().inverse().rotate({delta.x, delta.y, 0});
    delta = {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0};
  }
  Affine2 inv = pf.m.inverse();
  // The shift is a direction, not a point, so the parent's translation must stay out of it.
  r->anchoredPosition = r->anchoredPosition + inv.apply_linear(delta);
}

// The origin is the bottom left because canvas y points up and screen y down. A 1280 by 720
// reference letterboxed on a 1440 by 1080 screen gets scale 1.125, is 810 pixels high, and has its
// origin at (0, 945).
UiSystem::OverlayFit UiSystem::overlay_fit(const Canvas& c) const {
  const auto& cfg = engine_.config();
  const PixelRect view = game_view(cfg.screen_width, cfg.screen_height);
  const Vec2 ref = c.referenceSize;
  if (ref.x <= 0 || ref.y <= 0) return {1, {view.x, view.y + view.h}};
  const float s = std::min(view.w / ref.x, view.h / ref.y);
  if (c.expands()) return {s, {view.x, view.y + view.h}};
  return {s, {view.x + (view.w - ref.x * s) * 0.5f, view.y + (view.h + ref.y * s) * 0.5f}};
}

Vec2 UiSystem::canvas_size(const Canvas& c) const {
  if (!c.expands()) return c.referenceSize;
  const auto& cfg = engine_.config();
  const PixelRect view = game_view(cfg.screen_width, cfg.screen_height);
  const OverlayFit fit = overlay_fit(c);
  // On that same screen an expanding canvas measures 1280 by 960 units.
  return {view.w / fit.scale, view.h / fit.scale};
}

Vec2 UiSystem::canvas_to_screen(const Canvas& c, Vec2 p) const {
  const OverlayFit fit = overlay_fit(c);
  return {fit.origin.x + p.x * fit.scale, fit.origin.y - p.y * fit.scale};
}

Vec2 UiSystem::screen_to_canvas(const Canvas& c, Vec2 q) const {
  const OverlayFit fit = overlay_fit(c);
  return {(q.x - fit.origin.x) / fit.scale, (fit.origin.y - q.y) / fit.scale};
}

Vec2 UiSystem::to_screen(const UiFrame& f, Vec2 local) const {
  Vec2 p = f.m.apply(local);
  if (f.canvas->overlay()) return canvas_to_screen(*f.canvas, p);
  Vec3 w = f.canvas_object->transform_point({p.x, p.y, 0});
  Camera* cam = engine_.main_camera();
  if (!cam) return {w.x * 100, -w.y * 100};
  return cam->world_to_screen(w);
}

bool UiSystem::screen_center(const GameObject& o, Vec2& out) const {
  UiFrame f;
  if (!frame_of(o, f) || o.get_component<Canvas>()) return false;
  out = to_screen(f, {(f.rect_min.x + f.rect_max.x) * 0.5f, (f.rect_min.y + f.rect_max.y) * 0.5f});
  return true;
}

bool UiSystem::slider_point(const Slider& s, float value, Vec2& out) const {
  UiFrame f;
  if (!frame_of(s.game_object(), f)) return false;
  float t = s.maxValue > s.minValue ? (value - s.minValue) / (s.maxValue - s.minValue) : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  out = to_screen(
      f, {f.rect_min.x + (f.rect_max.x - f.rect_min.x) * t, (f.rect_min.y + f.rect_max.y) * 0.5f});
  return true;
}

// ---- Pointer routing ----------------------------------------------------------------------

void UiSystem::collect_images(const GameObject& o, std::vector<Image*>& out) const {
  if (!o.active_in_hierarchy()) return;
  if (Image* img = o.get_component<Image>())
    if (img->enabled() && img->raycastTarget) out.push_back(img);
  for (GameObject* c : o.children()) collect_images(*c, out);
}

Image* UiSystem::hit(Vec2 screen) const {
  std::vector<const Canvas*> canvases;
  for (Canvas* c : engine_.find_all<Canvas>())
    if (c->overlay() && c->enabled()) canvases.push_back(c);
  // Highest order first; the stable sort keeps canvases of equal order as find_all listed them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->order > b->order; });
  std::vector<Image*> images;
  for (const Canvas* c : canvases) {
    images.clear();
    collect_images(c->game_object(), images);
    Vec2 p = screen_to_canvas(*c, screen);
    for (auto it = images.rbegin(); it != images.rend(); ++it) {
      UiFrame f;
      if (!frame_of((*it)->game_object(), f)) continue;
      // Moving the point into the element's own frame lets rotated and scaled elements be tested
      // against an upright rectangle, edges included.
      Vec2 local = f.m.inverse().apply(p);
      if (local.x >= f.rect_min.x && local.x <= f.rect_max.x && local.y >= f.rect_min.y &&
          local.y <= f.rect_max.y)
        return *it;
    }
  }
  return nullptr;
}

namespace {
// The button or slider that takes a pointer on this image: its own or its nearest ancestor's.
Behaviour* control_of(Image* img) {
  for (GameObject* o = &img->game_object(); o; o = o->parent()) {
    // The nearest control decides even when disabled: it takes the pointer to nothing rather than
    // passing it to an ancestor.
    if (auto* b = o->get_component<Button>()) return b->enabled() ? b : nullptr;
    if (auto* s = o->get_component<Slider>()) return s->enabled() ? s : nullptr;
    if (o->get_component<Canvas>()) break;
  }
  return nullptr;
}

void slide_to(UiSystem& ui, Slider& s, Vec2 screen) {
  UiFrame f;
  if (!ui.frame_of(s.game_object(), f)) return;
  Vec2 canvas_p = f.canvas->overlay() ? ui.screen_to_canvas(*f.canvas, screen) : screen;
  Vec2 local = f.m.inverse().apply(canvas_p);
  float w = f.rect_max.x - f.rect_min.x;
  float t = w > 0 ? (local.x - f.rect_min.x) / w : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  // On a slider 200 wide with a centred pivot and range 0 to 10, local x -50 gives t 0.25 and the
  // value 2.5.
  s.set_value(s.minValue + (s.maxValue - s.minValue) * t);
}
}  // namespace

Behaviour* UiSystem::control_at(Vec2 screen) const {
  Image* img = hit(screen);
  return img ? control_of(img) : nullptr;
}

bool UiSystem::takes_click(const Button& b) const {
  if (!b.interactable || !b.is_active_and_enabled() || !b.gate_open() || engine_.ads().showing())
    return false;
  // A panel that has just opened under the pointer keeps a double click from reaching it.
  const double now = engine_.real_time();
  // Checks the button and all its ancestors. For one shown at 10.00, a click at 10.20 is ignored
  // and one at 10.25 counts; the tiny margin absorbs rounding at that limit.
  for (const GameObject* o = &b.game_object(); o; o = o->parent())
    if (now - o->shown_at() < kFreshPanelSeconds - 1e-6) return false;
  return true;
}

// Not the opposite of takes_click: both are false for a disabled button, during an advert or on a
// fresh panel, and then neither click nor refuse runs.
bool UiSystem::refuses_click(const Button& b) const {
  if (b.interactable && b.gate_open()) return false;
  if (!b.is_active_and_enabled() || engine_.ads().showing()) return false;
  const double now = engine_.real_time();
  for (const GameObject* o = &b.game_object(); o; o = o->parent())
    if (now - o->shown_at() < kFreshPanelSeconds - 1e-6) return false;
  return true;
}

// The reference points into fingers_, so it holds only until the vector next grows or is erased
// from.
UiSystem::Grip& UiSystem::grip_of(int32_t finger) {
  for (FingerGrip& g : fingers_)
    if (g.finger == finger) return g.grip;
  fingers_.push_back({finger, {}});
  return fingers_.back().grip;
}

void UiSystem::route_input() {
  // Dropping the grips means a press begun before an advert cannot finish as a click after it.
  if (engine_.ads().showing()) {
    mouse_ = {};
    fingers_.clear();
    return;
  }
  const Input& in = engine_.input();
  route_pointer(in.pointer(), mouse_);
  for (const FingerState& f : in.fingers()) route_pointer(f.pointer, grip_of(f.finger));
  // A finger that holds nothing (lifted, or down on no control) needs no grip.
  std::erase_if(fingers_, [](const FingerGrip& g) { return !g.grip.pressed && !g.grip.dragging; });
}

// Press and release are tested separately, so a tap that does both within one frame still clicks.
// A slider follows the pointer while held, even outside its rectangle.
void UiSystem::route_pointer(const PointerState& ptr, Grip& grip) {
  if (ptr.pressed) {
    Image* img = hit(ptr.position);
    Behaviour* control = img ? control_of(img) : nullptr;
    grip.pressed = Ref<Behaviour>(control);
    grip.dragging = {};
    if (auto* s = dynamic_cast<Slider*>(control)) {
      grip.dragging = Ref<Slider>(s);
      slide_to(*this, *s, ptr.position);
    }
  } else if (ptr.held && grip.dragging) {
    slide_to(*this, *grip.dragging.get(), ptr.position);
  }
  if (!ptr.released) return;
  Image* img = hit(ptr.position);
  Behaviour* control = img ? control_of(img) : nullptr;
  // The release must land on the control that took the press, so sliding off a button cancels the
  // click. Sliders need nothing more here.
  if (control && grip.pressed.get() == control) {
    if (auto* b = dynamic_cast<Button*>(control)) {
      if (takes_click(*b))
        b->click();
      else if (refuses_click(*b))
        b->refuse();
    }
  }
  grip = {};
}

// ---- Drawing --------------------------------------------------------------------------------

void UiSystem::draw_element(const GameObject& o, DrawList& list) const {
  if (!o.active_in_hierarchy()) return;
  UiFrame f;
  bool has_frame = frame_of(o, f);
  if (has_frame && !o.get_component<Canvas>()) {
    Vec2 c0 = to_screen(f, f.rect_min);
    Vec2 c1 = to_screen(f, {f.rect_max.x, f.rect_min.y});
    Vec2 c2 = to_screen(f, {f.rect_min.x, f.rect_max.y});
    Vec2 ex = c1 - c0, ey = c2 - c0;  // screen vectors of the rect's edges
    float w = ex.length(), h = ey.length();
    // Upright edges (w, 0) and (0, -h) give a negative cross product; flipping x makes it
    // positive. The angle is then taken from the reversed edge, so a plain mirror has angle 0 plus
    // flip_x.
    bool mirrored = ex.x * ey.y - ex.y * ey.x > 0;  // screen y points down
    float angle = to_degrees(std::atan2(ex.y, ex.x));
    if (mirrored) angle = to_degrees(std::atan2(-ex.y, -ex.x));
    Vec2 center = c0 + ex * 0.5f + ey * 0.5f;
    if (const Image* img = o.get_component<Image>(); img && img->enabled()) {
      DrawCommand d;
      const Button* btn = o.get_component<Button>();
      bool disabled = btn && !btn->interactable;
      const Sprite& spr = disabled && btn->disabledSprite ? btn->disabledSprite : img->sprite;
      d.kind = spr ? DrawCommand::Kind::Sprite : DrawCommand::Kind::Rect;
      if (spr) d.asset = spr.asset->path;
      d.color = img->color;
      if (disabled)
        d.color = {d.color.r * btn->disabledColor.r, d.color.g * btn->disabledColor.g,
                   d.color.b * btn->disabledColor.b, d.color.a * btn->disabledColor.a};
      float fill = std::clamp(img->fillAmount, 0.0f, 1.0f);
      d.size = {w * fill, h};
      // The filled part keeps its left edge: at width 200 and fill 0.25 it is 50 wide, centred 25
      // along the edge.
      d.center = c0 + ex * (0.5f * fill) + ey * 0.5f;
      d.angle = angle;
      d.flip_x = mirrored;
      d.object = o.serial();
      if (fill > 0 && d.color.a > 0) list.commands.push_back(std::move(d));
    }
    // A label with no text, or wholly transparent, draws nothing.
    if (const Text* t = o.get_component<Text>();
        t && t->enabled() && !t->text.empty() && t->color.a > 0) {
      DrawCommand d;
      d.kind = DrawCommand::Kind::Text;
      d.asset = t->font.asset ? t->font.asset->path : std::string();
      d.text = t->text;
      d.color = t->color;
      d.center = center;
      d.size = {w, h};
      d.angle = angle;
      d.flip_x = mirrored;
      // Pixels per local unit, taken from the height: a rectangle 40 units high drawn 45 pixels
      // high turns font size 24 into 27 before the text scale.
      float scale = f.rect_max.y - f.rect_min.y > 0 ? h / (f.rect_max.y - f.rect_min.y) : 1;
      d.font_size = t->fontSize * scale * text_scale_;
      d.object = o.serial();
      // Sizes under one pixel skip the fitting, which would raise them to 1 and make a label that
      // should vanish appear.
      if (d.font_size >= 1 && list.fit_text)
        d.font_size = static_cast<float>(
            fit_pixel_size(text_metrics(), d.asset, d.font_size, d.size, d.text));
      d.align = t->alignment == "Left"    ? TextAlign::Left
                : t->alignment == "Right" ? TextAlign::Right
                                          : TextAlign::Center;
      if (d.font_size >= 1) list.commands.push_back(std::move(d));
    }
  }
  // Children come after their parent and so lie on top, also when the parent itself had nothing to
  // draw.
  for (GameObject* c : o.children()) draw_element(*c, list);
}

TextMetrics& UiSystem::text_metrics() const {
  if (!metrics_) metrics_ = TextMetrics::create(engine_.log());
  return *metrics_;
}

void UiSystem::draw_canvas(const Canvas& canvas, DrawList& list) const {
  draw_element(canvas.game_object(), list);
}

}  // namespace lk
