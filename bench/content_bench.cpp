// The shipped content: the menu's cold load, and a battle level loaded through the asynchronous
// loader (worker parse, then the swap on the main thread).
#include <benchmark/benchmark.h>

#include "app/game_registry.h"
#include "platform/engine.h"

namespace {

using namespace lk;

std::unique_ptr<Engine> game() {
  EngineConfig cfg;
  cfg.assets_root = LK_DEFAULT_ASSETS;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  return std::make_unique<Engine>(game_registry(), cfg);
}

void BM_MenuColdLoadAndFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto e = game();  // a new engine parses every template and asset header again
    e->start(0);
    e->run_frame(1.0f / 60);
  }
}
BENCHMARK(BM_MenuColdLoadAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_BattleThroughTheLoader(benchmark::State& state) {
  auto e = game();
  e->start(0);
  e->run_frame(1.0f / 60);
  int level = 1;
  for (auto _ : state) {
    auto op = e->load_scene_async(level);
    while (!op->done && !op->failed) e->run_frame(1.0f / 60);
    state.PauseTiming();
    level = level % 30 + 1;
    state.ResumeTiming();
  }
}
BENCHMARK(BM_BattleThroughTheLoader)->Unit(benchmark::kMillisecond);

}  // namespace
