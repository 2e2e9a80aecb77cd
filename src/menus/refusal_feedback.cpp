/*
 * Hooks its button's refusal callback, then plays a sound and counts shake_left_ down from 18, one
 * step per update. Zero means at rest.
 */
#include "menus/refusal_feedback.h"

#include <cmath>

#include "menus/audio_manager.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lk {

void RefusalFeedback::on_create() {
  if (Button* button = get_component<Button>())
    button->add_refusal_listener([self = Ref<RefusalFeedback>(this)] {
      // The listener holds a Ref, so a press after this component is gone does nothing.
      if (RefusalFeedback* f = self.get()) f->Refuse();
    });
}

void RefusalFeedback::Refuse() {
  play_sound(engine(), "Refuse");
  RectTransform* rect = get_component<RectTransform>();
  if (!rect) return;
  // A press during a shake must not store the displaced position, or the button would drift.
  if (shake_left_ == 0) rest_ = rect->anchoredPosition;
  shake_left_ = kShakeFrames;
}

void RefusalFeedback::on_update() {
  if (shake_left_ == 0) return;
  RectTransform* rect = get_component<RectTransform>();
  if (!rect) {
    shake_left_ = 0;
    return;
  }
  --shake_left_;
  // A dying side-to-side swing that ends where it began.
  const float fade = static_cast<float>(shake_left_) / kShakeFrames;
  // The first step has 17 left and shifts by about 5.1; at 0 the fade makes the offset 0.
  const float offset = kShakePixels * fade * std::sin(static_cast<float>(shake_left_) * 1.9f);
  rect->anchoredPosition = {rest_.x + offset, rest_.y};
}

void RefusalFeedback::on_disable() {
  // Without this, a button disabled in mid-shake would be left off its place.
  put_back();
}

void RefusalFeedback::put_back() {
  if (shake_left_ == 0) return;
  shake_left_ = 0;
  if (RectTransform* rect = get_component<RectTransform>()) rect->anchoredPosition = rest_;
}

void register_refusal_feedback(Registry& r) {
  r.add<RefusalFeedback>("RefusalFeedback").op("Refuse", &RefusalFeedback::Refuse);
}

}  // namespace lk
