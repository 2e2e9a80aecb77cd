// Battle outcome: win and loss exclude each other, collecting a win pays and records progress,
// and a commander's health bonus reaches every player-side health.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Battles are driven by calling Win, Lose and BonusHealth directly on the manager, and the tests
// then read panels, units, health and saved progress. Whichever of Win and Lose comes first
// decides the battle, and the later call leaves its own panel hidden. The reward is added up when
// the player collects, so changes made after Win still count. Settings::myCurrency is static, so
// the test that collects sets it back to 0 for the tests that follow.
GameObject* unit_with_warrior(Battle& b, const std::string& name) {
  GameObject* o = b.w->create_object(name);
  o->add_component<Player>();
  o->add_component<Warrior>();
  return o;
}

TEST(Outcome, WinThenLoseKeepsTheWin) {
  Battle b("Battle1");
  GameObject* unit = unit_with_warrior(b, "Unit");
  b.lm().Win();
  EXPECT_TRUE(b.at("Canvas/WinPanel")->active_self());
  EXPECT_EQ(b.text("Canvas/WinPanel/Reward").text, "+150");
  b.lm().Lose();
  EXPECT_FALSE(b.at("Canvas/LosePanel")->active_self());
  EXPECT_TRUE(unit->active_self());
  EXPECT_EQ(b.w->time_scale(), 1);
}

TEST(Outcome, LoseThenWinKeepsTheLoss) {
  Battle b("Battle1");
  GameObject* a = unit_with_warrior(b, "UnitA");
  GameObject* c = unit_with_warrior(b, "UnitB");
  // A control: losing hides the player's units, while this enemy and the tower must stay active.
  GameObject* enemy = b.w->clone(b.w->content().prefab("enemies/grunt"), {5, -6, 0}, {});
  // With a reward of 0, a Win that got through would write "+0". The label still reading "-" at
  // the end shows that it was never touched.
  b.lm().reward = 0;
  b.lm().Lose();
  EXPECT_TRUE(b.at("Canvas/LosePanel")->active_self());
  EXPECT_FALSE(a->active_self());
  EXPECT_FALSE(c->active_self());
  EXPECT_TRUE(enemy->active_self());
  EXPECT_TRUE(b.at("Towers/Tower1")->active_self());
  b.lm().Win();
  EXPECT_FALSE(b.at("Canvas/WinPanel")->active_self());
  EXPECT_EQ(b.text("Canvas/WinPanel/Reward").text, "-");
}

TEST(Outcome, ARewardOfZeroReadsPlusZero) {
  Battle b("Battle1");
  b.lm().reward = 0;
  b.lm().Win();
  EXPECT_EQ(b.text("Canvas/WinPanel/Reward").text, "+0");
}

TEST(Outcome, CollectingAWinInSceneThreePaysOnceAndGoesToTheMenu) {
  Battle b("Battle3", {{keys::myCurrency, 40}});
  // The level saved below is this index plus one, so the scene's place in the build order matters.
  ASSERT_EQ(b.w->scene_index(), 3);
  b.lm().Win();
  b.lm().reward += 150;  // a finished rewarded advert on the win panel
  b.w.frames(15);
  b.click("Canvas/WinPanel/Collect");
  // 40 saved + 150 for the win + 150 added on the panel = 340.
  EXPECT_EQ(Settings::myCurrency, 340);
  EXPECT_EQ(b.pref(keys::myCurrency), 340);
  EXPECT_EQ(b.pref(keys::currentLVL), 4);
  b.w.frames(2);
  EXPECT_EQ(b.w->scene_name(), "MainMenu");
  // Checked again after the scene change, because arriving in the menu must not pay a second time.
  EXPECT_EQ(Settings::myCurrency, 340);
  Settings::myCurrency = 0;
}

TEST(Outcome, BonusHealthReachesEveryPlayerSideHealthWithOnePopupEach) {
  Battle b("Battle1");
  std::vector<GameObject*> sides = {b.at("Towers/Tower1"), b.w->create_object("UnitA"),
                                    b.w->create_object("UnitB")};
  sides[1]->set_position({-6, -5, 0});
  sides[2]->set_position({-4, -3, 0});
  std::vector<playerHealth*> healths;
  for (GameObject* o : sides) healths.push_back(o->add_component<playerHealth>());
  GameObject* gone = b.w->create_object("Benched");
  playerHealth* benched = gone->add_component<playerHealth>();
  gone->set_active(false);
  // Gives the new components a frame to start before their health is recorded as the baseline.
  b.w.frames(1);
  std::vector<int32_t> before;
  for (playerHealth* h : healths) before.push_back(h->currentHealth);
  int32_t benched_before = benched->currentHealth;

  b.lm().BonusHealth(30);
  EXPECT_EQ(b.lm().bonushealth, 30);
  for (size_t i = 0; i < healths.size(); ++i)
    EXPECT_EQ(healths[i]->currentHealth, before[i] + 30) << sides[i]->name();
  // An inactive object is passed over, which is also why only three popups are expected.
  EXPECT_EQ(benched->currentHealth, benched_before);

  std::vector<GameObject*> popups = b.named("health");
  ASSERT_EQ(popups.size(), 3u);
  // Popups are matched to their owners by index, so they must come back in the order tower, UnitA,
  // UnitB.
  for (size_t i = 0; i < popups.size(); ++i) {
    EXPECT_EQ(popups[i]->position(), sides[i]->position());
    EXPECT_EQ(popups[i]->find_child("Label")->get_component<Text>()->text, "+30");
    // Only the Label child receives the amount; the Shadow child keeps the text of its template.
    EXPECT_EQ(popups[i]->find_child("Shadow")->get_component<Text>()->text, "shadow");
  }
}

}  // namespace
}  // namespace lk::test
