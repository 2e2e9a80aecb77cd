// The closest-target search (through the crowd grid) against a walk over every candidate in
// creation order, on random crowds full of ties, dead, inactive, health-less and destroyed
// candidates, under parents that move, turn and scale, with the crowd changing between queries.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "combat/combat_rules.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "support/probe.h"

namespace lk::test {
namespace {

GameObject* search(Engine& engine, Vec3 from, float& best) {
  return find_closest<Enemy, EnemyHealth>(engine, from, best);
}

// The search as the game always did it: every candidate in creation order, a strictly smaller
// squared distance replaces the best, health below 0 (or none) never counts.
GameObject* walk(Engine& engine, Vec3 from, float& best) {
  best = std::numeric_limits<float>::infinity();
  GameObject* found = nullptr;
  for (Enemy* c : engine.find_all<Enemy>()) {
    GameObject& o = c->game_object();
    float d = (o.position() - from).sqr_length();
    if (d >= best) continue;
    const EnemyHealth* h = exact_component<EnemyHealth>(o);
    if (!h || h->currentHealth < 0) continue;
    found = &o;
    best = d;
  }
  return found;
}

struct CrowdCase {
  uint32_t seed;
  int count;   // candidates at the start
  float step;  // lattice step of positions: small steps crowd many onto one point
  int span;    // positions are step * (-span..span)
};

class RandomCrowd {
 public:
  RandomCrowd(Engine& e, const CrowdCase& c) : e_(e), c_(c), rng_(c.seed) {
    for (int i = 0; i < 4; ++i) parents_.push_back(e_.create_object("Group"));
    for (int i = 0; i < c.count; ++i) add();
  }

  void add() {
    GameObject* parent = pick(4) ? nullptr : parents_[rng_() % parents_.size()];
    GameObject* o = e_.create_object("Enemy", parent);
    o->set_position(lattice());
    o->add_component<Enemy>();
    if (pick(10)) o->add_component<EnemyHealth>()->currentHealth = health();
    if (!pick(10)) o->set_active(false);
    all_.push_back(o);
  }

  // One random change of the kind a frame makes between two searches.
  void change() {
    GameObject* o = all_.empty() ? nullptr : all_[rng_() % all_.size()];
    if (o && o->destroying()) o = nullptr;
    GameObject* g = parents_[rng_() % parents_.size()];
    switch (rng_() % 11) {
      case 0:
      case 1:
        if (o)
          if (auto* h = exact_component<EnemyHealth>(*o)) h->currentHealth = health();
        break;
      case 2:
        if (o) o->set_position(lattice());
        break;
      case 3:
        if (o) o->set_active(!o->active_self());
        break;
      case 4:
        g->set_position(lattice());
        break;
      case 5:
        g->set_local_euler({0, pick(2) ? 180.0f : 0.0f, static_cast<float>(rng_() % 360)});
        break;
      case 6:
        g->set_local_scale({pick(2) ? 1.0f : 2.0f, pick(2) ? 1.0f : 0.5f, pick(2) ? 1.0f : -1.0f});
        break;
      case 7:
        add();
        break;
      case 8:
        if (o) e_.destroy(o);
        break;
      case 9:
        if (o && !o->destroying()) o->set_parent(pick(2) ? nullptr : g);
        break;
      default:
        e_.run_frame(1.0f / 60);  // destroyed candidates leave the lists
        std::erase_if(all_, [this](GameObject* x) { return !alive(x); });
        break;
    }
  }

  Vec3 query() {
    switch (rng_() % 4) {
      case 0:
        return {1000, 1111, 1111};  // where spent projectiles wait
      case 1:
        return {uniform(), uniform(), 0};
      default:
        return lattice();
    }
  }

 private:
  bool pick(int n) { return rng_() % n != 0; }  // true but one time in n
  float coord() {
    return c_.step * static_cast<float>(static_cast<int>(rng_() % (2 * c_.span + 1)) - c_.span);
  }
  Vec3 lattice() { return {coord(), coord(), pick(5) ? 0.0f : coord()}; }
  float uniform() {
    return std::uniform_real_distribution<float>(-c_.step * c_.span - 3,
                                                 c_.step * c_.span + 3)(rng_);
  }
  int32_t health() { return static_cast<int32_t>(rng_() % 7) - 3; }  // -3..3: 0 still counts
  bool alive(GameObject* x) const {
    for (GameObject* o : e_.objects())
      if (o == x) return true;
    return false;
  }

  Engine& e_;
  CrowdCase c_;
  std::mt19937 rng_;
  std::vector<GameObject*> parents_, all_;
};

TEST(CrowdGrid, FindsExactlyWhatTheWalkFinds) {
  const CrowdCase cases[] = {
      {1, 0, 0.5f, 8},  {2, 1, 0.5f, 8},      {3, 2, 0.5f, 1},     {4, 7, 0.25f, 2},
      {5, 40, 0.5f, 8}, {6, 150, 0.5f, 8},    {7, 300, 0.5f, 6},   {8, 150, 0, 0},
      {9, 150, 25, 40}, {10, 120, 1e-3f, 50}, {11, 200, 0.5f, 30}, {12, 60, 3, 4},
  };
  for (const CrowdCase& c : cases) {
    World w;
    RandomCrowd crowd(*w, c);
    for (int round = 0; round < 300; ++round) {
      crowd.change();
      for (int q = 0; q < 6; ++q) {
        const Vec3 from = crowd.query();
        float want_best = 0, got_best = 0;
        GameObject* want = walk(*w, from, want_best);
        GameObject* got = search(*w, from, got_best);
        ASSERT_EQ(got, want) << "seed " << c.seed << " round " << round << " from " << from.x << ","
                             << from.y << "," << from.z;
        ASSERT_EQ(std::bit_cast<uint32_t>(got_best), std::bit_cast<uint32_t>(want_best))
            << "seed " << c.seed << " round " << round;
      }
    }
    // The grid answered (the walk is only the fallback).
    EXPECT_GT(w->crowd_grid(*type_of<Enemy>()).rebuilds(), 0u) << "seed " << c.seed;
  }
}

// Each way a cached position or a candidate's standing can change between two searches of one
// frame. The far candidate (at x = 10, under a group at x = 5) starts behind the near one (at
// x = 3); after each change the far one is the answer.
TEST(CrowdGrid, SeesEveryChangeBetweenTwoSearches) {
  struct Change {
    const char* what;
    void (*apply)(GameObject& group, GameObject& far, GameObject& near);
  };
  const Change changes[] = {
      {"moved",
       [](GameObject&, GameObject& f, GameObject&) {
         f.set_position({0.1f, 0, 0});
       }},
      {"moved locally",
       [](GameObject&, GameObject& f, GameObject&) {
         f.set_local_position({-4.9f, 0, 0});
       }},
      {"parent moved",
       [](GameObject& g, GameObject&, GameObject&) {
         g.set_position({-4.5f, 0, 0});
       }},
      {"parent turned",
       [](GameObject& g, GameObject&, GameObject&) {
         g.set_local_euler({0, 0, 180});
       }},
      {"parent rotated",
       [](GameObject& g, GameObject&, GameObject&) {
         g.set_rotation(Quat::axis_angle({0, 1, 0}, 180));
       }},
      {"parent mirrored",
       [](GameObject& g, GameObject&, GameObject&) {
         g.set_local_scale({-0.9f, 1, 1});
       }},
      {"put under a parent that then moves",
       [](GameObject&, GameObject& f, GameObject&) {
         GameObject* holder = f.engine().create_object("Holder");
         f.set_parent(holder);
         holder->set_position({-9.5f, 0, 0});
       }},
      {"near one died", [](GameObject&, GameObject&,
                           GameObject& n) { exact_component<EnemyHealth>(n)->currentHealth = -1; }},
      {"near one deactivated",
       [](GameObject&, GameObject&, GameObject& n) { n.set_active(false); }},
      {"near one's candidate removed",
       [](GameObject&, GameObject&, GameObject& n) {
         n.engine().destroy(exact_component<Enemy>(n));
       }},
  };
  for (const Change& c : changes) {
    World w;
    GameObject* group = w->create_object("Group");
    group->set_position({5, 0, 0});
    auto make = [&](Vec3 at, GameObject* parent) {
      GameObject* o = w->create_object("Enemy", parent);
      o->set_position(at);
      o->add_component<Enemy>();
      o->add_component<EnemyHealth>()->currentHealth = 5;
      return o;
    };
    GameObject* far = make({10, 0, 0}, group);
    GameObject* near = make({3, 0, 0}, nullptr);
    const Vec3 origin{0, 0, 0};
    float best = 0, walked = 0;
    ASSERT_EQ(search(*w, origin, best), near);
    c.apply(*group, *far, *near);
    ASSERT_EQ(walk(*w, origin, walked), far) << c.what;
    EXPECT_EQ(search(*w, origin, best), far) << c.what;
    EXPECT_EQ(best, walked) << c.what;
  }
}

// A watched change outside the crowd (another class's member walking) keeps the grid as found;
// one of a member's chain does not.
TEST(CrowdGrid, KeepsItsCellsWhenOnlyObjectsOutsideItChanged) {
  World w;
  GameObject* group = w->create_object("Group");
  GameObject* member = w->create_object("Enemy", group);
  member->add_component<Enemy>();
  member->add_component<EnemyHealth>()->currentHealth = 5;
  member->set_position({2, 0, 0});
  GameObject* other = w->create_object("Other");
  other->watch(GameObject::kWatchPosition);
  const CrowdGrid& grid = w->crowd_grid(*type_of<Enemy>());
  float best = 0;
  ASSERT_EQ(search(*w, {0, 0, 0}, best), member);
  const std::size_t built = grid.rebuilds();
  const uint64_t moves = w->watched_moves();
  other->set_position({7, 0, 0});
  ASSERT_GT(w->watched_moves(), moves);
  EXPECT_EQ(search(*w, {0, 0, 0}, best), member);
  EXPECT_EQ(grid.rebuilds(), built);
  group->set_position({1, 0, 0});
  EXPECT_EQ(search(*w, {0, 0, 0}, best), member);
  EXPECT_EQ(best, 9.0f);
  EXPECT_EQ(grid.rebuilds(), built + 1);
}

}  // namespace
}  // namespace lk::test
