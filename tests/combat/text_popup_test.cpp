// Floating damage and bonus texts.
#include "combat/text_popup.h"

#include <gtest/gtest.h>

#include "battle/level_manager.h"
#include "combat/combat_world.h"
#include "combat/enemy_health.h"
#include "combat/warrior.h"

namespace lk::test {
namespace {

TEST(TextPopup, MeleeTextShowsItsHitAndACriticalOneIsSmallAndTilted) {
  // A chance of 0 never gives a critical hit and 100 always does, so the outcome does not depend
  // on the random draw.
  for (int chance : {0, 100}) {
    Skirmish b;
    GameObject* unit = b.spawn("units/warrior", {0, -6, 0});
    // With 1000 health instead of 30, the grunt survives the blow.
    b.spawn("enemies/grunt", {1, -6, 0})->get_component<EnemyHealth>()->currentHealth = 1000;
    auto* w = unit->get_component<Warrior>();
    w->critchange = chance;
    w->FindClosestEnemyAI();
    w->Attack();
    b.frames(1);
    GameObject* text = b.find("Warrior/DamageCanvas/Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->get_component<Text>()->text, std::to_string(w->playerDamage));
    EXPECT_EQ(text->get_component<TextPopupPlayer>()->player.get(), w);
    Vec3 scale = text->local_scale();
    Vec3 turn = text->local_rotation().to_euler();
    if (chance == 100) {
      EXPECT_EQ(scale, Vec3(0.6f, 0.6f, 0.6f));
      // A half turn about y can be reported as 180 or -180, so only its size is compared.
      EXPECT_NEAR(std::fabs(turn.y), 180, 1e-3);
      EXPECT_NEAR(turn.z, 20, 1e-3);
    } else {
      EXPECT_EQ(scale, Vec3(1, 1, 1));
      EXPECT_EQ(text->local_rotation(), Quat{});
    }
  }
}

TEST(TextPopup, RiseStepMovesByOneFramesDurationAndWraps) {
  struct Case {
    float y, speed, want;
  };
  // A step adds speed / 60 and wraps to -200 only above 200: 150 + 100 wraps, 199.99 + 0.0167
  // wraps, and 200 + 0 stays. From -50, a speed of 60 gives -49.
  const Case cases[] = {
      {0, 1, 1.0f / 60}, {199.99f, 1, -200}, {200, 0, 200}, {150, 6000, -200}, {-50, 60, -49}};
  Skirmish b;
  GameObject* canvas = b.spawn("texts/enemy_text", {0, 0, 0});
  auto* popup = canvas->find_child("Text")->get_component<TextPopup>();
  auto* rect = canvas->find_child("Text")->rect_transform();
  Text* label = popup->txt.get();
  b.frames(1);
  for (const Case& c : cases) {
    rect->anchoredPosition = {7, c.y};
    popup->HorizontalSpeed = c.speed;
    float alpha = label->color.a;
    popup->GoUP();
    EXPECT_NEAR(rect->anchoredPosition.y, c.want, 1e-4) << c.y << " at " << c.speed;
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 7);
    // Each step costs 0.01 alpha, whatever the speed and whether or not it wraps.
    EXPECT_NEAR(label->color.a, alpha - 0.01f, 1e-6);
  }
}

TEST(TextPopup, DamageTextFadesForAtMostSevenStepsAndGoesAfterSevenTenths) {
  Skirmish b;
  // The prefab gets a visible text first, so the empty string below must have been written by the
  // popup and not left over from the prefab.
  b->content().prefab("texts/enemy_text").root->find_child("Text")->get_component<Text>()->text =
      "99";
  GameObject* canvas = b.spawn("texts/enemy_text", {0, 0, 0});
  Ref<GameObject> shown(canvas);
  Text* label = canvas->find_child("Text")->get_component<Text>();
  b.frames(1);
  EXPECT_EQ(label->text, "");  // no enemy above it: nothing to show
  b.seconds(0.63f);
  ASSERT_TRUE(shown);
  // Seven steps of 0.01 leave 0.93. The tolerance accepts five to seven steps, although 39 frames
  // have passed by now.
  EXPECT_NEAR(label->color.a, 0.94f, 0.0101f);
  EXPECT_GT(canvas->find_child("Text")->rect_transform()->anchoredPosition.y, 0);
  // Six more frames bring the total to 45, or 0.75 s, just past the removal at 0.7 s.
  b.seconds(0.1f);
  EXPECT_FALSE(shown);
}

TEST(TextPopup, BonusTextRisesEveryFrameWithoutFadingForTwoSeconds) {
  Skirmish b;
  LevelManager::Instance()->BonusHealth(30);
  GameObject* popup = b.find("DamageCanvas");
  ASSERT_NE(popup, nullptr);
  Ref<GameObject> shown(popup);
  Text* label = popup->find_child("Text")->get_component<Text>();
  EXPECT_EQ(label->text, "+30");
  b.seconds(1.9f);
  ASSERT_TRUE(shown);
  // At 60 frames a second, 114 steps of 1/60 add up to 1.9, so a step must run on every frame.
  EXPECT_NEAR(popup->find_child("Text")->rect_transform()->anchoredPosition.y, 1.9f, 0.05f);
  EXPECT_FLOAT_EQ(label->color.a, 1);
  b.seconds(0.2f);
  EXPECT_FALSE(shown);
}

TEST(TextPopup, ProjectileTextWithoutAHandedHitReadsTheFirstFlyingProjectile) {
  Skirmish b;
  b.spawn("enemies/grunt", {8, -6, 0});
  GameObject* arrow = b.find("Arrow1");
  arrow->set_position({0, -6, 0});
  arrow->set_active(true);  // bounds 10..20, no hit yet
  GameObject* canvas = b.spawn("texts/arrow_text", {0, 0, 0});
  b.frames(1);
  // stoi throws on an empty text, so the test also fails if the popup found no projectile to read.
  // The damage range excludes its upper bound, hence 10 to 19.
  int shown = std::stoi(canvas->find_child("Text")->get_component<Text>()->text);
  EXPECT_GE(shown, 10);
  EXPECT_LT(shown, 20);
}

}  // namespace
}  // namespace lk::test
