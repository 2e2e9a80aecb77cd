#include "progression/activate_level.h"

#include "platform/engine.h"
#include "platform/ui.h"
#include "progression/settings.h"

namespace lk {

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
