// Mixing without a device: what a voice contributes to each output frame.
#include "platform/voice_mixer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lk {
namespace {

// Feeds short clips of known samples to a mixer and compares its interleaved 16-bit output with
// sums worked out by hand. Voices go by numbers the caller picks: play starts or restarts one, and
// a mix call carries the playing voices on from where the last call left them. Several tests
// therefore mix a few frames at a time and pause, stop or restart voices in between.
constexpr int kRate = 22050;

// The clip points at the vector's own samples, so the vector has to outlive the voice that plays
// it.
PcmClip mono(const std::vector<int16_t>& samples, int rate = kRate) {
  return {samples.data(), samples.size(), 1, rate};
}

// The left channel of `frames` frames; a mono clip sounds alike on both.
std::vector<int16_t> left(VoiceMixer& m, size_t frames) {
  // Filled with a value no test expects, so that frames the mixer leaves unwritten or merely adds
  // to are noticed. Silence has to be written as zeros.
  std::vector<int16_t> out(frames * 2, 1234);
  m.mix(out.data(), frames);
  std::vector<int16_t> l;
  for (size_t i = 0; i < frames; ++i) {
    EXPECT_EQ(out[i * 2], out[i * 2 + 1]) << "frame " << i;
    l.push_back(out[i * 2]);
  }
  return l;
}

struct MixCase {
  std::string name;
  std::vector<int16_t> clip;
  int clip_rate;
  float volume, master;
  bool loop;
  int voices;  // the same clip on this many voices at once
  std::vector<int16_t> expected;
  bool playing_after;
};

class VoiceMixing : public ::testing::TestWithParam<MixCase> {};

TEST_P(VoiceMixing, SumsVoicesFrameByFrame) {
  const MixCase& c = GetParam();
  VoiceMixer m(kRate);
  m.set_master(c.master);
  for (int v = 0; v < c.voices; ++v) m.play(v, mono(c.clip, c.clip_rate), c.volume, c.loop);
  EXPECT_EQ(left(m, c.expected.size()), c.expected);
  EXPECT_EQ(m.playing(0), c.playing_after);
}

// Some of the sums: 1000 at volume 0.5 and master 0.5 gives 250. Two voices at 30000 make 60000,
// held at 32767. Volume 3 with master 2 still leaves 100 at 100. At half the rate the clip
// advances half a sample a frame: 0, then 50 between the samples, 100, 100 again with no next
// sample to blend towards, then silence.
INSTANTIATE_TEST_SUITE_P(
    Table, VoiceMixing,
    ::testing::Values(
        MixCase{"AVoiceEnds", {100, 200, 300}, kRate, 1, 1, false, 1, {100, 200, 300, 0, 0}, false},
        MixCase{"ALoopWraps", {1, 2, 3}, kRate, 1, 1, true, 1, {1, 2, 3, 1, 2, 3, 1}, true},
        MixCase{"VolumeTimesMaster",
                {1000, -1000, 4},
                kRate,
                0.5f,
                0.5f,
                false,
                1,
                {250, -250, 1},
                false},
        MixCase{"VoicesAdd", {100, -200}, kRate, 1, 1, false, 3, {300, -600}, false},
        MixCase{"SumsClip", {30000, -30000}, kRate, 1, 1, false, 2, {32767, -32768}, false},
        MixCase{"GainsAreClamped", {100}, kRate, 3, 2, true, 1, {100, 100}, true},
        MixCase{"HalfRateIsInterpolated",
                {0, 100},
                kRate / 2,
                1,
                1,
                false,
                1,
                {0, 50, 100, 100, 0},
                false}),
    [](const auto& info) { return info.param.name; });

TEST(VoiceMixer, PauseHoldsThePlaceAndHoldsVoicesStartedMeanwhile) {
  const std::vector<int16_t> clip{1, 2, 3, 4};
  VoiceMixer m(kRate);
  m.play(1, mono(clip), 1, false);
  EXPECT_EQ(left(m, 2), (std::vector<int16_t>{1, 2}));
  m.set_paused(true);
  m.play(2, mono(clip), 1, false);
  EXPECT_EQ(left(m, 3), (std::vector<int16_t>{0, 0, 0}));
  EXPECT_TRUE(m.playing(1) && m.playing(2));
  m.set_paused(false);
  // Voice 1 resumes at its third sample while voice 2 begins at its first. By the last frame voice
  // 1 has ended and voice 2 alone gives 3.
  EXPECT_EQ(left(m, 3), (std::vector<int16_t>{3 + 1, 4 + 2, 3})) << "both go on where they were";
}

TEST(VoiceMixer, PlayRestartsAndStopSilencesOnlyItsVoice) {
  const std::vector<int16_t> a{10, 20, 30}, b(8, 1);
  VoiceMixer m(kRate);
  m.play(1, mono(a), 1, false);
  m.play(2, mono(b), 1, false);
  EXPECT_EQ(left(m, 2), (std::vector<int16_t>{11, 21}));
  // Without the restart voice 1 would go on to its 30 and the next frame would be 31.
  m.play(1, mono(a), 1, false);  // from the start again
  EXPECT_EQ(left(m, 2), (std::vector<int16_t>{11, 21}));
  m.stop(1);
  EXPECT_FALSE(m.playing(1));
  EXPECT_EQ(left(m, 2), (std::vector<int16_t>{1, 1}));
  EXPECT_TRUE(m.playing(2));
  EXPECT_FALSE(m.playing(99));
  m.stop(99);
}

TEST(VoiceMixer, MasterChangesVoicesAlreadyPlaying) {
  const std::vector<int16_t> clip{1000, 1000};
  VoiceMixer m(kRate);
  m.play(1, mono(clip), 1, true);
  // The master counts at mixing time and is not fixed by play: 1000 * 0.25 = 250.
  m.set_master(0.25f);
  EXPECT_EQ(left(m, 1), std::vector<int16_t>{250});
}

TEST(VoiceMixer, StereoClipsKeepTheirSides) {
  const std::vector<int16_t> clip{100, -100, 200, -200};
  VoiceMixer m(kRate);
  // The length is given in frames, not samples: four samples over two channels are two frames.
  m.play(1, {clip.data(), 2, 2, kRate}, 1, false);
  std::vector<int16_t> out(6, 1);
  m.mix(out.data(), 3);
  EXPECT_EQ(out, (std::vector<int16_t>{100, -100, 200, -200, 0, 0}));
}

// Longer than a block: a loop wraps across blocks and frames are not lost between them.
TEST(VoiceMixer, ALongMixIsSeamless) {
  std::vector<int16_t> clip(1000);
  // Each sample equals its own index, so a lost or repeated frame shows as a wrong number from
  // there on.
  for (size_t i = 0; i < clip.size(); ++i) clip[i] = static_cast<int16_t>(i);
  VoiceMixer m(kRate);
  m.play(1, mono(clip), 1, true);
  const std::vector<int16_t> l = left(m, 2500);
  for (size_t i = 0; i < l.size(); ++i) ASSERT_EQ(l[i], static_cast<int16_t>(i % 1000)) << i;
}

// Every scene makes its sources anew: released voices' slots serve the next ones.
TEST(VoiceMixer, ReleasedVoicesGiveTheirSlotsToNewOnes) {
  const std::vector<int16_t> clip{1, 2};
  VoiceMixer m(kRate);
  int voice = 0;
  for (int scene = 0; scene < 30; ++scene) {
    std::vector<int> voices;
    // Voice numbers are not reused: 300 pass through, ten at a time. The clips loop, so no voice
    // ends by itself before its release.
    for (int i = 0; i < 10; ++i) voices.push_back(voice++);
    for (int v : voices) m.play(v, mono(clip), 1, true);
    for (int v : voices) EXPECT_TRUE(m.playing(v)) << v;
    for (int v : voices) m.release(v);
    for (int v : voices) EXPECT_FALSE(m.playing(v)) << v;
  }
  EXPECT_LE(m.slots(), 10u);
  EXPECT_FALSE(m.sounding(clip.data()));
}

TEST(VoiceMixer, SoundingTellsWhichSamplesAreInUse) {
  const std::vector<int16_t> a{1, 2}, b{3};
  VoiceMixer m(kRate);
  m.play(1, mono(a), 1, false);
  m.play(2, mono(b), 1, false);
  m.stop(2);
  EXPECT_TRUE(m.sounding(a.data()));
  EXPECT_FALSE(m.sounding(b.data())) << "a stopped voice holds nothing";
  // Two frames use up a's two samples exactly; the voice counts as ended without a further mix.
  left(m, 2);
  EXPECT_FALSE(m.sounding(a.data())) << "nor one that has ended";
}

}  // namespace
}  // namespace lk
