#include "progression/timer.h"

#include <cmath>
#include <cstdio>

#include "platform/engine.h"

namespace lk {

int format_countdown(float seconds, char (&out)[16]) {
  const float t = seconds < 0 ? 0 : seconds;
  const long minutes = static_cast<long>(std::floor(t / 60));
  // Both parts are rounded down: 125.9 gives 2 minutes and 5 seconds, shown as 02:05.
  const long secs = static_cast<long>(std::floor(std::fmod(t, 60.0f)));
  return std::snprintf(out, sizeof out, "%02ld:%02ld", minutes, secs);
}

void Timer::on_create() {
  if (Timer* first = Instance.get(); first && first != this) {
    // The run already has its countdown; this object stays, its Timer goes.
    engine().destroy(this);
    // Leaving here keeps Instance on the first Timer.
    return;
  }
  Instance = this;
  game_object().dont_destroy_on_load();
}

void Timer::on_start() {
  timerIsRunning = true;
  game_object().dont_destroy_on_load();
  invoke_repeating("updateUI", 0.1f, 0.1f);
}

void Timer::updateUI() {
  // Both in one walk: a battle holds thousands of objects and neither of these.
  static constexpr std::string_view kNames[] = {"timeText", "CLAIMREWARDBUTTON"};
  GameObject* found[2];
  engine().find_objects(kNames, found);
  if (GameObject* label = found[0]) timeText = label->get_component<Text>();
  GameObject* button = found[1];
  if (button) CLAIMREWARDBUTTON = button;
  if (!timerIsRunning && button)
    button->set_active(true);
  else if (timerIsRunning && button)
    button->set_active(false);
}

void Timer::on_update() {
  if (!timerIsRunning) return;
  // Players read the countdown as real time: a faster battle takes its game time divided by
  // the speed, and a pause still stops it.
  const float elapsed = engine().delta_time() / static_cast<float>(engine().game_speed());
  if (timeText) {
    if (timeRemaining > 0) {
      timeRemaining -= elapsed;
    } else {
      if (GameObject* button = CLAIMREWARDBUTTON.get()) button->set_active(true);
      timerIsRunning = false;
    }
    DisplayTime(timeRemaining);
  } else if (timeRemaining > 0) {
    timeRemaining -= elapsed;
  } else {
    timerIsRunning = false;
  }
}

void Timer::DisplayTime(float timeToDisplay) {
  Text* label = timeText.get();
  if (!label) return;
  char buf[16];
  const int n = format_countdown(timeToDisplay, buf);
  label->text.assign(buf, static_cast<size_t>(n));
}

}  // namespace lk
