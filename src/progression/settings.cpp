/*
 * Loads the player's progress from the preference store into the Settings fields and sells
 * upgrades and price reductions for currency. on_create() reads the next level, balance and rates;
 * on_start() then reads each unit kind's level, rank and price and fills in missing entries. The
 * unit handlers only choose fields and keys for upgrade() or reduce(), which scale the cost by the
 * current level or rank, compare it with the stored balance, and write progress, unit price and
 * balance in one PrefBatch. Fields and entries move together, so the next purchase is priced from
 * the new level.
 */
#include "progression/settings.h"

#include <charconv>
#include <cstdint>

#include "platform/audio.h"
#include "platform/prefs.h"
#include "progression/currency.h"
#include "progression/gold_per_second.h"
#include "progression/stored_value.h"
#include "shared/keys.h"
#include "shared/play_sound.h"

namespace lk {

namespace {

// Currency cost multiplier of an upgrade from level 1, 2, 3; 0 where none is sold.
int64_t upgrade_multiplier(int32_t level) {
  // With a cost of 100 the upgrades cost 100, 300 and 600; level 4 is the last.
  switch (level) {
    case 1:
      return 1;
    case 2:
      return 3;
    case 3:
      return 6;
    default:
      return 0;
  }
}

// Multiplier of a price reduction from rank 1, 2, 3; 0 where none is sold.
int64_t reduction_multiplier(int32_t rank) {
  // With a cost of 100 the reductions cost 100, 200 and 400; rank 4 is the last.
  switch (rank) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 0;
  }
}

}  // namespace

void Settings::on_create() {
  PrefStore& p = engine().prefs();
  MeleeAttackSpeed = p.get_float(keys::MeleeAttackSpeed, 0.8f);
  ArcherAttackSpeed = p.get_float(keys::ArcherAttackSpeed, 0.8f);
  // Below 1 every level would be locked.
  currentLEVEL = stored_at_least(p, engine().log(), keys::currentLVL, 1, 1);
  myCurrency = p.get_int(keys::myCurrency);
  GoldPerSecond::goldpersecond = p.get_int(keys::goldpersecond, 10);
}

void Settings::on_start() {
  PrefStore& p = engine().prefs();
  // A missing level reads as 1 here; writing it makes the entry exist, so the read without a
  // default in towerLevelUPGRADE() finds it too.
  if (p.get_int(keys::TowerLevel, 1) == 1) p.set_int(keys::TowerLevel, 1);
  towerLv = p.get_int(keys::TowerLevel, 1);

  // The three references bind to Settings fields, so filling a row in the loop below fills the
  // fields themselves. The initial price is only copied.
  struct Kind {
    int32_t& level;
    int32_t& rank;
    int32_t& base;
    int32_t initial;
    const char* level_key;
    const char* rank_key;
    const char* price_key;
  };
  const Kind kinds[] = {
      {commanderLevel, commanderPriceRank, BASEcommanderPrice, commanderINITIALPRICE,
       keys::commanderLevel, keys::commanderPriceRank, keys::Commanderprice1},
      {warriorLevel, warriorPriceRank, BASEwarriorPrice, warriorINITIALPRICE, keys::warriorLevel,
       keys::warriorPriceRank, keys::Warriorprice1},
      {assasinLevel, assasinPriceRank, BASEassainPrice, assasinINITIALPRICE, keys::assasinLevel,
       keys::assasinPriceRank, keys::Assainprice1},
      {archeryLevel, archeryPriceRank, BASEarcherPrice, archerINITIALPRICE, keys::ArcherLevel,
       keys::archeryPriceRank, keys::Archerprice1},
      {totemLevel, totemPriceRank, BASEtotemPrice, totemINITIALPRICE, keys::totemLevel,
       keys::totemPriceRank, keys::Totemprice1},
      {mageLevel, magePriceRank, BASEmagePrice, mageINITIALPRICE, keys::MageLevel,
       keys::magePriceRank, keys::Mageprice1},
      {fairyLevel, fairyPriceRank, BASEfairyPrice, fairyINITIALPRICE, keys::FairyLevel,
       keys::fairyPriceRank, keys::Fairyprice1},
  };
  for (const Kind& k : kinds) {
    k.level = p.get_int(k.level_key, 1);
    k.rank = p.get_int(k.rank_key, 1);
    k.base = p.get_int(k.price_key);
    // A stored 0 cannot be told from a missing price: both get the initial one.
    if (p.get_int(k.price_key) == 0) {
      p.set_int(k.price_key, k.initial);
      k.base = p.get_int(k.price_key);
    }
    // The level entry is made to exist, but the rank is not: until the first reduction a missing
    // rank must be read with a default of 1.
    if (p.get_int(k.level_key, 1) == 1) p.set_int(k.level_key, 1);
  }

  if (Slider* s = volSlider.get()) s->set_value(p.get_float(keys::MVolume, 1));
  engine().audio().set_mixer_float("volume", p.get_float(keys::MVolume));
}

void Settings::on_update() {
  // Read from the store on every update, so the label follows whatever changed the entry.
  myCurrency = engine().prefs().get_int(keys::myCurrency);
  if (Text* label = myCurrencytext.get()) {
    // Large enough for the longest int32, -2147483648, at 11 characters. to_chars writes no
    // terminator, so the text is assigned by its two ends.
    char buf[16];
    auto end = std::to_chars(buf, buf + sizeof buf, myCurrency).ptr;
    label->text.assign(buf, end);
  }
}

void Settings::show_notice(const Prefab& notice) {
  if (notice) engine().clone(notice, Vec3{-7, 0, 0}, Quat{});
}

void Settings::ChangeVol(float volume) {
  PrefStore& p = engine().prefs();
  p.set_float(keys::MVolume, volume);
  engine().audio().set_mixer_float("volume", p.get_float(keys::MVolume));
}

void Settings::LeveltoLOAD(int sceneIndex) {
  engine().load_scene(sceneIndex);
}

void Settings::QUIT() {
  engine().quit();
}

void Settings::RESETPLAYERPREFS() {
  engine().prefs().delete_all();
}

// `cost` is scaled and paid in currency, while `price` is added to the unit's stored price. At
// level 2 with a cost of 100 the total is 300: a balance of 350 drops to 50 and the level becomes
// 3. The last level and a short balance are refused with the same notice.
void Settings::upgrade(int32_t& level, int32_t cost, const char* level_key, const char* price_key,
                       int price, bool log_first) {
  const int64_t multiplier = upgrade_multiplier(level);
  // The multiplier is 64 bits wide, so six times a large int32 cost cannot overflow before the
  // comparison.
  const int64_t total = multiplier * cost;
  PrefStore& p = engine().prefs();
  if (multiplier == 0 || stored_currency(p) < total) {
    show_notice(PARANYOKCANVAS);
    return;
  }
  // Must come before the increment below, which changes the level tested here.
  if (log_first && level == 1) engine().log().info("ARCHERYUPGRADED");
  {
    // The inner scope ends the batch before the sound and the notice.
    PrefBatch batch(p);
    p.set_int(level_key, level + 1);
    // The caller's field has to follow the entry, since the field picks the next multiplier.
    ++level;
    change_currency(p, -total);
    p.set_int(price_key, saturating_add(p.get_int(price_key), price));
  }
  play_sound(engine(), "PURCHASE");
  show_notice(PURCHASEDCANVAS);
}

void Settings::archeryLevelUPGRADE(int price) {
  upgrade(archeryLevel, ArcheryUPGRADEPRICE, keys::ArcherLevel, keys::Archerprice1, price, true);
}
void Settings::totemLevelUPGRADE(int price) {
  upgrade(totemLevel, TotemUPGRADEPRICE, keys::totemLevel, keys::Totemprice1, price, false);
}
void Settings::fairyLevelUPGRADE(int price) {
  upgrade(fairyLevel, FairyUPGRADEPRICE, keys::FairyLevel, keys::Fairyprice1, price, false);
}
void Settings::mageLevelUPGRADE(int price) {
  upgrade(mageLevel, MageUPGRADEPRICE, keys::MageLevel, keys::Mageprice1, price, false);
}
void Settings::commanderLevelUPGRADE(int price) {
  upgrade(commanderLevel, CommanderUPGRADEPRICE, keys::commanderLevel, keys::Commanderprice1, price,
          false);
}
void Settings::warriorLevelUPGRADE(int price) {
  upgrade(warriorLevel, WarriorUPGRADEPRICE, keys::warriorLevel, keys::Warriorprice1, price, false);
}
void Settings::assasinLevelUPGRADE(int price) {
  upgrade(assasinLevel, AssasinUPGRADEPRICE, keys::assasinLevel, keys::Assainprice1, price, false);
}

// Here `price` is the whole currency cost, with no multiplier. Levels 1 to 8 can be raised, so 9
// is the last, and there the refusal notice appears whatever the balance. At level 8 with a price
// and balance of 400, the tower reaches level 9 and the balance 0.
void Settings::towerLevelUPGRADE(int price) {
  PrefStore& p = engine().prefs();
  if (towerLv >= 1 && towerLv <= 8 && stored_currency(p) >= price) {
    {
      PrefBatch batch(p);
      p.set_int(keys::TowerLevel, towerLv + 1);
      ++towerLv;
      change_currency(p, -int64_t{price});
    }
    show_notice(PURCHASEDCANVAS);
    play_sound(engine(), "PURCHASE");
  } else {
    show_notice(PARANYOKCANVAS);
  }
  engine().log().info(std::to_string(p.get_int(keys::TowerLevel)));
}

// `cost` is scaled and paid in currency, while `cheaperPriceperUnit` comes off the unit's stored
// price. At rank 3 with a cost of 100 and a balance of 500, 400 is paid, 100 is left and the rank
// becomes 4.
void Settings::reduce(int32_t& rank, int32_t cost, const char* rank_key, const char* price_key,
                      int cheaperPriceperUnit) {
  const int64_t multiplier = reduction_multiplier(rank);
  // Past the last rank a press does nothing and shows no notice, unlike in upgrade().
  if (multiplier == 0) return;
  const int64_t total = multiplier * cost;
  PrefStore& p = engine().prefs();
  // Refused like an upgrade: a short balance never goes (further) below zero.
  if (stored_currency(p) < total) {
    show_notice(PARANYOKCANVAS);
    return;
  }
  // Lives to the end of the function, so it covers the price, the rank and the balance.
  PrefBatch batch(p);
  p.set_int(price_key, saturating_add(p.get_int(price_key), -int64_t{cheaperPriceperUnit}));
  p.set_int(rank_key, rank + 1);
  ++rank;
  change_currency(p, -total);
}

// Uses the same multiplier and costs as reduce(), so the result is what the next press would
// charge: at rank 2 with a cost of 100 it is 200. An unknown unit and a finished reduction both
// give 0.
int64_t Settings::reduction_price(std::string_view unit) const {
  struct Reduction {
    std::string_view unit;
    const int32_t& rank;
    int32_t cost;
  };
  const Reduction all[] = {{"archery", archeryPriceRank, ArcheryLOWERIGPRICE},
                           {"warrior", warriorPriceRank, WarriorLOWERIGPRICE},
                           {"assasin", assasinPriceRank, AssasinLOWERIGPRICE},
                           {"commander", commanderPriceRank, CommanderLOWERIGPRICE}};
  for (const Reduction& r : all)
    if (r.unit == unit) return reduction_multiplier(r.rank) * r.cost;
  return 0;
}

// Reductions exist for four unit kinds; a further one needs a handler here and a row in
// reduction_price().
void Settings::lowerPriceArcher1(int cheaperPriceperUnit) {
  reduce(archeryPriceRank, ArcheryLOWERIGPRICE, keys::archeryPriceRank, keys::Archerprice1,
         cheaperPriceperUnit);
}
void Settings::lowerPriceCommander1(int cheaperPriceperUnit) {
  reduce(commanderPriceRank, CommanderLOWERIGPRICE, keys::commanderPriceRank, keys::Commanderprice1,
         cheaperPriceperUnit);
}
void Settings::lowerPriceWarrior1(int cheaperPriceperUnit) {
  reduce(warriorPriceRank, WarriorLOWERIGPRICE, keys::warriorPriceRank, keys::Warriorprice1,
         cheaperPriceperUnit);
}
void Settings::lowerPriceAssasin1(int cheaperPriceperUnit) {
  reduce(assasinPriceRank, AssasinLOWERIGPRICE, keys::assasinPriceRank, keys::Assainprice1,
         cheaperPriceperUnit);
}

}  // namespace lk
