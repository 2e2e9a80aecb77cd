// A health label's kept step boxes against box_of found afresh, bit for bit, as its unit walks,
// turns and grows, and as the label, its bar and its canvas change below the unit.
#include "combat/label_step_boxes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "combat/combat_world.h"
#include "combat/player_health.h"

namespace lk::test {
namespace {

struct Unit {
  GameObject* root;
  Text* label;
};

// A failed spawn or a missing health gives a null label instead of a crash here, so callers must
// check the label before using it.
Unit warrior(Skirmish& b) {
  GameObject* u = b.spawn("units/warrior", {0, -6, 0});
  auto* h = u ? u->get_component<playerHealth>() : nullptr;
  return {u, h ? h->PlayerHealth.get() : nullptr};
}

// The search starts at the object itself and gives the nearest canvas upwards, or null when no
// ancestor has one.
Canvas* canvas_above(GameObject& o) {
  for (GameObject* p = &o; p; p = p->parent())
    if (auto* c = p->get_component<Canvas>()) return c;
  return nullptr;
}

// Every step the labels rise to, kept against fresh.
void expect_same_boxes(Engine& e, LabelStepBoxes& kept, GameObject& label, const std::string& why) {
  // The label is really moved to each step, 0, 30, 60 and 90 above its home, so that box_of
  // measures it where the kept box for that step should be.
  RectTransform* r = label.rect_transform();
  const Vec2 home = r->anchoredPosition;
  for (int step = 0; step < 4; ++step) {
    WorldBox fresh{}, found{};
    const bool placed = box_of(e, label, fresh);
    // A label without a box passes as long as both sides say so; the boxes are compared only when
    // there is one.
    ASSERT_EQ(kept.find(e, label, step, found), placed) << why << ", step " << step;
    if (placed) {
      // Compares bytes, not values within a tolerance: a difference in the last bit of a float
      // fails.
      EXPECT_EQ(std::memcmp(&found, &fresh, sizeof found), 0) << why << ", step " << step;
    }
    r->anchoredPosition.y += 30;
  }
  // Back to its home place, or the next pass would start 120 too high and measure other steps.
  r->anchoredPosition = home;
}

struct Change {
  const char* what;
  std::function<void(Unit&)> make;
};

// Each case makes three passes over one LabelStepBoxes: the first fills it, the second follows the
// change, and the third follows a walk made on top of that change. A box kept from an earlier pass
// that no longer fits shows up as a mismatch with the fresh one.
TEST(LabelStepBoxes, KeptBoxesAreTheBoxesFoundAfresh) {
  const Change changes[] = {
      {"the unit walks",
       [](Unit& u) {
         u.root->set_position({2.5f, -6.25f, 0});
       }},
      {"the unit turns",
       [](Unit& u) {
         u.root->set_local_euler({0, 180, 0});
       }},
      {"the unit grows",
       [](Unit& u) {
         u.root->set_local_scale({1.5f, 1.5f, 1});
       }},
      {"the bar turns",
       [](Unit& u) {
         u.label->game_object().parent()->set_local_euler({0, 0, 30});
       }},
      {"the bar moves",
       [](Unit& u) {
         GameObject& bar = *u.label->game_object().parent();
         if (RectTransform* r = bar.rect_transform()) r->anchoredPosition.x += 40;
       }},
      {"the label's pivot", [](Unit& u) { u.label->game_object().rect_transform()->pivot.x = 0; }},
      {"the label's anchors",
       [](Unit& u) {
         u.label->game_object().rect_transform()->anchorMax = {1, 1};
       }},
      {"the label grows", [](Unit& u) { u.label->game_object().rect_transform()->size.x += 25; }},
      {"the canvas resized",
       [](Unit& u) {
         Canvas* c = canvas_above(u.label->game_object());
         if (RectTransform* r = c->game_object().rect_transform()) r->size.x *= 2;
         c->referenceSize.x *= 2;
       }},
      {"the canvas turns to the screen",
       [](Unit& u) { canvas_above(u.label->game_object())->renderMode = "Overlay"; }},
      {"the label leaves its unit", [](Unit& u) { u.label->game_object().set_parent(nullptr); }},
  };
  for (const Change& c : changes) {
    // A new world and new kept boxes for each case, so that changes do not add up and a failure
    // belongs to the one change named in its message.
    Skirmish b;
    Unit u = warrior(b);
    ASSERT_NE(u.label, nullptr);
    // The canvas cases use canvas_above without checking it, so a missing canvas has to stop the
    // test here.
    ASSERT_NE(canvas_above(u.label->game_object()), nullptr);
    LabelStepBoxes kept;
    GameObject& label = u.label->game_object();
    expect_same_boxes(*b, kept, label, std::string("before ") + c.what);
    c.make(u);
    expect_same_boxes(*b, kept, label, c.what);
    // In the case where the label has left its unit, this walk no longer carries the label along,
    // and the kept boxes must not follow the unit either.
    u.root->set_position({-1.75f, -5.5f, 0});
    expect_same_boxes(*b, kept, label, std::string(c.what) + ", then the unit walks");
  }
}

}  // namespace
}  // namespace lk::test
