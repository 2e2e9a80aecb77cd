// The player called away: the window losing focus or hidden pauses a running battle as Escape
// does (the pause panel shows, Continue resumes), but not the menu, not over a result panel and not
// while a scene change is pending; a battle that starts while the window is away starts paused.
// The sound holds while the window is away.
#include <gtest/gtest.h>

#include "battle_world.h"
#include "platform/audio.h"
#include "support/device_events.h"

namespace lk::test {
namespace {

void tell(World& w, WindowChange change) {
  w->input().add_event(window_event(w->frame() + 1, change));
  w.frames(1);
}

bool paused(Battle& b) {
  return b.at("Canvas/PausePanel")->active_self() && b.w->time_scale() == 0;
}

TEST(Interruption, FocusLostOrHiddenPausesTheBattleUntilContinue) {
  for (WindowChange away : {WindowChange::FocusLost, WindowChange::Hidden}) {
    SCOPED_TRACE(static_cast<int>(away));
    Battle b("Battle1");
    b.w.frames(10);
    tell(b.w, away);
    ASSERT_TRUE(paused(b));
    const double paused_at = b.w->time();
    // Coming back does not resume by itself: the player does.
    tell(b.w, away == WindowChange::FocusLost ? WindowChange::FocusGained : WindowChange::Shown);
    b.w.frames(30);
    EXPECT_TRUE(paused(b));
    EXPECT_EQ(b.w->time(), paused_at);
    b.click("Canvas/PausePanel/Continue");
    EXPECT_FALSE(b.at("Canvas/PausePanel")->active_self());
    EXPECT_EQ(b.w->time_scale(), 1);
    b.w.frames(1);
    EXPECT_GT(b.w->time(), paused_at);
  }
}

TEST(Interruption, ComingBackOrResizingDoesNotPause) {
  for (WindowChange change : {WindowChange::FocusGained, WindowChange::Shown}) {
    Battle b("Battle1");
    tell(b.w, change);
    EXPECT_FALSE(paused(b)) << static_cast<int>(change);
  }
  Battle b("Battle1");
  b.w->input().add_event(window_event(b.w->frame() + 1, WindowChange::Resized, 1024, 768));
  b.w.frames(1);
  EXPECT_FALSE(paused(b));
}

TEST(Interruption, AResultPanelIsNotPaused) {
  for (const char* result : {"Canvas/WinPanel", "Canvas/LosePanel"}) {
    SCOPED_TRACE(result);
    Battle b("Battle1");
    b.at(result)->set_active(true);
    tell(b.w, WindowChange::FocusLost);
    EXPECT_FALSE(b.at("Canvas/PausePanel")->active_self());
    EXPECT_EQ(b.w->time_scale(), 1);
  }
}

// A pause there would carry a stopped clock into the next scene.
TEST(Interruption, APendingSceneChangeIsNotPaused) {
  Battle b("Battle1");
  b.w->load_scene_async(0);  // the menu, swapped in two frames later
  tell(b.w, WindowChange::FocusLost);
  EXPECT_TRUE(b.w->scene_change_pending());
  EXPECT_FALSE(b.at("Canvas/PausePanel")->active_self());
  EXPECT_EQ(b.w->time_scale(), 1);
  b.w.frames(2);
  EXPECT_EQ(b.w->scene_name(), "MainMenu");
  EXPECT_EQ(b.w->time_scale(), 1);
}

TEST(Interruption, ABattleStartedWhileTheWindowIsAwayStartsPaused) {
  for (WindowChange away : {WindowChange::FocusLost, WindowChange::Hidden}) {
    SCOPED_TRACE(static_cast<int>(away));
    Battle b("Battle1", {}, false);
    b.w->input().add_event(window_event(1, away));
    b.w.frames(1);
    EXPECT_TRUE(paused(b));
  }
  // The window went away while the battle was being left for another one.
  Battle b("Battle1");
  b.w->load_scene_async(2);
  tell(b.w, WindowChange::FocusLost);
  EXPECT_FALSE(paused(b));
  b.w.frames(1);
  ASSERT_EQ(b.w->scene_name(), "Battle2");
  EXPECT_TRUE(paused(b));
  // Once it has run, an unfocused window does not pause it again: only a new loss does.
  b.click("Canvas/PausePanel/Continue");
  b.w.frames(5);
  EXPECT_FALSE(paused(b));
}

TEST(Interruption, TheMenuKeepsItsClocks) {
  World w(Battle::root());
  w->start("MainMenu");
  w.frames(1);
  const double before = w->time();
  tell(w, WindowChange::FocusLost);
  tell(w, WindowChange::Hidden);
  w.frames(10);
  EXPECT_EQ(w->time_scale(), 1);
  EXPECT_GT(w->time(), before);
}

TEST(Interruption, TheSoundHoldsWhileTheWindowIsAway) {
  World w(Battle::root());
  w->start("MainMenu");
  w.frames(1);
  EXPECT_FALSE(w->audio().paused());
  tell(w, WindowChange::FocusLost);
  EXPECT_TRUE(w->audio().paused());
  tell(w, WindowChange::Hidden);
  tell(w, WindowChange::FocusGained);
  EXPECT_TRUE(w->audio().paused()) << "still hidden";
  tell(w, WindowChange::Shown);
  EXPECT_FALSE(w->audio().paused());
}

}  // namespace
}  // namespace lk::test
