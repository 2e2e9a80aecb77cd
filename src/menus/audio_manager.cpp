/*
 * Builds one audio source per table entry on the manager's own object, then plays them by name.
 */
#include "menus/audio_manager.h"

#include "platform/engine.h"

namespace lk {

void AudioManager::on_create() {
  const AudioSource* group_of = mysource.get();
  for (Sound& s : sounds) {
    AudioSource* src = game_object().add_component<AudioSource>();
    s.source = src;
    // Without mysource the new sources keep the mixer group they were created with.
    if (group_of) src->outputAudioMixerGroup = group_of->outputAudioMixerGroup;
    src->name = s.name;
    src->clip = s.clip;
    src->loop = s.loop;
    src->volume = s.volume;
  }
}

void AudioManager::Play(const std::string& name) {
  // The first entry with the name wins, so a later duplicate is not reached; an unknown name plays
  // nothing.
  for (Sound& s : sounds) {
    if (s.name != name) continue;
    // One voice per name: playing again restarts it.
    if (AudioSource* src = s.source.get()) src->play();
    return;
  }
}

void play_sound(Engine& engine, const std::string& name) {
  if (AudioManager* manager = engine.find_first<AudioManager>()) manager->Play(name);
}

}  // namespace lk
