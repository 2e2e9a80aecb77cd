// Fingers on the unit bar: each finger is a pointer of its own, pressing what it lands on and
// clicking it when it lifts over it, so two thumbs deploy two units.
#include <gtest/gtest.h>

#include <vector>

#include "battle_world.h"
#include "platform/ui.h"
#include "support/device_events.h"

namespace lk::test {
namespace {

struct Step {
  int frame;  // counted from the battle's next frame, 0 first
  TouchPhase phase;
  int32_t finger;
  const char* over;  // a HUD button, or nullptr for the open lane
};

struct Fingers : Battle {
  Fingers() : Battle("Battle1") {
    lm().myGold = 1000;
    hud().UIUPDATE();
  }
  Vec2 where(const char* over) {
    Vec2 p{640, 300};  // the lane: no control there
    if (over) {
      EXPECT_TRUE(w->ui().screen_center(*at(std::string("Canvas/") + over), p));
    }
    return p;
  }
  void play(const std::vector<Step>& steps) {
    const uint64_t first = w->frame() + 1;
    int last = 0;
    for (const Step& s : steps) {
      w->input().add_event(touch_event(first + s.frame, s.phase, s.finger, where(s.over)));
      last = std::max(last, s.frame);
    }
    w.frames(last + 1);
  }
  size_t archers() { return named("archer1").size(); }
  size_t warriors() { return named("warrior1").size(); }
};

using P = TouchPhase;

TEST(Touch, TwoFingersOnTwoButtonsDeployTwoUnits) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"down 1, down 2, up 1, up 2",
       {{0, P::Down, 1, "Archer1"},
        {1, P::Down, 2, "Warrior1"},
        {2, P::Up, 1, "Archer1"},
        {3, P::Up, 2, "Warrior1"}}},
      {"all in one frame",
       {{0, P::Down, 1, "Archer1"},
        {0, P::Down, 2, "Warrior1"},
        {0, P::Up, 1, "Archer1"},
        {0, P::Up, 2, "Warrior1"}}},
      {"one held while the other taps",
       {{0, P::Down, 1, "Archer1"},
        {5, P::Down, 2, "Warrior1"},
        {6, P::Up, 2, "Warrior1"},
        {20, P::Up, 1, "Archer1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fingers b;
    b.play(c.steps);
    EXPECT_EQ(b.archers(), 1u);
    EXPECT_EQ(b.warriors(), 1u);
    EXPECT_EQ(b.lm().myGold, 1000 - 100 - 200);
  }
}

// Each tap is one click: nothing also arrives as a mouse press. (Warriors have no cap.)
TEST(Touch, DoubleTapsDeployOncePerTap) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"one finger, twice",
       {{0, P::Down, 1, "Warrior1"},
        {2, P::Up, 1, "Warrior1"},
        {8, P::Down, 1, "Warrior1"},
        {10, P::Up, 1, "Warrior1"}}},
      {"two fingers, one frame",
       {{0, P::Down, 1, "Warrior1"},
        {0, P::Up, 1, "Warrior1"},
        {0, P::Down, 2, "Warrior1"},
        {0, P::Up, 2, "Warrior1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fingers b;
    b.play(c.steps);
    EXPECT_EQ(b.warriors(), 2u);
    EXPECT_EQ(b.lm().myGold, 1000 - 2 * 200);
  }
}

TEST(Touch, AFingerThatLiftsElsewhereClicksNothing) {
  struct Case {
    const char* what;
    std::vector<Step> steps;
    size_t archers;
  };
  const Case cases[] = {
      {"slides off onto the lane",
       {{0, P::Down, 1, "Archer1"}, {3, P::Move, 1, nullptr}, {6, P::Up, 1, nullptr}},
       0},
      {"slides onto another button",
       {{0, P::Down, 1, "Archer1"}, {3, P::Move, 1, "Warrior1"}, {6, P::Up, 1, "Warrior1"}},
       0},
      {"slides off and back before it lifts",
       {{0, P::Down, 1, "Archer1"},
        {3, P::Move, 1, nullptr},
        {5, P::Move, 1, "Archer1"},
        {6, P::Up, 1, "Archer1"}},
       1},
      {"lands on the lane, lifts over a button",
       {{0, P::Down, 1, nullptr}, {3, P::Move, 1, "Archer1"}, {6, P::Up, 1, "Archer1"}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fingers b;
    b.play(c.steps);
    EXPECT_EQ(b.archers(), c.archers);
    EXPECT_EQ(b.warriors(), 0u);
  }
}

// The mouse and a finger are two pointers too: a mouse held on one button does not take the
// finger's press on another.
TEST(Touch, TheMouseAndAFingerPressApart) {
  Fingers b;
  const Vec2 archer = b.where("Archer1");
  const uint64_t f = b.w->frame() + 1;
  b.w->input().load_script(
      nlohmann::json::array({{{"frame", f}, {"press", {archer.x, archer.y}}},
                             {{"frame", f + 4}, {"release", {archer.x, archer.y}}}}),
      "mouse.json");
  b.play({{1, P::Down, 1, "Warrior1"}, {2, P::Up, 1, "Warrior1"}, {5, P::Down, 2, nullptr}});
  EXPECT_EQ(b.archers(), 1u);
  EXPECT_EQ(b.warriors(), 1u);
}

}  // namespace
}  // namespace lk::test
