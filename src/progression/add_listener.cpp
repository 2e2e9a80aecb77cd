#include "progression/add_listener.h"

#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/settings.h"
#include "progression/timer.h"
#include "shared/keys.h"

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
  Settings::myCurrency += odul;
  engine().prefs().set_int(keys::myCurrency, Settings::myCurrency);
  Timer::timeRemaining = 300;
  Timer::timerIsRunning = true;
  game_object().set_active(false);
}

}  // namespace lk
