// Short-lived effects and the touch effect.
#include <gtest/gtest.h>

#include "combat/combat_world.h"
#include "combat/touch_control.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "support/device_events.h"

namespace lk::test {
namespace {

// An object already being destroyed can still be in the engine's list, so it is left out and the
// count is of living effects alone.
int count_named(Engine& e, const std::string& name) {
  int n = 0;
  for (GameObject* o : e.objects()) n += o->name() == name && !o->destroying();
  return n;
}

// Checks each lifetime from both sides. Skirmish::seconds rounds to whole 1/60 s frames: 27 frames
// (0.45 s) leave the explosion alive and 6 more (0.55 s) end it; 54 more reach 1.45 s with the
// touch effect alive, and the last 6 pass its 1.5 s.
TEST(Effects, EffectGoesAfterItsTimerAndIsDroppedOntoTheDrawingPlane) {
  Skirmish b;
  GameObject* touch = b.spawn("effects/touch", {1, 2, -10});  // default 1.5 s, not an effect
  GameObject* explosion = b.spawn("effects/explosion", {1, 2, -10});  // 0.5 s, an effect
  // The raw pointers dangle once their objects go; a Ref turns false instead, so only these are
  // asked after frames have run.
  Ref<GameObject> t(touch), x(explosion);
  EXPECT_FLOAT_EQ(touch->position().z, -10);
  EXPECT_EQ(explosion->position(), Vec3(1, 2, 0));
  b.seconds(0.45f);
  EXPECT_TRUE(x);
  b.seconds(0.1f);
  EXPECT_FALSE(x);
  b.seconds(0.9f);
  EXPECT_TRUE(t);
  b.seconds(0.1f);
  EXPECT_FALSE(t);
}

// The whole test runs 12 frames after the first press, well inside the effect's 1.5 s, so no
// effect expires and the counts add up over all the presses.
TEST(Effects, EveryPressLeavesOneEffectAtTheWorldPoint) {
  Skirmish b;
  GameObject* host = b->create_object("Touch Input");
  host->add_component<TouchControl>()->effect = b->content().prefab("effects/touch");
  b.frames(1);
  Input& in = b->input();
  in.feed({}, {{640, 360}, true, false, false});
  b.frames(1);
  in.feed({}, {{740, 360}, true, false, false});
  b.frames(1);
  EXPECT_EQ(count_named(*b, "Touch"), 2);
  in.feed({}, {{640, 200}, true, false, true});
  b.frames(10);  // held down: only the frame it went down counts
  EXPECT_EQ(count_named(*b, "Touch"), 3);
  Vec3 at = b->main_camera()->screen_to_world({640, 360, 0});
  bool found = false;
  for (GameObject* o : b->objects())
    if (o->name() == "Touch" && o->position() == at) found = true;
  EXPECT_TRUE(found);
}

// Two thumbs at once, and the mouse beside them: an effect under each, once, where it went down.
TEST(Effects, EveryFingerThatGoesDownLeavesItsOwnEffect) {
  Skirmish b;
  GameObject* host = b->create_object("Touch Input");
  host->add_component<TouchControl>()->effect = b->content().prefab("effects/touch");
  b.frames(1);
  Input& in = b->input();
  // Events are stamped with the coming frame, so both fingers land together. The ten frames below
  // also play the move at +3 and the lift at +5, and neither may add to the count.
  const uint64_t next = b->frame() + 1;
  in.add_event(touch_event(next, TouchPhase::Down, 1, {300, 400}));
  in.add_event(touch_event(next, TouchPhase::Down, 2, {900, 400}));
  in.add_event(touch_event(next + 3, TouchPhase::Move, 1, {320, 400}));
  in.add_event(touch_event(next + 5, TouchPhase::Up, 1, {320, 400}));
  in.feed({}, {{640, 200}, true, false, true});
  b.frames(10);
  EXPECT_EQ(count_named(*b, "Touch"), 3);
  // Finger 1 is looked for at x 300, where it landed, not at 320, where it lifted.
  for (Vec2 p : {Vec2{300, 400}, Vec2{900, 400}, Vec2{640, 200}}) {
    const Vec3 at = b->main_camera()->screen_to_world({p.x, p.y, 0});
    bool found = false;
    for (GameObject* o : b->objects()) found |= o->name() == "Touch" && o->position() == at;
    EXPECT_TRUE(found) << p.x << ", " << p.y;
  }
}

}  // namespace
}  // namespace lk::test
