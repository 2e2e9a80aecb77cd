#pragma once
// The battle gold a unit costs when no price was ever stored. The manager charges these and the
// HUD shows them, so a label never differs from the price taken.
// This is the battle's own fallback (a battle started on a new store, as `--level N` does), not
// the game's starting prices: those are content, the menu's `Settings` fields
// `archerINITIALPRICE`... in assets/scenes/MainMenu.json, which balancing may tune. The numbers
// match today; keep the two apart rather than merging them.
#include <cstdint>

namespace lk::default_price {

inline constexpr int32_t Archer = 100;
inline constexpr int32_t Assasin = 150;
inline constexpr int32_t Warrior = 200;
inline constexpr int32_t Commander = 250;
inline constexpr int32_t Fairy = 250;
inline constexpr int32_t Mage = 250;
inline constexpr int32_t Totem = 250;

}  // namespace lk::default_price
