#pragma once
// A battle over the combat fixture root, with helpers to place combatants and read sounds.
#include <functional>
#include <string>

#include "platform/audio.h"
#include "platform/content.h"
#include "support/probe.h"

namespace lk::test {

// Loaded and one frame in, so every pool has filled.
struct Skirmish : World {
  explicit Skirmish(const std::string& scene = "Lane", uint64_t seed = 1,
                    const std::function<void(Engine&)>& before_start = {})
      : World(std::string(LK_FIXTURES) + "/combat", seed) {
    if (before_start) before_start(*engine);
    engine->start(scene);
    frames(1);
  }
  GameObject* spawn(const std::string& prefab, Vec3 at) {
    return engine->clone(engine->content().prefab(prefab), at, Quat{});
  }
  template <class T>
  T* on(const std::string& path) {
    GameObject* o = find(path);
    return o ? o->get_component<T>() : nullptr;
  }
  int plays(const std::string& sound) const {
    int n = 0;
    for (const SoundPlay& p : engine->audio().plays()) n += p.name == sound;
    return n;
  }
  // Seconds of 1/60 s frames.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace lk::test
