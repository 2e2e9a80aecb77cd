// The reward countdown across scenes, its label and claim button, and the claim itself.
#include "progression/timer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/input.h"
#include "progression/add_listener.h"
#include "progression/menu_world.h"
#include "progression/settings.h"
#include "shared/keys.h"

namespace lk::test {
namespace {

// Reads the text the player would see, so a test can tell a label the Timer has written from one
// still carrying the scene's own "editor".
std::string label(MenuWorld& w) {
  return w.at("Canvas/timeText").get_component<Text>()->text;
}
bool claim_shown(MenuWorld& w) {
  return w.at("Canvas/CLAIMREWARDBUTTON").active_self();
}

TEST(TimerTest, CountdownFormatsWholeMinutesAndSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  // Seconds are cut down, not rounded: 59.99 gives 00:59 and 61.5 gives 01:01. Below zero the text
  // stays at 00:00, and minutes may grow to three digits, as 6000 / 60 = 100 shows.
  for (const Case c :
       {Case{300, "05:00"}, Case{61.5f, "01:01"}, Case{9.9f, "00:09"}, Case{59.99f, "00:59"},
        Case{0, "00:00"}, Case{-4, "00:00"}, Case{6000, "100:00"}}) {
    char buf[16];
    format_countdown(c.seconds, buf);
    EXPECT_STREQ(buf, c.text) << c.seconds;
  }
}

TEST(TimerTest, LaunchFindsTheLabelWithinATenthAndHidesTheClaimButton) {
  MenuWorld w;
  w.start_menu();
  EXPECT_TRUE(Timer::timerIsRunning);
  EXPECT_EQ(label(w), "editor");
  EXPECT_TRUE(claim_shown(w));
  w.frames(6);  // the look-up at 0.1 s finds both
  EXPECT_FALSE(claim_shown(w));
  w.frames(1);
  EXPECT_EQ(label(w), "04:59");
  w.frames(60);
  EXPECT_EQ(label(w), "04:58");
  // The test itself runs 6 + 1 + 60 = 67 frames and expects 68 counted, so start_menu has already
  // spent one. That takes about 1.13 s off 300.
  EXPECT_NEAR(Timer::timeRemaining, 300 - 68.0f / 60, 1e-3);
}

TEST(TimerTest, RunningOutInTheMenuShowsTheClaimButtonAndZero) {
  MenuWorld w;
  w.start_menu();
  w.frames(10);
  // 0.05 s is three frames at 60 a second, so four frames are sure to pass zero.
  Timer::timeRemaining = 0.05f;
  w.frames(4);
  EXPECT_FALSE(Timer::timerIsRunning);
  EXPECT_TRUE(claim_shown(w));
  EXPECT_EQ(label(w), "00:00");
  w.frames(20);  // the look-up keeps it shown
  EXPECT_TRUE(claim_shown(w));
}

TEST(TimerTest, RunningOutInABattleShowsNothingAndTheMenuKeepsTheEditorLook) {
  MenuWorld w;
  w.start_menu();
  Timer* timer = Timer::Instance.get();
  w->load_scene(1);
  w.frames(1);
  ASSERT_EQ(w->scene_name(), "Level1");
  EXPECT_EQ(Timer::Instance.get(), timer);  // survived the load
  // The countdown ends while Level1 is loaded. Back in the menu it is already stopped, so nothing
  // rewrites the label or hides the button there.
  Timer::timeRemaining = 0.05f;
  w.frames(10);
  EXPECT_FALSE(Timer::timerIsRunning);

  w->load_scene(0);
  w.frames(12);
  EXPECT_EQ(Timer::Instance.get(), timer);
  int timers = 0;
  for (Timer* t : w->find_all<Timer>()) timers += t != nullptr;
  EXPECT_EQ(timers, 1);  // the menu's own Timer removed itself
  EXPECT_TRUE(w.find("Timer") != nullptr);
  EXPECT_TRUE(claim_shown(w));
  EXPECT_EQ(label(w), "editor");
}

TEST(TimerTest, CountdownRunsInASceneWithoutLabelAndStandsStillWhilePaused) {
  MenuWorld w;
  w.start_menu();
  w->load_scene(1);
  w.frames(1);
  const float before = Timer::timeRemaining;
  w.frames(60);
  EXPECT_NEAR(Timer::timeRemaining, before - 1.0f, 1e-3);
  w->set_time_scale(0);
  // A minute's worth of frames at time scale 0 must take nothing off the countdown.
  w.frames(3600);
  EXPECT_NEAR(Timer::timeRemaining, before - 1.0f, 1e-3);
  w->set_time_scale(1);
  w.frames(60);
  EXPECT_NEAR(Timer::timeRemaining, before - 2.0f, 1e-3);
  EXPECT_TRUE(Timer::timerIsRunning);
}

// A faster battle shows N game frames in one picture: the countdown, which players read as real
// time, takes game time divided by the speed, and still stands still while paused.
TEST(TimerTest, AFasterBattleCountsDownAtWallTime) {
  for (int speed = 1; speed <= 3; ++speed) {
    SCOPED_TRACE(std::to_string(speed) + "x");
    MenuWorld w;
    w.prefs().set_int("gameSpeed", speed);
    w.start_menu();
    w->load_scene(1);
    w.frames(1);
    const float before = Timer::timeRemaining;
    w.frames(60 * speed);  // one second of wall time
    EXPECT_NEAR(Timer::timeRemaining, before - 1.0f, 1e-3);
    w->set_time_scale(0);
    w.frames(600);
    EXPECT_NEAR(Timer::timeRemaining, before - 1.0f, 1e-3);
  }
  MenuWorld w;
  w.prefs().set_int("gameSpeed", 3);
  w.start_menu();
  const float before = Timer::timeRemaining;
  w.frames(60);
  EXPECT_NEAR(Timer::timeRemaining, before - 1.0f, 1e-3) << "the menu runs at 1x";
}

TEST(TimerTest, ClaimPaysTheRewardHidesTheButtonAndRestartsTheCountdown) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, 40);
  w.start_menu();
  w.frames(6);
  Timer::timeRemaining = 0;
  w.frames(2);
  ASSERT_TRUE(claim_shown(w));
  ASSERT_FALSE(Timer::timerIsRunning);
  w.frames(15);  // a button that has just appeared takes no click for a quarter of a second

  // The click is dated one frame ahead so that the single frame run below handles it.
  const uint64_t at = w->frame() + 1;
  w->input().add_event({at, ScriptEvent::Kind::Click, "", "Canvas/CLAIMREWARDBUTTON", {}, 0});
  w.frames(1);
  // The reward adds 100 to the 40 saved before the menu started, and both the live amount and the
  // saved one must show it.
  EXPECT_EQ(Settings::myCurrency, 140);
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 140);
  EXPECT_FALSE(claim_shown(w));
  EXPECT_TRUE(Timer::timerIsRunning);
  // The claiming frame may already count one step of 1/60 s, about 0.017, which the tolerance of
  // 0.02 allows.
  EXPECT_NEAR(Timer::timeRemaining, 300, 0.02f);
  EXPECT_EQ(label(w), "04:59");
  w.frames(1);
  EXPECT_EQ(w.at("Canvas/Currency").get_component<Text>()->text, "140");
}

TEST(TimerTest, AClaimWhileTheCountdownRunsPaysNothing) {
  MenuWorld w;
  w.prefs().set_int(keys::myCurrency, 40);
  w.start_menu();
  // The button is shown as made until the first look-up hides it.
  ASSERT_TRUE(claim_shown(w));
  w->input().add_event(
      {w->frame() + 1, ScriptEvent::Kind::Click, "", "Canvas/CLAIMREWARDBUTTON", {}, 0});
  w.frames(1);
  // The direct call goes past the button, so the refusal has to come from CLAIMREWARD itself.
  w.get<addlistener>().CLAIMREWARD();
  EXPECT_EQ(w.prefs().get_int(keys::myCurrency), 40);
  EXPECT_EQ(Settings::myCurrency, 40);
  EXPECT_TRUE(Timer::timerIsRunning);
  EXPECT_GT(Timer::timeRemaining, 299);
}

}  // namespace
}  // namespace lk::test
