#pragma once
// Leaves an effect wherever the player presses the screen, under every finger that does.
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace lk {

class TouchControl : public Behaviour {
 public:
  Prefab effect;

  void on_update() override;
};

}  // namespace lk
