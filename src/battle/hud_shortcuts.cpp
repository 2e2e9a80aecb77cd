#include "battle/hud_shortcuts.h"

#include <array>

#include "battle/level_manager.h"
#include "battle/ui_control.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lk {

namespace {

constexpr std::array<const char*, 7> kKeys{"1", "2", "3", "4", "5", "6", "7"};

using Buttons = Ref<Button> UIControl::*;
// The row number is both the kind and the index in kKeys, so the two tables must keep the same
// order: key "3" has index 2 and presses an Assasin button.
constexpr std::array<std::array<Buttons, 4>, 7> kButtons{{
    {&UIControl::Archer1, &UIControl::Archer2, &UIControl::Archer3, &UIControl::Archer4},
    {&UIControl::Warrior1, &UIControl::Warrior2, &UIControl::Warrior3, &UIControl::Warrior4},
    {&UIControl::Assasin1, &UIControl::Assasin2, &UIControl::Assasin3, &UIControl::Assasin4},
    {&UIControl::Commander1, &UIControl::Commander2, &UIControl::Commander3,
     &UIControl::Commander4},
    {&UIControl::Mage1, &UIControl::Mage2, &UIControl::Mage3, &UIControl::Mage4},
    {&UIControl::Fairy1, &UIControl::Fairy2, &UIControl::Fairy3, &UIControl::Fairy4},
    {&UIControl::Totem1, &UIControl::Totem2, &UIControl::Totem3, &UIControl::Totem4},
}};

bool shown(const Ref<GameObject>& panel) {
  return panel && panel->active_in_hierarchy();
}

// A pointer cannot reach the unit buttons through these panels, so neither can the keys.
bool panel_covers_hud(const LevelManager& lm) {
  return shown(lm.PAUSEPANEL) || shown(lm.WINPANEL) || shown(lm.LOSEPANEL);
}

}  // namespace

Button* HudShortcuts::shown_button(int kind) {
  UIControl* ui = UIControl::Instance();
  if (!ui || kind < 0 || kind >= static_cast<int>(kButtons.size())) return nullptr;
  // Takes the first of the four buttons that is active and enabled; empty references are skipped.
  for (Buttons field : kButtons[static_cast<std::size_t>(kind)])
    if (Button* b = (ui->*field).get(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

void HudShortcuts::Pause() {
  if (LevelManager* lm = LevelManager::Instance()) lm->pause();
}

void HudShortcuts::on_update() {
  Input& in = engine().input();
  LevelManager* lm = LevelManager::Instance();
  if (in.get_key_down("Space") || in.get_key_down("P")) {
    // On the way to another scene the keys leave the clock alone. Otherwise a second press
    // resumes, as the pause panel's Continue does, also where the panel opened over a result.
    if (!lm || engine().scene_change_pending()) return;
    if (shown(lm->PAUSEPANEL))
      lm->CONTINUE();
    else
      lm->pause();
    return;
  }
  if (!lm || panel_covers_hud(*lm)) return;
  UiSystem& ui = engine().ui();
  for (std::size_t k = 0; k < kKeys.size(); ++k) {
    if (!in.get_key_down(kKeys[k])) continue;
    Button* b = shown_button(static_cast<int>(k));
    if (!b) continue;
    // A key the button turns away is answered as a turned-away press is.
    if (ui.refuses_click(*b))
      b->refuse();
    else if (b->interactable)
      b->click();
  }
}

void register_hud_shortcuts(Registry& r) {
  r.add<HudShortcuts>("HudShortcuts").op("Pause", &HudShortcuts::Pause);
}

}  // namespace lk
