#pragma once
// Music on or off, kept as "musicOn" (0 off, anything else or missing on). Off stops the scene's
// music source only: the sound effects, the volume setting and the mixer stay as they are.
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

class MusicSwitch : public Behaviour {
 public:
  static constexpr const char* kKey = "musicOn";

  Ref<AudioSource> source;
  Ref<Text> label;  // "Music: On" or "Music: Off", when the scene offers the switch

  void on_start() override;
  void on_update() override;
  void Toggle();

 private:
  bool on() const;
  void show();
  bool silenced_ = false;  // this switch stopped the music
};

void register_music_switch(Registry& r);

}  // namespace lk
