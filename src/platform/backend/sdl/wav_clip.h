#pragma once
// A sound file read by SDL's WAV reader, held as 16-bit samples at its own rate, mono or stereo:
// converted to the device's rate it would take two to four times the room, for as long as the
// scene plays it (the music most of all). The mixer converts the rate as it plays.
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/voice_mixer.h"

namespace lk::sdl {

struct WavClip {
  PcmClip pcm;
  ~WavClip() { SDL_free(const_cast<int16_t*>(pcm.samples)); }
};

// nullptr when the file cannot be read or converted; SDL's error then says why.
std::unique_ptr<WavClip> load_wav_clip(const std::string& path);

}  // namespace lk::sdl
