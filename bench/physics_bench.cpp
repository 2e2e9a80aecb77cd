// A crowded lane: 1,000 units walking a 40 x 10 lane (layer 8, 8/8 ignored) and 300 trigger
// projectiles flying through it, every body moved every step; and circle queries among 2,000
// colliders, the shape of an area attack.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/physics_world.h"

namespace {

using lk::BodyDesc;
using lk::BodyType;
using lk::PhysicsWorld;
using lk::ShapeDesc;
using lk::Vec2;

// Times stepping and querying a physics world filled from fixed random seeds, so runs repeat the
// same layout. Bodies are made through add(); in the two stepping benchmarks the moving ones are
// also kept as Movers, whose positions are advanced here and sent to the world before each step.
// Each benchmark takes one untimed step after filling its world, so the timed loop starts on a
// world that has already been stepped.
constexpr float kLaneLength = 40, kLaneWidth = 10, kDt = 1.0f / 60.0f;

struct Mover {
  PhysicsWorld::BodyId body;
  // The benchmark's own copy of the position, never read back from the world, so it must start
  // equal to the one given to add().
  Vec2 p;
  float speed;
};

PhysicsWorld::BodyId add(PhysicsWorld& world, BodyType type, Vec2 p, const ShapeDesc& shape) {
  BodyDesc d;
  d.type = type;
  d.position = p;
  const PhysicsWorld::BodyId body = world.create_body(d);
  world.add_shape(body, shape);
  return body;
}

// state.range(0): whether units carry trigger colliders too (then only the layer matrix keeps
// unit pairs out of the narrow phase).
void BM_StepCrowdedLane(benchmark::State& state) {
  auto world = PhysicsWorld::create();
  // With 8/8 and 9/9 ignored, what remains is unit against shot and the pairings with the tower on
  // layer 10.
  world->set_layers_ignore(8, 8, true);
  world->set_layers_ignore(9, 9, true);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(0, kLaneLength), y(0, kLaneWidth);
  std::uniform_real_distribution<float> walk(0.5f, 2.0f), fly(6.0f, 12.0f);
  std::vector<Mover> movers;
  uint64_t user = 0;

  ShapeDesc tower;
  tower.kind = ShapeDesc::Kind::Box;
  tower.size = {2, kLaneWidth};
  tower.layer = 10;
  tower.user = ++user;
  add(*world, BodyType::Static, {-1, kLaneWidth / 2}, tower);
  for (int i = 0; i < 1000; ++i) {
    ShapeDesc unit;
    unit.radius = 0.3f;
    unit.layer = 8;
    unit.is_trigger = state.range(0) != 0;
    unit.user = ++user;
    const Vec2 p{x(rng), y(rng)};
    // The minus sign sends units towards x = 0, against the shots, which fly towards kLaneLength.
    movers.push_back({add(*world, BodyType::Kinematic, p, unit), p, -walk(rng)});
  }
  for (int i = 0; i < 300; ++i) {
    ShapeDesc shot;
    shot.radius = 0.1f;
    shot.layer = 9;
    shot.is_trigger = true;
    shot.user = ++user;
    const Vec2 p{x(rng), y(rng)};
    movers.push_back({add(*world, BodyType::Dynamic, p, shot), p, fly(rng)});
  }
  world->step(kDt);

  size_t begins = 0, steps = 0;
  for (auto _ : state) {
    for (Mover& m : movers) {
      m.p.x += m.speed * kDt;
      // Wrapping keeps the lane equally full however long the run. One correction is enough, as
      // the fastest shot moves 12 / 60 = 0.2 a step: 39.9 becomes 40.1, then 0.1.
      if (m.p.x < 0) m.p.x += kLaneLength;
      if (m.p.x > kLaneLength) m.p.x -= kLaneLength;
      world->move_position(m.body, m.p);
    }
    world->step(kDt);
    begins += world->trigger_begins().size();
    ++steps;
  }
  state.counters["begins_per_step"] = static_cast<double>(begins) / static_cast<double>(steps);
}
BENCHMARK(BM_StepCrowdedLane)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A few projectiles in flight beside state.range(0) idle pooled ones (bodies taken out of the
// world, as a deactivated pool member's is): the idle ones should cost nothing per step.
void BM_StepBesideIdlePool(benchmark::State& state) {
  auto world = PhysicsWorld::create();
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> x(0, kLaneLength), y(0, kLaneWidth);
  uint64_t user = 0;
  ShapeDesc shot;
  shot.radius = 0.1f;
  shot.layer = 9;
  shot.is_trigger = true;
  for (int64_t i = 0; i < state.range(0); ++i) {
    shot.user = ++user;
    world->set_enabled(add(*world, BodyType::Dynamic, {x(rng), y(rng)}, shot), false);
  }
  std::vector<Mover> movers;
  for (int i = 0; i < 30; ++i) {
    shot.user = ++user;
    const Vec2 p{x(rng), y(rng)};
    movers.push_back({add(*world, BodyType::Dynamic, p, shot), p, 8});
  }
  world->step(kDt);
  for (auto _ : state) {
    for (Mover& m : movers) {
      // A step adds 8 / 60, about 0.133, so a shot at 39.9 would pass 40 and restarts at 0; all 30
      // stay in flight.
      m.p.x = m.p.x + m.speed * kDt > kLaneLength ? 0 : m.p.x + m.speed * kDt;
      world->move_position(m.body, m.p);
    }
    world->step(kDt);
  }
}
BENCHMARK(BM_StepBesideIdlePool)->Arg(0)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_OverlapCircle(benchmark::State& state) {
  auto world = PhysicsWorld::create();
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> x(0, kLaneLength), y(0, kLaneWidth), size(0.2f, 0.8f);
  for (uint64_t i = 1; i <= 2000; ++i) {
    ShapeDesc s;
    // Every fourth shape is a box, 500 in all; those indices are even, so every box is static.
    // Radius and size are both drawn whatever the kind.
    s.kind = i % 4 ? ShapeDesc::Kind::Circle : ShapeDesc::Kind::Box;
    s.radius = size(rng) / 2;
    s.size = {size(rng), size(rng)};
    s.is_trigger = i % 5 == 0;
    s.layer = 8;
    s.user = i;
    add(*world, i % 2 ? BodyType::Kinematic : BodyType::Static, {x(rng), y(rng)}, s);
  }
  world->step(kDt);
  // Drawn ahead so that the timed loop spends nothing on random numbers; the queries cycle through
  // them.
  std::vector<Vec2> centres(1024);
  for (Vec2& c : centres) c = {x(rng), y(rng)};

  // 2,000 shapes on 40 x 10 make 5 per unit of area, and a circle of radius 1.5 covers about 7.1,
  // so around 35 hits are typical away from the edges, well within the 256 reserved.
  std::vector<uint64_t> hits;
  hits.reserve(256);
  size_t found = 0, queries = 0;
  for (auto _ : state) {
    world->overlap_circle(centres[queries % centres.size()], 1.5f, hits);
    found += hits.size();
    ++queries;
  }
  state.counters["hits_per_query"] = static_cast<double>(found) / static_cast<double>(queries);
}
BENCHMARK(BM_OverlapCircle)->Unit(benchmark::kMicrosecond);

}  // namespace
