#pragma once
// The menu's keeper of the persistent economy: loads saved levels, prices, ranks and the tower
// level, shows the currency, sells upgrades, tower levels and price reductions, sets the volume,
// loads scenes, quits and resets all progress.
#include <string_view>

#include "platform/ui.h"
#include "shared/singleton.h"

namespace lk {

class Settings : public Singleton<Settings> {
 public:
  MixerGroup volMixer;
  Ref<Slider> volSlider;
  static inline float ArcherAttackSpeed = 0.8f;
  static inline float MeleeAttackSpeed = 0.8f;
  int32_t ArcheryUPGRADEPRICE = 0, ArcheryLOWERIGPRICE = 0, AssasinUPGRADEPRICE = 0,
          AssasinLOWERIGPRICE = 0, WarriorUPGRADEPRICE = 0, WarriorLOWERIGPRICE = 0,
          CommanderUPGRADEPRICE = 0, CommanderLOWERIGPRICE = 0, MageUPGRADEPRICE = 0,
          MageLOWERIGPRICE = 0, FairyUPGRADEPRICE = 0, FairyLOWERIGPRICE = 0, TotemUPGRADEPRICE = 0,
          TotemLOWERIGPRICE = 0;
  int32_t archeryLevel = 1, archeryPriceRank = 1, BASEarcherPrice = 0;
  int32_t totemLevel = 1, totemPriceRank = 1, BASEtotemPrice = 0;
  int32_t fairyLevel = 1, fairyPriceRank = 1, BASEfairyPrice = 0;
  int32_t mageLevel = 1, magePriceRank = 1, BASEmagePrice = 0;
  int32_t commanderLevel = 1, commanderPriceRank = 1, BASEcommanderPrice = 0;
  int32_t warriorLevel = 1, warriorPriceRank = 1, BASEwarriorPrice = 0;
  int32_t assasinLevel = 1, assasinPriceRank = 1, BASEassainPrice = 0;
  // Content (MainMenu.json), stored as a kind's price when none is; balancing may tune them.
  // Not battle/default_prices.h, the battle's fallback on a store that never had a price.
  int32_t archerINITIALPRICE = 0, assasinINITIALPRICE = 0, warriorINITIALPRICE = 0,
          commanderINITIALPRICE = 0, mageINITIALPRICE = 0, totemINITIALPRICE = 0,
          fairyINITIALPRICE = 0;
  int32_t towerLv = 1;
  static inline int32_t myCurrency = 0;
  static inline int32_t currentLEVEL = 1;
  Ref<Text> myCurrencytext;
  Prefab PARANYOKCANVAS;
  Prefab PURCHASEDCANVAS;

  void on_create() override;
  void on_start() override;
  void on_update() override;

  void ChangeVol(float volume);
  void LeveltoLOAD(int sceneIndex);
  void archeryLevelUPGRADE(int price);
  void totemLevelUPGRADE(int price);
  void fairyLevelUPGRADE(int price);
  void mageLevelUPGRADE(int price);
  void commanderLevelUPGRADE(int price);
  void warriorLevelUPGRADE(int price);
  void assasinLevelUPGRADE(int price);
  void towerLevelUPGRADE(int price);
  void lowerPriceArcher1(int cheaperPriceperUnit);
  void lowerPriceCommander1(int cheaperPriceperUnit);
  void lowerPriceWarrior1(int cheaperPriceperUnit);
  void lowerPriceAssasin1(int cheaperPriceperUnit);
  void RESETPLAYERPREFS();
  void QUIT();

  // What the next price reduction of a unit ("archery", "warrior", "assasin", "commander")
  // costs; 0 when none is left or the unit has none.
  int64_t reduction_price(std::string_view unit) const;

  // Clones a notice template at (-7, 0, 0).
  void show_notice(const Prefab& notice);

 private:
  void upgrade(int32_t& level, int32_t cost, const char* level_key, const char* price_key,
               int price, bool log_first);
  void reduce(int32_t& rank, int32_t cost, const char* rank_key, const char* price_key,
              int cheaperPriceperUnit);
};

}  // namespace lk
