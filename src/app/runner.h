#pragma once
// Runs the game from parsed options: in a window when one can be opened, headless otherwise.
#include <functional>

#include "app/cli.h"

namespace lk {

class Engine;

// A built-in player: called before every frame to press buttons and keys as a person would.
struct FrameHook {
  virtual ~FrameHook() = default;
  virtual void before_frame(Engine& engine) = 0;
  virtual bool finished(Engine&) const { return false; }
};

// Exit code: 0 done, 2 bad command line or content, 1 internal error.
int run_game(const Options& options);

}  // namespace lk
