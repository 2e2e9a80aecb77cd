// Short sound effects, each a few layered tones; names are the game's clip names.
#include "catalogue.hpp"
#include "synth.hpp"

namespace lk::gen {

namespace {

// The square sweeps up a fifth while the sine joins at 0.035 s, halfway through it. add grows the
// buffer for the later tone, so the clip lasts 0.035 + 0.06 = 0.095 s.
Samples button_blip() {
  Samples s;
  add(s, {.wave = Wave::Square,
          .f0 = 880,
          .f1 = 1320,
          .seconds = 0.07f,
          .volume = 0.35f,
          .decay = 0.05f,
          .duty = 0.3f});
  add(s, {.wave = Wave::Sine, .f0 = 1760, .seconds = 0.06f, .volume = 0.3f, .decay = 0.03f},
      0.035f);
  // The volumes above only balance the layers against each other. This last step sets the real
  // peak, so scaling all of them together would give the same clip.
  normalise(s, 0.7f);
  return s;
}

Samples purchase() {
  Samples s;
  add(s, {.wave = Wave::Triangle, .f0 = 988, .seconds = 0.25f, .volume = 0.5f, .decay = 0.12f});
  // Starts 0.08 s in, while the first note still rings, and outlasts it: the clip ends at 0.08 +
  // 0.4 = 0.48 s.
  add(s, {.wave = Wave::Triangle, .f0 = 1319, .seconds = 0.4f, .volume = 0.5f, .decay = 0.18f},
      0.08f);
  add(s, {.wave = Wave::Sine, .f0 = 2637, .seconds = 0.3f, .volume = 0.18f, .decay = 0.1f}, 0.08f);
  add(s, {.wave = Wave::Sine, .f0 = 3951, .seconds = 0.2f, .volume = 0.1f, .decay = 0.06f}, 0.12f);
  normalise(s, 0.75f);
  return s;
}

Samples arrow_release() {
  Samples s;
  add(s, {.wave = Wave::Triangle,
          .f0 = 260,
          .f1 = 180,
          .seconds = 0.18f,
          .volume = 0.5f,
          .attack = 0.002f,
          .decay = 0.05f});
  // The noise gets its own buffer because lowpass filters everything in the buffer it is given;
  // run on s, it would dull the triangle tone too.
  Samples whoosh;
  add(whoosh, {.wave = Wave::Noise,
               .f0 = 9000,
               .f1 = 2500,
               .seconds = 0.28f,
               .volume = 0.35f,
               .attack = 0.04f,
               .decay = 0.09f,
               .seed = 7});
  lowpass(whoosh, 3000);
  // Mixes the two buffers by hand. The whoosh lasts 0.28 s against 0.18 s for the tone, so s has
  // to grow, and the new samples start at zero before the sum.
  for (size_t i = 0; i < whoosh.size(); ++i) {
    if (i >= s.size()) s.resize(i + 1, 0.f);
    s[i] += whoosh[i];
  }
  normalise(s, 0.7f);
  return s;
}

Samples warrior_attack() {
  Samples s;
  // The five frequencies are not whole multiples of one another, which gives a metallic clang
  // instead of a note. The decay works out as 135 / f, so high partials die first: about 0.11 s at
  // 1210 Hz but 0.033 s at 4120 Hz.
  for (float f : {1210.f, 1737.f, 2459.f, 3310.f, 4120.f})
    add(s, {.wave = Wave::Sine,
            .f0 = f,
            .f1 = f * 0.985f,
            .seconds = 0.4f,
            .volume = 0.22f,
            .attack = 0.001f,
            .decay = 0.09f * 1500.f / f});
  add(s, {.wave = Wave::Noise,
          .f0 = 11025,
          .seconds = 0.06f,
          .volume = 0.4f,
          .attack = 0.001f,
          .decay = 0.015f,
          .seed = 11});
  normalise(s, 0.75f);
  return s;
}

Samples commander_horn() {
  Samples s;
  // A decay of 0 holds the note level, so only attack and release shape it. It fades from 0.18 s
  // to 0.22 s and the next note enters at 0.2 s, which joins the two without a gap.
  add(s, {.wave = Wave::Saw,
          .f0 = 196,
          .seconds = 0.22f,
          .volume = 0.4f,
          .attack = 0.03f,
          .decay = 0,
          .release = 0.04f,
          .vibrato = 0.15f});
  add(s,
      {.wave = Wave::Saw,
       .f0 = 262,
       .seconds = 0.5f,
       .volume = 0.45f,
       .attack = 0.03f,
       .decay = 0,
       .release = 0.15f,
       .vibrato = 0.2f},
      0.2f);
  // Half the frequency of the note above, with the same start and length, so the pair is heard as
  // one fuller note.
  add(s,
      {.wave = Wave::Saw,
       .f0 = 131,
       .seconds = 0.5f,
       .volume = 0.2f,
       .attack = 0.03f,
       .decay = 0,
       .release = 0.15f},
      0.2f);
  // Filtering lowers the peak, so it has to come before normalise for the clip to reach 0.75.
  lowpass(s, 1400);
  normalise(s, 0.75f);
  return s;
}

Samples enemy_attack() {
  Samples s;
  // The sweep is exponential, so halfway through, at 0.15 s, the pitch is about 76 Hz, not the
  // 87.5 Hz of a straight line.
  add(s, {.wave = Wave::Sine,
          .f0 = 130,
          .f1 = 45,
          .seconds = 0.3f,
          .volume = 0.7f,
          .attack = 0.002f,
          .decay = 0.1f});
  add(s, {.wave = Wave::Noise,
          .f0 = 3000,
          .seconds = 0.12f,
          .volume = 0.4f,
          .attack = 0.001f,
          .decay = 0.04f,
          .seed = 5});
  add(s,
      {.wave = Wave::Saw,
       .f0 = 92,
       .f1 = 70,
       .seconds = 0.35f,
       .volume = 0.25f,
       .attack = 0.03f,
       .decay = 0.15f,
       .vibrato = 1.2f},
      0.02f);
  lowpass(s, 1800);
  normalise(s, 0.8f);
  return s;
}

Samples bomb() {
  Samples s;
  add(s, {.wave = Wave::Noise,
          .f0 = 8000,
          .f1 = 600,
          .seconds = 0.9f,
          .volume = 0.8f,
          .attack = 0.002f,
          .decay = 0.22f,
          .seed = 3});
  // Run before the sine is added, so that only the noise is filtered.
  lowpass(s, 2200);
  add(s, {.wave = Wave::Sine,
          .f0 = 70,
          .f1 = 28,
          .seconds = 0.7f,
          .volume = 0.8f,
          .attack = 0.002f,
          .decay = 0.25f});
  normalise(s, 0.85f);
  return s;
}

Samples coin() {
  Samples s;
  add(s, {.wave = Wave::Square,
          .f0 = 1568,
          .seconds = 0.05f,
          .volume = 0.3f,
          .decay = 0,
          .release = 0.01f,
          .duty = 0.25f});
  // Starts exactly where the first note ends, so the pitch steps up with no overlap.
  add(s,
      {.wave = Wave::Square,
       .f0 = 2093,
       .seconds = 0.12f,
       .volume = 0.3f,
       .decay = 0.05f,
       .duty = 0.25f},
      0.05f);
  normalise(s, 0.6f);
  return s;
}

Samples win() {
  Samples s;
  // MIDI note numbers of a rising C major arpeggio. Notes start 0.13 s apart and last 0.16 s, so
  // each new one covers the 0.03 s release of the one before. The last ends at 0.39 + 0.16 = 0.55
  // s, just when the held chord begins.
  const int notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i)
    add(s,
        {.wave = Wave::Square,
         .f0 = note_hz(notes[i]),
         .seconds = 0.16f,
         .volume = 0.25f,
         .decay = 0,
         .release = 0.03f,
         .duty = 0.25f},
        i * 0.13f);
  for (int n : {72, 76, 79, 84})
    add(s,
        {.wave = Wave::Triangle,
         .f0 = note_hz(n),
         .seconds = 0.9f,
         .volume = 0.25f,
         .attack = 0.01f,
         .decay = 0.5f,
         .vibrato = 0.1f},
        0.55f);
  add(s,
      {.wave = Wave::Square,
       .f0 = note_hz(84),
       .seconds = 0.8f,
       .volume = 0.18f,
       .decay = 0.4f,
       .duty = 0.25f},
      0.55f);
  normalise(s, 0.75f);
  return s;
}

Samples lose() {
  Samples s;
  const int notes[] = {67, 66, 65, 64};
  // Falls by semitones, one note per 0.32 s. The fourth lasts 0.9 s and glides down to note 58;
  // the others pass 0 as the end frequency, which add takes as no sweep.
  for (int i = 0; i < 4; ++i)
    add(s,
        {.wave = Wave::Square,
         .f0 = note_hz(notes[i]),
         .f1 = i == 3 ? note_hz(58) : 0,
         .seconds = i == 3 ? 0.9f : 0.3f,
         .volume = 0.25f,
         .decay = 0,
         .release = 0.08f,
         .duty = 0.5f,
         .vibrato = 0.3f},
        i * 0.32f);
  // The same melody two octaves (24 semitones) lower. These notes all last 0.3 s, so the long
  // final glide is left without bass.
  for (int i = 0; i < 4; ++i)
    add(s,
        {.wave = Wave::Triangle,
         .f0 = note_hz(notes[i] - 24),
         .seconds = 0.3f,
         .volume = 0.3f,
         .decay = 0.2f},
        i * 0.32f);
  lowpass(s, 3000);
  normalise(s, 0.7f);
  return s;
}

// A rising whoosh with a bright tap: a unit steps onto the lane.
Samples deploy() {
  Samples s;
  add(s, {.wave = Wave::Triangle,
          .f0 = 330,
          .f1 = 660,
          .seconds = 0.16f,
          .volume = 0.45f,
          .decay = 0.1f});
  add(s, {.wave = Wave::Sine, .f0 = 1320, .seconds = 0.1f, .volume = 0.3f, .decay = 0.05f}, 0.1f);
  normalise(s, 0.7f);
  return s;
}

// Two short low buzzes: the press was refused.
Samples refuse() {
  Samples s;
  // Each buzz lasts 0.07 s, leaving 0.03 s of silence between them; add fills that gap with zeros
  // as it grows the buffer.
  for (float at : {0.0f, 0.1f})
    add(s,
        {.wave = Wave::Square,
         .f0 = 150,
         .f1 = 130,
         .seconds = 0.07f,
         .volume = 0.35f,
         .decay = 0.05f,
         .duty = 0.4f},
        at);
  normalise(s, 0.6f);
  return s;
}

}  // namespace

// Stores the functions without calling them, so no sound is rendered here. Entries are appended,
// and the string, not the function name, identifies the clip.
void add_sound_clips(std::vector<ClipJob>& out) {
  out.push_back({"SCIFIBUTTON", button_blip});
  out.push_back({"PURCHASE", purchase});
  out.push_back({"ArrowRelease", arrow_release});
  out.push_back({"WarriorAttack", warrior_attack});
  out.push_back({"Commander", commander_horn});
  out.push_back({"EnemyAttack", enemy_attack});
  out.push_back({"Bomb", bomb});
  out.push_back({"Coin", coin});
  out.push_back({"Win", win});
  out.push_back({"Lose", lose});
  out.push_back({"Deploy", deploy});
  out.push_back({"Refuse", refuse});
}

}  // namespace lk::gen
