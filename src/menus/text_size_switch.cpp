/*
 * Switches the interface's text scale between 100 percent and kLarge, applying the stored choice
 * at start and after each toggle.
 */
#include "menus/text_size_switch.h"

#include <string>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace lk {

int TextSizeSwitch::percent() const {
  // A missing or unexpected stored value counts as 100, so the scale takes only these two values.
  return engine().prefs().get_int(kKey, 100) == kLarge ? kLarge : 100;
}

void TextSizeSwitch::on_start() {
  apply();
}

void TextSizeSwitch::Toggle() {
  engine().prefs().set_int(kKey, percent() == kLarge ? 100 : kLarge);
  apply();
}

void TextSizeSwitch::apply() {
  const int p = percent();
  // The scale is a factor: 100 percent becomes 1.0.
  engine().ui().set_text_scale(static_cast<float>(p) / 100.0f);
  if (Text* t = label.get()) t->text = "Text size: " + std::to_string(p) + " %";
}

void register_text_size_switch(Registry& r) {
  r.add<TextSizeSwitch>("TextSizeSwitch")
      .field("label", &TextSizeSwitch::label)
      .op("Toggle", &TextSizeSwitch::Toggle);
}

}  // namespace lk
