#pragma once
// A test launcher: fires an arrow from the archer pool every frame while the pool has one free.
#include <cstdint>

#include "platform/behaviour.h"

namespace lk {

class DenemeSpawner : public Behaviour {
 public:
  Ref<GameObject> arrowPos1;
  int32_t arrowSPeed = 0;

  void on_create() override;
  void on_start() override;
  void on_update() override;

 private:
  void prime();
};

}  // namespace lk
