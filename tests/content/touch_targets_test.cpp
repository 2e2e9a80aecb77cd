// Every control a player presses, in the menu and in a battle, is at least 44 px wide and tall
// at 1280x720, shown or not: its hit area (the images a press on which reaches it) counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "content/game_world.h"
#include "platform/ui.h"

namespace lk::test {
namespace {

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void add(Vec2 p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};

// The button or slider a press on this object reaches, as the pointer routing finds it.
const Behaviour* control_of(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent()) {
    if (const auto* b = p->get_component<Button>()) return b;
    if (const auto* s = p->get_component<Slider>()) return s;
    if (p->get_component<Canvas>()) break;
  }
  return nullptr;
}

// Screen boxes of every control's hit area, keyed by the control's path.
std::map<std::string, Box> hit_areas(Engine& e) {
  std::map<std::string, Box> out;
  UiSystem& ui = e.ui();
  for (GameObject* o : e.objects()) {
    const Image* img = o->get_component<Image>();
    const Behaviour* control = control_of(*o);
    UiFrame f;
    if (!img || !img->raycastTarget || !control || !ui.frame_of(*o, f) || !f.canvas->overlay())
      continue;
    Box& box = out[control->game_object().path()];
    for (Vec2 c : {f.rect_min, f.rect_max, Vec2{f.rect_min.x, f.rect_max.y},
                   Vec2{f.rect_max.x, f.rect_min.y}})
      box.add(ui.canvas_to_screen(*f.canvas, f.m.apply(c)));
  }
  return out;
}

TEST(TouchTargets, EveryControlIsAtLeast44PixelsAt1280x720) {
  for (const char* scene : {"MainMenu", "Level25"}) {
    Game g;
    g.w->start(scene);
    g.w.frames(1);
    ASSERT_EQ(g.w->config().screen_width, 1280);
    const auto areas = hit_areas(*g.w);
    EXPECT_GT(areas.size(), 20u) << scene;
    for (const auto& [path, b] : areas) {
      EXPECT_GE(b.x1 - b.x0, 44 - 0.01f) << scene << ": " << path;
      EXPECT_GE(b.y1 - b.y0, 44 - 0.01f) << scene << ": " << path;
    }
  }
}

}  // namespace
}  // namespace lk::test
