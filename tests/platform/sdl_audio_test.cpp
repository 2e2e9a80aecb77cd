// Sound output through SDL's audio device on its dummy driver (no sound card needed).
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/log.h"
#include "platform/video.h"
#include "sdl_heap.h"

namespace lk {
namespace {

namespace fs = std::filesystem;

// Bytes go out in host order, which matches the little-endian WAV format on a little-endian
// machine.
void put32(std::ofstream& f, std::uint32_t v) {
  f.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
  f.write(reinterpret_cast<const char*>(&v), 2);
}

// How a tone is written: PCM of 8, 16 or 24 bits, or 32-bit float.
struct WavFormat {
  std::uint32_t rate = 22050;
  std::uint16_t channels = 1;
  std::uint16_t bits = 16;
  bool floats = false;
};

void put_sample(std::ofstream& f, const WavFormat& w, double v) {
  if (w.floats) {
    const float x = static_cast<float>(v);
    f.write(reinterpret_cast<const char*>(&x), 4);
  } else if (w.bits == 8) {
    f.put(static_cast<char>(static_cast<std::uint8_t>(128 + std::lround(v * 127))));
  } else {
    const auto x = static_cast<std::int32_t>(std::lround(v * ((1 << (w.bits - 1)) - 1)));
    f.write(reinterpret_cast<const char*>(&x), w.bits / 8);  // little-endian, low bytes first
  }
}

// A 440 Hz tone, half a second unless told; 16-bit mono at 22,050 Hz unless told.
void write_wav(const fs::path& path, float seconds = 0.5f, const WavFormat& w = {}) {
  const std::uint32_t frames = static_cast<std::uint32_t>(w.rate * seconds);
  const std::uint32_t frame_bytes = w.channels * (w.bits / 8u);
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  put32(f, 36 + frames * frame_bytes);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, w.floats ? 3 : 1);
  put16(f, w.channels);
  put32(f, w.rate);
  put32(f, w.rate * frame_bytes);
  put16(f, static_cast<std::uint16_t>(frame_bytes));
  put16(f, w.bits);
  f.write("data", 4);
  put32(f, frames * frame_bytes);
  for (std::uint32_t i = 0; i < frames; ++i)
    for (int c = 0; c < w.channels; ++c)
      put_sample(f, w, 0.25 * std::sin(i * 2 * 3.14159265 * 440 / w.rate));
}

// What a clip of `seconds` holds at its own rate, as 16-bit samples, mono or stereo.
long long own_sound(float seconds, const WavFormat& w = {}) {
  return static_cast<long long>(w.rate * seconds) * std::min<int>(w.channels, 2) * 2;
}

int count_lines_containing(const Log& log, const std::string& part) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
    return l.text.find(part) != std::string::npos;
  }));
}

// Selects SDL's dummy driver before a test opens the output, and puts the previous setting back
// afterwards. The old value is copied because setenv() may invalidate what getenv() returned; an
// empty copy means the variable is removed again.
class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    log.echo = false;
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    if (previous) saved_driver = previous;
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    dir = fs::path(::testing::TempDir()) / ("lk_sdl_audio_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    tone = (dir / "tone.wav").string();
    write_wav(tone);
  }
  void TearDown() override {
    if (saved_driver.empty())
      ::unsetenv("SDL_AUDIODRIVER");
    else
      ::setenv("SDL_AUDIODRIVER", saved_driver.c_str(), 1);
    fs::remove_all(dir);
  }

  Log log;
  fs::path dir;
  std::string tone;
  std::string saved_driver;
};

TEST_F(SdlAudio, VoicesPlayRestartAndStopIndependently) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr) << (log.lines().empty() ? "" : log.lines()[0].text);
  audio->set_master(0.5f);
  audio->play(1, tone, 0.8f, true);
  audio->play(2, tone, 1.0f, true);
  EXPECT_TRUE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2));
  audio->play(1, tone, 0.3f, true);  // restart on the same voice
  EXPECT_TRUE(audio->is_playing(1));
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2)) << "stopping one voice leaves the others";
  // A voice number that was never played reads as silent, and stopping it is harmless and logs
  // nothing.
  EXPECT_FALSE(audio->is_playing(99));
  audio->stop(99);
  EXPECT_TRUE(log.lines().empty());
}

// Long loops (the music) play on voices like any other: two at once, and every voice still
// starts, restarts and stops on its own.
TEST_F(SdlAudio, LongLoopsPlayAndStopLikeAnyVoice) {
  std::string music = (dir / "music.wav").string();
  write_wav(music, 8);
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  audio->play(1, music, 0.5f, true);
  audio->play(2, music, 0.5f, true);
  audio->play(3, tone, 1, false);
  EXPECT_TRUE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2));
  EXPECT_TRUE(audio->is_playing(3));
  audio->set_master(0.2f);
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2));
  audio->play(1, music, 1, true);
  EXPECT_TRUE(audio->is_playing(1));
  audio->play(1, tone, 1, false);  // a short clip on the music's voice replaces it
  EXPECT_TRUE(audio->is_playing(1));
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2));
  EXPECT_TRUE(log.lines().empty());
}

// A clip stays at its own rate and channel count, 16-bit, whatever its file holds: at the
// device's 44.1 kHz stereo a 22 kHz mono clip would take four times the room, the music over a
// megabyte for as long as it plays. The page's clips are 8-bit mu-law (the fixture, made by
// scripts/web_content from an 8-second tone).
struct ClipCase {
  const char* file;  // a WAV written here, or a fixture
  float seconds;
  WavFormat format;
  bool fixture;
};

class SdlAudioClips : public SdlAudio, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(SdlAudioClips, AClipHoldsItsOwnSoundWhateverItsFile) {
  const ClipCase& c = GetParam();
  std::string path = std::string(LK_FIXTURES) + "/audio/" + c.file;
  if (!c.fixture) {
    path = (dir / c.file).string();
    write_wav(path, c.seconds, c.format);
  }
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  const long long sound = own_sound(c.seconds, c.format);
  SdlHeap heap;
  const long long before = heap.live();
  audio->play(1, path, 1, true);
  EXPECT_TRUE(audio->is_playing(1));
  const long long loaded = heap.live() - before;
  EXPECT_LE(loaded, sound + sound / 8 + 16 * 1024);
  EXPECT_GE(loaded, sound - sound / 8) << "the whole sound is there";
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(log.lines().empty()) << log.lines()[0].text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SdlAudioClips,
    ::testing::Values(ClipCase{"long.wav", 8, {}, false}, ClipCase{"short.wav", 0.5f, {}, false},
                      ClipCase{"u8.wav", 0.5f, {11025, 1, 8, false}, false},
                      ClipCase{"stereo.wav", 0.5f, {44100, 2, 16, false}, false},
                      ClipCase{"s24.wav", 0.5f, {48000, 1, 24, false}, false},
                      ClipCase{"float.wav", 0.5f, {22050, 2, 32, true}, false},
                      ClipCase{"tone8s_mulaw.wav", 8, {}, true}));

// Loading converts in a buffer sized for the worst case; what stays loaded is the sound itself,
// once.
TEST_F(SdlAudio, ALoadedClipHoldsOnlyItsSound) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  const long long sound = own_sound(0.5f);
  SdlHeap heap;
  const long long before = heap.live();
  audio->play(1, tone, 1, false);
  EXPECT_TRUE(audio->is_playing(1));
  const long long loaded = heap.live();
  EXPECT_LE(loaded - before, sound + sound / 8 + 16 * 1024);
  audio->play(2, tone, 1, false);  // loaded once
  EXPECT_LE(heap.live() - loaded, 16 * 1024);
  EXPECT_TRUE(log.lines().empty());
}

// A scene that no longer plays a clip need not hold it: released, its memory goes back, and it
// loads again when played; a clip kept stays loaded and plays on.
TEST_F(SdlAudio, ReleasedClipsAreFreedAndKeptOnesStayPlayable) {
  std::string other = (dir / "other.wav").string();
  write_wav(other);
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  const long long sound = own_sound(0.5f);
  audio->play(1, tone, 1, false);
  audio->play(2, other, 1, false);
  audio->stop(1);
  audio->stop(2);
  SdlHeap heap;
  const long long loaded = heap.live();
  audio->release_except({other});
  EXPECT_LE(heap.live() - loaded, -sound) << "the released clip's sound is freed";
  const long long released = heap.live();
  audio->play(2, other, 1, false);
  EXPECT_TRUE(audio->is_playing(2));
  EXPECT_LE(heap.live() - released, 16 * 1024) << "the kept clip is not loaded again";
  audio->play(1, tone, 1, false);
  EXPECT_TRUE(audio->is_playing(1)) << "a released clip loads again when played";
  EXPECT_TRUE(log.lines().empty());
}

// A sound that outlasts its scene plays to its end: its clip is released at a later change.
TEST_F(SdlAudio, AClipStillSoundingIsNotReleased) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  audio->play(1, tone, 1, true);
  SdlHeap heap;
  const long long loaded = heap.live();
  audio->release_except({});
  EXPECT_TRUE(audio->is_playing(1));
  EXPECT_GT(heap.live() - loaded, -16 * 1024) << "nothing sounding was freed";
  audio->stop(1);
  audio->release_except({});
  EXPECT_LT(heap.live() - loaded, -16 * 1024) << "freed once silent";
  EXPECT_TRUE(log.lines().empty());
}

// Held while the window is away: every voice and the music, and whatever starts meanwhile (how
// the mixer holds them: voice_mixer_test). None ends while held.
TEST_F(SdlAudio, HeldVoicesAndMusicResumeTogether) {
  std::string music = (dir / "music.wav").string();
  write_wav(music, 8);
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  audio->play(1, music, 1, true);
  audio->play(2, tone, 1, true);
  audio->set_paused(true);
  audio->play(3, tone, 1, false);
  EXPECT_TRUE(audio->is_playing(1) && audio->is_playing(2) && audio->is_playing(3));
  audio->set_paused(false);
  EXPECT_TRUE(audio->is_playing(1) && audio->is_playing(2));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudio, ManyVoicesEachGetAChannel) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  // Forty looping voices are well above SDL_mixer's default of 8 channels. The numbers run 0, 3, 6
  // up to 117, so a voice number cannot simply serve as a channel index.
  for (int voice = 0; voice < 40; ++voice) audio->play(voice * 3, tone, 1, true);
  for (int voice = 0; voice < 40; ++voice) EXPECT_TRUE(audio->is_playing(voice * 3)) << voice;
}

// Every scene makes its sources anew: the channels of released voices serve the next ones, so
// that visiting scene after scene does not add channels for good (counted in voice_mixer_test).
TEST_F(SdlAudio, ReleasedVoicesGiveTheirChannelsToNewOnes) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  int voice = 0;
  for (int scene = 0; scene < 30; ++scene) {
    std::vector<int> voices;
    for (int i = 0; i < 10; ++i) voices.push_back(voice++);
    for (int v : voices) audio->play(v, tone, 1, true);
    for (int v : voices) EXPECT_TRUE(audio->is_playing(v)) << v;
    for (int v : voices) audio->release_voice(v);
    for (int v : voices) EXPECT_FALSE(audio->is_playing(v)) << v;
  }
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudio, MissingClipWarnsOncePerPath) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  std::string missing = (dir / "missing.wav").string();
  for (int i = 0; i < 3; ++i) audio->play(1, missing, 1, false);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_EQ(count_lines_containing(log, missing), 1);
  // The first check counts lines naming the path; this one makes sure nothing else was logged
  // either.
  EXPECT_EQ(log.lines().size(), 1u);
}

// The unknown driver name replaces the dummy one set in SetUp, so opening the device fails.
// Callers must expect a null output, and TearDown restores the variable.
TEST_F(SdlAudio, NoDeviceGivesNullAndExactlyOneWarning) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = AudioOutput::open(log);
  EXPECT_EQ(audio, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace lk
