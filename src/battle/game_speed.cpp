/*
 * Keeps the chosen game speed as a preference: SpeedControl cycles it and shows it on a label, and
 * the reader registered here reports it through current().
 */
#include "battle/game_speed.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace lk {

namespace speed {

namespace {
int32_t saved(PrefStore& prefs) {
  const int32_t s = prefs.get_int(kKey, 1);
  // A stored value outside 1..kMax counts as 1, so Cycle starts from a valid step.
  return s >= 1 && s <= kMax ? s : 1;
}
}  // namespace

int32_t current(Engine& e) {
  if (e.scene_index() <= 0) return 1;
  return saved(e.prefs());
}

}  // namespace speed

using speed::saved;

void SpeedControl::on_start() {
  show();
}

void SpeedControl::on_update() {
  if (engine().input().get_key_down("F")) Cycle();
}

void SpeedControl::Cycle() {
  PrefStore& prefs = engine().prefs();
  // The remainder wraps the top step: kMax % kMax + 1 is 1, while any lower step goes up by one.
  prefs.set_int(speed::kKey, saved(prefs) % speed::kMax + 1);
  show();
}

void SpeedControl::show() {
  if (Text* t = label.get()) t->text = std::to_string(saved(engine().prefs())) + "x";
}

void register_game_speed(Registry& r) {
  r.set_speed_reader(&speed::current);
  r.add<SpeedControl>("SpeedControl")
      .field("label", &SpeedControl::label)
      .op("Cycle", &SpeedControl::Cycle);
}

}  // namespace lk
