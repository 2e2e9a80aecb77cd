#pragma once
// A market buy button shows what the balance can pay: above the balance it takes the disabled
// look, and back at or under it its normal one. Only the picture changes; the button stays
// pressable, so a press still gets the shop's refusal notice.
#include <cstdint>
#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/registry.h"

namespace lk {

class AffordLook : public Behaviour {
 public:
  int32_t price = 0;  // 0: no price, the look never changes
  // A unit whose next price reduction is the price instead ("archery", "warrior", "assasin",
  // "commander"); it grows with every reduction bought.
  std::string reduction;
  Sprite affordable;
  Sprite unaffordable;

  void on_update() override;
};

void register_afford_look(Registry& r);

}  // namespace lk
