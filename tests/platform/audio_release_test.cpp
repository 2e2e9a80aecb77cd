// At a scene change the output is told which clips the scene's sources still play, so that it can
// let go of the rest.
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

struct KeptOutput : AudioOutput {
  std::vector<std::vector<std::string>>* told;
  std::vector<int>* released = nullptr;
  explicit KeptOutput(std::vector<std::vector<std::string>>& t) : told(&t) {}
  void play(int, const std::string&, float, bool) override {}
  void stop(int) override {}
  void release_voice(int voice) override {
    if (released) released->push_back(voice);
  }
  void set_master(float) override {}
  void release_except(const std::vector<std::string>& kept) override { told->push_back(kept); }
};

TEST(AudioRelease, ASceneChangeKeepsOnlyTheClipsOfSourcesStillThere) {
  World w;
  w->start(0);
  const ClipAsset kept{"kept", "/sounds/kept.wav"}, gone{"gone", "/sounds/gone.wav"};
  GameObject* lasting = w->create_object("Lasting");
  lasting->dont_destroy_on_load();
  lasting->add_component<AudioSource>()->clip.asset = &kept;
  GameObject* hidden = w->create_object("Hidden", lasting);
  hidden->add_component<AudioSource>()->clip.asset = &kept;
  hidden->set_active(false);  // an inactive source may still be played once shown
  w->create_object("Scene")->add_component<AudioSource>()->clip.asset = &gone;
  w.frames(1);
  std::vector<std::vector<std::string>> told;
  w->audio().set_output(std::make_unique<KeptOutput>(told));

  w->load_scene(1);
  w.frames(1);
  ASSERT_EQ(w->scene_index(), 1);
  using Paths = std::vector<std::string>;
  EXPECT_EQ(told, (std::vector<Paths>{{"/sounds/kept.wav"}}));
}

// A source's voice outlives neither its source nor its scene: the output can reuse the channel.
TEST(AudioRelease, ADestroyedSourceReleasesItsVoice) {
  World w;
  w->start(0);
  const ClipAsset clip{"clip", "/sounds/clip.wav"};
  GameObject* object = w->create_object("Source");
  AudioSource* played = object->add_component<AudioSource>();
  played->clip.asset = &clip;
  object->add_component<AudioSource>()->clip.asset = &clip;  // never played: no voice
  std::vector<std::vector<std::string>> told;
  std::vector<int> released;
  auto out = std::make_unique<KeptOutput>(told);
  out->released = &released;
  w->audio().set_output(std::move(out));
  played->play();
  w.frames(1);
  EXPECT_TRUE(released.empty());
  w->destroy(object);
  w.frames(1);
  EXPECT_EQ(released.size(), 1u);
}

}  // namespace
}  // namespace lk::test
