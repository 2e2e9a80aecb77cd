#pragma once
// The battle speed, 1x to 3x, kept as "gameSpeed". A faster battle is the same battle: every game
// frame keeps the normal frame time and the window simply shows one picture every N frames, so
// the speed never reaches the game's clock, its time scale or its rules. Only the clocks a player
// reads as real time (the reward countdown, the click guard, the test advert) run 1/N as fast, so
// they last the same wall time. The menu always runs at 1x.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

class Engine;

namespace speed {
inline constexpr const char* kKey = "gameSpeed";
inline constexpr int32_t kMax = 3;
// The saved speed (1..3, a missing or odd entry reads 1); 1 in the menu. The engine's speed
// reader (register_game_speed installs it).
int32_t current(Engine& e);
}  // namespace speed

// On the HUD's speed button: the button and the key F step 1x, 2x, 3x, 1x; the label shows the
// choice.
class SpeedControl : public Behaviour {
 public:
  Ref<Text> label;

  void on_start() override;
  void on_update() override;
  void Cycle();

 private:
  void show();
};

void register_game_speed(Registry& r);

}  // namespace lk
