/*
 * Each class gives Pool<> the template to clone, and shooters then draw inactive clones through
 * GetPooledObject. Three pools choose by a saved unit level, one by an index field, and the rest
 * have a single fixed template. The choice is made when the pool fills, so a later change of level
 * leaves the existing clones as they are. With no template the pool adds no clones, and an empty
 * pool gives its shooter null.
 */
#pragma once
// The fifteen projectile pools, one per projectile kind. They share Pool<> and differ only in
// their template fields, how the template is chosen, when they fill and their default size.
#include "projectiles/pool.h"

namespace lk {

class ObjectPool : public Pool<ObjectPool> {
 public:
  // Each activation reads the level again and adds 50 clones to those already listed.
  static constexpr PoolConfig kConfig{50, FillAt::Activation};
  Prefab arrow1, arrow2, arrow3;
  const Prefab* chosen_template() {
    // Level 2 becomes index 1 and picks arrow2; an unsaved level reads as 0, becomes -1 and picks
    // nothing.
    return by_saved_level("ArcherLevel", {&arrow1, &arrow2, &arrow3});
  }
};

class ObjectPool2 : public Pool<ObjectPool2> {
 public:
  // With all three clones in flight, launch_pooled gets null and that shot is skipped.
  static constexpr PoolConfig kConfig{3, FillAt::FirstFrame};
  Prefab fire1;
  // The pointer is never null, even for an unset template; fill() then stops at the missing root.
  const Prefab* chosen_template() { return &fire1; }
};

class ObjectPool3 : public Pool<ObjectPool3> {
 public:
  static constexpr PoolConfig kConfig{50, FillAt::FirstFrame};
  Prefab fairy1, fairy2, fairy3;
  const Prefab* chosen_template() {
    return by_saved_level("FairyLevel", {&fairy1, &fairy2, &fairy3});
  }
};

class ObjectPool4 : public Pool<ObjectPool4> {
 public:
  static constexpr PoolConfig kConfig{30, FillAt::FirstFrame};
  // A field of its own, separate from the fairy2 of ObjectPool3, so each has to be set.
  Prefab fairy2;
  const Prefab* chosen_template() { return &fairy2; }
};

class ObjectPool5 : public Pool<ObjectPool5> {
 public:
  static constexpr PoolConfig kConfig{30, FillAt::FirstFrame};
  Prefab fairy3;
  const Prefab* chosen_template() { return &fairy3; }
};

class ObjectPool6 : public Pool<ObjectPool6> {
 public:
  // The size is only a starting value: the constructor copies it to amountToPool, and fill() reads
  // that member.
  static constexpr PoolConfig kConfig{30, FillAt::FirstFrame};
  Prefab mage1, mage2, mage3;
  const Prefab* chosen_template() { return by_saved_level("MageLevel", {&mage1, &mage2, &mage3}); }
};

class ObjectPool7 : public Pool<ObjectPool7> {
 public:
  static constexpr PoolConfig kConfig{20, FillAt::FirstFrame};
  Prefab mage2;
  const Prefab* chosen_template() { return &mage2; }
};

class ObjectPool8 : public Pool<ObjectPool8> {
 public:
  static constexpr PoolConfig kConfig{3, FillAt::FirstFrame};
  Prefab mage3;
  const Prefab* chosen_template() { return &mage3; }
};

class ObjectPool9 : public Pool<ObjectPool9> {
 public:
  static constexpr PoolConfig kConfig{3, FillAt::FirstFrame};
  Prefab fire2;
  const Prefab* chosen_template() { return &fire2; }
};

class ObjectPoolE1 : public Pool<ObjectPoolE1> {
 public:
  static constexpr PoolConfig kConfig{50, FillAt::FirstFrame};
  Prefab spell1;
  const Prefab* chosen_template() { return &spell1; }
};

class ObjectPoolE2 : public Pool<ObjectPoolE2> {
 public:
  static constexpr PoolConfig kConfig{60, FillAt::FirstFrame};
  Prefab spell2;
  const Prefab* chosen_template() { return &spell2; }
};

class ObjectPoolE3 : public Pool<ObjectPoolE3> {
 public:
  static constexpr PoolConfig kConfig{70, FillAt::FirstFrame};
  Prefab spell3;
  const Prefab* chosen_template() { return &spell3; }
};

class ObjectPoolE4 : public Pool<ObjectPoolE4> {
 public:
  static constexpr PoolConfig kConfig{40, FillAt::FirstFrame};
  Prefab spell4;
  const Prefab* chosen_template() { return &spell4; }
};

class ObjectPoolE5 : public Pool<ObjectPoolE5> {
 public:
  static constexpr PoolConfig kConfig{20, FillAt::FirstFrame};
  Prefab spell5;
  const Prefab* chosen_template() { return &spell5; }
};

// Its selector counts from 0, unlike the unit levels of the preference-driven pools.
class ObjectPoolEnemy : public Pool<ObjectPoolEnemy> {
 public:
  // Filling happens on activation, so enemyArcherlevel has to be set before then. The default 0
  // picks arrow1, 2 picks arrow3, and 3 or a negative value leaves the pool without a template.
  static constexpr PoolConfig kConfig{50, FillAt::Activation};
  int32_t enemyArcherlevel = 0;
  Prefab arrow1, arrow2, arrow3;
  const Prefab* chosen_template() {
    return by_index(enemyArcherlevel, {&arrow1, &arrow2, &arrow3});
  }
};

}  // namespace lk
