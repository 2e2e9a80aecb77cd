#include "platform/frame_pacer.h"

#include <gtest/gtest.h>

namespace lk {
namespace {

// Runs frames that each take `work` seconds on a made-up clock that the pacer's waits advance;
// returns how many frames were presented within `seconds`.
int frames_within(FramePacer& pacer, double work, double seconds) {
  double now = 0;
  int frames = 0;
  while (true) {
    now += work;
    if (now > seconds) return frames;
    ++frames;
    now += pacer.wait_after(now);
  }
}

TEST(FramePacer, UnknownOrNonsenseRatesMeanSixtyHertz) {
  for (double hz : {0.0, -5.0, 1.0, 1e9}) {
    SCOPED_TRACE(hz);
    EXPECT_DOUBLE_EQ(FramePacer(hz).interval(), 1.0 / 60);
  }
  EXPECT_DOUBLE_EQ(FramePacer(144).interval(), 1.0 / 144);
}

// A driver that ignores vsync returns from present at once: the pacer alone holds the rate.
TEST(FramePacer, InstantFramesRunAtTheRefreshRate) {
  struct Case {
    double hz, work;
  } cases[] = {{60, 0}, {60, 0.001}, {144, 0}, {30, 0.02}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hz);
    FramePacer pacer(c.hz);
    int n = frames_within(pacer, c.work, 10);
    EXPECT_LE(n, 10 * c.hz + 1);
    EXPECT_GE(n, 10 * c.hz - 1);
  }
}

TEST(FramePacer, SleepsTheRestOfTheFrame) {
  FramePacer pacer(50);  // 20 ms frames
  EXPECT_EQ(pacer.wait_after(1.000), 0);
  EXPECT_NEAR(pacer.wait_after(1.005), 0.015, 1e-9);
  EXPECT_NEAR(pacer.wait_after(1.030), 0.010, 1e-9);
}

// Slow frames never sleep, and one long stall does not make the following frames rush.
TEST(FramePacer, LateFramesDoNotSleepOrCatchUp) {
  FramePacer pacer(50);
  pacer.wait_after(0);
  EXPECT_EQ(pacer.wait_after(0.5), 0);  // a 500 ms stall
  EXPECT_NEAR(pacer.wait_after(0.501), 0.019, 1e-9);
  double now = 0.52;
  for (int i = 0; i < 100; ++i) {  // every frame takes longer than the interval
    now += 0.03;
    EXPECT_EQ(pacer.wait_after(now), 0) << "frame " << i;
  }
}

// A vsync'd present lands a hair after each deadline (59.9 Hz display, 60 Hz assumed): no waits
// pile up on top of the blocking present.
TEST(FramePacer, VsyncJustPastTheDeadlineAddsNoWait) {
  FramePacer pacer(60);
  double now = 0;
  for (int i = 0; i < 600; ++i) {
    now += 1.0 / 59.9;
    EXPECT_EQ(pacer.wait_after(now), 0) << "frame " << i;
  }
}

}  // namespace
}  // namespace lk
