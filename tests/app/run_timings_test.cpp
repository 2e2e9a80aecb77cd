/*
 * Feeds each case's frame times to a fresh RunTimings and checks the two quantiles it reports,
 * from an empty run, expected as 0, to a frame past its range, expected as 200 ms.
 */
#include "app/run_timings.h"

#include <gtest/gtest.h>

#include <vector>

namespace lk {
namespace {

std::vector<double> one_to_a_hundred_ms() {
  std::vector<double> out;
  for (int ms = 1; ms <= 100; ++ms) out.push_back(ms);
  return out;
}

std::vector<double> nineteen_short_and_one_long() {
  // With 20 samples the 95th percentile has rank 0.95 * 20 = 19, the last of the short frames, so
  // the 90 ms one stays just above it.
  std::vector<double> out(19, 1.0);
  out.push_back(90.0);
  return out;
}

// The median and the 95th percentile --timings prints, to within a bin.
TEST(RunTimings, MedianAndP95OfTheFramesWork) {
  struct Case {
    const char* name;
    std::vector<double> frames_ms;
    double median, p95;
  };
  const Case cases[] = {
      {"none counted", {}, 0, 0},
      {"one frame", {3.0}, 3.0, 3.0},
      {"1 to 100 ms", one_to_a_hundred_ms(), 50.0, 95.0},
      {"one long frame in twenty moves neither", nineteen_short_and_one_long(), 1.0, 1.0},
      {"beyond the last bin", {500.0}, 200.0, 200.0},
  };
  for (const Case& c : cases) {
    RunTimings t;
    for (double ms : c.frames_ms) t.add_frame_ms(ms);
    EXPECT_NEAR(t.quantile_ms(0.5), c.median, 1.5 * RunTimings::kBinMs) << c.name;
    EXPECT_NEAR(t.quantile_ms(0.95), c.p95, 1.5 * RunTimings::kBinMs) << c.name;
  }
}

}  // namespace
}  // namespace lk
