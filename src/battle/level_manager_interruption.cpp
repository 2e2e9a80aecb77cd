// The battle pauses when the player is called away: the window loses focus or is hidden (a call,
// a notification, the home button), exactly as Escape pauses it.
#include "battle/level_manager.h"
#include "platform/input.h"

namespace lk {

bool LevelManager::may_pause_for_interruption() const {
  return !result_shown() && !engine().scene_change_pending();
}

void LevelManager::pause_if_interrupted() {
  const Input& in = engine().input();
  const bool first_frame = !updated_;
  updated_ = true;
  if (!in.window_left() && !(first_frame && in.window_away())) return;
  if (!may_pause_for_interruption() || (PAUSEPANEL && PAUSEPANEL->active_in_hierarchy())) return;
  if (PAUSEPANEL) PAUSEPANEL->set_active(true);
  engine().set_time_scale(0);
}

}  // namespace lk
