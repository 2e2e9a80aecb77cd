/*
 * Coroutine frames get their memory from a shared pool, and the waits leave their request in the
 * routine's promise. A wait sets no wake time itself: it clears `scheduled`, which tells the
 * runner that there is a new request to convert.
 */
#include "platform/routine.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace lk {

namespace {

// Size classes of 64 bytes; freed frames go back to their class's free list.
struct FramePool {
  // Indexed by size class; each list holds only blocks that are free at the moment.
  std::vector<std::vector<void*>> free_lists;
  std::size_t allocations = 0;

  ~FramePool() {
    for (auto& list : free_lists)
      for (void* p : list) ::operator delete(p);
  }

  // Rounds up, so 64 bytes are class 1 and 65 bytes class 2, a block of 128 bytes.
  static std::size_t size_class(std::size_t size) { return (size + 63) / 64; }

  void* allocate(std::size_t size) {
    std::size_t c = size_class(size);
    if (c < free_lists.size() && !free_lists[c].empty()) {
      void* p = free_lists[c].back();
      free_lists[c].pop_back();
      return p;
    }
    ++allocations;
    return ::operator new(c * 64);
  }
  // The size must be the one given to allocate, or the block lands in the wrong class and is later
  // handed out for a frame it cannot hold.
  void release(void* p, std::size_t size) {
    std::size_t c = size_class(size);
    if (c >= free_lists.size()) free_lists.resize(c + 1);
    free_lists[c].push_back(p);
  }
};

FramePool& pool() {
  static FramePool p;
  return p;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  return pool().allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
  pool().release(p, size);
}

void Routine::promise_type::unhandled_exception() noexcept {
  std::fprintf(stderr, "lanekeep: exception escaped a timed routine\n");
  std::terminate();
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = RoutineWait::Seconds;
  p.seconds = seconds;
  p.scheduled = false;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = RoutineWait::Frame;
  p.scheduled = false;
}

std::size_t routine_pool_allocations() {
  return pool().allocations;
}

}  // namespace lk
