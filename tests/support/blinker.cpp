/*
 * Switches a lamp over at a fixed period through a repeating call, counts the switches down and
 * destroys its own component when the count runs out.
 */
#include "support/blinker.h"

#include "platform/engine.h"

namespace lk::test {

void Blinker::on_start() {
  invoke_repeating("Toggle", period, period);
}

void Blinker::Toggle() {
  if (GameObject* l = lamp.get()) l->set_active(!l->active_self());
  // The switch above has already happened, so a count of 0 or 1 ends after one switch.
  if (--times > 0) return;
  engine().destroy(this);  // also cancels the repeating call
}

void register_blinker(Registry& r) {
  r.add<Blinker>("Blinker")
      .field("lamp", &Blinker::lamp)
      .field("period", &Blinker::period)
      .field("times", &Blinker::times)
      .op("Toggle", &Blinker::Toggle);
}

}  // namespace lk::test
