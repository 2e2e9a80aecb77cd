#pragma once
// The player's text size, 100 % or 125 %, kept as "textScale" (the percentage; anything else
// reads as 100). It sets how large the interface draws labels; each label still shrinks back
// where the larger size would run past its rect.
#include "platform/behaviour.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace lk {

class TextSizeSwitch : public Behaviour {
 public:
  static constexpr const char* kKey = "textScale";
  static constexpr int kLarge = 125;

  Ref<Text> label;  // "Text size: 100 %" or "Text size: 125 %", when the scene offers the switch

  void on_start() override;
  void Toggle();
  int percent() const;

 private:
  void apply();
};

void register_text_size_switch(Registry& r);

}  // namespace lk
