#pragma once
// Plays short sounds by name; every entry of the sound table gets its own source on creation.
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "shared/play_sound.h"

namespace lk {

struct Sound {
  std::string name;
  AudioClip clip;
  float volume = 1;
  Ref<AudioSource> source;
  bool loop = false;
};

class AudioManager : public Behaviour {
 public:
  std::vector<Sound> sounds;
  Ref<AudioSource> mysource;

  void on_create() override;
  void Play(const std::string& name);
};

}  // namespace lk
