// One frame of 1,000 unit animators: the per-frame cost of a crowded lane's animation.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/anim_controller.h"
#include "platform/animator_runtime.h"

namespace {

// Parses one small state machine once, lets 1,000 runtimes share it through a pointer, and times
// passes that advance each of them by 1/60 s. Set-up spreads the units over different states, the
// timed loop keeps cueing the fighters, and the events collected on the way are reported per
// frame.
const char* kUnit = R"({
  "parameters": { "Attack": "trigger", "IsWalking": "trigger",
                  "IsAlive": { "bool": true }, "meleMultiplier": { "float": 1 } },
  "start": "Idle",
  "states": {
    "Idle":   { "length": 1.0, "loop": true,  "frames": ["units/warrior1_idle_0"] },
    "Walk":   { "length": 0.6, "loop": true,  "frames": ["units/warrior1_walk_0", "units/warrior1_walk_1"] },
    "Attack": { "length": 0.5, "loop": false, "speed": "meleMultiplier",
                "frames": ["units/warrior1_attack_0"], "events": [ { "at": 0.5, "call": "Attack" } ] },
    "Death":  { "length": 0.3, "loop": false, "frames": ["units/warrior1_death_0"] } },
  "transitions": [
    { "from": "Any", "to": "Death", "bool": "IsAlive", "value": false },
    { "from": "Any", "to": "Attack", "trigger": "Attack", "bool": "IsAlive", "value": true },
    { "from": "Idle", "to": "Walk", "trigger": "IsWalking" },
    { "from": "Attack", "to": "Idle", "atEnd": true } ] })";

void BM_AnimatorFrame1000(benchmark::State& state) {
  // Declared before units, whose runtimes are built from its address: locals are destroyed in
  // reverse order, so it outlives them.
  const lk::AnimController controller =
      lk::AnimController::parse(nlohmann::json::parse(kUnit), "anim/bench.json");
  std::vector<lk::AnimatorRuntime> units;
  units.reserve(1000);
  // A lane's mix: most walk, some fight at their own pace, a few are dying.
  for (int i = 0; i < 1000; ++i) {
    lk::AnimatorRuntime& a = units.emplace_back(&controller);
    // The 100 units set to not alive all have even indices, so none of the odd-numbered fighters
    // below is dying.
    if (i % 10 == 0) a.set_bool("IsAlive", false);
    if (i % 2 == 0) a.set_trigger("IsWalking");
    if (i % 3 == 0) a.set_float("meleMultiplier", 1.5f);
  }
  std::vector<const std::string*> fired;
  fired.reserve(64);
  long frame = 0;
  long events = 0;
  for (auto _ : state) {
    ++frame;
    // Adding i staggers the cues: frame 1 triggers units 29, 59, 89 and so on, frame 3 units 27,
    // 57, 87. Even frames trigger none, as i is odd.
    for (std::size_t i = 0; i < units.size(); ++i) {
      // Fighters re-cue their attack about twice a second, as the game's units do.
      if (i % 2 == 1 && (frame + static_cast<long>(i)) % 30 == 0) units[i].set_trigger("Attack");
      // Emptied per unit, so size() below counts this unit's events alone.
      fired.clear();
      units[i].advance(1.f / 60, fired);
      events += static_cast<long>(fired.size());
    }
    benchmark::DoNotOptimize(events);
  }
  state.counters["events/frame"] =
      benchmark::Counter(static_cast<double>(events) / static_cast<double>(frame));
}
BENCHMARK(BM_AnimatorFrame1000)->Unit(benchmark::kMicrosecond);

}  // namespace
