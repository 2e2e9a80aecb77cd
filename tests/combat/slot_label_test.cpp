// The archers on a tower's slots each show their health; on every tower, with every slot
// taken, no two of those labels overlap.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "content/game_world.h"
#include "platform/content.h"

namespace lk::test {
namespace {

TEST(SlotLabels, NoTowerHasOverlappingSlotHealthLabels) {
  for (int tower = 1; tower <= 10; ++tower) {
    SCOPED_TRACE("tower" + std::to_string(tower));
    Game g;
    g.w->start("MainMenu");
    // No frame runs after the tower and archers are cloned, so the boxes are measured at the spawn
    // points before anything can move.
    GameObject* t =
        g.w->clone(g.w->content().prefab("towers/tower" + std::to_string(tower)), {0, 0, 0}, {});
    ASSERT_TRUE(t);
    std::vector<WorldBox> labels;
    // Slots are numbered from 1 without gaps. The loop ends at the first number with no spawn
    // point, so a slot after a gap would go unmeasured.
    for (int slot = 1; GameObject* point = t->find_child("ArcherSpawnPoint" + std::to_string(slot));
         ++slot) {
      GameObject* archer =
          g.w->clone(g.w->content().prefab("units/archer1"), point->position(), {});
      ASSERT_TRUE(archer);
      Text* label = archer->get_component<playerHealth>()->PlayerHealth.get();
      ASSERT_TRUE(label);
      WorldBox box;
      ASSERT_TRUE(box_of(*g.w, label->game_object(), box));
      labels.push_back(box);
    }
    // A tower without slots fails here instead of passing an empty comparison.
    ASSERT_FALSE(labels.empty());
    for (size_t i = 0; i < labels.size(); ++i)
      for (size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].overlaps(labels[j])) << "slots " << i + 1 << " and " << j + 1;
  }
}

}  // namespace
}  // namespace lk::test
