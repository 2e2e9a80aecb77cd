#pragma once
// A level button of the level selection: shows its level as current, passed or locked, 0.1 s
// after its page is first shown; only the current level's button stays pressable.
#include <cstdint>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace lk {

class activateLEVEL : public Behaviour {
 public:
  int32_t mylevel = 0;
  Sprite activeLevel;
  Sprite passedLvl;
  Sprite highLevel;

  void on_create() override;
  void on_start() override;
  void LevelUPDATE();
};

}  // namespace lk
