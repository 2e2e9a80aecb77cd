// Enemy waves: release timing, quotas, heights, the pause and the shared count of Spawner.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/enemy_spawner.h"
#include "battle_world.h"

namespace lk::test {
namespace {

// Spawners are built in code, frames are run, and the clones named "grunt" are counted. A spawner
// releases one enemy when its countdown has run out, then waits one period, the inverse of its
// rate, until its quota is met. Spawner keeps its count in a static shared by all instances, so
// several of them use up each other's quotas.
struct Waves {
  Waves() : b("MainMenu") {}
  Battle b;
  GameObject* point(Vec3 at) {
    GameObject* p = b.w->create_object("EnemyPoint");
    p->set_position(at);
    return p;
  }
  // The fields are filled in after the component is added but before any frame runs, so the first
  // update already sees them. Both spawner types must keep the same field names for this to
  // compile.
  template <class S>
  S* spawner(int32_t quota, float rate, float countdown, GameObject* at) {
    S* s = b.w->create_object("Spawner")->add_component<S>();
    s->enemyCounter = quota;
    s->fireRate = rate;
    s->fireCountdown = countdown;
    s->enemyPoint = at;
    s->enemyPrefab = b.w->content().prefab("enemies/grunt");
    return s;
  }
  std::vector<GameObject*> enemies() { return b.named("grunt"); }
  // Rounds to whole frames of 1/60 second: 3.5 s is 210 frames. Truncating could turn 1/60 s into
  // no frame at all.
  void seconds(float s) { b.w.frames(static_cast<int>(std::lround(s * 60))); }
};

struct TimingCase {
  const char* name;
  float rate, countdown;
  int32_t quota;
  float seconds;
  size_t released;
};

class SpawnerTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SpawnerTiming, ReleasesOnTheCountdown) {
  const TimingCase& c = GetParam();
  Waves waves;
  waves.spawner<EnemySpawner>(c.quota, c.rate, c.countdown, waves.point({10, 0, 0}));
  waves.seconds(c.seconds);
  EXPECT_EQ(waves.enemies().size(), c.released);
}

// At one per second the releases fall near 0, 1, 2 and 3 s, hence 4 in 3.5 s; at half rate near 0,
// 2 and 4 s, hence 3 in 5 s. A countdown of 3 moves the first release to about 3 s.
INSTANTIATE_TEST_SUITE_P(
    Spawners, SpawnerTiming,
    ::testing::Values(TimingCase{"FirstInTheFirstFrame", 1, 0, 10, 1.0f / 60, 1},
                      TimingCase{"OnePerSecond", 1, 0, 10, 3.5f, 4},
                      TimingCase{"StopsAtTheQuota", 1, 0, 3, 10, 3},
                      TimingCase{"HalfRateEveryTwoSeconds", 0.5f, 0, 10, 5, 3},
                      TimingCase{"ZeroRateReleasesOnce", 0, 0, 10, 10, 1},
                      TimingCase{"StartCountdownDelays", 1, 3, 10, 2.9f, 0},
                      TimingCase{"StartCountdownThenFirst", 1, 3, 10, 3.5f, 1},
                      TimingCase{"ZeroQuota", 1, 0, 0, 5, 0},
                      TimingCase{"NegativeQuota", 1, 0, -2, 5, 0}),
    [](const ::testing::TestParamInfo<TimingCase>& info) { return info.param.name; });

TEST(Spawners, ALongFrameReleasesOneAndSkippedTimeIsNotMadeUp) {
  Waves waves;
  EnemySpawner* s = waves.spawner<EnemySpawner>(10, 10, 0, waves.point({10, 0, 0}));
  waves.b.w->run_frame(0.3f);  // three periods long
  EXPECT_EQ(waves.enemies().size(), 1u);
  waves.b.w->run_frame(1.0f / 60);
  EXPECT_EQ(waves.enemies().size(), 2u);
  EXPECT_EQ(s->enemyNumber, 2);
  // The countdown restarts from a full period of 0.1 and then loses this frame's time. The
  // overshoot of the long frame is not carried over, or the value would be lower.
  EXPECT_FLOAT_EQ(s->fireCountdown, 0.1f - 1.0f / 60);
}

TEST(Spawners, PauseHoldsTheCountdown) {
  Waves waves;
  waves.spawner<EnemySpawner>(10, 1, 0, waves.point({10, 0, 0}));
  waves.seconds(1.5f);
  ASSERT_EQ(waves.enemies().size(), 2u);
  // Releases came near 0 and 1 s, so half a second of the period remains. The third follows within
  // the second after the pause only if that remainder was kept.
  waves.b.w->set_time_scale(0);
  waves.seconds(5);
  EXPECT_EQ(waves.enemies().size(), 2u);
  waves.b.w->set_time_scale(1);
  waves.seconds(1);
  EXPECT_EQ(waves.enemies().size(), 3u);
}

TEST(Spawners, EnemiesAppearOnThePointsLineAtRandomHeights) {
  Waves waves;
  // A period of 1 ms is shorter than a frame, so each of the 60 frames releases one enemy and the
  // quota is just reached.
  EnemySpawner* s = waves.spawner<EnemySpawner>(60, 1000, 0, waves.point({12, 3, 5}));
  // The spawner is turned, not the point, to show which of the two gives the enemies their
  // rotation.
  s->game_object().set_local_euler({0, 0, 30});
  waves.b.w.frames(60);
  std::vector<GameObject*> all = waves.enemies();
  ASSERT_EQ(all.size(), 60u);
  // Both start outside the range -8 to -4, so the first enemy replaces them.
  float lo = 0, hi = -100;
  for (GameObject* e : all) {
    Vec3 p = e->position();
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.z, 0);
    EXPECT_GE(p.y, -8);
    EXPECT_LE(p.y, -4);
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
    EXPECT_EQ(e->rotation(), s->game_object().rotation());
  }
  // The heights must come near both ends. If they are spread evenly, 60 draws miss one outer half
  // unit with a chance of (7/8)^60, about 1 in 3000.
  EXPECT_LT(lo, -7.5f);
  EXPECT_GT(hi, -4.5f);
}

TEST(Spawners, SharedCountStopsTheSmallerQuotaFirst) {
  Spawner::enemyNumber = 99;  // reset by every Spawner before its first frame
  Waves waves;
  waves.spawner<Spawner>(5, 1, 0, waves.point({1, -5, 3}));
  waves.spawner<Spawner>(10, 1, 0, waves.point({2, -6, 0}));
  waves.seconds(20);
  std::vector<GameObject*> all = waves.enemies();
  ASSERT_EQ(all.size(), 10u);
  EXPECT_EQ(Spawner::enemyNumber, 10);
  size_t first = 0;
  for (GameObject* e : all) {
    Vec3 p = e->position();
    EXPECT_EQ(p.z, 0);
    EXPECT_EQ(p.y, p.x == 1 ? -5 : -6);  // the point's own height
    if (p.x == 1) ++first;
  }
  // Each second the first spawner takes the count to 1, 3 and 5 and the second to 2, 4 and 6. The
  // first then stops, and the second goes on alone to 10. This relies on the first updating before
  // the second.
  EXPECT_EQ(first, 3u);  // released until the shared count reached 5
}

}  // namespace
}  // namespace lk::test
