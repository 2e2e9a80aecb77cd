// Battle control: the HUD refresh (44 manager lookups per call) and loading a battle scene with
// its managers, HUD and spawners, then running its first frame.
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_registry.h"
#include "battle/ui_control.h"
#include "platform/engine.h"

namespace {

using namespace lk;

std::unique_ptr<Engine> battle_engine() {
  EngineConfig cfg;
  cfg.assets_root = std::string(LK_SOURCE_DIR) + "/tests/fixtures/battle";
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  auto engine = std::make_unique<Engine>(game_registry(), cfg);
  engine->start("Battle1");
  engine->run_frame(1.0f / 60);
  return engine;
}

void BM_UIUPDATE(benchmark::State& state) {
  auto engine = battle_engine();
  UIControl* hud = UIControl::Instance();
  if (!hud) {
    state.SkipWithError("no UIControl in the fixture battle");
    return;
  }
  for (auto _ : state) {
    hud->UIUPDATE();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_UIUPDATE);

// Each iteration replaces the battle with a fresh copy of itself: the old scene's destruction,
// the new one's construction, creation and activation steps, and its first frame.
void BM_LoadBattleAndFirstFrame(benchmark::State& state) {
  auto engine = battle_engine();
  int index = engine->scene_index();
  for (auto _ : state) {
    engine->load_scene(index);
    engine->run_frame(1.0f / 60);
    engine->log().clear();
  }
  state.counters["objects"] = static_cast<double>(engine->objects().size());
}
BENCHMARK(BM_LoadBattleAndFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
