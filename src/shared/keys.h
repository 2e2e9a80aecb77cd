#pragma once
// Every preference key the game reads or writes, in one place. The spellings are the saved
// game's own and must not change (the assassin's price key really is "Assainprice1").
namespace lk::keys {

// Unit levels 1..4.
inline constexpr const char* ArcherLevel = "ArcherLevel";
inline constexpr const char* warriorLevel = "warriorLevel";
inline constexpr const char* assasinLevel = "assasinLevel";
inline constexpr const char* commanderLevel = "commanderLevel";
inline constexpr const char* MageLevel = "MageLevel";
inline constexpr const char* FairyLevel = "FairyLevel";
inline constexpr const char* totemLevel = "totemLevel";

// Battle-gold prices.
inline constexpr const char* Archerprice1 = "Archerprice1";
inline constexpr const char* Warriorprice1 = "Warriorprice1";
inline constexpr const char* Assainprice1 = "Assainprice1";
inline constexpr const char* Commanderprice1 = "Commanderprice1";
inline constexpr const char* Mageprice1 = "Mageprice1";
inline constexpr const char* Fairyprice1 = "Fairyprice1";
inline constexpr const char* Totemprice1 = "Totemprice1";

// Price ranks 1..4 (one more than the reductions bought).
inline constexpr const char* archeryPriceRank = "archeryPriceRank";
inline constexpr const char* warriorPriceRank = "warriorPriceRank";
inline constexpr const char* assasinPriceRank = "assasinPriceRank";
inline constexpr const char* commanderPriceRank = "commanderPriceRank";
inline constexpr const char* magePriceRank = "magePriceRank";
inline constexpr const char* fairyPriceRank = "fairyPriceRank";
inline constexpr const char* totemPriceRank = "totemPriceRank";

inline constexpr const char* myCurrency = "myCurrency";
inline constexpr const char* currentLVL = "currentLVL";
inline constexpr const char* TowerLevel = "TowerLevel";
inline constexpr const char* kralselections = "kralselections";
// Ownership of kings 2..9; king 1 is always owned.
inline constexpr const char* kral[10] = {nullptr, nullptr, "kral2", "kral3", "kral4",
                                         "kral5", "kral6", "kral7", "kral8", "kral9"};
inline constexpr const char* goldpersecond = "goldpersecond";
inline constexpr const char* ArcherAttackSpeed = "ArcherAttackSpeed";
inline constexpr const char* MeleeAttackSpeed = "MeleeAttackSpeed";
inline constexpr const char* MVolume = "MVolume";

}  // namespace lk::keys
