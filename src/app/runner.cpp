#include "app/runner.h"

#include <cstdio>

#include "app/game_run.h"

namespace lk {

int run_game(const Options& options) {
  if (options.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
  std::unique_ptr<GameRun> run = GameRun::start(options);
  if (!run) return 2;
  while (!run->done()) run->step();
  return run->finish();
}

}  // namespace lk
