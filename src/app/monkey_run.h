#pragma once
// One monkey run for `lanekeep sim --bot monkey`: the random player presses from the menu on for
// a number of seconds of frames while the invariant checker watches, and the runs' reports are
// summed into one.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace lk {

// The engine of every simulated run: headless, quiet, the game's own root behind `assets`.
EngineConfig sim_engine_config(const std::string& assets, const std::string& ads, uint64_t seed);

struct MonkeyRunOptions {
  std::string assets;
  std::string ads = "finished";  // the outcome before the monkey picks one
  double seconds = 600;          // of frames at 1/60 s
};

// Runs in this process (the game's class-wide state is per process). The report holds
// "wallSeconds", which the summary leaves out so that a seed always gives the same report.
nlohmann::json run_monkey(const MonkeyRunOptions& options, uint64_t seed);

// "runs", "seconds", "presses", "invariants", "violations", "violationCount" and "perRun".
nlohmann::json summarise_monkey(const MonkeyRunOptions& options,
                                const std::vector<nlohmann::json>& runs);

}  // namespace lk
