// Sound output through SDL2_mixer: one mixer channel per voice, chunks (WAV or Vorbis) cached by
// path for as long as the scene plays them. A long looping clip (the music) is streamed from its
// file instead: decoded whole at the device's rate it would hold megabytes for as long as it plays.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/sdl_common.h"
#include "platform/device_choice.h"
#include "platform/log.h"
#include "platform/video.h"

namespace lk {
namespace {

class SdlAudio final : public AudioOutput {
 public:
  explicit SdlAudio(Log& log) : log_(log) {}

  ~SdlAudio() override {
    Mix_HaltChannel(-1);
    stop_music();
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void play(int voice, const std::string& wav_path, float volume, bool loop) override {
    if (voice == music_voice_) stop_music();
    if (loop && music_voice_ < 0 && play_music(voice, wav_path, volume)) return;
    Mix_Chunk* chunk = load(wav_path);
    if (!chunk) return;
    Voice& v = voice_for(voice);
    v.volume = volume;
    apply_volume(v);
    // A channel named explicitly is taken over even when busy, which restarts the voice.
    if (Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0) < 0)
      log_.warning("sound '" + wav_path + "' could not be played: " + sdl::error_text());
    else if (paused_)
      Mix_Pause(v.channel);
  }

  void stop(int voice) override {
    if (voice == music_voice_) stop_music();
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_HaltChannel(it->second.channel);
  }

  void release_voice(int voice) override {
    stop(voice);
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    free_channels_.push_back(it->second.channel);
    voices_.erase(it);
  }

  void set_master(float gain) override {
    master_ = std::clamp(gain, 0.0f, 1.0f);
    for (auto& [id, v] : voices_) apply_volume(v);
    if (music_) Mix_VolumeMusic(mixer_volume(music_volume_));
  }

  void set_paused(bool paused) override {
    paused_ = paused;
    if (paused) {
      Mix_Pause(-1);
      Mix_PauseMusic();
    } else {
      Mix_Resume(-1);
      Mix_ResumeMusic();
    }
  }

  void release_except(const std::vector<std::string>& kept) override {
    std::unordered_set<std::string> keep(kept.begin(), kept.end());
    for (auto it = chunks_.begin(); it != chunks_.end();) {
      // A file that failed to load stays known as such: it is told of once.
      if (!it->second || keep.contains(it->first) || sounding(it->second)) {
        ++it;
        continue;
      }
      Mix_FreeChunk(it->second);
      it = chunks_.erase(it);
    }
  }

  bool is_playing(int voice) const override {
    if (voice == music_voice_) return Mix_PlayingMusic() != 0;
    auto it = voices_.find(voice);
    return it != voices_.end() && Mix_Playing(it->second.channel) != 0;
  }

 private:
  struct Voice {
    int channel = 0;
    float volume = 1;
  };

  // Sound effects last a second or two; a loop this long (at the device's rate, 700 KB and
  // more) is worth streaming. By time, not file size: a Vorbis file is a tenth of its sound.
  static constexpr double kStreamFromSeconds = 4;

  // False when the file is short or cannot be streamed; the caller then plays it as a chunk.
  bool play_music(int voice, const std::string& path, float volume) {
    if (short_.contains(path)) return false;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) return false;
    if (Mix_MusicDuration(music) < kStreamFromSeconds) {
      Mix_FreeMusic(music);
      short_.insert(path);
      return false;
    }
    // The voice's channel, if it had one, must not keep sounding under the music.
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_HaltChannel(it->second.channel);
    music_volume_ = volume;
    Mix_VolumeMusic(mixer_volume(volume));
    if (Mix_PlayMusic(music, -1) != 0) {
      Mix_FreeMusic(music);
      return false;
    }
    music_ = music;
    music_voice_ = voice;
    if (paused_) Mix_PauseMusic();
    return true;
  }

  void stop_music() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
    music_voice_ = -1;
  }

  int mixer_volume(float volume) const {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * master_ * MIX_MAX_VOLUME));
  }

  // Whether a channel plays the chunk now (a sound that outlasts the scene that started it).
  bool sounding(const Mix_Chunk* chunk) const {
    if (!chunk) return false;
    for (const auto& [id, v] : voices_)
      if (Mix_Playing(v.channel) && Mix_GetChunk(v.channel) == chunk) return true;
    return false;
  }

  Mix_Chunk* load(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log_.warning("sound '" + path + "' could not be loaded: " + sdl::error_text());
    if (chunk) fit(*chunk);
    chunks_.emplace(path, chunk);
    return chunk;
  }

  // SDL_mixer converts a clip to the device's format in a buffer sized for the worst case (a
  // 22 kHz mono clip: sixteen times the file), much of it written on the way: only the sound
  // is kept, so that every clip of a battle does not hold three times its size for good.
  static void fit(Mix_Chunk& chunk) {
    if (!chunk.allocated || chunk.alen == 0) return;
    auto* fitted = static_cast<Uint8*>(SDL_malloc(chunk.alen));
    if (!fitted) return;
    std::memcpy(fitted, chunk.abuf, chunk.alen);
    SDL_free(chunk.abuf);
    chunk.abuf = fitted;
  }

  Voice& voice_for(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) return it->second;
    if (!free_channels_.empty()) {
      int channel = free_channels_.back();
      free_channels_.pop_back();
      return voices_.emplace(id, Voice{channel, 1}).first->second;
    }
    int channel = static_cast<int>(voices_.size());
    if (channel >= allocated_) {
      allocated_ = std::max(8, allocated_ * 2);
      Mix_AllocateChannels(allocated_);
    }
    return voices_.emplace(id, Voice{channel, 1}).first->second;
  }

  void apply_volume(const Voice& v) { Mix_Volume(v.channel, mixer_volume(v.volume)); }

  Log& log_;
  float master_ = 1;
  int allocated_ = 0;
  std::unordered_map<int, Voice> voices_;
  // Channels of voices whose sources are gone, for the next new voice: every scene makes its
  // sources anew, and without reuse the channels would grow with every scene visited.
  std::vector<int> free_channels_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
  std::unordered_set<std::string> short_;  // loops found too short to stream
  Mix_Music* music_ = nullptr;
  int music_voice_ = -1;  // the voice the music stream plays on, -1 when none
  float music_volume_ = 1;
  bool paused_ = false;
};

// Linux: a sound card shows as a PCM device node; elsewhere assume there is one.
bool sound_card() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::open(Log& log) {
  bool card = sound_card();
  // Unless the user named a driver, try only those that fail without printing anything.
  if (!SDL_GetHint(SDL_HINT_AUDIODRIVER)) {
    std::vector<std::string> all;
    for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) all.emplace_back(SDL_GetAudioDriver(i));
    std::string list;
    for (const std::string& d : quiet_audio_drivers(all, card))
      list += (list.empty() ? "" : ",") + d;
    if (list.empty()) {
      log.warning("no sound (no sound card)");
      return nullptr;
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, list.c_str());
  }
  auto why = [card] {
    return card ? sdl::error_text() : std::string("no sound card, and no sound server answered");
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log.warning("no sound (" + why() + ")");
    return nullptr;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log.warning("no sound (" + why() + ")");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The mixer marks a paused channel with the tick count, so in the first millisecond after
  // SDL starts its clock a pause would mark nothing and the channel would play on.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return std::make_unique<SdlAudio>(log);
}

}  // namespace lk
