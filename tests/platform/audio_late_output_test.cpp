// The sound device opens once the first picture is shown: music the first scene started before
// then plays from the moment the output arrives, looping, at its volume; a clip played once
// before then is not started late.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/video.h"
#include "support/probe.h"

namespace lk::test {
namespace {

struct Played {
  std::string path;
  float volume;
  bool loop;
};

struct PlayLog : AudioOutput {
  std::vector<Played>* played;
  explicit PlayLog(std::vector<Played>& p) : played(&p) {}
  void play(int, const std::string& path, float volume, bool loop) override {
    played->push_back({path, volume, loop});
  }
  void stop(int) override {}
  void set_master(float) override {}
};

TEST(AudioLateOutput, MusicStartedBeforeTheDeviceOpensPlaysOnceItDoes) {
  World w;
  w->start(0);
  const ClipAsset music{"music", "/sounds/music.wav"}, click{"click", "/sounds/click.wav"};
  AudioSource* source = w->create_object("Music")->add_component<AudioSource>();
  source->clip.asset = &music;
  source->loop = true;
  source->volume = 0.45f;
  source->play();
  AudioSource* once = w->create_object("Click")->add_component<AudioSource>();
  once->clip.asset = &click;
  once->play();
  w.frames(3);
  std::vector<Played> played;
  w->audio().set_output(std::make_unique<PlayLog>(played));
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].path, "/sounds/music.wav");
  EXPECT_TRUE(played[0].loop);
  EXPECT_GT(played[0].volume, 0.f);
}

}  // namespace
}  // namespace lk::test
