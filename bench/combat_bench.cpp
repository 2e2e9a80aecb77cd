// A crowded battle: 40 units, 150 enemies and 300 projectiles in flight. One frame is the frame
// updates, the physics steps and the scheduler; a steady frame (nothing cloned or destroyed) is
// also checked for heap allocations by counting every global operator new of this program. The
// crowded frame puts k such battles side by side along one long lane, to show how the frame
// grows with the crowd; the fighting frame does the same with the crowds at war.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/game_registry.h"
#include "combat/enemy.h"
#include "combat/text_popup.h"
#include "combat/warrior.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "projectiles/move_towards.h"
#include "projectiles/move_towards_enemy.h"
#include "projectiles/pools.h"

namespace {
std::atomic<std::size_t> g_allocations{0};

void* counted(std::size_t n, std::size_t align = 0) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  void* p =
      align ? std::aligned_alloc(align, (n + align - 1) / align * align) : std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  return p;
}

// Out of line, so that g++ at -Os does not pair an inlined delete's free with the new it sees
// and warn (-Wmismatched-new-delete) about what is the replaced allocator's own pairing.
[[gnu::noinline]] void release(void* p) noexcept {
  std::free(p);
}
}  // namespace

void* operator new(std::size_t n) {
  return counted(n);
}
void* operator new[](std::size_t n) {
  return counted(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
  return counted(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a) {
  return counted(n, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  release(p);
}

namespace {

using namespace lk;

constexpr float kDt = 1.0f / 60;
constexpr int kUnits = 40, kEnemies = 150, kShots = 150;  // shots per side
constexpr float kCopyStride = 30;                         // lane length one copy of the crowd takes
// Fighting copies stand further apart, so that each copy's fight keeps to itself and the fighting
// grows with the number of copies, not faster.
constexpr float kFightStride = 60;

struct Crowd {
  // A unit or enemy as first placed.
  struct Placed {
    GameObject* object;
    const char* prefab;
    Vec3 at;
  };
  std::unique_ptr<Engine> engine;
  std::vector<Placed> placed;

  // `fighting`: the two sides close in and fight; otherwise they hold their ground out of reach
  // and the projectiles fly up between them, so nothing is cloned or destroyed. `copies` crowds
  // stand side by side, each kCopyStride further along the lane.
  explicit Crowd(bool fighting, int copies = 1, float stride = kCopyStride) {
    EngineConfig cfg;
    cfg.assets_root = std::string(LK_SOURCE_DIR) + "/tests/fixtures/combat";
    cfg.fallback_root = LK_DEFAULT_ASSETS;
    cfg.log_echo = false;
    cfg.seed = 5;
    engine = std::make_unique<Engine>(game_registry(), cfg);
    Engine& e = *engine;
    e.start("Crowd");
    e.run_frame(kDt);
    grow_pool<ObjectPool>(kShots * copies);
    grow_pool<ObjectPoolEnemy>(kShots * copies);
    for (int k = 0; k < copies; ++k) populate(fighting, k * stride);
    for (int i = 0; i < 30; ++i) e.run_frame(kDt);  // past every first-frame step
  }

  void populate(bool fighting, float dx) {
    Engine& e = *engine;
    Content& c = e.content();
    // The scene's ground lies under the first copy; a fight elsewhere needs its own to catch the
    // shots that miss.
    if (fighting && dx != 0)
      if (GameObject* ground = e.find_object("Ground")) e.clone(*ground, {dx, -10, 0}, Quat{});
    for (int i = 0; i < kUnits; ++i) {
      bool archer = i % 4 == 0;
      Vec3 at{dx - 12.0f + (i % 8) * 0.75f, -8.0f + (i / 8) * 1.0f, 0};
      const char* prefab = archer ? "units/archer" : "units/warrior";
      GameObject* u = e.clone(c.prefab(prefab), at, Quat{});
      placed.push_back({u, prefab, at});
      if (!fighting) {
        auto* w = u->get_component<Warrior>();
        w->speed = 0;
        w->attackRange = 1;
      }
    }
    for (int i = 0; i < kEnemies; ++i) {
      Vec3 at{dx + 6.0f + (i % 15) * 0.6f, -8.0f + (i / 15) * 0.4f, 0};
      const char* prefab = i % 5 == 0 ? "enemies/bowman" : "enemies/grunt";
      GameObject* en = e.clone(c.prefab(prefab), at, Quat{});
      placed.push_back({en, prefab, at});
      if (!fighting) {
        auto* m = en->get_component<Enemy>();
        m->speed = 0;
        m->attackRange = 1;
      }
    }
    for (int i = 0; i < kShots; ++i) {
      launch<ObjectPool, MoveTowards>({dx - 3.0f + (i % 10) * 0.3f, -8.0f + (i / 10) * 0.3f, 0},
                                      fighting);
      launch<ObjectPoolEnemy, MoveTowardsEnemy>(
          {dx + 0.2f + (i % 10) * 0.3f, -8.0f + (i / 10) * 0.3f, 0}, fighting);
    }
  }

  // Copies of a pooled (inactive) projectile until the pool holds n.
  template <class P>
  void grow_pool(int n) {
    P* pool = P::Instance();
    if (!pool || pool->pooledObjects.empty()) return;
    GameObject* first = pool->pooledObjects.front().get();
    while (static_cast<int>(pool->pooledObjects.size()) < n)
      pool->pooledObjects.emplace_back(engine->clone(*first, first->position(), first->rotation()));
  }

  template <class P, class M>
  void launch(Vec3 at, bool fighting) {
    GameObject* p = P::Instance()->GetPooledObject();
    if (!p) return;
    p->set_position(at);
    p->set_active(true);
    auto* m = p->template get_component<M>();
    m->moveSpeed = fighting ? 6.0f : 2.0f;
    if (!fighting) m->movement = {0, 1};
  }

  int flying() {
    int n = 0;
    for (MoveTowards* m : engine->find_all<MoveTowards>()) n += m->is_active_and_enabled();
    for (MoveTowardsEnemy* m : engine->find_all<MoveTowardsEnemy>())
      n += m->is_active_and_enabled();
    return n;
  }
};

// Frames of `copies` steady crowds, with the heap allocations they make.
void run_steady(benchmark::State& state, int copies) {
  Crowd crowd(false, copies);
  Engine& e = *crowd.engine;
  std::size_t allocations = 0, frames = 0;
  for (auto _ : state) {
    std::size_t before = g_allocations.load(std::memory_order_relaxed);
    e.run_frame(kDt);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    ++frames;
  }
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
  state.counters["in_flight"] = crowd.flying();
  state.counters["objects"] = static_cast<double>(e.objects().size());
}

void BM_SteadyBattleFrame(benchmark::State& state) {
  run_steady(state, 1);
}
BENCHMARK(BM_SteadyBattleFrame)->Unit(benchmark::kMicrosecond);

// k copies of the steady crowd along the lane; the time shown is per frame.
void BM_CrowdedBattleFrame(benchmark::State& state) {
  run_steady(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_CrowdedBattleFrame)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond);

// k copies of the crowd fighting without end (kFightStride apart): every unit or enemy that dies
// is replaced where its copy first stood, so hits land, damage texts rise, the dead go and
// projectiles return to their pools at a steady rate. Timed frame by frame after a warm-up; the
// counters say how much fighting each frame held, so a quiet crowd cannot pass for a fighting one.
class Battle {
 public:
  explicit Battle(int copies) : crowd_(true, copies, kFightStride) {
    for (const Crowd::Placed& p : crowd_.placed) slots_.push_back({p.object, p.prefab, p.at});
    note_new_texts();
  }

  Engine& engine() { return *crowd_.engine; }
  int flying() { return crowd_.flying(); }

  // Fills the places of the dead; their replacements walk in from where the copy first stood.
  void replace_the_dead() {
    for (Slot& s : slots_) {
      if (s.object && !s.object->destroying()) continue;
      s.object = engine().clone(engine().content().prefab(s.prefab), s.at, Quat{});
    }
  }

  // Damage texts cloned since the last call: one per hit.
  int note_new_texts() {
    int n = 0;
    uint64_t newest = newest_text_;
    for_each_text([&](const FloatingText& t) {
      const uint64_t serial = t.game_object().serial();
      if (serial <= newest_text_) return;
      ++n;
      newest = std::max(newest, serial);
    });
    newest_text_ = newest;
    return n;
  }

  int shown_texts() {
    int n = 0;
    for_each_text([&](const FloatingText& t) {
      const Text* label = t.txt.get();
      n += label && label->is_active_and_enabled() && !label->text.empty();
    });
    return n;
  }

 private:
  struct Slot {
    Ref<GameObject> object;
    const char* prefab;
    Vec3 at;
  };

  template <class Fn>
  void for_each_text(const Fn& fn) {
    for (auto* t : engine().find_all<TextPopupPlayer>()) fn(*t);
    for (auto* t : engine().find_all<TextPopup>()) fn(*t);
    for (auto* t : engine().find_all<TextPopupArrow>()) fn(*t);
    for (auto* t : engine().find_all<TextPopupArrowEnemy>()) fn(*t);
  }

  Crowd crowd_;
  std::vector<Slot> slots_;
  uint64_t newest_text_ = 0;
};

// Its own function, so that a profiler can count the timed frames alone
// (valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*timed_frame*').
[[gnu::noinline]] void timed_frame(Engine& e) {
  e.run_frame(kDt);
}

void BM_FightingBattleFrame(benchmark::State& state) {
  constexpr int kWarmUpFrames = 600;  // the fight has grown to its steady pace by then
  Battle battle(static_cast<int>(state.range(0)));
  Engine& e = battle.engine();
  for (int f = 0; f < kWarmUpFrames; ++f) {
    e.run_frame(kDt);
    battle.replace_the_dead();
  }
  battle.note_new_texts();
  double hits = 0, texts = 0, frames = 0, allocations = 0;
  for (auto _ : state) {
    std::size_t before = g_allocations.load(std::memory_order_relaxed);
    auto t0 = std::chrono::steady_clock::now();
    timed_frame(e);
    std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
    allocations += static_cast<double>(g_allocations.load(std::memory_order_relaxed) - before);
    state.SetIterationTime(spent.count());
    hits += battle.note_new_texts();
    texts += battle.shown_texts();
    ++frames;
    battle.replace_the_dead();
  }
  state.counters["hits_per_frame"] = hits / frames;
  state.counters["texts_per_frame"] = texts / frames;
  state.counters["allocs_per_frame"] = allocations / frames;
  state.counters["in_flight"] = battle.flying();
  state.counters["objects"] = static_cast<double>(e.objects().size());
}
BENCHMARK(BM_FightingBattleFrame)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(16)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
