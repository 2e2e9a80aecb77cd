// A crowded lane stays readable: on level 25's busiest frame, with a built-in player deploying,
// no two damage texts overlap and none covers a health label.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/bot.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "content/game_world.h"

namespace lk::test {
namespace {

// Text that is missing, disabled, empty or fully transparent cannot clutter the screen, so it must
// not count toward the crowd or its overlaps.
bool shown(const Text* t) {
  return t && t->is_active_and_enabled() && !t->text.empty() && t->color.a > 0;
}

struct Crowd {
  std::vector<WorldBox> texts, labels;
};

Crowd crowd(Engine& e) {
  Crowd c;
  WorldBox b;
  // Both lambdas write their box into the shared b and push a copy, but only when box_of reports
  // success. Objects already being destroyed are left out.
  auto text = [&](const FloatingText* t) {
    if (!t->game_object().destroying() && shown(t->txt.get()) && box_of(e, t->game_object(), b))
      c.texts.push_back(b);
  };
  for (auto* t : e.find_all<TextPopupPlayer>()) text(t);
  for (auto* t : e.find_all<TextPopup>()) text(t);
  for (auto* t : e.find_all<TextPopupArrow>()) text(t);
  for (auto* t : e.find_all<TextPopupArrowEnemy>()) text(t);
  auto label = [&](const Text* t) {
    if (shown(t) && !t->game_object().destroying() && box_of(e, t->game_object(), b))
      c.labels.push_back(b);
  };
  for (playerHealth* h : e.find_all<playerHealth>()) label(h->PlayerHealth.get());
  for (EnemyHealth* h : e.find_all<EnemyHealth>()) label(h->enemyHealth.get());
  return c;
}

// Starting j at i + 1 counts each pair of texts once. Labels are compared with texts but not with
// each other, so three texts that all overlap each other and one label give 3 + 3 = 6.
int overlaps(const Crowd& c) {
  int n = 0;
  for (size_t i = 0; i < c.texts.size(); ++i) {
    for (size_t j = i + 1; j < c.texts.size(); ++j) n += c.texts[i].overlaps(c.texts[j]);
    for (const WorldBox& l : c.labels) n += c.texts[i].overlaps(l);
  }
  return n;
}

TEST(DamageTextLayout, LevelTwentyFivesBusiestFrameHasNoOverlappingText) {
  Game g(5);
  g.w->prefs().set_int("currentLVL", 25);
  g.w->prefs().set_int("myCurrency", 20000);
  g.w->start(25);
  std::string why;
  std::unique_ptr<Bot> bot = make_bot("greedy", why);
  ASSERT_TRUE(bot) << why;
  g.w.frames(1);
  size_t busiest = 0;
  int at_busiest = 0, frames_with_overlap = 0;
  uint64_t busiest_frame = 0;
  // At 60 frames a second this caps the battle at 7200 frames, or 120 s, if the bot does not
  // finish sooner.
  for (int i = 0; i < 60 * 120 && !bot->finished(*g.w); ++i) {
    bot->before_frame(*g.w);
    g.w.frames(1);
    const Crowd c = crowd(*g.w);
    const int n = overlaps(c);
    frames_with_overlap += n > 0;
    // The strict comparison keeps the first of several equally crowded frames. Overlaps on other
    // frames only reach the failure message through frames_with_overlap.
    if (c.texts.size() > busiest) {
      busiest = c.texts.size();
      at_busiest = n;
      busiest_frame = g.w->frame();
    }
  }
  // Without this floor, a battle that showed no texts would pass the overlap check with nothing
  // tested.
  ASSERT_GE(busiest, 4u) << "the battle is crowded";
  EXPECT_EQ(at_busiest, 0) << busiest << " texts on frame " << busiest_frame << "; "
                           << frames_with_overlap << " frames had an overlap";
}

}  // namespace
}  // namespace lk::test
