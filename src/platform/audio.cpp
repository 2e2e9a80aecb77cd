/*
 * Keeps sources, their voices and an optional output in step. A source takes a voice number at its
 * first play and holds it until it is destroyed. The system records looped voices, gain and pause
 * state whether or not an output is attached, which lets set_output bring a late one up to date.
 */
#include "platform/audio.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/video.h"

namespace lk {

void AudioSource::play() {
  AudioSystem& a = engine().audio();
  // Replays reuse the same voice, so a source never holds more than one.
  if (voice_ < 0) voice_ = a.new_voice();
  playing_ = true;
  a.play(voice_, *this);
}

void AudioSource::stop() {
  // Also covers a source that has never played, whose voice is still -1 and must not reach the
  // system.
  if (!playing_) return;
  playing_ = false;
  engine().audio().stop(voice_);
}

void AudioSource::on_destroy() {
  if (voice_ >= 0) engine().audio().release_voice(voice_);
  voice_ = -1;
  playing_ = false;
}

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::set_output(std::unique_ptr<AudioOutput> out) {
  out_ = std::move(out);
  if (!out_) return;
  // Gain is set before the loops start, so they do not begin at the output's own level; the pause
  // comes last so that it holds them too.
  out_->set_master(volume_);
  for (const Loop& l : loops_) out_->play(l.voice, l.path, l.volume, true);
  if (paused_) out_->set_paused(true);
}

void AudioSystem::set_paused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (out_) out_->set_paused(paused);
}

void AudioSystem::set_mixer_float(const std::string& param, float value) {
  if (param != "volume") {
    engine_.log().warning("audio mixer has no exposed parameter \"" + param + "\"");
    return;
  }
  volume_ = value;
  if (out_) out_->set_master(value < 0 ? 0 : (value > 1 ? 1 : value));
}

float AudioSystem::mixer_float(const std::string& param) const {
  return param == "volume" ? volume_ : 0;
}

void AudioSystem::release_unplayed() {
  const TypeInfo* type = type_of<AudioSource>();
  if (!out_ || !type) return;
  std::vector<std::string> kept;
  for (const Behaviour* b : engine_.instances(*type)) {
    const auto* src = static_cast<const AudioSource*>(b);
    if (src->clip.asset) kept.push_back(src->clip.asset->path);
  }
  // std::unique drops only adjacent duplicates, so the paths must be sorted first: b, a, b becomes
  // a, b, b and then a, b.
  std::sort(kept.begin(), kept.end());
  kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
  out_->release_except(kept);
}

void AudioSystem::play(int voice, const AudioSource& src) {
  // Recorded before the clip check, so a source without a clip still appears, with an empty clip
  // name.
  plays_.push_back({engine_.frame(), src.name, src.clip.asset ? src.clip.asset->name : ""});
  // Entry 20001 triggers the removal of the oldest 10000, leaving 10001. References into plays()
  // do not survive this.
  if (plays_.size() > 20000) plays_.erase(plays_.begin(), plays_.begin() + 10000);
  // Dropping the old entry first keeps at most one loop per voice, and none when the source now
  // plays without looping.
  forget_loop(voice);
  if (!src.clip.asset) return;
  if (src.loop) loops_.push_back({voice, src.clip.asset->path, src.volume});
  if (out_) out_->play(voice, src.clip.asset->path, src.volume, src.loop);
}

void AudioSystem::stop(int voice) {
  forget_loop(voice);
  if (out_) out_->stop(voice);
}

void AudioSystem::release_voice(int voice) {
  forget_loop(voice);
  if (out_) out_->release_voice(voice);
}

void AudioSystem::forget_loop(int voice) {
  std::erase_if(loops_, [voice](const Loop& l) { return l.voice == voice; });
}

}  // namespace lk
