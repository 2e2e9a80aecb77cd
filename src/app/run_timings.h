#pragma once
// What --timings prints: start-up and the frames after it, in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace lk {

struct RunTimings {
  using Clock = std::chrono::steady_clock;

  Clock::time_point start = Clock::now();
  double first_frame = 0;
  double longest = 0;  // one frame's work, its wait for the display's pace left out
  double cpu_after_first = 0;

  static double ms_between(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
  }
  static double cpu_ms() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

  void frame_done(int64_t frame, Clock::time_point began) {
    auto now = Clock::now();
    if (frame == 1) {
      first_frame = ms_between(start, now);
      cpu_after_first = cpu_ms();
      return;
    }
    longest = std::max(longest, ms_between(began, now));
  }

  void print(int64_t frames) const {
    std::printf("first frame ms: %.2f\n", first_frame);
    std::printf("longest frame ms: %.2f\n", longest);
    if (frames > 1)
      std::printf("cpu ms per frame: %.2f\n",
                  (cpu_ms() - cpu_after_first) / static_cast<double>(frames - 1));
    std::printf("frames: %lld\n", static_cast<long long>(frames));
  }
};

}  // namespace lk
