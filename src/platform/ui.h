#pragma once
// User interface model: canvases, rect transforms and their layout, images, text labels,
// buttons, sliders; pointer routing to the top-most image under the pointer.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/draw_list.h"
#include "platform/math.h"
#include "platform/registry.h"
#include "platform/text_metrics.h"

namespace lk {

class Engine;
class GameObject;
struct PointerState;

class Canvas : public Behaviour {
 public:
  std::string renderMode = "Overlay";  // "Overlay" or "World"
  Vec2 referenceSize{1280, 720};
  int order = 0;
  // How an overlay meets the game's view: "Letterbox" shows the reference rect as large as fits,
  // centred; "Expand" scales the same but grows the canvas to the whole view, so elements
  // anchored to an edge stay at that edge of the screen.
  std::string screenMatch = "Letterbox";
  bool overlay() const { return renderMode != "World"; }
  bool expands() const { return screenMatch == "Expand"; }
};

class RectTransform : public Behaviour {
 public:
  Vec2 anchoredPosition;
  Vec2 size{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
};

class Image : public Behaviour {
 public:
  Sprite sprite;
  Color color;
  bool raycastTarget = true;
  float fillAmount = 1;  // horizontal fill from the left (slider fills)
};

class Text : public Behaviour {
 public:
  std::string text;
  float fontSize = 24;
  Color color{0, 0, 0, 1};
  std::string alignment = "Center";  // "Left", "Center", "Right"
  Font font;
};

class Button : public Behaviour {
 public:
  bool interactable = true;
  Bindings onClick;
  Color disabledColor{0.55f, 0.55f, 0.55f, 0.85f};
  Sprite disabledSprite;

  Button() = default;
  Button(const Button& o)
      : Behaviour(o),
        interactable(o.interactable),
        onClick(o.onClick),
        disabledColor(o.disabledColor),
        disabledSprite(o.disabledSprite) {}
  void add_listener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
  // Every binding runs in order, even if an earlier one hides the button; then code listeners.
  // Nothing runs while the gate refuses.
  void click();
  // A rule of the button's owner that can refuse a press without changing its look.
  void set_gate(std::function<bool()> gate) { gate_ = std::move(gate); }
  bool gate_open() const { return !gate_ || gate_(); }
  // Told of a click that reached the button while it was not interactable or its gate refused,
  // so its owner can answer the press; the refusal itself stays as it was.
  void add_refusal_listener(std::function<void()> fn) { refusals_.push_back(std::move(fn)); }
  void refuse();

 private:
  std::vector<std::function<void()>> listeners_;
  std::vector<std::function<void()>> refusals_;
  std::function<bool()> gate_;
};

class Slider : public Behaviour {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value = 0;
  ValueBindings onValueChanged;
  Ref<Image> fill;

  // Clamps; fires the value-change bindings when the clamped value changes.
  void set_value(float v);
  float normalized_value() const;
  void on_create() override { sync_fill(); }
  void sync_fill();
};

// Runs one binding (buttons, sliders).
void run_binding(const Binding& b, float value);

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx; y' = b x + d y + ty
  Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 apply_linear(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  Affine2 operator*(const Affine2& o) const;
  Affine2 inverse() const;
};

// Where a UI element sits: its frame in canvas space (origin at its pivot) and its rectangle.
struct UiFrame {
  Affine2 m;
  Vec2 rect_min, rect_max;  // in the element's own frame
  const Canvas* canvas = nullptr;
  const GameObject* canvas_object = nullptr;
};

class UiSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}

  bool frame_of(const GameObject& o, UiFrame& out) const;
  Vec3 pivot_world(const GameObject& o) const;
  void set_pivot_world(GameObject& o, Vec3 world);
  Vec3 local_to_world(const GameObject& o, Vec3 local) const;

  // Canvas space of an overlay canvas <-> screen pixels (origin top left).
  Vec2 canvas_to_screen(const Canvas& c, Vec2 p) const;
  Vec2 screen_to_canvas(const Canvas& c, Vec2 s) const;
  // An overlay canvas's size in its own units: its reference size, or more where it expands.
  Vec2 canvas_size(const Canvas& c) const;
  // Screen-space centre of an element (scripted clicks); false when it has no rectangle.
  bool screen_center(const GameObject& o, Vec2& out) const;
  bool slider_point(const Slider& s, float value, Vec2& out) const;

  // The top-most active image of an overlay canvas under a screen point.
  Image* hit(Vec2 screen) const;
  // The enabled button or slider a press at a screen point would go to; null when none.
  Behaviour* control_at(Vec2 screen) const;
  // Press and release from this frame's input: the mouse and every finger, each on its own.
  void route_input();
  // Whether a pointer's click would fire the button now: shown, enabled, interactable, its gate
  // open, no advert on screen, and none of its panels shown during the last quarter second.
  bool takes_click(const Button& button) const;
  // A click the button turns away by its own rule (not interactable, or its gate), as opposed
  // to one nothing should answer (an advert up, a panel just opened).
  bool refuses_click(const Button& button) const;
  static constexpr double kFreshPanelSeconds = 0.25;

  void draw_canvas(const Canvas& canvas, DrawList& list) const;
  // Labels are drawn this many times their font size (the player's text size), each one
  // shrunk where that would run past its rect. Drawing only: no Text field changes.
  void set_text_scale(float scale) { text_scale_ = scale > 0 ? scale : 1; }
  float text_scale() const { return text_scale_; }
  // Measures labels as they are drawn; made on first use.
  TextMetrics& text_metrics() const;

 private:
  void draw_element(const GameObject& o, DrawList& list) const;
  Vec2 to_screen(const UiFrame& f, Vec2 local) const;
  // An overlay's placement: screen pixels per canvas unit and the screen point of its origin
  // (the canvas's bottom left).
  struct OverlayFit {
    float scale;
    Vec2 origin;
  };
  OverlayFit overlay_fit(const Canvas& c) const;
  void collect_images(const GameObject& o, std::vector<Image*>& out) const;

  // What one pointer took when it went down.
  struct Grip {
    Ref<Behaviour> pressed;  // button or slider under the press
    Ref<Slider> dragging;
  };
  struct FingerGrip {
    int32_t finger;
    Grip grip;
  };
  void route_pointer(const PointerState& pointer, Grip& grip);
  Grip& grip_of(int32_t finger);

  Engine& engine_;
  Grip mouse_;
  std::vector<FingerGrip> fingers_;
  float text_scale_ = 1;
  mutable std::unique_ptr<TextMetrics> metrics_;
};

}  // namespace lk
