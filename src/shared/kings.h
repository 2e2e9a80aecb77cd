#pragma once
// The nine kings a player can pick (numbered as the saved "kralselections" value and the
// battle's markers k1..k9), and the bonuses they grant. king_selected() tests the battle's
// markers (progression/coins_manager.h).
#include <cstdint>

namespace lk::king {

inline constexpr int MeleeSpeed = 1;   // melee units attack faster
inline constexpr int ArcherSpeed = 2;  // archers attack faster
inline constexpr int Treasurer = 3;    // more gold per kill; a sturdier tower
inline constexpr int StartGold = 4;    // the battle starts with more gold
inline constexpr int Damage = 6;       // every attacker hits harder
inline constexpr int Critical = 7;     // critical hits twice as likely
inline constexpr int TwoTotems = 8;    // two totems may be placed
inline constexpr int Health = 9;       // player units and the tower have half again their health
inline constexpr int Count = 9;

inline constexpr float kSpeedBonus = 0.08f;  // added to the attack speed multiplier
inline constexpr int32_t kGoldBonus = 5;     // per kill
inline constexpr int32_t kTowerHealthBonus = 50;
inline constexpr int32_t kStartGoldBonus = 250;

// The damage king adds a fifth (rounded down) to both damage bounds.
constexpr void add_damage_bonus(int32_t& lo, int32_t& hi) {
  lo += lo / 5;
  hi += hi / 5;
}

}  // namespace lk::king
