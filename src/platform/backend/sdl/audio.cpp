// Sound output: our own mixer (voice_mixer.h) fed to an SDL audio device from its callback. Clips
// are WAV files kept by path, in their own rate, for as long as the scene plays them.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/sdl_common.h"
#include "platform/backend/sdl/wav_clip.h"
#include "platform/device_choice.h"
#include "platform/log.h"
#include "platform/video.h"
#include "platform/voice_mixer.h"

namespace lk {
namespace {

// Held while the game thread changes what the callback reads; the callback holds it throughout.
class DeviceLock {
 public:
  explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device); }
  ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
  DeviceLock(const DeviceLock&) = delete;
  DeviceLock& operator=(const DeviceLock&) = delete;

 private:
  SDL_AudioDeviceID device_;
};

class SdlAudio final : public AudioOutput {
 public:
  explicit SdlAudio(Log& log) : log_(log) {}

  ~SdlAudio() override {
    if (device_) SDL_CloseAudioDevice(device_);  // the callback has returned for good
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // 16-bit stereo at the device's own rate (SDL converts any other format); the mixer resamples
  // each clip as it plays. 1024 frames: about 23 ms at 44.1 kHz.
  bool start() {
    SDL_AudioSpec want{}, have{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device_) return false;
    // The device opens paused: the callback cannot run before the mixer knows its rate.
    mixer_ = VoiceMixer(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void play(int voice, const std::string& wav_path, float volume, bool loop) override {
    const sdl::WavClip* clip = load(wav_path);
    if (!clip) return;
    DeviceLock lock(device_);
    mixer_.play(voice, clip->pcm, volume, loop);
  }

  void stop(int voice) override {
    DeviceLock lock(device_);
    mixer_.stop(voice);
  }

  void release_voice(int voice) override {
    DeviceLock lock(device_);
    mixer_.release(voice);
  }

  void set_master(float gain) override {
    DeviceLock lock(device_);
    mixer_.set_master(gain);
  }

  void set_paused(bool paused) override {
    DeviceLock lock(device_);
    mixer_.set_paused(paused);
  }

  void release_except(const std::vector<std::string>& kept) override {
    std::unordered_set<std::string> keep(kept.begin(), kept.end());
    DeviceLock lock(device_);
    for (auto it = clips_.begin(); it != clips_.end();) {
      // A file that failed to load stays known as such: it is told of once.
      if (!it->second || keep.contains(it->first) || mixer_.sounding(it->second->pcm.samples)) {
        ++it;
        continue;
      }
      it = clips_.erase(it);
    }
  }

  bool is_playing(int voice) const override {
    DeviceLock lock(device_);
    return mixer_.playing(voice);
  }

 private:
  const sdl::WavClip* load(const std::string& path) {
    auto it = clips_.find(path);
    if (it != clips_.end()) return it->second.get();
    std::unique_ptr<sdl::WavClip> clip = sdl::load_wav_clip(path);
    if (!clip) log_.warning("sound '" + path + "' could not be loaded: " + sdl::error_text());
    return clips_.emplace(path, std::move(clip)).first->second.get();
  }

  static void callback(void* self, Uint8* stream, int len) {
    auto* out = reinterpret_cast<int16_t*>(stream);
    static_cast<SdlAudio*>(self)->mixer_.mix(out, static_cast<size_t>(len) / (2 * sizeof(int16_t)));
  }

  Log& log_;
  SDL_AudioDeviceID device_ = 0;
  VoiceMixer mixer_{44100};
  std::unordered_map<std::string, std::unique_ptr<sdl::WavClip>> clips_;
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
  auto audio = std::make_unique<SdlAudio>(log);
  if (!audio->start()) {
    log.warning("no sound (" + why() + ")");
    return nullptr;  // the output's end quits the subsystem
  }
  return audio;
}

}  // namespace lk
