#pragma once
// A fixed pool of projectile clones. It fills once (or on every activation) by cloning one
// template amountToPool times and deactivating each clone; an inactive clone counts as free.
// Every pool class derives Pool<Self> and supplies its template fields, a `kConfig` and a
// `chosen_template()`.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/prefs.h"
#include "shared/singleton.h"

namespace lk {

enum class FillAt { Activation, FirstFrame };

struct PoolConfig {
  int32_t amountToPool;
  FillAt fill;
};

template <class Derived>
class Pool : public Singleton<Derived> {
 public:
  std::vector<Ref<GameObject>> pooledObjects;
  int32_t amountToPool = 0;

  Pool() { amountToPool = Derived::kConfig.amountToPool; }

  // The first clone that is not active in the scene, or null. Changes nothing.
  GameObject* GetPooledObject() const {
    for (const Ref<GameObject>& r : pooledObjects)
      if (GameObject* o = r.get(); o && !o->active_in_hierarchy()) return o;
    return nullptr;
  }

  void on_enable() override {
    if constexpr (Derived::kConfig.fill == FillAt::Activation) fill();
  }
  void on_start() override {
    if constexpr (Derived::kConfig.fill == FillAt::FirstFrame) fill();
  }

 protected:
  // The template of a unit level 1..3 read from the preference store (default 0), or none.
  const Prefab* by_saved_level(const char* key, std::initializer_list<const Prefab*> levels) {
    return by_index(this->engine().prefs().get_int(key, 0) - 1, levels);
  }
  static const Prefab* by_index(int32_t i, std::initializer_list<const Prefab*> choices) {
    if (i < 0 || i >= static_cast<int32_t>(choices.size())) return nullptr;
    return choices.begin()[i];
  }

 private:
  void fill() {
    const Prefab* chosen = static_cast<Derived*>(this)->chosen_template();
    if (!chosen || !chosen->root) return;
    const GameObject& t = *chosen->root;
    Engine& e = this->engine();
    for (int32_t i = 0; i < amountToPool; ++i) {
      GameObject* clone = e.clone(t, t.position(), t.rotation());
      clone->set_active(false);
      pooledObjects.emplace_back(clone);
    }
  }
};

}  // namespace lk
