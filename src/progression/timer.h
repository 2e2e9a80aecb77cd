#pragma once
// The reward countdown: one Timer for the whole run counts 300 s of game time (divided by the
// battle's speed, so it keeps wall time) down, shows it on
// the loaded scene's "timeText" label and reveals its "CLAIMREWARDBUTTON" once it has run out.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class Timer : public Behaviour {
 public:
  static inline float timeRemaining = 300;
  static inline bool timerIsRunning = false;
  Ref<GameObject> CLAIMREWARDBUTTON;
  Ref<Text> timeText;
  int32_t odul = 0;
  Ref<GameObject> MainMenuObject;
  static inline Ref<Timer> Instance;

  void on_create() override;
  void on_start() override;
  void on_update() override;

  void updateUI();
  void DisplayTime(float timeToDisplay);
};

// "{0:00}:{1:00}" of whole minutes and seconds; negative times read 00:00. Writes the
// terminating zero; returns the text's length.
int format_countdown(float seconds, char (&out)[16]);

}  // namespace lk
