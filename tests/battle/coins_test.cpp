// Kings' markers and the coin flight of the battle's coins manager.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "platform/tween.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Checks which king marker the saved selection lights, and how the coins manager lends coins out
// and gets them back. Each marker case sets the preference before the scene starts, because the
// selection is expected to be in place after the first frame. The flight tests call Animate
// directly and watch coinsQueue shrink as coins leave and refill once the frames have run.
struct KingCase {
  int32_t stored;  // -1: no entry
  int marker;      // 0: none
  float selection;
};

class KingMarkers : public ::testing::TestWithParam<KingCase> {};

TEST_P(KingMarkers, ExactlyTheSelectedKingsMarkerIsActive) {
  const KingCase& c = GetParam();
  Prefs prefs;
  // A negative value leaves the key out altogether, which is a different case from a stored 0.
  if (c.stored >= 0) prefs.push_back({keys::kralselections, c.stored});
  Battle b("Battle1", prefs);
  CoinsManager& coins = b.coins();
  EXPECT_EQ(coins.kralselection, c.selection);
  for (int n = 1; n <= 9; ++n) {
    EXPECT_EQ(b.at("CoinsManager/k" + std::to_string(n))->active_self(), n == c.marker) << n;
    EXPECT_EQ(coins.king(n), n == c.marker) << n;
  }
}

// With no entry the selection reads 1. A stored 0 stays 0 but still lights marker 1, and 12 is
// kept as it is while no marker lights.
INSTANTIATE_TEST_SUITE_P(Coins, KingMarkers,
                         ::testing::Values(KingCase{-1, 1, 1}, KingCase{0, 1, 0}, KingCase{1, 1, 1},
                                           KingCase{6, 6, 6}, KingCase{9, 9, 9},
                                           KingCase{12, 0, 12}));

TEST(Coins, QueueOfFiveServesFiveFlightsAndTakesThemBackOnArrival) {
  Battle b("Battle1");
  CoinsManager& coins = b.coins();
  ASSERT_EQ(coins.coinsQueue.size(), 5u);
  for (const Ref<GameObject>& coin : coins.coinsQueue) {
    EXPECT_FALSE(coin->active_self());
    EXPECT_EQ(coin->parent(), &coins.game_object());
  }
  EXPECT_EQ(coins.targetPosition, (Vec3{8, 4, 0}));

  Vec3 kill{3, -6, 0};
  // Six coins are asked of a queue of five, so the sixth call must start no flight and create no
  // coin.
  for (int i = 0; i < 6; ++i) coins.Animate(kill, 1);
  EXPECT_TRUE(coins.coinsQueue.empty());
  EXPECT_EQ(b.w->tweens().active(), 5u);
  std::vector<GameObject*> flying = b.named("coin");
  ASSERT_EQ(flying.size(), 5u);
  for (GameObject* coin : flying) {
    EXPECT_TRUE(coin->active_self());
    EXPECT_NEAR(coin->position().x, kill.x, 0.5f);
    EXPECT_EQ(coin->position().y, kill.y);
  }

  b.w.frames(60);  // longer than the longest flight
  EXPECT_EQ(coins.coinsQueue.size(), 5u);
  for (GameObject* coin : flying) {
    EXPECT_FALSE(coin->active_self());
    EXPECT_EQ(coin->position(), coins.targetPosition);
  }
  coins.Animate(kill, 2);  // returned coins fly again
  EXPECT_EQ(coins.coinsQueue.size(), 3u);
  EXPECT_EQ(b.named("coin").size(), 5u);
}

TEST(Coins, ZeroSpreadStartsAtTheKill) {
  Battle b("Battle1");
  CoinsManager& coins = b.coins();
  coins.spread = 0;
  // Taken before the call, because Animate removes the front coin from the queue.
  Ref<GameObject> first = coins.coinsQueue.front();
  coins.Animate({3, -6, 0}, 1);
  EXPECT_EQ(first->position(), (Vec3{3, -6, 0}));
  coins.Animate({1, 1, 0}, 0);
  // Zero and negative counts launch nothing, so only the first call's coin is gone: 5 - 1 = 4.
  coins.Animate({1, 1, 0}, -3);
  EXPECT_EQ(coins.coinsQueue.size(), 4u);
}

}  // namespace
}  // namespace lk::test
