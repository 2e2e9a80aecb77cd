#pragma once
// The battle gold a unit costs when no price was ever stored. The manager charges these and the
// HUD shows them, so a label never differs from the price taken.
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
