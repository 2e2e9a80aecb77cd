// Sound output through SDL2_mixer: one mixer channel per voice, WAV chunks cached by path.
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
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
    for (auto& [path, chunk] : chunks_)
      if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  void play(int voice, const std::string& wav_path, float volume, bool loop) override {
    Mix_Chunk* chunk = load(wav_path);
    if (!chunk) return;
    Voice& v = voice_for(voice);
    v.volume = volume;
    apply_volume(v);
    // A channel named explicitly is taken over even when busy, which restarts the voice.
    if (Mix_PlayChannel(v.channel, chunk, loop ? -1 : 0) < 0)
      log_.warning("sound '" + wav_path + "' could not be played: " + sdl::error_text());
  }

  void stop(int voice) override {
    auto it = voices_.find(voice);
    if (it != voices_.end()) Mix_HaltChannel(it->second.channel);
  }

  void set_master(float gain) override {
    master_ = std::clamp(gain, 0.0f, 1.0f);
    for (auto& [id, v] : voices_) apply_volume(v);
  }

  bool is_playing(int voice) const override {
    auto it = voices_.find(voice);
    return it != voices_.end() && Mix_Playing(it->second.channel) != 0;
  }

 private:
  struct Voice {
    int channel = 0;
    float volume = 1;
  };

  Mix_Chunk* load(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) log_.warning("sound '" + path + "' could not be loaded: " + sdl::error_text());
    chunks_.emplace(path, chunk);
    return chunk;
  }

  Voice& voice_for(int id) {
    auto it = voices_.find(id);
    if (it != voices_.end()) return it->second;
    int channel = static_cast<int>(voices_.size());
    if (channel >= allocated_) {
      allocated_ = std::max(8, allocated_ * 2);
      Mix_AllocateChannels(allocated_);
    }
    return voices_.emplace(id, Voice{channel, 1}).first->second;
  }

  void apply_volume(const Voice& v) {
    float gain = std::clamp(v.volume, 0.0f, 1.0f) * master_;
    Mix_Volume(v.channel, static_cast<int>(std::lround(gain * MIX_MAX_VOLUME)));
  }

  Log& log_;
  float master_ = 1;
  int allocated_ = 0;
  std::unordered_map<int, Voice> voices_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;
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
  return std::make_unique<SdlAudio>(log);
}

}  // namespace lk
