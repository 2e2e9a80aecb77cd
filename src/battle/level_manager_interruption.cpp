// The battle pauses when the player is called away: the window loses focus or is hidden (a call,
// a notification, the home button), exactly as Escape pauses it.
#include "battle/level_manager.h"
#include "platform/input.h"

namespace lk {

void LevelManager::pause_if_interrupted() {
  const Input& in = engine().input();
  const bool first_frame = !updated_;
  updated_ = true;
  if (in.window_left() || (first_frame && in.window_away())) pause();
}

}  // namespace lk
