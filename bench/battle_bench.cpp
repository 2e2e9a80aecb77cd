// Battle control: the HUD refresh (44 manager lookups per call), loading a battle scene with
// its managers, HUD and spawners, then running its first frame, and turning a level-6 battle
// into its draw list at each text size (labels measured and fitted to their rects).
#include <benchmark/benchmark.h>

#include <string>

#include "app/game_registry.h"
#include "battle/ui_control.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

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

// Arg: the text size in percent.
void BM_BattleDrawList(benchmark::State& state) {
  EngineConfig cfg;
  cfg.assets_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  Engine engine(game_registry(), cfg);
  engine.start(6);
  for (int i = 0; i < 600; ++i) engine.run_frame(1.0f / 60);
  engine.ui().set_text_scale(static_cast<float>(state.range(0)) / 100.0f);
  DrawList list;
  for (auto _ : state) {
    build_draw_list(engine, list);
    benchmark::DoNotOptimize(list.commands.data());
  }
  std::size_t texts = 0;
  for (const DrawCommand& d : list.commands) texts += d.kind == DrawCommand::Kind::Text;
  state.counters["labels"] = static_cast<double>(texts);
}
BENCHMARK(BM_BattleDrawList)->Arg(100)->Arg(125)->Unit(benchmark::kMicrosecond);

}  // namespace
