// Engine core: a frame of idle behaviours, cached Instance lookups, cloning and scene loading.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/game_registry.h"
#include "platform/content.h"
#include "platform/engine.h"
#include "shared/singleton.h"

namespace {

using namespace lk;

// Times single engine operations on a small content root written to the temp directory, with three
// component types of its own added to the registry. Each benchmark gets its engine from
// make_engine(), which writes the root on first use and has registry() add the types, and then
// starts a scene. Only the scene-loading benchmark does that inside the timed loop.
class Idle : public Behaviour {
 public:
  Ref<GameObject> link;
  Ref<Idle> peer;
  int32_t n = 0;
};
// Overrides the frame and step hooks with nothing, so the loops must call them.
class Hooked : public Behaviour {
 public:
  void on_update() override {}
  void on_fixed_update() override {}
};
class BenchManager : public Singleton<BenchManager> {};

const Registry& registry() {
  // The static's initialiser runs on the first call only, so making many engines adds the types
  // once. The JSON written by make_root() names BenchIdle, so the two spellings must match.
  static bool once = [] {
    Registry& r = game_registry_for_extension();
    r.add<Idle>("BenchIdle")
        .field("link", &Idle::link)
        .field("peer", &Idle::peer)
        .field("n", &Idle::n);
    r.add<BenchManager>("BenchManager");
    r.add<Hooked>("BenchHooked");
    return true;
  }();
  (void)once;
  return game_registry();
}

namespace fs = std::filesystem;

// A throw-away content root: an empty scene, a 10-object prefab with 5 inner references, and a
// scene of 500 objects.
std::string make_root() {
  fs::path dir = fs::temp_directory_path() / "lk-core-bench";
  fs::create_directories(dir / "scenes");
  fs::create_directories(dir / "prefabs");
  std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/Empty.json", "scenes/Big.json"]})";
  std::ofstream(dir / "scenes/Empty.json") << R"({"name": "Empty", "objects": []})";
  std::string children;
  // C1 to C9 and the root make ten objects; i <= 5 gives C1 to C5 a link field, the five
  // references.
  for (int i = 1; i < 10; ++i) {
    if (i > 1) children += ",";
    std::string ref = i <= 5 ? R"(, "fields": {"link": {"object": ""}})" : "";
    children += R"({"name": "C)" + std::to_string(i) + R"(", "components": [{"type": "BenchIdle")" +
                ref + "}]}";
  }
  std::ofstream(dir / "prefabs/ten.json")
      << R"({"name": "Ten", "components": [{"type": "BenchIdle"}], "children": [)" << children
      << "]}";
  // Unlike the temporaries above, which close at the end of their statement, this stream closes
  // when the function returns, still before an engine gets the path.
  std::ofstream big(dir / "scenes/Big.json");
  big << R"({"name": "Big", "objects": [)";
  for (int i = 0; i < 500; ++i)
    big << (i ? "," : "") << R"({"name": "O)" << i << R"(", "position": [)" << i * 0.1
        << R"(, 0, 0], "components": [{"type": "BenchIdle", "fields": {"n": )" << i << "}}]}";
  big << "]}";
  return dir.string();
}

std::unique_ptr<Engine> make_engine() {
  static std::string root = make_root();
  EngineConfig cfg;
  cfg.assets_root = root;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  return std::make_unique<Engine>(registry(), cfg);
}

void BM_FrameOf2000IdleBehaviours(benchmark::State& state) {
  auto e = make_engine();
  e->start("Empty");
  for (int i = 0; i < 2000; ++i) e->create_object("o")->add_component<Idle>();
  // One frame outside the timing keeps first-frame work of the new components out of the result.
  e->run_frame(1.0f / 60);
  for (auto _ : state) e->run_frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf2000IdleBehaviours)->Unit(benchmark::kMicrosecond);

// Same set-up as the idle benchmark except for the component type, so the gap between the two
// times shows what calling the empty hooks costs.
void BM_FrameOf2000EmptyHooks(benchmark::State& state) {
  auto e = make_engine();
  e->start("Empty");
  for (int i = 0; i < 2000; ++i) e->create_object("o")->add_component<Hooked>();
  e->run_frame(1.0f / 60);
  for (auto _ : state) e->run_frame(1.0f / 60);
}
BENCHMARK(BM_FrameOf2000EmptyHooks)->Unit(benchmark::kMicrosecond);

void BM_CachedInstance(benchmark::State& state) {
  auto e = make_engine();
  e->start("Empty");
  e->create_object("m")->add_component<BenchManager>();
  for (auto _ : state) benchmark::DoNotOptimize(BenchManager::Instance());
}
BENCHMARK(BM_CachedInstance);

void BM_CloneTenObjectPrefab(benchmark::State& state) {
  auto e = make_engine();
  e->start("Empty");
  Prefab p = e->content().prefab("ten");
  int n = 0;
  for (auto _ : state) {
    GameObject* c = e->clone(p, {0, 0, 0}, Quat{});
    benchmark::DoNotOptimize(c);
    // By now 256 clones of ten objects have added 2,560 objects. Only those without a parent are
    // passed to destroy().
    if (++n % 256 == 0) {
      state.PauseTiming();
      // Destroy the clones now and then so memory stays flat.
      for (GameObject* o : e->objects())
        if (!o->parent()) e->destroy(o);
      // Run while the clock is paused, so work that the destroy calls leave for the next frame is
      // not charged to cloning.
      e->run_frame(0);
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CloneTenObjectPrefab)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf500Objects(benchmark::State& state) {
  auto e = make_engine();
  // From the second pass on, start() is called on an engine that already holds the previous 500
  // objects.
  for (auto _ : state) e->start("Big");
}
BENCHMARK(BM_LoadSceneOf500Objects)->Unit(benchmark::kMillisecond);

}  // namespace
