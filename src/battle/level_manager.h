#pragma once
// The battle scene's manager: battle gold, the unit templates of the saved levels, prices, spawn
// points and deployment positions, caps from the tower level, deployed counters, the enemy count,
// the win, lose and pause panels, deployment, outcome and the commanders' health bonus.
#include "platform/ui.h"
#include "shared/singleton.h"

namespace lk {

class LevelManager : public Singleton<LevelManager> {
 public:
  Prefab Warrior1, Warrior2, Warrior3, Warrior4;
  Prefab Archer1, Archer2, Archer3, Archer4;
  Prefab Assasin1, Assasin2, Assasin3, Assasin4;
  Prefab Commander1, Commander2, Commander3, Commander4;
  Prefab Fairy1, Fairy2, Fairy3, Fairy4;
  Prefab Mage1, Mage2, Mage3, Mage4;
  Prefab Totem1, Totem2, Totem3, Totem4;

  Ref<GameObject> ArcherSpawnPoint1, ArcherSpawnPoint2, ArcherSpawnPoint3, AssasinSpawnPoint,
      WarriorSpawnPoint, CommanderSpawnPoint, FairySpawnPoint, TotemSpawnPoint, TotemSpawnPoint2,
      ArcherSpawnPoint4, ArcherSpawnPoint5, ArcherSpawnPoint6, ArcherSpawnPoint7, ArcherSpawnPoint8;

  Vec3 FirstArcher, SecondArcher, ThirdArcher, FourthArcher, FifthArcher, SixthArcher,
      SeventhArcher, EightArcher, FirstAssasin, FirstWarrior, FirstCommander, FirstFairy,
      FirstTotem, SecondTotem;

  Ref<GameObject> Tower1, Tower2, Tower3, Tower4, Tower5, Tower6, Tower7, Tower8, Tower9, Tower10;

  int32_t spawnedArchers = 0;
  int32_t spawnedCommander = 0;
  int32_t maxArchersAvailable = 0;
  int32_t maxCommanderAvailable = 0;
  int32_t spawnedTotems = 0;
  int32_t maxTotemAvailable = 1;
  int32_t myGold = 0;
  Ref<Text> myGoldText;
  int32_t Assasinprice1 = 0, Warriorprice1 = 0, Archerprice1 = 0, Commanderprice1 = 0,
          Fairyprice1 = 0, Mageprice1 = 0, Totemprice1 = 0;
  static inline int32_t enemyCOUNT = 0;
  Ref<GameObject> WINPANEL, LOSEPANEL, PAUSEPANEL;
  Prefab healthCanvas;
  int32_t bonushealth = 0;
  int32_t reward = 0;
  Ref<Text> rewardText;
  // A short flash where a unit is deployed (none when unset).
  Prefab deployEffect;

  void on_create() override;
  void on_start() override;
  void on_update() override;

  void SpawnArcher1();
  void SpawnMage1();
  void SpawnWarrior();
  void SpawnAssasin();
  void SpawnCommander1();
  void SpawnFairy();
  void SpawnTotem();
  void Win();
  void Lose();
  void EarnRewards();
  // Pays and stores as EarnRewards does, then plays the next level (the menu after the last).
  void Next();
  void BonusHealth(int bonuss);
  void CONTINUE();
  // Whether the battle may pause now: no pause or result panel shown and no scene change
  // pending. Every way of pausing asks this; a pause on the way out would carry the stopped
  // clock into the next scene.
  bool may_pause() const;
  // Escape's pause: shows the pause panel and stops time, when the battle may pause.
  void pause();

  // The win or the lose panel is up.
  bool result_shown() const;
  // Units deployed in this battle.
  int deployments() const { return deployments_; }
  // The stars of the win shown (1..3), 0 before a win.
  int earned_stars() const { return stars_; }
  // The tower's health now as a share of its health when the battle was set up (0..1).
  double tower_health_left() const;

 private:
  // Spawn points whose lookup found no active object, one bit per point: nothing is deployed
  // there, so a missing point never costs gold or a slot.
  uint32_t missing_points_ = 0;
  // The tower shown for the saved tower level, and its health once the battle is set up (king
  // bonuses included): what the win's stars measure against.
  Ref<GameObject> tower_;
  int32_t tower_start_health_ = 0;
  int stars_ = 0;
  int deployments_ = 0;
  // The win's reward is paid: every later Collect or Next (a next level that failed to load
  // leaves the panel up) only leaves.
  bool paid_ = false;
  bool updated_ = false;  // the battle has had its first frame

  void find_point(int point);
  bool point_missing(int point) const { return (missing_points_ >> point) & 1u; }
  void deploy_to_archer_slot(const Prefab& unit, const char* unit_name, int32_t price);
  void deploy(const Prefab& unit, const char* unit_name, Vec3 position, int32_t price,
              int32_t* counter);
  void show_gold();
  // Pauses as Escape does when the window went away this frame, or in the battle's first frame
  // when it already was.
  void pause_if_interrupted();
  int32_t tower_health() const;
  // The reward and the unlock (and the level's best stars), saved together, once per battle.
  void collect();
  static void refresh_hud();
};

}  // namespace lk
