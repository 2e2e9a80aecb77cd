// The archers on a tower's slots each show their health; on every tower, with every slot
// taken, no two of those labels overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/player_health.h"
#include "content/game_world.h"
#include "platform/content.h"

namespace lk::test {
namespace {

struct Box {
  float x0, y0, x1, y1;
  bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box box_of(Engine& e, const GameObject& o) {
  UiFrame f;
  EXPECT_TRUE(e.ui().frame_of(o, f));
  Box out{1e9f, 1e9f, -1e9f, -1e9f};
  for (Vec2 c : {f.rect_min, f.rect_max}) {
    Vec3 w = e.ui().local_to_world(o, {c.x, c.y, 0});
    out = {std::min(out.x0, w.x), std::min(out.y0, w.y), std::max(out.x1, w.x),
           std::max(out.y1, w.y)};
  }
  return out;
}

TEST(SlotLabels, NoTowerHasOverlappingSlotHealthLabels) {
  for (int tower = 1; tower <= 10; ++tower) {
    SCOPED_TRACE("tower" + std::to_string(tower));
    Game g;
    g.w->start("MainMenu");
    GameObject* t =
        g.w->clone(g.w->content().prefab("towers/tower" + std::to_string(tower)), {0, 0, 0}, {});
    ASSERT_TRUE(t);
    std::vector<Box> labels;
    for (int slot = 1; GameObject* point = t->find_child("ArcherSpawnPoint" + std::to_string(slot));
         ++slot) {
      GameObject* archer =
          g.w->clone(g.w->content().prefab("units/archer1"), point->position(), {});
      ASSERT_TRUE(archer);
      Text* label = archer->get_component<playerHealth>()->PlayerHealth.get();
      ASSERT_TRUE(label);
      labels.push_back(box_of(*g.w, label->game_object()));
    }
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].overlaps(labels[j])) << "slots " << i + 1 << " and " << j + 1;
  }
}

}  // namespace
}  // namespace lk::test
