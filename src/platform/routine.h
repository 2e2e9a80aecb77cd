#pragma once
// Timed routines as C++20 coroutines: `co_await wait_seconds(0.1f)` (game time) and
// `co_await next_frame()`. A routine runs synchronously until its first wait. Frames come from a
// pool, so starting one in a steady battle allocates nothing. A wait only records what it waits
// for; the engine that runs the routine turns it into a wake time on its own clock.
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace lk {

enum class RoutineWait { None, Seconds, Frame };

class Routine {
 public:
  struct promise_type {
    RoutineWait wait = RoutineWait::None;
    float seconds = 0;  // of the wait just begun, until the runner sets the wake time
    bool scheduled = false;
    double wake_time = 0;
    uint64_t wake_frame = 0;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept;

    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      handle_ = o.handle_;
      o.handle_ = {};
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  bool done() const { return !handle_ || handle_.done(); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(float seconds) {
  return {seconds};
}
inline NextFrame next_frame() {
  return {};
}

// Frame pool statistics (for benchmarks and tests).
std::size_t routine_pool_allocations();

}  // namespace lk
