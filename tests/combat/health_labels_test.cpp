// Health labels over the tower and the player's units: drawn at the player's text size, and never
// covering one another, on a full tower and in a crowd on the lane.
#include "combat/health_labels.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/level_manager.h"
#include "combat/player_health.h"
#include "combat/text_popup.h"
#include "content/game_world.h"
#include "platform/render.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

struct Shown {
  const Text* label;
  WorldBox box;
};

std::vector<Shown> shown_labels(Engine& e) {
  std::vector<Shown> out;
  for (playerHealth* h : e.find_all<playerHealth>()) {
    const Text* t = h->PlayerHealth.get();
    WorldBox b;
    if (t && t->is_active_and_enabled() && !t->text.empty() && t->color.a > 0 &&
        box_of(e, t->game_object(), b))
      out.push_back({t, b});
  }
  return out;
}

int overlapping_pairs(const std::vector<Shown>& labels) {
  int n = 0;
  for (size_t i = 0; i < labels.size(); ++i)
    for (size_t j = i + 1; j < labels.size(); ++j) n += labels[i].box.overlaps(labels[j].box);
  return n;
}

// The pixel size a label is drawn at this frame, 0 when it is not drawn.
float drawn_size(Engine& e, const Text& label) {
  DrawList list;
  build_draw_list(e, list);
  for (const DrawCommand& d : list.commands)
    if (d.object == label.game_object().serial() && d.kind == DrawCommand::Kind::Text)
      return d.font_size;
  return 0;
}

// Level 25 with the tallest tower and every archer slot taken.
void full_tower(Game& g, int text_percent) {
  g.w->prefs().set_int(keys::TowerLevel, 9);
  g.w->prefs().set_int("textScale", text_percent);
  g.w->start(25);
  g.w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  lm->myGold = 100000;
  for (int i = 0; i < 7; ++i) lm->SpawnArcher1();
  g.w.frames(2);
}

TEST(HealthLabels, AFullTowersLabelsFollowTheTextSizeAndNeverOverlap) {
  float archer_size[2] = {0, 0}, tower_size[2] = {0, 0};
  for (int large = 0; large < 2; ++large) {
    Game g;
    full_tower(g, large ? 125 : 100);
    const std::vector<Shown> labels = shown_labels(*g.w);
    ASSERT_EQ(labels.size(), 8u) << "the tower and seven archers";
    EXPECT_EQ(overlapping_pairs(labels), 0) << (large ? "125 %" : "100 %");
    tower_size[large] = drawn_size(*g.w, *labels.front().label);
    archer_size[large] = drawn_size(*g.w, *labels.back().label);
  }
  // Drawn sizes are whole pixels: a quarter larger, less the rounding.
  ASSERT_GT(archer_size[0], 0);
  EXPECT_GE(archer_size[1], archer_size[0] * 1.25f - 1) << "archers' numbers grow at 125 %";
  EXPECT_GE(tower_size[1], tower_size[0] * 1.25f - 1) << "the tower's number grows at 125 %";
}

TEST(HealthLabels, UnitsOnOneSpotStackTheirLabelsTheFirstKeepingItsPlace) {
  Game g;
  g.w->start(25);
  g.w.frames(2);
  LevelManager* lm = LevelManager::Instance();
  ASSERT_NE(lm, nullptr);
  lm->myGold = 100000;
  for (int i = 0; i < 4; ++i) lm->SpawnWarrior();
  g.w.frames(1);
  std::vector<Shown> before = shown_labels(*g.w);
  ASSERT_EQ(before.size(), 5u) << "the tower and four warriors";
  const float home_y = before[1].label->game_object().rect_transform()->anchoredPosition.y;
  // All four meet at one spot, as they do at an enemy.
  for (playerHealth* h : g.w->find_all<playerHealth>())
    if (h->game_object().layer() == 8) h->game_object().set_position({-2, -6.5f, 0});
  g.w.frames(1);
  const std::vector<Shown> labels = shown_labels(*g.w);
  ASSERT_EQ(labels.size(), 5u) << "none is left out";
  EXPECT_EQ(overlapping_pairs(labels), 0);
  EXPECT_EQ(labels[1].label->game_object().rect_transform()->anchoredPosition.y, home_y);
  for (size_t i = 2; i < labels.size(); ++i)
    EXPECT_GT(labels[i].box.y0, labels[i - 1].box.y0) << "later ones stack above";
  // Apart again, each returns to its place over its bar.
  float x = -4;
  for (playerHealth* h : g.w->find_all<playerHealth>())
    if (h->game_object().layer() == 8) h->game_object().set_position({x += 1.5f, -6.5f, 0});
  g.w.frames(1);
  for (const Shown& s : shown_labels(*g.w)) {
    if (s.label == labels[0].label) continue;  // the tower's
    EXPECT_EQ(s.label->game_object().rect_transform()->anchoredPosition.y, home_y);
  }
}

}  // namespace
}  // namespace lk::test
