#pragma once
// Contacts by their pair of shapes: an open-addressed table (linear probing, deletion by shifting
// back), so that asking whether a pair already has a contact costs the same however many contacts
// either shape has. Keys are never 0.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lk {

class PairTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  static uint64_t key(uint32_t a, uint32_t b) {
    return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a);
  }

  uint32_t find(uint64_t k) const {
    if (slots_.empty()) return kNone;
    for (std::size_t i = home(k);; i = (i + 1) & mask()) {
      if (slots_[i].key == k) return slots_[i].value;
      if (slots_[i].key == 0) return kNone;
    }
  }

  // The key must not be in the table.
  void insert(uint64_t k, uint32_t value) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    std::size_t i = home(k);
    while (slots_[i].key != 0) i = (i + 1) & mask();
    slots_[i] = {k, value};
    ++count_;
  }

  void erase(uint64_t k) {
    if (slots_.empty()) return;
    std::size_t i = home(k);
    while (slots_[i].key != k) {
      if (slots_[i].key == 0) return;
      i = (i + 1) & mask();
    }
    // Later entries of the same run move up into the hole, unless their home lies after it.
    for (std::size_t j = (i + 1) & mask(); slots_[j].key != 0; j = (j + 1) & mask()) {
      const std::size_t h = home(slots_[j].key);
      const bool stays = i <= j ? (i < h && h <= j) : (i < h || h <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = {};
    --count_;
  }

  std::size_t size() const { return count_; }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = 0;
  };

  std::size_t mask() const { return slots_.size() - 1; }
  std::size_t home(uint64_t k) const {
    k *= 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(k ^ k >> 32) & mask();
  }
  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), {});
    count_ = 0;
    for (const Slot& s : old)
      if (s.key != 0) insert(s.key, s.value);
  }

  std::vector<Slot> slots_;  // a power of two of them
  std::size_t count_ = 0;
};

}  // namespace lk
