#pragma once
// SDL's own allocations (SDL_ttf's and the sound clips included), counted while a test
// runs: what is held at a frame's busiest, or after a load, shows here, whereas the caches'
// figures only say what they keep.
#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>

namespace lk {

class SdlHeap {
 public:
  SdlHeap() {
    SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
    SDL_SetMemoryFunctions(on_malloc, on_calloc, on_realloc, on_free);
  }
  ~SdlHeap() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
  SdlHeap(const SdlHeap&) = delete;
  SdlHeap& operator=(const SdlHeap&) = delete;

  // Starts a new busiest mark from what is held now.
  void mark() { peak_ = live_.load(); }
  long long live() const { return live_; }
  long long peak() const { return peak_; }

 private:
  static void add(void* p) {
    if (!p) return;
    long long now = live_ += static_cast<long long>(malloc_usable_size(p));
    long long seen = peak_;
    while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
    }
  }
  // Blocks allocated before counting began only lower the count: a bound stays a bound.
  static void remove(void* p) {
    if (p) live_ -= static_cast<long long>(malloc_usable_size(p));
  }
  static void* on_malloc(size_t n) {
    void* p = malloc_(n);
    add(p);
    return p;
  }
  static void* on_calloc(size_t n, size_t size) {
    void* p = calloc_(n, size);
    add(p);
    return p;
  }
  static void* on_realloc(void* old, size_t n) {
    remove(old);
    void* p = realloc_(old, n);
    add(p ? p : old);
    return p;
  }
  static void on_free(void* p) {
    remove(p);
    free_(p);
  }
  static inline SDL_malloc_func malloc_ = nullptr;
  static inline SDL_calloc_func calloc_ = nullptr;
  static inline SDL_realloc_func realloc_ = nullptr;
  static inline SDL_free_func free_ = nullptr;
  static inline std::atomic<long long> live_ = 0, peak_ = 0;
};

}  // namespace lk
