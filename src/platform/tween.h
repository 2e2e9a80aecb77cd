#pragma once
// Tweens: a rect's anchored position or an object's position to a target over a duration with an
// ease, on game time, with one completion action. A new tween on the same target does not cancel
// a running one.
#include <functional>
#include <vector>

#include "platform/ease.h"
#include "platform/handle.h"
#include "platform/math.h"

namespace lk {

class GameObject;
class RectTransform;

class TweenSystem {
 public:
  void move_anchored(RectTransform& rect, Vec2 to, float duration, Ease ease = Ease::OutQuad,
                     std::function<void()> done = {});
  void move(GameObject& object, Vec3 to, float duration, Ease ease = Ease::OutQuad,
            std::function<void()> done = {});
  void advance(float dt);
  std::size_t active() const { return tweens_.size(); }

 private:
  struct Tween {
    Ref<RectTransform> rect;
    Ref<GameObject> object;
    Vec3 from, to;
    float duration, elapsed;
    Ease ease;
    std::function<void()> done;
  };
  std::vector<Tween> tweens_;
  std::vector<Tween> added_;
  bool running_ = false;
};

}  // namespace lk
