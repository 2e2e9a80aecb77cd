// Invocations and timed routines on game time, and what the time scale freezes.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/probe.h"

namespace lk::test {
namespace {

struct Sched : ::testing::Test {
  World w;
  Probe* x = nullptr;
  void SetUp() override {
    w->start("Other");
    x = w.find("X")->get_component<Probe>();
    w.frames(1);
    trace().clear();
  }
  int count(const std::string& line) {
    return static_cast<int>(std::count(trace().begin(), trace().end(), line));
  }
};

TEST_F(Sched, RepeatingInvocationFirstAfterDelayThenEveryPeriod) {
  x->invoke_repeating("Tick", 0.1f, 0.2f);
  // Frame times of 0.05 s: due at 0.1, 0.3, 0.5 after the start of the calls.
  std::vector<int> at;
  for (int f = 1; f <= 12; ++f) {
    w.frames(1, 0.05f);
    if (x->ticks != static_cast<int>(at.size())) at.push_back(f);
  }
  EXPECT_EQ(at, (std::vector<int>{2, 6, 10}));
  x->cancel_invokes();
  w.frames(20, 0.05f);
  EXPECT_EQ(x->ticks, 3);
}

TEST_F(Sched, DelayedInvocationRunsOnce) {
  x->invoke("Tick", 0.1f);
  w.frames(30);
  EXPECT_EQ(x->ticks, 1);
}

TEST_F(Sched, UnknownOperationIsAnErrorNotASilentNoOp) {
  x->invoke("Nope", 0.1f);
  EXPECT_TRUE(w->log().contains("invoke: Probe has no operation Nope without arguments"));
}

TEST_F(Sched, DeactivationStopsRoutinesButNotInvocations) {
  x->invoke_repeating("Tick", 0.0f, 0.1f);
  x->start_routine(x->wait_then(0.2f));
  w.frames(3);
  x->game_object().set_active(false);
  w.frames(30);
  EXPECT_EQ(count("x:waited"), 0);
  EXPECT_GE(x->ticks, 5);
}

TEST_F(Sched, TimeScaleZeroFreezesSecondsButNotFrames) {
  x->invoke("Tick", 0.1f);
  x->start_routine(x->wait_then(0.1f));
  x->start_routine(x->frames(3));
  w->set_time_scale(0);
  w.frames(10);
  EXPECT_EQ(x->ticks, 0);
  EXPECT_EQ(count("x:waited"), 0);
  EXPECT_EQ(count("x:frame"), 3);
  EXPECT_EQ(x->updates, 11);  // updates go on; only game time stands still
  EXPECT_EQ(x->fixed, 0);
  w->set_time_scale(1);
  w.frames(7);
  EXPECT_EQ(x->ticks, 1);
  EXPECT_EQ(count("x:waited"), 1);
}

TEST_F(Sched, RoutineRunsSynchronouslyUntilItsFirstWait) {
  x->start_routine(x->frames(1));
  EXPECT_EQ(count("x:frame"), 0);
  w.frames(1);
  EXPECT_EQ(count("x:frame"), 1);
}

TEST_F(Sched, DestroyedOwnerGetsNoFurtherCalls) {
  x->invoke_repeating("Tick", 0, 0.05f);
  x->start_routine(x->wait_then(0.05f));
  w->destroy(&x->game_object());
  w.frames(10);
  EXPECT_EQ(count("x:Tick"), 0);
  EXPECT_EQ(count("x:waited"), 0);
}

TEST_F(Sched, PhysicsStepsFollowTheFixedAccumulator) {
  int before = x->fixed;
  w.frames(60);  // one second
  EXPECT_EQ(x->fixed - before, 50);
  w.frames(1, 1.0f);  // a long frame is capped at 1/3 s
  EXPECT_EQ(x->fixed - before, 50 + 17);
}

// Routines belong to the engine of their owner: a second engine, alive or gone, changes neither
// their clock nor their frames.
TEST(RoutineEngines, EachEngineResumesItsOwnRoutinesOnItsOwnClock) {
  auto count = [](const std::string& line) {
    return static_cast<int>(std::count(trace().begin(), trace().end(), line));
  };
  World a;
  a->start("Other");
  Probe* pa = a.find("X")->get_component<Probe>();
  pa->label = "a";
  a.frames(60);  // a's clock stands at 1 s, the second engine's at 0
  {
    World b;
    b->start("Other");
    Probe* pb = b.find("X")->get_component<Probe>();
    pb->label = "b";
    trace().clear();
    pa->start_routine(pa->wait_then(0.5f));
    pb->start_routine(pb->wait_then(0.5f));
    a.frames(15);
    EXPECT_EQ(count("a:waited"), 0);
    b.frames(31);
    EXPECT_EQ(count("b:waited"), 1);
    EXPECT_EQ(count("a:waited"), 0);
  }
  pa->start_routine(pa->frames(2));
  a.frames(20);
  EXPECT_EQ(count("a:waited"), 1);
  EXPECT_EQ(count("a:frame"), 2);
}

}  // namespace
}  // namespace lk::test
