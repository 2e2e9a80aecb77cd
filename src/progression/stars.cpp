/*
 * Rates a battle in stars, keeps the best rating of each level in the preferences and shows
 * ratings in labels. WinStars takes the current result from the level manager each time it is
 * enabled, while LevelStars and StarTotal read stored ratings once at start. Those reads go
 * through best, which clamps them.
 */
#include "progression/stars.h"

#include <algorithm>

#include "battle/level_manager.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/registry.h"
#include "progression/activate_level.h"
#include "progression/settings.h"

namespace lk {

namespace stars {

int rating(int64_t now, int64_t start) {
  if (start <= 0) return kMax;
  const int64_t kept = std::clamp<int64_t>(now, 0, start);
  // Thirds without division: with start 100, 67 kept gives 201 against 200 and earns three stars,
  // 66 earns two, 33 earns one.
  if (3 * kept >= 2 * start) return 3;
  if (3 * kept >= start) return 2;
  return 1;
}

std::string key(int level) {
  return "stars" + std::to_string(level);
}

int best(PrefStore& prefs, int level) {
  return std::clamp(prefs.get_int(key(level), 0), 0, kMax);
}

void keep_best(PrefStore& prefs, int level, int rating) {
  // Strictly greater, so a weaker replay leaves the stored rating alone.
  if (rating > best(prefs, level)) prefs.set_int(key(level), rating);
}

int total(PrefStore& prefs, int levels) {
  int sum = 0;
  for (int level = 1; level <= levels; ++level) sum += best(prefs, level);
  return sum;
}

std::string text(int rating) {
  std::string out;
  for (int k = 1; k <= kMax; ++k) out += k <= rating ? "\u2605" : "\u2606";
  return out;
}

}  // namespace stars

void WinStars::on_enable() {
  const LevelManager* lm = LevelManager::Instance();
  if (Text* t = label.get()) t->text = lm ? stars::text(lm->earned_stars()) : "";
}

void LevelStars::on_start() {
  Text* t = label.get();
  if (!t) return;
  const activateLEVEL* button = game_object().get_component_in_parent<activateLEVEL>();
  const int level = button ? button->mylevel : 0;
  const int best = stars::best(engine().prefs(), level);
  // Levels from currentLEVEL up stay blank even if a rating is stored.
  t->text = level > 0 && level < Settings::currentLEVEL && best > 0 ? stars::text(best) : "";
}

void StarTotal::on_start() {
  Text* t = label.get();
  if (!t) return;
  // One scene is not a level: 11 scenes make 10 levels.
  const int levels = std::max(0, engine().scene_count() - 1);
  t->text = "\u2605 " + std::to_string(stars::total(engine().prefs(), levels)) + " / " +
            std::to_string(levels * stars::kMax);
}

void register_stars(Registry& r) {
  r.add<WinStars>("WinStars").field("label", &WinStars::label);
  r.add<LevelStars>("LevelStars").field("label", &LevelStars::label);
  r.add<StarTotal>("StarTotal").field("label", &StarTotal::label);
}

}  // namespace lk
