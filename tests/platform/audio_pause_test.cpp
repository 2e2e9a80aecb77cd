// The sound held while the window is away: the output is told once per change, and an output
// that arrives while the sound is held starts held.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/video.h"
#include "support/probe.h"

namespace lk::test {
namespace {

struct HeldOutput : AudioOutput {
  std::vector<bool>* told;
  explicit HeldOutput(std::vector<bool>& t) : told(&t) {}
  void play(int, const std::string&, float, bool) override {}
  void stop(int) override {}
  void set_master(float) override {}
  void set_paused(bool paused) override { told->push_back(paused); }
};

TEST(AudioPause, TheOutputIsToldOfEachChange) {
  World w;
  std::vector<bool> told;
  w->audio().set_output(std::make_unique<HeldOutput>(told));
  w->audio().set_paused(true);
  w->audio().set_paused(true);
  w->audio().set_paused(false);
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

TEST(AudioPause, AnOutputOpenedWhileHeldStartsHeld) {
  World w;
  w->audio().set_paused(true);
  std::vector<bool> told;
  w->audio().set_output(std::make_unique<HeldOutput>(told));
  EXPECT_EQ(told, std::vector<bool>{true});
}

}  // namespace
}  // namespace lk::test
