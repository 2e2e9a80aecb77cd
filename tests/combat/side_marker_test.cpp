// Every unit of the player's side stands on a ring that enemies lack; a hit tints the unit red
// but not its ring, so a struck unit still reads as the player's.
#include <gtest/gtest.h>

#include <string>

#include "combat/combat_rules.h"
#include "content/game_world.h"
#include "platform/content.h"

namespace lk::test {
namespace {

TEST(SideMarker, EveryPlayerUnitStandsOnARingThatAHitDoesNotTint) {
  Game g;
  g.w->start("MainMenu");
  for (const char* kind : {"archer", "warrior", "assasin", "commander", "mage", "fairy", "totem"}) {
    for (int level = 1; level <= 4; ++level) {
      const std::string name = std::string("units/") + kind + std::to_string(level);
      SCOPED_TRACE(name);
      GameObject* unit = g.w->clone(g.w->content().prefab(name), {0, 0, 0}, {});
      ASSERT_TRUE(unit);
      GameObject* ring = unit->find_child("SideMarker");
      ASSERT_TRUE(ring);
      auto* sprite = ring->get_component<SpriteRenderer>();
      ASSERT_TRUE(sprite && sprite->sprite);
      EXPECT_TRUE(sprite->sprite.asset->path.ends_with("effects/ally_ring.png"));
      EXPECT_LT(sprite->order, unit->get_component<SpriteRenderer>()->order) << "under the unit";
      tint_hit(*unit);
      EXPECT_EQ(sprite->color, (Color{1, 1, 1, 1}));
    }
  }
  for (const char* enemy : {"grunt", "brute", "knight", "ogre", "archer", "caster1"}) {
    SCOPED_TRACE(enemy);
    GameObject* e =
        g.w->clone(g.w->content().prefab(std::string("enemies/") + enemy), {0, 0, 0}, {});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->find_child("SideMarker"), nullptr);
  }
}

}  // namespace
}  // namespace lk::test
