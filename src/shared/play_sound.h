#pragma once
// Plays a short sound of the scene's sound table by name. Declared here so the battle, its units,
// projectiles and the shop play sounds without reaching into the menus; it is defined beside the
// audio manager that owns the table (menus/audio_manager.cpp).
#include <string>

namespace lk {

class Engine;

// The scene's audio manager, found at every call; plays nothing when the scene has none.
void play_sound(Engine& engine, const std::string& name);

}  // namespace lk
