#include "progression/activate_level.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

void activateLEVEL::on_create() {
  // The look waits a tenth of a second, the rule does not: a passed or locked level's button
  // loads nothing from the moment it can be pressed.
  if (Button* button = get_component<Button>())
    button->set_gate([self = Ref<activateLEVEL>(this)] {
      const activateLEVEL* a = self.get();
      return !a || a->mylevel == Settings::currentLEVEL;
    });
}

void activateLEVEL::on_start() {
  invoke("LevelUPDATE", 0.1f);
}

void activateLEVEL::LevelUPDATE() {
  Image* image = get_component<Image>();
  Button* button = get_component<Button>();
  const int32_t current = Settings::currentLEVEL;
  if (mylevel == current) {
    if (image) image->sprite = activeLevel;
    return;  // pressability stays as made
  }
  if (image) image->sprite = mylevel < current ? passedLvl : highLevel;
  if (button) button->interactable = false;
}

}  // namespace lk
