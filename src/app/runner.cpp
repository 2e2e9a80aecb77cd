#include "app/runner.h"

#include <cstdio>

#include "app/game_run.h"
#include "platform/video.h"

namespace lk {

int run_game(const Options& options) {
  if (options.help) {
    std::fputs(usage(), stdout);
    return 0;
  }
#ifdef LK_PAGE
  // The browser draws only between frames: its animation frames drive the runs, main returns.
  page::play(
      [options]() -> std::unique_ptr<page::Run> { return GameRun::start(options, page::facts()); });
  return 0;
#else
  use_prefaulted_big_blocks();
  std::unique_ptr<GameRun> run = GameRun::start(options);
  if (!run) return 2;
  while (!run->done()) run->step();
  return run->finish();
#endif
}

}  // namespace lk
