#pragma once
// Audio model: clips, sources (name, clip, volume, loop, mixer group; play restarts), one mixer
// whose exposed parameter "volume" is the master gain. Every play is recorded for tests and the
// dump; a real output device plays it when one is attached.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

namespace lk {

class Engine;
class AudioOutput;

class AudioSource : public Behaviour {
 public:
  std::string name;
  AudioClip clip;
  float volume = 1;
  bool loop = false;
  MixerGroup outputAudioMixerGroup;

  void play();
  void stop();
  bool is_playing() const { return playing_; }
  void on_disable() override { stop(); }
  void on_destroy() override;

 private:
  bool playing_ = false;
  int voice_ = -1;
};

struct SoundPlay {
  uint64_t frame;
  std::string name;
  std::string clip;
};

class AudioSystem {
 public:
  explicit AudioSystem(Engine& engine);
  ~AudioSystem();

  // An output attached late (the device opens while the first frames run) picks up the looped
  // sounds already playing; one-shots that went before are not replayed.
  void set_output(std::unique_ptr<AudioOutput> out);
  // The mixer's exposed parameters; "volume" is a linear gain 0..1 applied to every group.
  void set_mixer_float(const std::string& param, float value);
  float mixer_float(const std::string& param) const;
  // Holds every voice where it is (the window is away) or lets them go on; plays asked for
  // meanwhile start held.
  void set_paused(bool paused);
  bool paused() const { return paused_; }

  // After a scene change: the output lets go of the clips no source of the scene plays.
  void release_unplayed();

  const std::vector<SoundPlay>& plays() const { return plays_; }
  // Source plumbing.
  int new_voice() { return next_voice_++; }
  void play(int voice, const AudioSource& src);
  void stop(int voice);
  // The voice's source is gone: the output may give its channel to a later voice.
  void release_voice(int voice);

 private:
  void forget_loop(int voice);

  Engine& engine_;
  std::unique_ptr<AudioOutput> out_;
  float volume_ = 1;
  bool paused_ = false;
  std::vector<SoundPlay> plays_;
  int next_voice_ = 0;
  struct Loop {
    int voice;
    std::string path;
    float volume;
  };
  std::vector<Loop> loops_;  // looped voices playing now
};

}  // namespace lk
