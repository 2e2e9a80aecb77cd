/*
 * Moves rects and objects from where they stood when the tween was created to a target, one step
 * per advance(). A negative duration marks a tween as over, and marked ones are swept after the
 * loop. Completion actions run inside that loop, so tweens they start wait in added_ until the
 * next step.
 */
#include "platform/tween.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace lk {

void TweenSystem::move_anchored(RectTransform& rect, Vec2 to, float duration, Ease ease,
                                std::function<void()> done) {
  Tween t{
      Ref<RectTransform>(&rect), {}, rect.anchoredPosition, to, duration, 0, ease, std::move(done)};
  (running_ ? added_ : tweens_).push_back(std::move(t));
}

void TweenSystem::move(GameObject& object, Vec3 to, float duration, Ease ease,
                       std::function<void()> done) {
  Tween t{{}, Ref<GameObject>(&object), object.position(), to, duration, 0, ease, std::move(done)};
  (running_ ? added_ : tweens_).push_back(std::move(t));
}

void TweenSystem::advance(float dt) {
  running_ = true;
  for (auto& t : tweens_) {
    RectTransform* r = t.rect.get();
    GameObject* o = t.object.get();
    if (!r && !o) {
      t.duration = -1;  // target gone: dropped silently
      continue;
    }
    t.elapsed += dt;
    // A duration of zero finishes on the first step instead of dividing by zero.
    float u = t.duration > 0 ? t.elapsed / t.duration : 1;
    bool finished = u >= 1;
    float k = finished ? 1 : ease(t.ease, u);
    // The last step sets the target itself, so no rounding or ease error remains.
    Vec3 p = finished ? t.to : t.from + (t.to - t.from) * k;
    if (r)
      r->anchoredPosition = {p.x, p.y};
    else
      o->set_position(p);
    if (finished) {
      // Marked before the action runs; the sweep after the loop then removes it.
      t.duration = -1;
      if (t.done) t.done();
    }
  }
  running_ = false;
  std::erase_if(tweens_, [](const Tween& t) { return t.duration < 0; });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

}  // namespace lk
