/*
 * Plays one engine with the random player for a fixed number of frames and turns the outcome into
 * JSON, then folds several such reports into one. Each frame keeps a set order: the monkey queues
 * input for the coming frame, the engine runs it, the checker looks at the result. The keys
 * run_monkey writes, with those of the monkey's own report, are what summarise_monkey reads back,
 * so the two have to change together.
 */
#include "app/monkey_run.h"

#include <chrono>
#include <cmath>
#include <nlohmann/json.hpp>

#include "app/game_registry.h"
#include "app/invariants.h"
#include "app/monkey.h"
#include "platform/engine.h"

namespace lk {

using json = nlohmann::json;

EngineConfig sim_engine_config(const std::string& assets, const std::string& ads, uint64_t seed) {
  EngineConfig cfg;
  cfg.assets_root = assets;
  cfg.fallback_root = LK_DEFAULT_ASSETS;
  cfg.seed = seed;
  cfg.headless = true;
  cfg.log_echo = false;
  cfg.ads_outcome = ads;
  return cfg;
}

json run_monkey(const MonkeyRunOptions& o, uint64_t seed) {
  const auto wall_start = std::chrono::steady_clock::now();
  Engine e(game_registry(), sim_engine_config(o.assets, o.ads, seed));
  auto monkey = make_monkey();
  InvariantChecker checker(seed, true);
  e.start(0);
  checker.check(e);
  const float dt = 1.0f / 60.0f;
  // As a float, dt is a hair above 1/60, so 600 s comes to about 35999.998 and ceil makes it
  // 36000. The 1e-9 keeps a quotient that lands a rounding error above a whole number from adding
  // a frame.
  const auto frames = static_cast<int64_t>(std::ceil(o.seconds / dt - 1e-9));
  // A quit (Escape on the bare menu, the quit button) is a person closing and reopening the
  // game at once: the run goes on.
  for (int64_t f = 0; f < frames; ++f) {
    monkey->before_frame(e);
    e.run_frame(dt);
    checker.check(e);
  }
  json violations = json::array();
  for (const Violation& v : checker.violations())
    violations.push_back(
        {{"seed", v.seed}, {"frame", v.frame}, {"invariant", v.invariant}, {"detail", v.detail}});
  json r = monkey->report();
  r["seed"] = seed;
  r["frames"] = e.frame();
  r["gameSeconds"] = std::round(e.time() * 1000) / 1000;
  r["violations"] = violations;
  r["violationCount"] = checker.count();
  r["wallSeconds"] =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_start).count();
  return r;
}

json summarise_monkey(const MonkeyRunOptions& o, const std::vector<json>& runs) {
  json violations = json::array();
  json per_run = json::array();
  int64_t presses = 0, count = 0;
  for (const json& r : runs) {
    presses += r["presses"].get<int64_t>();
    count += r["violationCount"].get<int64_t>();
    for (const json& v : r["violations"]) violations.push_back(v);
    // In a run's entry "violations" is the count; in the summary itself it is the list gathered
    // from the runs.
    per_run.push_back({{"seed", r["seed"]},
                       {"presses", r["presses"]},
                       {"battles", r["battles"]},
                       {"menus", r["menus"]},
                       {"frames", r["frames"]},
                       {"gameSeconds", r["gameSeconds"]},
                       {"violations", r["violationCount"]}});
  }
  json names = json::array();
  for (const std::string& n : InvariantChecker::names()) names.push_back(n);
  return {{"mode", "monkey"},        {"runs", runs.size()}, {"seconds", o.seconds},
          {"presses", presses},      {"invariants", names}, {"violations", violations},
          {"violationCount", count}, {"perRun", per_run}};
}

}  // namespace lk
