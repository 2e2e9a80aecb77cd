#pragma once
// Star ratings of won levels: 3 when the tower kept at least two thirds of the health it began
// the battle with, 2 at least a third, else 1. The best rating of level N is kept under
// "stars<N>" and never lowered. The labels show a rating on the victory panel, a passed level's
// best on its level button, and the total in the menu.
#include <cstdint>
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace lk {

class PrefStore;

namespace stars {

inline constexpr int kMax = 3;

// `start` is the tower's health after the battle's set-up, `now` its health at the win. The
// share is capped at 1, and a tower that began with no health counts as unharmed.
int rating(int64_t now, int64_t start);
std::string key(int level);
// Keeps `rating` for `level` unless a better one is stored; call inside the win's PrefBatch.
void keep_best(PrefStore& prefs, int level, int rating);
int best(PrefStore& prefs, int level);
// Sum of the best ratings of levels 1..levels.
int total(PrefStore& prefs, int levels);
// "★★☆" for 2 of 3.
std::string text(int rating);

}  // namespace stars

// On the victory panel: shows the stars the win earned when the panel opens.
class WinStars : public Behaviour {
 public:
  Ref<Text> label;
  void on_enable() override;
};

// On a level button's star label: a passed level shows its best rating, others nothing.
class LevelStars : public Behaviour {
 public:
  Ref<Text> label;
  void on_start() override;
};

// The menu's star total over every level of the build.
class StarTotal : public Behaviour {
 public:
  Ref<Text> label;
  void on_start() override;
};

void register_stars(Registry& r);

}  // namespace lk
