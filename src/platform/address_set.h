#pragma once
// A set of addresses, for telling whether an entry of a long list is one of a few without reading
// what the entry points to (in a big scene that read is a cache miss per entry).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lk {

class AddressSet {
 public:
  void insert(const void* p) {
    if (2 * (count_ + 1) > slots_.size()) grow();
    if (place(slots_, key(p))) ++count_;
  }
  bool contains(const void* p) const {
    if (count_ == 0) return false;
    const uintptr_t k = key(p);
    for (std::size_t i = start(k, slots_.size());; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == k) return true;
      if (slots_[i] == 0) return false;
    }
  }
  std::size_t size() const { return count_; }
  void clear() {
    if (count_ == 0) return;
    slots_.assign(slots_.size(), 0);
    count_ = 0;
  }

 private:
  // Zero marks a free slot; no object lives at address zero.
  static uintptr_t key(const void* p) { return reinterpret_cast<uintptr_t>(p); }
  static std::size_t start(uintptr_t k, std::size_t n) {
    return static_cast<std::size_t>((k >> 4) * 0x9E3779B97F4A7C15ull >> 20) & (n - 1);
  }
  // False when it was there already.
  static bool place(std::vector<uintptr_t>& slots, uintptr_t k) {
    for (std::size_t i = start(k, slots.size());; i = (i + 1) & (slots.size() - 1)) {
      if (slots[i] == k) return false;
      if (slots[i] == 0) {
        slots[i] = k;
        return true;
      }
    }
  }
  void grow() {
    std::vector<uintptr_t> bigger(slots_.empty() ? 64 : 2 * slots_.size(), 0);
    for (uintptr_t k : slots_)
      if (k) place(bigger, k);
    slots_.swap(bigger);
  }

  std::vector<uintptr_t> slots_;  // a power of two of them
  std::size_t count_ = 0;
};

}  // namespace lk
