// The menu's steady frame: Settings reloads the currency from the store and writes its label, the
// countdown runs and writes its label. The store is a real file, so reads come from its mirror
// while writes (measured separately) stay durable.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_registry.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/settings.h"
#include "progression/timer.h"
#include "shared/keys.h"

namespace {

namespace fs = std::filesystem;

struct MenuRun {
  MenuRun() {
    dir = fs::temp_directory_path() / ("lk-menu-bench-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    lk::EngineConfig cfg;
    cfg.assets_root = std::string(LK_SOURCE_DIR) + "/tests/fixtures/menu";
    cfg.fallback_root = LK_DEFAULT_ASSETS;
    cfg.prefs_path = (dir / "prefs.sqlite").string();
    cfg.log_echo = false;
    engine = std::make_unique<lk::Engine>(lk::game_registry(), cfg);
    engine->prefs().set_int(lk::keys::myCurrency, 123456);
    engine->start("MainMenu");
    for (int i = 0; i < 30; ++i) engine->run_frame(kDt);
  }
  ~MenuRun() {
    engine.reset();
    fs::remove_all(dir);
  }
  // Keeps the countdown in its running state however long the benchmark runs.
  static void keep_counting() {
    if (lk::Timer::timeRemaining < 10) lk::Timer::timeRemaining = 300;
  }
  static constexpr float kDt = 1.0f / 60.0f;
  fs::path dir;
  std::unique_ptr<lk::Engine> engine;
};

// One whole engine frame of the menu scene.
void BM_MenuFrame(benchmark::State& state) {
  MenuRun run;
  for (auto _ : state) {
    run.engine->run_frame(MenuRun::kDt);
    MenuRun::keep_counting();
  }
  if (lk::Settings::myCurrency != 123456) state.SkipWithError("currency not reloaded");
}
BENCHMARK(BM_MenuFrame);

// Only the per-frame steps of the meta-game: currency reload and label, countdown and label.
void BM_MenuSteps(benchmark::State& state) {
  MenuRun run;
  lk::Settings* settings = run.engine->find_first<lk::Settings>();
  lk::Timer* timer = lk::Timer::Instance.get();
  if (!settings || !timer || !timer->timeText) {
    state.SkipWithError("menu fixture incomplete");
    return;
  }
  for (auto _ : state) {
    settings->on_update();
    timer->on_update();
    MenuRun::keep_counting();
    benchmark::DoNotOptimize(timer->timeText->text.data());
  }
}
BENCHMARK(BM_MenuSteps);

// A volume change: one durable write to the file store, read back for the mixer.
void BM_DurableVolumeChange(benchmark::State& state) {
  MenuRun run;
  lk::Settings* settings = run.engine->find_first<lk::Settings>();
  float v = 0;
  for (auto _ : state) {
    settings->ChangeVol(v);
    v = v > 0.9f ? 0 : v + 0.01f;
  }
}
BENCHMARK(BM_DurableVolumeChange);

}  // namespace
