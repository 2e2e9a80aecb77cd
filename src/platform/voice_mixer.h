#pragma once
// The sound mixer without a device: voices by id, each playing a clip held in its own rate and
// channel count, summed with their gains into 16-bit stereo frames at the device's rate. The
// device's thread calls mix(); every other call comes from the game thread, and the caller keeps
// the two apart (the device's lock).
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace lk {

// 16-bit samples, interleaved when stereo; owned by whoever loaded them.
struct PcmClip {
  const int16_t* samples = nullptr;
  size_t frames = 0;
  int channels = 1;  // 1 or 2
  int rate = 22050;
};

class VoiceMixer {
 public:
  explicit VoiceMixer(int out_rate) : out_rate_(out_rate) {}

  // From the start, on the voice's slot (a new one for a voice not seen before).
  void play(int voice, const PcmClip& clip, float volume, bool loop);
  void stop(int voice);
  // The voice will not play again: its slot serves the next new voice.
  void release(int voice);
  void set_master(float gain);
  // Held voices keep their place; a voice started while held starts held.
  void set_paused(bool paused) { paused_ = paused; }

  bool playing(int voice) const;
  // Whether a voice plays these samples now (they must not be freed meanwhile).
  bool sounding(const int16_t* samples) const;
  size_t slots() const { return slots_.size(); }

  // Writes `frames` stereo frames; silence where nothing sounds.
  void mix(int16_t* out, size_t frames);

 private:
  struct Slot {
    PcmClip clip;
    uint64_t position = 0;  // in clip frames, 32 bits of fraction
    uint64_t step = 0;      // clip frames per output frame, likewise
    float volume = 1;
    bool loop = false;
    bool active = false;
  };
  static constexpr size_t kBlock = 256;

  void mix_block(int16_t* out, size_t frames);
  void add_voice(Slot& s, size_t frames);
  Slot* find(int voice);
  const Slot* find(int voice) const;

  int out_rate_;
  float master_ = 1;
  bool paused_ = false;
  std::vector<Slot> slots_;
  std::unordered_map<int, size_t> by_voice_;
  std::vector<size_t> free_;             // slots of released voices
  std::array<float, kBlock * 2> sum_{};  // the block being summed, so mixing never allocates
};

}  // namespace lk
