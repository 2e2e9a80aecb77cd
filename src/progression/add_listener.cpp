#include "progression/add_listener.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/currency.h"
#include "progression/timer.h"

namespace lk {

void addlistener::on_start() {
  Button* button = claimreawrd.get();
  if (!button) return;
  // The button may outlive this behaviour; a dead handle makes the listener do nothing.
  button->add_listener([self = Ref<addlistener>(this)] {
    if (addlistener* a = self.get()) a->CLAIMREWARD();
  });
}

void addlistener::CLAIMREWARD() {
  // The button stays live while the countdown runs (the Timer finds it by name): pay only a
  // countdown that has run out.
  if (Timer::timerIsRunning) return;
  change_currency(engine().prefs(), odul);
  Timer::timeRemaining = 300;
  Timer::timerIsRunning = true;
  game_object().set_active(false);
}

}  // namespace lk
