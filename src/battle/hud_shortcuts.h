#pragma once
// Desktop shortcuts for the battle HUD: keys 1 to 7 press the shown button of the seven unit
// kinds (in the HUD's order), Space or P pauses the battle the way Escape does and a second press
// resumes it. Every press goes through the button itself, so the HUD's gold and cap rules hold for
// the keyboard too, and a refused key gets the refusal a refused press gets.
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace lk {

class Button;

class HudShortcuts : public Behaviour {
 public:
  void on_update() override;

  // Escape's pause (LevelManager::pause), for the HUD's pause button.
  void Pause();

  // The shown button of HUD kind 0..6 (archer, warrior, assassin, commander, mage, fairy,
  // totem), or null when the kind shows none.
  static Button* shown_button(int kind);
};

void register_hud_shortcuts(Registry& r);

}  // namespace lk
