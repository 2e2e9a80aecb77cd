#pragma once
// Managers reached by name derive from Singleton<T>: T::Instance() finds the one T on an active
// scene object the first time it is asked for and remembers it while it lives.
#include "platform/engine.h"

namespace lk {

template <class T>
class Singleton : public Behaviour {
 public:
  // The scene's manager of class T, or null when the loaded scenes hold none (searched again on
  // every access until one is found).
  static T* Instance() {
    Engine* e = Engine::current_or_null();
    if (!e) return nullptr;
    // The epoch first: a handle of an engine that has gone points into freed memory.
    if (epoch_ == e->epoch())
      if (T* cached = instance.get()) return cached;
    instance = Ref<T>(e->find_first<T>());
    epoch_ = e->epoch();
    return instance.get();
  }

  static inline Ref<T> instance;

 protected:
  Singleton() = default;
  Singleton(const Singleton& o) : Behaviour(o) {}

 private:
  // Handles of an engine that has gone must never be taken for the current one's.
  static inline uint64_t epoch_ = 0;
};

}  // namespace lk
