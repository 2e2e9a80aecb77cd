// Damage, hit flash and the death sequences of units, the tower and enemies.
#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "combat/combat_rules.h"
#include "combat/combat_world.h"
#include "combat/enemy.h"
#include "combat/enemy_health.h"
#include "combat/player_health.h"
#include "combat/warrior.h"
#include "platform/prefs.h"
#include "progression/coins_manager.h"

namespace lk::test {
namespace {

// Called from before_start, so that the selection is stored before the scene starts and its
// objects apply their king bonuses.
void king(Engine& e, int n) {
  e.prefs().set_int("kralselections", n);
}

TEST(Health, UnitDeathHidesItsBarAndRemovesItAfterAThirdOfASecond) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  Ref<GameObject> alive(unit);
  b.frames(1);
  auto* h = unit->get_component<playerHealth>();
  h->TakeDamage(99);
  EXPECT_EQ(h->currentHealth, 1);
  EXPECT_EQ(b.find("Warrior/Bar/Label")->get_component<Text>()->text, "1");
  // The last point of health brings the death sequence, which stores the sentinel kDeadHealth
  // instead of 0. Later hits subtract from that sentinel.
  h->TakeDamage(1);
  EXPECT_EQ(h->currentHealth, playerHealth::kDeadHealth);
  // Passes both when the hidden bar can no longer be found and when it is found but inactive.
  EXPECT_FALSE(b.find("Warrior/Bar") && b.find("Warrior/Bar")->active_self());
  EXPECT_FALSE(unit->get_component<Animator>()->get_bool("IsAlive"));
  EXPECT_FALSE(unit->get_component<Player>()->enabled());
  EXPECT_FALSE(h->enabled());
  h->TakeDamage(5);  // a late hit only lowers the sentinel
  EXPECT_EQ(h->currentHealth, playerHealth::kDeadHealth - 5);
  // The waits are 15 and then 6 frames, so the removal must fall between 0.25 s and 0.35 s after
  // the death.
  b.seconds(0.25f);
  EXPECT_TRUE(alive);
  b.seconds(0.1f);
  EXPECT_FALSE(alive);
  // Only the tower's death loses the battle; a unit's death must leave the panel hidden.
  EXPECT_FALSE(b.find("Canvas/LosePanel")->active_self());
}

TEST(Health, InactiveUnitIsNeitherHiddenNorRemovedByItsDeath) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  b.frames(1);
  unit->set_active(false);
  auto* h = unit->get_component<playerHealth>();
  // The hit exceeds the unit's 100 health by 400, yet health lands on the sentinel itself and not
  // below it. The rest of the death sequence is skipped for an inactive unit, so the component
  // stays enabled.
  h->TakeDamage(500);
  EXPECT_EQ(h->currentHealth, playerHealth::kDeadHealth);
  EXPECT_TRUE(h->enabled());
  // One second is well past the third of a second after which an active unit would be gone.
  b.seconds(1);
  EXPECT_NE(b.find("Warrior"), nullptr);
}

TEST(Health, TowerDeathLosesOnceAndRemovesTheTowerAfterSevenTenths) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  GameObject* tower = b.find("Tower");
  Ref<GameObject> standing(tower);
  auto* h = tower->get_component<playerHealth>();
  // The tower starts with 1000 health when no king raises it, so this hit brings it to exactly 0.
  h->TakeDamage(1000);
  EXPECT_TRUE(b.find("Canvas/LosePanel")->active_self());
  EXPECT_FALSE(unit->active_self());  // a lost battle takes the units off the lane
  EXPECT_FALSE(tower->find_child("Bar")->active_self());
  EXPECT_EQ(h->currentHealth, playerHealth::kDeadHealth);
  // A second hit during the delay must not put off the removal, which is still expected between
  // 0.65 s and 0.75 s.
  h->TakeDamage(10);
  b.seconds(0.65f);
  EXPECT_TRUE(standing);
  b.seconds(0.1f);
  EXPECT_FALSE(standing);
}

TEST(Health, EnemyDeathPaysCountsDownAndWinsAtExactlyZero) {
  struct Case {
    int king, count_before;
    int gold_paid;
    bool won;
  };
  // Winning needs the count to land on 0 exactly: 1 becomes 0 and wins, 2 becomes 1 and does not,
  // and 0 becomes -1 and does not. King 3 raises the grunt's pay from 10 to 15.
  const Case cases[] = {{1, 1, 10, true}, {1, 2, 10, false}, {1, 0, 10, false}, {3, 1, 15, true}};
  for (const Case& c : cases) {
    Skirmish b("Lane", 1, [&](Engine& e) { king(e, c.king); });
    GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
    Ref<GameObject> alive(enemy);
    b.frames(1);
    LevelManager* lm = LevelManager::Instance();
    int gold = lm->myGold;
    // A kill takes one coin out of the idle queue, so the size is read beforehand and compared
    // with one less afterwards.
    size_t idle_coins = CoinsManager::Instance()->coinsQueue.size();
    LevelManager::enemyCOUNT = c.count_before;
    auto* h = enemy->get_component<EnemyHealth>();
    // A grunt has 30 health: the first hit leaves 20 and the second reaches exactly 0.
    h->TakeDamage(10);
    EXPECT_EQ(h->currentHealth, 20);
    h->TakeDamage(20);
    EXPECT_EQ(h->currentHealth, EnemyHealth::kDeadHealth);
    EXPECT_EQ(lm->myGold, gold + c.gold_paid) << "king " << c.king;
    EXPECT_EQ(lm->myGoldText->text, std::to_string(gold + c.gold_paid));
    EXPECT_EQ(LevelManager::enemyCOUNT, c.count_before - 1);
    EXPECT_EQ(CoinsManager::Instance()->coinsQueue.size(), idle_coins - 1);
    EXPECT_EQ(b.find("Canvas/WinPanel")->active_self(), c.won) << c.count_before;
    EXPECT_FALSE(enemy->get_component<Enemy>()->enabled());
    EXPECT_FALSE(enemy->get_component<Animator>()->get_bool("IsAlive"));
    EXPECT_FALSE(enemy->find_child("Bar")->active_self());
    h->TakeDamage(5);  // the same frame's late hit runs no second death
    EXPECT_EQ(LevelManager::enemyCOUNT, c.count_before - 1);
    // The enemy outlives its own death until the next frame, which is why a late hit in the same
    // frame can still reach it.
    EXPECT_TRUE(alive);
    b.frames(1);
    EXPECT_FALSE(alive);
  }
}

TEST(Health, KingsRaisePlayerHealthOnActivationAndTheBarFollows) {
  struct Case {
    int king;
    const char* who;
    int start, want;
  };
  // King 9 multiplies health by 1.5 and drops the fraction: 101 gives 151.5 and becomes 151, 7
  // gives 10.5 and becomes 10. King 3 leaves units alone and raises only the tower, by a twentieth
  // from 1000 to 1050.
  const Case cases[] = {{9, "units/warrior", 100, 150},
                        {9, "units/warrior", 101, 151},
                        {3, "units/warrior", 100, 100},
                        {9, "units/archer", 7, 10}};
  for (const Case& c : cases) {
    Skirmish b("Lane", 1, [&](Engine& e) { king(e, c.king); });
    // The starting health goes into the prefab before the spawn, because the bonus is applied when
    // the clone activates. Setting it on the clone afterwards would overwrite the raised value.
    b->content().prefab(c.who).root->get_component<playerHealth>()->currentHealth = c.start;
    GameObject* unit = b.spawn(c.who, {0, -6, 0});
    b.frames(1);
    EXPECT_EQ(unit->get_component<playerHealth>()->currentHealth, c.want);
    // maxHealth belongs to the class, not to one object. Here it holds the value of the unit just
    // activated, although the tower has its own, larger health.
    EXPECT_EQ(playerHealth::maxHealth, c.want);
    EXPECT_FLOAT_EQ(unit->find_child("Bar/Slider")->get_component<Slider>()->maxValue,
                    static_cast<float>(c.want));
  }
  Skirmish third("Lane", 1, [](Engine& e) { king(e, 3); });
  EXPECT_EQ(third.find("Tower")->get_component<playerHealth>()->currentHealth, 1050);
  Skirmish ninth("Lane", 1, [](Engine& e) { king(e, 9); });
  EXPECT_EQ(ninth.find("Tower")->get_component<playerHealth>()->currentHealth, 1500);
}

TEST(Health, HitFlashTurnsUnitsAndEnemiesWhiteAgainButNotTheTower) {
  Skirmish b;
  GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
  GameObject* enemy = b.spawn("enemies/grunt", {1, -6, 0});
  GameObject* tower = b.find("Tower");
  // With the animators off, no animation event can strike, so the tints come only from the Attack
  // calls made by hand below.
  for (GameObject* o : {unit, enemy}) o->get_component<Animator>()->set_enabled(false);
  // This frame lets both sides pick their targets; the first two Attack calls rely on them.
  b.frames(1);
  unit->get_component<Warrior>()->Attack();
  enemy->get_component<Enemy>()->Attack();
  auto* e = enemy->get_component<Enemy>();
  // The enemy is pointed at the tower by hand, since its own search has chosen the nearer warrior.
  e->currentPlayertoAttack = tower;
  e->Attack();
  auto color = [](GameObject* o) { return o->get_component<SpriteRenderer>()->color; };
  EXPECT_EQ(color(unit), kHitTint);
  EXPECT_EQ(color(enemy), kHitTint);
  EXPECT_EQ(color(tower), kHitTint);
  // After 3 frames the tint must still show, and after 9 frames, or 0.15 s, it must be gone from
  // the unit and the enemy. The tower keeps it.
  b.seconds(0.05f);
  EXPECT_EQ(color(unit), kHitTint);
  b.seconds(0.1f);
  EXPECT_EQ(color(unit), kWhite);
  EXPECT_EQ(color(enemy), kWhite);
  EXPECT_EQ(color(tower), kHitTint);
}

TEST(Health, BarsFollowHealthAndTheEnemyCount) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  b.frames(1);
  auto* slider = enemy->find_child("Bar/Slider")->get_component<Slider>();
  EXPECT_FLOAT_EQ(slider->maxValue, 30);
  EXPECT_FLOAT_EQ(slider->value, 30);
  enemy->get_component<EnemyHealth>()->TakeDamage(15);
  EXPECT_FLOAT_EQ(slider->value, 15);
  // Health of 15 out of 30 is half the bar, so the fill takes the gradient's colour at 0.5.
  EXPECT_EQ(enemy->find_child("Bar/Slider/Fill")->get_component<Image>()->color,
            enemy->find_child("Bar")->get_component<HealthBar>()->gradient.evaluate(0.5f));
  auto* unit = b.spawn("units/warrior", {-3, -6, 0})->get_component<playerHealth>();
  b.frames(1);
  unit->currentHealth += 40;  // a commander's bonus shows in the number, the bar stays full
  b.frames(1);
  EXPECT_EQ(b.find("Warrior/Bar/Label")->get_component<Text>()->text, "140");
  // Health drops from 140 to 120, still above the maximum of 100, so the slider stays clamped at
  // 100.
  unit->TakeDamage(20);
  EXPECT_FLOAT_EQ(b.find("Warrior/Bar/Slider")->get_component<Slider>()->value, 100);

  // Only four frames have run so far, about 0.067 s, so 12 is in place before the bar reads its
  // maximum.
  LevelManager::enemyCOUNT = 12;
  b.seconds(0.2f);  // the battle bar takes its maximum 0.1 s after the first frame
  auto* bar = b.find("Canvas/EnemyBar")->get_component<Slider>();
  EXPECT_FLOAT_EQ(bar->value, 12);
  LevelManager::enemyCOUNT = 3;
  b.frames(1);
  EXPECT_FLOAT_EQ(bar->value, 3);
}

}  // namespace
}  // namespace lk::test

namespace lk::test {
namespace {

// Hits after a death only lower the sentinel: one death, one payment, one count, however hard
// the late hits land (many strong units striking in the same frame).
TEST(Health, ALethalLateHitRunsNoSecondDeath) {
  Skirmish b;
  GameObject* enemy = b.spawn("enemies/grunt", {0, -6, 0});
  b.frames(1);
  LevelManager* lm = LevelManager::Instance();
  LevelManager::enemyCOUNT = 3;
  const int gold = lm->myGold;
  auto* h = enemy->get_component<EnemyHealth>();
  h->TakeDamage(30);
  // Each of these hits alone exceeds a grunt's full health. They must only add up on the sentinel,
  // which ends 3000 lower, while the count drops once from 3 to 2 and the gold is paid once.
  h->TakeDamage(1500);
  h->TakeDamage(1500);
  EXPECT_EQ(LevelManager::enemyCOUNT, 2);
  EXPECT_EQ(lm->myGold, gold + h->GiveGOLD);
  EXPECT_EQ(h->currentHealth, EnemyHealth::kDeadHealth - 3000);

  GameObject* unit = b.spawn("units/warrior", {-3, -6, 0});
  b.frames(1);
  Ref<GameObject> alive(unit);
  auto* u = unit->get_component<playerHealth>();
  // Hitting for the current health brings it to exactly 0, so the large hit that follows starts
  // from the sentinel itself.
  u->TakeDamage(u->currentHealth);
  u->TakeDamage(2000000);
  EXPECT_EQ(u->currentHealth, playerHealth::kDeadHealth - 2000000);
  EXPECT_FALSE(u->enabled());
  b.seconds(0.5f);
  EXPECT_FALSE(alive);
}

}  // namespace
}  // namespace lk::test
