#pragma once
// What --timings prints: start-up and the frames after it, in milliseconds.
#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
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
  // The frames after the first by their work (update and draw), in bins of kBinMs; the last bin
  // holds everything longer. Counting costs a steady frame nothing.
  static constexpr double kBinMs = 0.02;
  static constexpr std::size_t kBins = 10000;
  std::array<uint32_t, kBins> bins{};
  int64_t counted = 0;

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
    add_frame_ms(ms_between(began, now));
  }

  void add_frame_ms(double ms) {
    longest = std::max(longest, ms);
    const double bin = std::max(0.0, ms / kBinMs);
    ++bins[std::min(kBins - 1, static_cast<std::size_t>(bin))];
    ++counted;
  }

  // The work a share q (0..1) of the counted frames took at most (a bin's upper edge); 0 when
  // none were counted.
  double quantile_ms(double q) const {
    if (counted == 0) return 0;
    const auto wanted = static_cast<int64_t>(std::ceil(q * static_cast<double>(counted)));
    int64_t seen = 0;
    for (std::size_t i = 0; i < kBins; ++i) {
      seen += bins[i];
      if (seen >= std::max<int64_t>(wanted, 1)) return static_cast<double>(i + 1) * kBinMs;
    }
    return static_cast<double>(kBins) * kBinMs;
  }

  void print(int64_t frames) const {
    std::printf("first frame ms: %.2f\n", first_frame);
    std::printf("longest frame ms: %.2f\n", longest);
    if (counted > 0) {
      std::printf("frame ms median: %.2f\n", quantile_ms(0.5));
      std::printf("frame ms p95: %.2f\n", quantile_ms(0.95));
    }
    if (frames > 1)
      std::printf("cpu ms per frame: %.2f\n",
                  (cpu_ms() - cpu_after_first) / static_cast<double>(frames - 1));
    std::printf("frames: %lld\n", static_cast<long long>(frames));
  }
};

}  // namespace lk
