#pragma once
// Weak handles: slot index + generation, zero meaning null. A handle tests false once its target
// is destroyed, in O(1), and a reused slot never revives an old handle.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/slot_table.h"

namespace lk {

class Behaviour;

// The engine's table of objects and behaviours.
class HandleTable {
 public:
  uint32_t acquire(void* ptr) { return slots_.add(ptr); }
  void release(uint32_t index) { slots_.remove(index); }
  uint32_t generation(uint32_t index) const { return slots_.generation(index); }
  void* get(uint32_t index, uint32_t generation) const {
    void* const* p = slots_.get(index, generation);
    return p ? *p : nullptr;
  }

 private:
  SlotTable<void*> slots_;
};

struct HandleId {
  const HandleTable* table = nullptr;
  uint32_t index = 0;
  uint32_t generation = 0;
  void* get() const { return table ? table->get(index, generation) : nullptr; }
  bool operator==(const HandleId& o) const {
    return table == o.table && index == o.index && generation == o.generation;
  }
};

// Weak handle to a scene object (GameObject) or a behaviour/component. Default is null.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) {
    if (target) id_ = target->handle_id();
  }

  T* get() const {
    void* p = id_.get();
    // Behaviour slots hold a Behaviour*; the cast keeps multiple inheritance correct.
    if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<Behaviour, T>)
      return p ? static_cast<T*>(static_cast<Behaviour*>(p)) : nullptr;
    else
      return static_cast<T*>(p);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }

  const HandleId& id() const { return id_; }
  static Ref from_id(HandleId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  HandleId id_;
};

}  // namespace lk
