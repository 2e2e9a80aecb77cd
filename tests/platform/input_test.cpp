// Scripted input: each event is seen in its own frame, in script order within a frame, and an
// event once past is gone, so a long scripted or built-in player's run keeps only what is to come.
#include "platform/input.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/probe.h"

namespace lk::test {
namespace {

ScriptEvent key_at(uint64_t frame, const std::string& key) {
  return {frame, ScriptEvent::Kind::Key, key, "", {}, 0};
}

TEST(InputScript, AnEventIsGoneOnceItsFrameHasRun) {
  World w;
  w->start("Start");
  w->input().add_event(key_at(1, "A"));
  w.frames(1);
  EXPECT_TRUE(w->input().get_key_down("A"));
  EXPECT_EQ(w->input().pending_events(), 0u);
}

TEST(InputScript, UnsortedScriptFiresEachEventInItsFrameInScriptOrder) {
  World w;
  w->start("Start");
  w->input().load_script(nlohmann::json::parse(R"([
    {"frame": 3, "key": "C"}, {"frame": 1, "key": "A"}, {"frame": 2, "press": [1, 1]},
    {"frame": 3, "key": "D"}, {"frame": 2, "press": [5, 6]}, {"frame": 2, "key": "B"}])"),
                         "script.json");
  EXPECT_EQ(w->input().pending_events(), 6u);
  const char* expected[][2] = {{"A", ""}, {"B", ""}, {"C", "D"}};
  for (int f = 0; f < 3; ++f) {
    w.frames(1);
    for (const char* k : {"A", "B", "C", "D"}) {
      const bool want = k == std::string(expected[f][0]) || k == std::string(expected[f][1]);
      EXPECT_EQ(w->input().get_key_down(k), want) << "frame " << f + 1 << " key " << k;
    }
    // Two presses in one frame: the later one in the script is where the pointer is.
    if (f == 1) {
      EXPECT_EQ(w->input().mouse_position(), (Vec2{5, 6}));
    }
  }
  EXPECT_EQ(w->input().pending_events(), 0u);
}

TEST(InputScript, EventForAFrameAlreadyRunNeverFires) {
  World w;
  w->start("Start");
  w.frames(3);
  w->input().add_event(key_at(2, "Late"));
  w->input().add_event(key_at(5, "Soon"));
  w->input().add_event(key_at(4, "Next"));
  w.frames(1);
  EXPECT_FALSE(w->input().get_key_down("Late"));
  EXPECT_TRUE(w->input().get_key_down("Next"));
  EXPECT_EQ(w->input().pending_events(), 1u);
  w.frames(1);
  EXPECT_TRUE(w->input().get_key_down("Soon"));
  EXPECT_EQ(w->input().pending_events(), 0u);
}

TEST(InputScript, LongRunKeepsOnlyWhatIsToCome) {
  World w;
  w->start("Start");
  nlohmann::json script = nlohmann::json::array();
  for (int f = 1; f <= 5000; ++f) script.push_back({{"frame", f}, {"key", "Space"}});
  w->input().load_script(script, "long.json");
  for (int f = 1; f <= 10000; ++f) {
    // A built-in player adds its next press as it goes.
    w->input().add_event(key_at(w->frame() + 1, "Fire"));
    w.frames(1);
    ASSERT_TRUE(w->input().get_key_down("Fire"));
    ASSERT_EQ(w->input().get_key_down("Space"), f <= 5000);
    ASSERT_EQ(w->input().pending_events(), f < 5000 ? 5000u - f : 0u) << "after frame " << f;
  }
}

}  // namespace
}  // namespace lk::test
