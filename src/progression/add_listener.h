#pragma once
// The menu's claim button: pays the countdown's reward into the currency and restarts the
// countdown.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class addlistener : public Behaviour {
 public:
  Ref<Button> claimreawrd;
  int32_t odul = 0;

  void on_start() override;
  void CLAIMREWARD();
};

}  // namespace lk
