/*
 * Reads a WAV file into a clip of 16-bit mono or stereo samples, converting only when the file's
 * own form differs and keeping its rate.
 */
#include "platform/backend/sdl/wav_clip.h"

#include <cstring>

namespace lk::sdl {
namespace {

// The clip's samples as 16-bit in SDL's memory, or nullptr. Takes `wav` (SDL_LoadWAV's buffer).
Uint8* to_s16(const SDL_AudioSpec& source, Uint8* wav, Uint32& len, int channels) {
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq,
                                      AUDIO_S16SYS, static_cast<Uint8>(channels), source.freq);
  // Zero means nothing needs converting, so the WAV buffer itself becomes the result.
  if (built <= 0) {
    if (built < 0) SDL_FreeWAV(wav);
    return built < 0 ? nullptr : wav;
  }
  cvt.len = static_cast<int>(len);
  // The conversion works in place, and 8-bit sound doubles in size, so the buffer needs len_mult
  // times the input.
  cvt.buf = static_cast<Uint8*>(SDL_malloc(static_cast<size_t>(len) * cvt.len_mult));
  if (cvt.buf) std::memcpy(cvt.buf, wav, len);
  SDL_FreeWAV(wav);
  if (!cvt.buf) return nullptr;
  if (SDL_ConvertAudio(&cvt) != 0) {
    SDL_free(cvt.buf);
    return nullptr;
  }
  len = static_cast<Uint32>(cvt.len_cvt);
  // The conversion wants room for its worst case; only the sound is kept.
  auto* fitted = static_cast<Uint8*>(SDL_realloc(cvt.buf, len > 0 ? len : 1));
  // A failed shrink leaves the old block valid, so it still serves.
  return fitted ? fitted : cvt.buf;
}

}  // namespace

std::unique_ptr<WavClip> load_wav_clip(const std::string& path) {
  SDL_AudioSpec source;
  Uint8* wav = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &source, &wav, &len)) return nullptr;
  const int channels = source.channels == 1 ? 1 : 2;
  Uint8* samples = to_s16(source, wav, len, channels);
  if (!samples) return nullptr;
  auto clip = std::make_unique<WavClip>();
  clip->pcm.samples = reinterpret_cast<const int16_t*>(samples);
  // Two bytes a sample: 4000 bytes of stereo make 1000 frames.
  clip->pcm.frames = len / (2u * static_cast<unsigned>(channels));
  clip->pcm.channels = channels;
  clip->pcm.rate = source.freq;
  return clip;
}

}  // namespace lk::sdl
