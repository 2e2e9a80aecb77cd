#pragma once
// Weak handles: slot index + generation, zero meaning null. A handle tests false once its target
// is destroyed, in O(1), and a reused slot never revives an old handle.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace lk {

class Behaviour;

class HandleTable {
 public:
  struct Slot {
    void* ptr = nullptr;
    uint32_t generation = 1;
  };

  HandleTable() { slots_.emplace_back(); }  // slot 0 is null

  uint32_t acquire(void* ptr) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    slots_[index].ptr = ptr;
    return index;
  }
  void release(uint32_t index) {
    slots_[index].ptr = nullptr;
    ++slots_[index].generation;
    free_.push_back(index);
  }
  uint32_t generation(uint32_t index) const { return slots_[index].generation; }
  void* get(uint32_t index, uint32_t generation) const {
    if (index == 0 || index >= slots_.size()) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? s.ptr : nullptr;
  }

 private:
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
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
