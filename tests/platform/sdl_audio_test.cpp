// Sound output through SDL2_mixer on SDL's dummy audio driver (no sound card needed).
#include <SDL2/SDL_mixer.h>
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

void put32(std::ofstream& f, std::uint32_t v) {
  f.write(reinterpret_cast<const char*>(&v), 4);
}
void put16(std::ofstream& f, std::uint16_t v) {
  f.write(reinterpret_cast<const char*>(&v), 2);
}

// 16-bit mono tone, half a second unless told.
void write_wav(const fs::path& path, float seconds = 0.5f) {
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
  std::ofstream f(path, std::ios::binary);
  f.write("RIFF", 4);
  put32(f, 36 + samples * 2);
  f.write("WAVEfmt ", 8);
  put32(f, 16);
  put16(f, 1);
  put16(f, 1);
  put32(f, rate);
  put32(f, rate * 2);
  put16(f, 2);
  put16(f, 16);
  f.write("data", 4);
  put32(f, samples * 2);
  for (std::uint32_t i = 0; i < samples; ++i)
    put16(f, static_cast<std::uint16_t>(
                 static_cast<std::int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / rate))));
}

int count_lines_containing(const Log& log, const std::string& part) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](auto& l) {
    return l.text.find(part) != std::string::npos;
  }));
}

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
  EXPECT_FALSE(audio->is_playing(99));
  audio->stop(99);
  EXPECT_TRUE(log.lines().empty());
}

// Long loops are streamed; only one stream exists, so a second one plays as a chunk, and every
// voice still starts, restarts and stops on its own.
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
  audio->play(1, music, 1, true);  // the stream is free again
  EXPECT_TRUE(audio->is_playing(1));
  audio->play(1, tone, 1, false);  // a short clip on the music's voice replaces it
  EXPECT_TRUE(audio->is_playing(1));
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(audio->is_playing(2));
  EXPECT_TRUE(log.lines().empty());
}

// A loop is streamed by how long it plays, not how large its file is: the page's Vorbis music
// is a tenth of its WAV, and decoded whole it would hold a megabyte and more for as long as it
// plays.
struct StreamCase {
  const char* file;  // a WAV written here, or a fixture
  float seconds;     // the WAV's length (0: the file is a fixture)
  bool streamed;
};

class SdlAudioStreams : public SdlAudio, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(SdlAudioStreams, LongLoopsStreamWhateverTheirFileSize) {
  const StreamCase& c = GetParam();
  std::string path = std::string(LK_FIXTURES) + "/audio/" + c.file;
  if (c.seconds > 0) {
    path = (dir / c.file).string();
    write_wav(path, c.seconds);
  }
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  audio->play(1, path, 1, true);
  EXPECT_TRUE(audio->is_playing(1));
  EXPECT_EQ(Mix_PlayingMusic() != 0, c.streamed);
  audio->stop(1);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_TRUE(log.lines().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, SdlAudioStreams,
                         ::testing::Values(StreamCase{"long.wav", 8, true},
                                           StreamCase{"short.wav", 0.5f, false},
                                           StreamCase{"tone8s.ogg", 0, true}));

// A clip is converted to the device's format in a buffer sized for the worst case, many times
// the sound; what stays loaded is the sound itself.
TEST_F(SdlAudio, ALoadedClipHoldsOnlyItsSound) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  const long long sound = rate / 2 * channels * (SDL_AUDIO_BITSIZE(format) / 8);
  SdlHeap heap;
  audio->play(1, tone, 1, false);
  EXPECT_TRUE(audio->is_playing(1));
  const long long loaded = heap.live();
  EXPECT_LE(loaded, sound + sound / 8 + 16 * 1024);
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
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  const long long sound = rate / 2 * channels * (SDL_AUDIO_BITSIZE(format) / 8);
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

// Held while the window is away: every voice and the music stream, and whatever starts meanwhile.
TEST_F(SdlAudio, HeldVoicesAndMusicResumeTogether) {
  std::string music = (dir / "music.wav").string();
  write_wav(music, 8);
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  audio->play(1, music, 1, true);
  audio->play(2, tone, 1, true);
  ASSERT_EQ(Mix_PausedMusic(), 0);
  audio->set_paused(true);
  audio->play(3, tone, 1, false);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  EXPECT_EQ(Mix_Paused(-1), 2) << "the looped voice and the one started while held";
  audio->set_paused(false);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_TRUE(audio->is_playing(1) && audio->is_playing(2));
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudio, ManyVoicesEachGetAChannel) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  for (int voice = 0; voice < 40; ++voice) audio->play(voice * 3, tone, 1, true);
  for (int voice = 0; voice < 40; ++voice) EXPECT_TRUE(audio->is_playing(voice * 3)) << voice;
}

// Every scene makes its sources anew: the channels of released voices serve the next ones, so
// that visiting scene after scene does not add channels for good.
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
  EXPECT_LE(Mix_AllocateChannels(-1), 16);
  EXPECT_TRUE(log.lines().empty());
}

TEST_F(SdlAudio, MissingClipWarnsOncePerPath) {
  auto audio = AudioOutput::open(log);
  ASSERT_NE(audio, nullptr);
  std::string missing = (dir / "missing.wav").string();
  for (int i = 0; i < 3; ++i) audio->play(1, missing, 1, false);
  EXPECT_FALSE(audio->is_playing(1));
  EXPECT_EQ(count_lines_containing(log, missing), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SdlAudio, NoDeviceGivesNullAndExactlyOneWarning) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto audio = AudioOutput::open(log);
  EXPECT_EQ(audio, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace lk
