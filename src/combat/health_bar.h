#pragma once
// The small bar over a unit, the tower or an enemy, and the battle-wide bar of enemies still to
// be killed.
#include "platform/assets.h"
#include "platform/ui.h"
#include "shared/singleton.h"

namespace lk {

class HealthBar : public Behaviour {
 public:
  Ref<Slider> slider;
  Gradient gradient;
  Ref<Image> fill;

  void SetMaxHealth(int health);
  void SetHealth(int health);
};

class EnemyHealthBar : public Singleton<EnemyHealthBar> {
 public:
  Ref<Slider> slider;
  Gradient gradient;
  Ref<Image> fill;

  void on_start() override;
  void on_update() override;

  void SetMaxHealth();
  void SetHealth();
};

}  // namespace lk
