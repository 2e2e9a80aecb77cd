#pragma once
// A worked example of a behaviour (docs/architecture.md, "Adding a behaviour"): switches a lamp
// on and off every `period` seconds, `times` times, then removes itself.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/handle.h"

namespace lk {
class Registry;
}

namespace lk::test {

class Blinker : public Behaviour {
 public:
  Ref<GameObject> lamp;
  float period = 0.5f;
  int32_t times = 4;

  void on_start() override;
  void Toggle();
};

void register_blinker(Registry& registry);

}  // namespace lk::test
