/*
 * Decides once, in on_start, whether its hint is due and keeps the answer in shown_. While that
 * holds, on_update bobs the visual and checks whether the goal is met. Meeting it hides the visual
 * and sets the hint's bit in the preferences, so later starts find it seen.
 */
#include "progression/first_time_hint.h"

#include <cmath>

#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "progression/settings.h"

namespace lk {

bool FirstTimeHint::seen() const {
  return (engine().prefs().get_int(kKey, 0) & hint) != 0;
}

bool FirstTimeHint::due() const {
  if (seen()) return false;
  if (hint == kDeploy) return engine().scene_index() == 1;
  if (hint == kMarket) return engine().scene_index() == 0 && Settings::currentLEVEL >= 2;
  return false;
}

bool FirstTimeHint::done() const {
  if (hint == kDeploy) {
    const LevelManager* lm = LevelManager::Instance();
    return lm && lm->deployments() > 0;
  }
  // With no `until` object set this is false, so the hint stays up.
  return until && until->active_in_hierarchy();
}

void FirstTimeHint::on_start() {
  GameObject* v = visual.get();
  if (!v) return;
  shown_ = due();
  v->set_active(shown_);
  // Taken once, since on_update overwrites the position; offsets from the moving value would add
  // up.
  if (RectTransform* rect = v->get_component<RectTransform>()) rest_ = rect->anchoredPosition;
}

void FirstTimeHint::on_update() {
  GameObject* v = visual.get();
  if (!shown_ || !v) return;
  if (done()) {
    shown_ = false;
    v->set_active(false);
    PrefStore& prefs = engine().prefs();
    // The stored value is kept in the or, so the other hint's bit survives: 1 with hint 2 gives 3.
    prefs.set_int(kKey, prefs.get_int(kKey, 0) | hint);
    return;
  }
  // A gentle bob towards what it points at, on the real clock so a pause does not freeze it.
  if (RectTransform* rect = v->get_component<RectTransform>())
    rect->anchoredPosition = {
        rest_.x, rest_.y + 6 * std::sin(static_cast<float>(engine().unscaled_time()) * 5)};
}

void register_first_time_hint(Registry& r) {
  r.add<FirstTimeHint>("FirstTimeHint")
      .field("hint", &FirstTimeHint::hint)
      .field("visual", &FirstTimeHint::visual)
      .field("until", &FirstTimeHint::until);
}

}  // namespace lk
