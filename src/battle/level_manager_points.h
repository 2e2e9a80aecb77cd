#pragma once
// The battle manager's spawn points: the scene name each is found by, the field that keeps it
// and the deployment position copied from it.
#include "battle/level_manager.h"

namespace lk::point {

struct Entry {
  const char* name;
  Ref<GameObject> LevelManager::*object;
  Vec3 LevelManager::*position;
};

// Archer slots 1..8 come first, so slot k is FirstArcherSlot + k.
enum : int { FirstArcherSlot = 0, Totem = 8, Totem2, Assasin, Warrior, Commander, Fairy, Count };

inline constexpr Entry kTable[Count] = {
    {"ArcherSpawnPoint1", &LevelManager::ArcherSpawnPoint1, &LevelManager::FirstArcher},
    {"ArcherSpawnPoint2", &LevelManager::ArcherSpawnPoint2, &LevelManager::SecondArcher},
    {"ArcherSpawnPoint3", &LevelManager::ArcherSpawnPoint3, &LevelManager::ThirdArcher},
    {"ArcherSpawnPoint4", &LevelManager::ArcherSpawnPoint4, &LevelManager::FourthArcher},
    {"ArcherSpawnPoint5", &LevelManager::ArcherSpawnPoint5, &LevelManager::FifthArcher},
    {"ArcherSpawnPoint6", &LevelManager::ArcherSpawnPoint6, &LevelManager::SixthArcher},
    {"ArcherSpawnPoint7", &LevelManager::ArcherSpawnPoint7, &LevelManager::SeventhArcher},
    {"ArcherSpawnPoint8", &LevelManager::ArcherSpawnPoint8, &LevelManager::EightArcher},
    {"TotemSpawnPoint", &LevelManager::TotemSpawnPoint, &LevelManager::FirstTotem},
    {"TotemSpawnPoint2", &LevelManager::TotemSpawnPoint2, &LevelManager::SecondTotem},
    {"AssasinSpawnPoint", &LevelManager::AssasinSpawnPoint, &LevelManager::FirstAssasin},
    {"WarriorSpawnPoint", &LevelManager::WarriorSpawnPoint, &LevelManager::FirstWarrior},
    {"CommanderSpawnPoint", &LevelManager::CommanderSpawnPoint, &LevelManager::FirstCommander},
    {"FairySpawnPoint", &LevelManager::FairySpawnPoint, &LevelManager::FirstFairy},
};

}  // namespace lk::point
