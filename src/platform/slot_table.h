#pragma once
// Slots addressed by index + generation: removing a value bumps its slot's generation, so an
// old address never reaches the value that reuses the slot. Index 0 is never handed out (it
// stands for none). Freed slots are reused last-freed first.
#include <cstdint>
#include <utility>
#include <vector>

namespace lk {

template <class T>
class SlotTable {
 public:
  SlotTable() { slots_.emplace_back(); }

  uint32_t add(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value = std::move(value);
    s.live = true;
    return index;
  }
  // The index must hold a live value.
  void remove(uint32_t index) {
    Slot& s = slots_[index];
    s.value = {};
    s.live = false;
    ++s.generation;
    free_.push_back(index);
  }
  // Slots so far, the never handed out slot 0 included.
  uint32_t size() const { return static_cast<uint32_t>(slots_.size()); }
  uint32_t generation(uint32_t index) const {
    return index < slots_.size() ? slots_[index].generation : 0;
  }
  // The live value at the index, whatever its generation; null for none.
  T* live(uint32_t index) {
    if (index == 0 || index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    return s.live ? &s.value : nullptr;
  }
  const T* live(uint32_t index) const { return const_cast<SlotTable*>(this)->live(index); }
  T* get(uint32_t index, uint32_t generation) {
    T* v = live(index);
    return v && slots_[index].generation == generation ? v : nullptr;
  }
  const T* get(uint32_t index, uint32_t generation) const {
    return const_cast<SlotTable*>(this)->get(index, generation);
  }

 private:
  struct Slot {
    T value{};
    uint32_t generation = 1;
    bool live = false;
  };
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
};

}  // namespace lk
