/*
 * Mixes clips by voice id into interleaved 16-bit stereo at the output rate. An id maps to an
 * index in the slot vector, and released indexes are handed out again before the vector grows.
 * Each slot walks its clip with a 32.32 fixed-point position. mix() cuts a request into blocks;
 * each block sums the active slots as floats in one shared buffer, and only the finished sum is
 * rounded and clamped.
 */
#include "platform/voice_mixer.h"

#include <algorithm>
#include <cmath>

namespace lk {
namespace {

constexpr int kFractionBits = 32;
constexpr uint64_t kOne = uint64_t{1} << kFractionBits;

// Linear between neighbouring frames: cheap, and exact when the rates agree.
float sample_at(const PcmClip& c, size_t frame, uint64_t fraction, int channel, bool loop) {
  // After the last frame a loop blends towards frame 0, while a one-shot holds its last frame, so
  // nothing is read past the clip.
  const size_t next = frame + 1 < c.frames ? frame + 1 : (loop ? 0 : frame);
  const int ch = std::min(channel, c.channels - 1);
  const float a = c.samples[frame * c.channels + ch];
  if (fraction == 0) return a;
  const float b = c.samples[next * c.channels + ch];
  return a + (b - a) * (static_cast<float>(fraction) / static_cast<float>(kOne));
}

}  // namespace

void VoiceMixer::play(int voice, const PcmClip& clip, float volume, bool loop) {
  Slot* s = find(voice);
  if (!s) {
    size_t index = slots_.size();
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      slots_.emplace_back();
    }
    by_voice_[voice] = index;
    s = &slots_[index];
  }
  s->clip = clip;
  s->position = 0;
  // A 22050 Hz clip at an output rate of 44100 gets a step of 2^31, half a clip frame per output
  // frame. Shifting before dividing is what keeps the fraction.
  s->step = (static_cast<uint64_t>(clip.rate) << kFractionBits) / static_cast<uint64_t>(out_rate_);
  s->volume = std::clamp(volume, 0.0f, 1.0f);
  s->loop = loop;
  // An empty clip stays inactive, so add_voice() never reads its samples or takes a remainder by
  // zero.
  s->active = clip.frames > 0 && s->step > 0;
}

void VoiceMixer::stop(int voice) {
  if (Slot* s = find(voice)) s->active = false;
}

void VoiceMixer::release(int voice) {
  auto it = by_voice_.find(voice);
  if (it == by_voice_.end()) return;
  // The index stays valid for the free list; the blank slot is inactive and no longer points at
  // the clip's samples.
  slots_[it->second] = Slot{};
  free_.push_back(it->second);
  by_voice_.erase(it);
}

void VoiceMixer::set_master(float gain) {
  master_ = std::clamp(gain, 0.0f, 1.0f);
}

bool VoiceMixer::playing(int voice) const {
  const Slot* s = find(voice);
  return s && s->active;
}

bool VoiceMixer::sounding(const int16_t* samples) const {
  return std::any_of(slots_.begin(), slots_.end(),
                     [samples](const Slot& s) { return s.active && s.clip.samples == samples; });
}

void VoiceMixer::mix(int16_t* out, size_t frames) {
  while (frames > 0) {
    const size_t n = std::min(frames, kBlock);
    mix_block(out, n);
    out += n * 2;
    frames -= n;
  }
}

void VoiceMixer::mix_block(int16_t* out, size_t frames) {
  std::fill(sum_.begin(), sum_.begin() + static_cast<std::ptrdiff_t>(frames * 2), 0.0f);
  if (!paused_)
    for (Slot& s : slots_)
      if (s.active) add_voice(s, frames);
  // Two voices at 30000 sum to 60000 and come out as 32767 instead of wrapping to a negative
  // sample.
  for (size_t i = 0; i < frames * 2; ++i)
    out[i] = static_cast<int16_t>(std::clamp(std::lround(sum_[i]), -32768L, 32767L));
}

void VoiceMixer::add_voice(Slot& s, size_t frames) {
  const float gain = s.volume * master_;
  const uint64_t end = static_cast<uint64_t>(s.clip.frames) << kFractionBits;
  for (size_t i = 0; i < frames; ++i) {
    const size_t frame = static_cast<size_t>(s.position >> kFractionBits);
    const uint64_t fraction = s.position & (kOne - 1);
    sum_[i * 2] += gain * sample_at(s.clip, frame, fraction, 0, s.loop);
    sum_[i * 2 + 1] += gain * sample_at(s.clip, frame, fraction, 1, s.loop);
    s.position += s.step;
    if (s.position < end) continue;
    // Ended: a one-shot is over at once, so that is_playing says so before the next block.
    if (!s.loop) {
      s.active = false;
      return;
    }
    // The remainder keeps the overshoot, so a loop does not drift: in a clip of 100 frames,
    // position 100.5 becomes 0.5.
    s.position %= end;
  }
}

VoiceMixer::Slot* VoiceMixer::find(int voice) {
  auto it = by_voice_.find(voice);
  return it == by_voice_.end() ? nullptr : &slots_[it->second];
}

const VoiceMixer::Slot* VoiceMixer::find(int voice) const {
  auto it = by_voice_.find(voice);
  return it == by_voice_.end() ? nullptr : &slots_[it->second];
}

}  // namespace lk
