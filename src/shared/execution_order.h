#pragma once
// Execution orders of the classes whose creation steps depend on each other (lower runs first
// wherever several behaviours start together). Everything else runs at 0.
namespace lk::order {

// King markers must be active before the battle manager and the tower's health read them.
inline constexpr int CoinsManager = -100;
// Sound sources exist before any behaviour plays a sound in its creation step.
inline constexpr int AudioManager = -90;
// Static copies of saved values are loaded before menu behaviours read them.
inline constexpr int Settings = -60;
// Writes missing level keys before the pools choose their templates.
inline constexpr int LevelManager = -50;
// Lays out the health labels once every unit has moved and shown its health this frame.
inline constexpr int HealthLabels = 100;

}  // namespace lk::order
