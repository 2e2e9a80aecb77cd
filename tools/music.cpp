// Two eight-second chiptune loops. Tails that run past the end wrap to the start, so the clips
// loop without a seam.
#include <cmath>

#include "catalogue.hpp"
#include "synth.hpp"

namespace lk::gen {

namespace {

// Fixes the buffer length for both tunes, so tempo and bar count have to multiply out to it: 64
// steps of 0.125 s, or 80 steps of 0.1 s. A longer tune would wrap onto its own start.
constexpr float kLoopSeconds = 8.f;

struct Note {
  float step;  // in sixteenths
  int midi;    // 0 = rest
  float len;   // in sixteenths
};

// A mixing buffer of fixed length. play and drums add into it in whatever order they are called,
// and take ends its use.
class Loop {
 public:
  // 60 / bpm is one beat in seconds and a quarter of that is a sixteenth: 0.125 s at 120 bpm.
  explicit Loop(float bpm)
      : sixteenth_(60.f / bpm / 4), out_(static_cast<size_t>(kLoopSeconds * kSampleRate), 0.f) {}

  void play(const std::vector<Note>& notes, Tone voice, int transpose = 0, float offset_steps = 0) {
    for (const Note& n : notes) {
      // Rests are tested before transposing, on the note as written.
      if (n.midi == 0) continue;
      // voice is a template: pitch and length are overwritten for each note, the rest of the sound
      // is kept.
      Tone t = voice;
      t.f0 = note_hz(n.midi + transpose);
      t.seconds = n.len * sixteenth_;
      Samples s;
      add(s, t);
      // The start is worked out from the step itself, not added up note by note, so rounding to
      // whole samples does not build up. The sum of step and offset must not be negative, as it is
      // converted to an unsigned index.
      const auto start = static_cast<size_t>((n.step + offset_steps) * sixteenth_ * kSampleRate);
      // Adding lets overlapping notes and voices mix; the modulo folds a tail past the end back
      // onto the start.
      for (size_t i = 0; i < s.size(); ++i) out_[(start + i) % out_.size()] += s[i];
    }
  }

  // One hit per sixteenth. In each group of eight, step 0 is a falling sine thump, steps 2 and 6
  // are louder, longer noise, and the others are soft ticks.
  void drums(int steps, uint32_t seed) {
    for (int i = 0; i < steps; ++i) {
      Tone t{.wave = Wave::Noise,
             .f0 = 11025,
             .seconds = 0.05f,
             .volume = i % 4 == 2 ? 0.14f : 0.06f,
             .attack = 0.001f,
             .decay = i % 4 == 2 ? 0.03f : 0.012f,
             .seed = seed + static_cast<uint32_t>(i)};
      // This replaces the whole Tone, so nothing of the noise settings above, seed included,
      // carries over.
      if (i % 8 == 0)
        t = {.wave = Wave::Sine,
             .f0 = 140,
             .f1 = 50,
             .seconds = 0.12f,
             .volume = 0.4f,
             .attack = 0.001f,
             .decay = 0.05f};
      Samples s;
      add(s, t);
      const auto start = static_cast<size_t>(i * sixteenth_ * kSampleRate);
      for (size_t k = 0; k < s.size(); ++k) out_[(start + k) % out_.size()] += s[k];
    }
  }

  // Call this last: the buffer is moved out, and play and drums take positions modulo its size.
  Samples take(float peak) {
    normalise(out_, peak);
    return std::move(out_);
  }

 private:
  float sixteenth_;
  Samples out_;
};

// Repeats a bass figure over a chord root per bar.
std::vector<Note> bass_line(const std::vector<int>& roots, const std::vector<Note>& figure) {
  // Pitches in a figure are semitones above the root, so 0 there means the root and not a rest;
  // the root is added before play looks at it. In bar 1 with root 41, {4, 7, 3} becomes {20, 48,
  // 3}.
  std::vector<Note> out;
  for (size_t bar = 0; bar < roots.size(); ++bar)
    for (const Note& n : figure) out.push_back({n.step + 16.f * bar, n.midi + roots[bar], n.len});
  return out;
}

Samples menu_theme() {
  // 120 bpm, four bars of 4/4: exactly eight seconds. C major, unhurried.
  Loop loop(120);
  const std::vector<Note> melody = {{0, 76, 4},  {4, 79, 2},  {6, 77, 2},  {8, 76, 4},  {12, 72, 4},
                                    {16, 74, 4}, {20, 77, 2}, {22, 76, 2}, {24, 74, 6}, {32, 72, 4},
                                    {36, 76, 2}, {38, 79, 2}, {40, 81, 4}, {44, 79, 4}, {48, 77, 3},
                                    {51, 76, 1}, {52, 74, 4}, {56, 72, 8}};
  loop.play(melody, {.wave = Wave::Square,
                     .volume = 0.22f,
                     .attack = 0.005f,
                     .decay = 0.35f,
                     .release = 0.03f,
                     .duty = 0.25f,
                     .vibrato = 0.08f});
  // The same melody again, an octave up, quieter and half a step (0.0625 s) late, which works as
  // an echo. Its last note runs to step 64.5 and so wraps.
  loop.play(
      melody,
      {.wave = Wave::Triangle, .volume = 0.1f, .attack = 0.01f, .decay = 0.3f, .release = 0.03f},
      12, 0.5f);
  const std::vector<Note> figure = {{0, 0, 3}, {4, 7, 3}, {8, 12, 3}, {12, 7, 3}};
  loop.play(bass_line({48, 41, 45, 43}, figure), {.wave = Wave::Triangle,
                                                  .volume = 0.35f,
                                                  .attack = 0.005f,
                                                  .decay = 0.25f,
                                                  .release = 0.02f});
  // One held note per bar, 14 of its 16 steps long.
  const std::vector<Note> chords = {{0, 64, 14}, {16, 65, 14}, {32, 64, 14}, {48, 62, 14}};
  loop.play(chords, {.wave = Wave::Square,
                     .volume = 0.05f,
                     .attack = 0.05f,
                     .decay = 0,
                     .release = 0.2f,
                     .duty = 0.5f});
  return loop.take(0.6f);
}

Samples battle_theme() {
  // 150 bpm, five bars: eight seconds. A minor, driving eighths.
  Loop loop(150);
  const std::vector<Note> melody = {{0, 69, 2},  {2, 72, 2},  {4, 76, 4},  {8, 74, 2},  {10, 72, 2},
                                    {12, 71, 4}, {16, 69, 2}, {18, 71, 2}, {20, 72, 4}, {24, 74, 2},
                                    {26, 76, 2}, {28, 79, 4}, {32, 81, 4}, {36, 79, 2}, {38, 77, 2},
                                    {40, 76, 4}, {44, 74, 4}, {48, 72, 2}, {50, 74, 2}, {52, 76, 2},
                                    {54, 72, 2}, {56, 71, 4}, {60, 68, 4}, {64, 69, 4}, {68, 76, 2},
                                    {70, 74, 2}, {72, 72, 2}, {74, 71, 2}, {76, 69, 4}};
  loop.play(melody, {.wave = Wave::Square,
                     .volume = 0.22f,
                     .attack = 0.003f,
                     .decay = 0.2f,
                     .release = 0.02f,
                     .duty = 0.25f});
  std::vector<Note> eighths;
  // Root and upper octave alternate every two steps; a length of 1.6 leaves a gap of 0.04 s
  // between notes.
  for (int i = 0; i < 8; ++i) eighths.push_back({i * 2.f, i % 2 ? 12 : 0, 1.6f});
  loop.play(bass_line({45, 41, 43, 40, 45}, eighths), {.wave = Wave::Square,
                                                       .volume = 0.2f,
                                                       .attack = 0.002f,
                                                       .decay = 0.08f,
                                                       .release = 0.01f,
                                                       .duty = 0.5f});
  loop.play(
      bass_line({45, 41, 43, 40, 45}, {{0, 0, 14}}),
      {.wave = Wave::Triangle, .volume = 0.3f, .attack = 0.005f, .decay = 0, .release = 0.05f},
      -12);
  // 80 steps are the five bars of 16; the count has to follow the number of bars.
  loop.drums(80, 101);
  return loop.take(0.65f);
}

}  // namespace

// Hands over the functions themselves, so no audio is rendered here.
void add_music_clips(std::vector<ClipJob>& out) {
  out.push_back({"music_menu", menu_theme});
  out.push_back({"music_battle", battle_theme});
}

}  // namespace lk::gen
