// Small deterministic synthesiser and a 16-bit mono PCM WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lk::gen {

using Samples = std::vector<float>;

bool write_wav(const std::string& path, const Samples& s);

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Repeatable white noise: the same seed gives the same stream on every run.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  float next();  // -1..1

 private:
  uint32_t state_;
};

struct Tone {
  Wave wave = Wave::Sine;
  float f0 = 440;  // start frequency, Hz
  float f1 = 0;    // end frequency (exponential sweep); 0 keeps f0
  float seconds = 0.2f;
  float volume = 0.5f;
  float attack = 0.005f;
  float decay = 0.1f;  // exponential decay time constant after the attack; 0 = sustain
  float release = 0.02f;
  float duty = 0.5f;  // square waves only
  float vibrato = 0;  // semitones
  uint32_t seed = 1;  // noise only
};

// Adds `t` into `out` starting at `at` seconds, growing `out` as needed.
void add(Samples& out, const Tone& t, float at = 0);
// One-pole low-pass over the whole buffer; `cutoff` in Hz.
void lowpass(Samples& s, float cutoff);
// Scales so the loudest sample reaches `peak`.
void normalise(Samples& s, float peak);
float note_hz(int midi);

}  // namespace lk::gen
