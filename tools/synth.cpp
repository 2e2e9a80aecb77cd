/*
 * Renders tones into float buffers, reshapes those buffers and writes them out as WAV data. add
 * mixes into what is already there, so repeated calls build layers, while lowpass and normalise
 * rework the whole buffer at the moment they run. Callers therefore filter before they normalise,
 * and write_wav rounds to 16 bits only at the end. No state is shared between calls: a tone makes
 * its own noise generator from its seed, which keeps the output repeatable.
 */
#include "synth.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "catalogue.hpp"

namespace lk::gen {

namespace {

// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void put16(std::FILE* f, uint16_t v) {
  const unsigned char b[2] = {static_cast<unsigned char>(v & 255),
                              static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v) {
  put16(f, static_cast<uint16_t>(v & 0xffff));
  put16(f, static_cast<uint16_t>(v >> 16));
}

}  // namespace

bool write_wav(const std::string& path, const Samples& s) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of remaining header plus the samples.
  put32(f, 36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  put32(f, 16);
  put16(f, 1);  // PCM
  put16(f, 1);  // mono
  put32(f, kSampleRate);
  put32(f, kSampleRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fwrite("data", 1, 4, f);
  put32(f, bytes);
  for (float v : s) {
    // Clamping keeps an overloud sample at full scale; without it the narrowing cast could wrap to
    // the opposite sign.
    const long q = std::lround(std::clamp(v, -1.f, 1.f) * 32767.f);
    put16(f, static_cast<uint16_t>(static_cast<int16_t>(q)));
  }
  return std::fclose(f) == 0;
}

float Noise::next() {
  // A xorshift step. Zero would map to zero for ever, which is why the constructor replaces a seed
  // of 0.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  return static_cast<float>(state_ & 0xffffff) / 8388607.5f - 1.f;
}

void add(Samples& out, const Tone& t, float at) {
  const auto start = static_cast<size_t>(at * kSampleRate);
  const auto n = static_cast<size_t>(t.seconds * kSampleRate);
  if (out.size() < start + n) out.resize(start + n, 0.f);
  Noise noise(t.seed);
  const float f1 = t.f1 > 0 ? t.f1 : t.f0;
  double phase = 0;
  float held = 0;
  for (size_t i = 0; i < n; ++i) {
    const float time = static_cast<float>(i) / kSampleRate;
    const float u = static_cast<float>(i) / static_cast<float>(n);
    // Equal times give equal ratios: from 880 to 1320 Hz the midpoint is about 1078 Hz.
    float f = f1 == t.f0 ? t.f0 : t.f0 * std::pow(f1 / t.f0, u);
    if (t.vibrato > 0) f *= std::pow(2.f, t.vibrato * std::sin(2 * 3.14159265f * 5.5f * time) / 12);
    const double prev = phase;
    // Summing small steps keeps the wave continuous while f changes; multiplying f by the time
    // would make the phase jump.
    phase += f / kSampleRate;
    phase -= std::floor(phase);
    const auto p = static_cast<float>(phase);
    float v = 0;
    switch (t.wave) {
      case Wave::Sine:
        v = std::sin(2 * 3.14159265f * p);
        break;
      case Wave::Square:
        v = p < t.duty ? 1.f : -1.f;
        break;
      case Wave::Triangle:
        v = 4 * std::abs(p - 0.5f) - 1;
        break;
      case Wave::Saw:
        v = 2 * p - 1;
        break;
      case Wave::Noise:
        // Sample-and-hold at the tone's frequency makes the noise pitched.
        if (phase < prev || f >= kSampleRate / 2) held = noise.next();
        v = held;
        break;
    }
    // With an attack of 0 the test is false at once, so the division by zero is not reached.
    float env = time < t.attack ? time / t.attack : 1.f;
    if (t.decay > 0 && time >= t.attack) env *= std::exp(-(time - t.attack) / t.decay);
    // The release is taken from the end of the tone's own length and does not extend it.
    const float left = t.seconds - time;
    if (left < t.release) env *= left / t.release;
    out[start + i] += v * env * t.volume;
  }
}

void lowpass(Samples& s, float cutoff) {
  const float rc = 1.f / (2 * 3.14159265f * cutoff);
  const float dt = 1.f / kSampleRate;
  const float k = dt / (rc + dt);
  float y = 0;
  for (float& v : s) {
    y += k * (v - y);
    v = y;
  }
}

void normalise(Samples& s, float peak) {
  float m = 0;
  for (float v : s) m = std::max(m, std::abs(v));
  // An empty or silent buffer has no peak to divide by and stays as it is.
  if (m <= 0) return;
  for (float& v : s) v *= peak / m;
}

float note_hz(int midi) {
  return 440.f * std::pow(2.f, (midi - 69) / 12.f);
}

}  // namespace lk::gen
