#pragma once
// The scene-object layers the game's code tells apart. The numbers are the content's own: the
// prefabs' "layer" fields and the never-meet pairs of assets/physics.json use the same ones.
namespace lk {

inline constexpr int kUnitLayer = 8;    // the player's units
inline constexpr int kEnemyLayer = 9;   // the enemies
inline constexpr int kTowerLayer = 10;  // the player's tower

}  // namespace lk
