// The worked example of docs/architecture.md: a behaviour, its content and its tests.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/content.h"
#include "platform/content_error.h"
#include "support/blinker.h"
#include "support/probe.h"

namespace lk::test {
namespace {

const std::string kRoot = std::string(LK_FIXTURES) + "/blinker";

TEST(Blinker, TogglesTheLampOnScheduleThenRemovesItself) {
  World w(kRoot);
  w->start("Porch");
  GameObject* lamp = w.find("Lamp");
  GameObject* sw = w.find("Switch");
  ASSERT_TRUE(lamp && sw);
  // Every 0.25 s (15 frames): off, on, off, then the switch's Blinker is gone.
  struct Step {
    int frames;
    bool lit;
    bool blinking;
  };
  for (Step s : {Step{10, true, true}, Step{10, false, true}, Step{15, true, true},
                 Step{15, false, false}, Step{30, false, false}}) {
    w.frames(s.frames);
    EXPECT_EQ(lamp->active_self(), s.lit) << "frame " << w->frame();
    EXPECT_EQ(sw->get_component<Blinker>() != nullptr, s.blinking) << "frame " << w->frame();
  }
}

TEST(Blinker, InstancesAndClonesSwitchTheirOwnBulb) {
  World w(kRoot);
  w->start("Porch");
  // The scene's instance: "set" changed one field, the reference points inside the instance.
  GameObject* spare = w.find("Spare");
  ASSERT_NE(spare, nullptr);
  auto* placed = spare->get_component<Blinker>();
  EXPECT_EQ(placed->times, 1);
  EXPECT_EQ(placed->lamp.get(), spare->find_child("Bulb"));
  // A clone made in code: its reference is remapped to the clone's own bulb.
  GameObject* clone = w->clone(w->content().prefab("porch_light"), {4, 0, 0}, Quat{});
  auto* cloned = clone->get_component<Blinker>();
  EXPECT_EQ(cloned->times, 4);
  EXPECT_EQ(cloned->lamp.get(), clone->find_child("Bulb"));
  w.frames(31);  // the default period, 0.5 s
  EXPECT_FALSE(clone->find_child("Bulb")->active_self());
  EXPECT_TRUE(w->content().prefab("porch_light").root->find_child("Bulb")->active_self());
}

TEST(Blinker, AMistypedFieldIsAnErrorNamingFileAndPointer) {
  World w(kRoot);
  try {
    w->start("Typo");
    FAIL() << "a scene with an unknown field loaded";
  } catch (const ContentError& e) {
    EXPECT_THAT(e.what(), testing::HasSubstr("scenes/Typo.json:/objects/0/components/0/fields/"
                                             "perod: Blinker has no field \"perod\""));
  }
}

}  // namespace
}  // namespace lk::test
