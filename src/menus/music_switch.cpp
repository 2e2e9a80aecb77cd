/*
 * Compares the stored preference with the music source on each update, and stops or restarts the
 * source to match.
 */
#include "menus/music_switch.h"

#include "platform/engine.h"
#include "platform/prefs.h"

namespace lk {

bool MusicSwitch::on() const {
  return engine().prefs().get_int(kKey, 1) != 0;
}

void MusicSwitch::on_start() {
  show();
}

void MusicSwitch::on_update() {
  AudioSource* music = source.get();
  if (!music) return;
  // Testing is_playing() also catches music that something else starts while the switch is off.
  if (!on() && music->is_playing()) {
    music->stop();
    silenced_ = true;
  } else if (on() && silenced_) {
    // Only music this switch stopped is restarted; a source silent for another reason stays
    // silent.
    silenced_ = false;
    music->play();
  }
}

void MusicSwitch::Toggle() {
  engine().prefs().set_int(kKey, on() ? 0 : 1);
  show();
  on_update();
}

void MusicSwitch::show() {
  if (Text* t = label.get()) t->text = on() ? "Music: On" : "Music: Off";
}

void register_music_switch(Registry& r) {
  r.add<MusicSwitch>("MusicSwitch")
      .field("source", &MusicSwitch::source)
      .field("label", &MusicSwitch::label)
      .op("Toggle", &MusicSwitch::Toggle);
}

}  // namespace lk
