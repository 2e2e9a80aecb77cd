#pragma once
// Answers a press that its button turns away (not affordable, no free slot, a passed or locked
// level): a short refusal sound and a shake. It only listens: the button's interactable flag and
// its gate stay exactly as the HUD and the level selection set them.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/registry.h"

namespace lk {

class RefusalFeedback : public Behaviour {
 public:
  static constexpr int kShakeFrames = 18;
  static constexpr float kShakePixels = 7;

  void on_create() override;
  void on_update() override;
  void on_disable() override;
  // The answer to one refused press.
  void Refuse();
  bool shaking() const { return shake_left_ > 0; }

 private:
  void put_back();
  int shake_left_ = 0;
  Vec2 rest_;  // the anchored position the shake started from
};

void register_refusal_feedback(Registry& r);

}  // namespace lk
