#pragma once
// In a battle: each trigger adds the stored gold rate to the battle gold and shows the rate.
#include <cstdint>

#include "platform/behaviour.h"

namespace lk {

class GoldPerSecond : public Behaviour {
 public:
  static inline int32_t goldpersecond = 0;

  void on_create() override;
  void AddGold();

 private:
  void show_rate();
};

}  // namespace lk
