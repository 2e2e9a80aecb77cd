// Pausing on Escape (the device's back key) and resuming through the pause panel's button.
#include <gtest/gtest.h>

#include "battle_world.h"

namespace lk::test {
namespace {

TEST(Pause, EscapeTwiceThenContinue) {
  Battle b("Battle1");
  GameObject* panel = b.at("Canvas/PausePanel");
  ASSERT_FALSE(panel->active_self());

  b.key("Escape");
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(b.w->time_scale(), 0);
  double paused_at = b.w->time();

  b.key("Escape");  // the panel is showing: nothing changes
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(b.w->time_scale(), 0);
  b.w.frames(30);
  EXPECT_EQ(b.w->time(), paused_at);

  b.click("Canvas/PausePanel/Continue");
  EXPECT_FALSE(panel->active_self());
  EXPECT_EQ(b.w->time_scale(), 1);
  b.w.frames(1);
  EXPECT_GT(b.w->time(), paused_at);

  b.key("Escape");  // a later press pauses again
  EXPECT_TRUE(panel->active_self());
  EXPECT_EQ(b.w->time_scale(), 0);
}

TEST(Pause, EscapeWhileThePanelShowsDoesNothing) {
  Battle b("Battle1");
  b.at("Canvas/PausePanel")->set_active(true);
  b.key("Escape");
  EXPECT_EQ(b.w->time_scale(), 1);
}

TEST(Pause, OtherKeysDoNotPause) {
  Battle b("Battle1");
  b.key("Space");
  EXPECT_FALSE(b.at("Canvas/PausePanel")->active_self());
  EXPECT_EQ(b.w->time_scale(), 1);
}

}  // namespace
}  // namespace lk::test
