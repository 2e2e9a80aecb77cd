#pragma once
// Removes a short-lived effect a while after its first frame; an effect can be dropped onto the
// drawing plane when it is activated.
#include "platform/behaviour.h"

namespace lk {

class DestroyGameobject : public Behaviour {
 public:
  float destroyTimer = 1.5f;
  bool isEffect = false;

  void on_enable() override;
  void on_start() override;
};

}  // namespace lk
