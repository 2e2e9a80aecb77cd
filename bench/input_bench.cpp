// Scripted input: what a frame's input costs once a long run has left many events behind it.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app/game_registry.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace {

using namespace lk;
namespace fs = std::filesystem;

std::unique_ptr<Engine> make_engine() {
  static const std::string root = [] {
    fs::path dir = fs::temp_directory_path() / "lk-input-bench";
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "build.json") << R"({"scenes": ["scenes/Empty.json"]})";
    std::ofstream(dir / "scenes/Empty.json") << R"({"name": "Empty", "objects": []})";
    return dir.string();
  }();
  EngineConfig cfg;
  cfg.assets_root = root;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.log_echo = false;
  return std::make_unique<Engine>(game_registry(), cfg);
}

// A player adds one key press a frame, after range(0) events of the script have already run.
void BM_InputFrameAfterEventsRun(benchmark::State& state) {
  auto e = make_engine();
  e->start("Empty");
  Input& in = e->input();
  for (int64_t i = 0; i < state.range(0); ++i)
    in.add_event({1, ScriptEvent::Kind::Key, "Space", "", {}, 0});
  in.begin_frame(1);
  uint64_t frame = 1;
  for (auto _ : state) {
    ++frame;
    in.add_event({frame, ScriptEvent::Kind::Key, "Space", "", {}, 0});
    in.begin_frame(frame);
  }
  state.counters["kept"] = static_cast<double>(in.pending_events());
}
BENCHMARK(BM_InputFrameAfterEventsRun)->Arg(0)->Arg(100000)->Iterations(20000);

}  // namespace
