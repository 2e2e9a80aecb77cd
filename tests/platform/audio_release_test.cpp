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
  explicit KeptOutput(std::vector<std::vector<std::string>>& t) : told(&t) {}
  void play(int, const std::string&, float, bool) override {}
  void stop(int) override {}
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

}  // namespace
}  // namespace lk::test
