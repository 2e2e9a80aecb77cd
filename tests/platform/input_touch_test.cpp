// Fingers and window changes in the input: their script form (and what it refuses), the state
// they leave (one pointer per finger, the window away or back), and a resize reaching the
// screen size that layout, pointer mapping and the dump use.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/dump.h"
#include "platform/content_error.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "support/device_events.h"
#include "support/probe.h"

namespace lk::test {
namespace {

using json = nlohmann::json;

// Each case is one malformed event in an array of its own, loaded into a new World with no scene
// started. Loading itself must throw ContentError, so no frame has to run before a bad script is
// noticed.
TEST(InputTouchScript, MalformedTouchAndWindowEventsAreRefusedNamingTheField) {
  struct Case {
    const char* event;
    // Where the message must point, as a JSON pointer into the script array. "/0" alone blames the
    // whole event, as for one that is both a window change and a key.
    const char* pointer;
  };
  // The finger cases cover a missing, negative, fractional and too large number: 4294967296 is
  // 2^32, one past the largest unsigned 32-bit value. A size belongs to "resized" alone, where it
  // must be present, whole and within limits that 8 and 9000 both break.
  const Case cases[] = {
      {R"({"frame": 1, "touch": "tap", "at": [1, 1], "finger": 1})", "/0/touch"},
      {R"({"frame": 1, "touch": "down", "finger": 1})", "/0/at"},
      {R"({"frame": 1, "touch": "down", "at": [1], "finger": 1})", "/0/at"},
      {R"({"frame": 1, "touch": "down", "at": [1, 1]})", "/0/finger"},
      {R"({"frame": 1, "touch": "up", "at": [1, 1], "finger": -1})", "/0/finger"},
      {R"({"frame": 1, "touch": "up", "at": [1, 1], "finger": 1.5})", "/0/finger"},
      {R"({"frame": 1, "touch": "up", "at": [1, 1], "finger": 4294967296})", "/0/finger"},
      {R"({"frame": 1, "key": "A", "finger": 1})", "/0/finger"},
      {R"({"frame": 1, "window": "minimised"})", "/0/window"},
      {R"({"frame": 1, "window": "resized"})", "/0/size"},
      {R"({"frame": 1, "window": "resized", "size": [8, 720]})", "/0/size"},
      {R"({"frame": 1, "window": "resized", "size": [1280, 9000]})", "/0/size"},
      {R"({"frame": 1, "window": "resized", "size": [1280.5, 720]})", "/0/size"},
      {R"({"frame": 1, "window": "focus_lost", "size": [1280, 720]})", "/0/size"},
      {R"({"frame": 1, "window": "hidden", "key": "A"})", "/0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    World w;
    try {
      w->input().load_script(json::array({json::parse(c.event)}), "script.json");
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      const std::string what = e.what();
      // rfind from position 0 is a prefix test. The closing colon makes the pointer match whole;
      // without it, "/0" would also accept an error about "/0/window".
      EXPECT_EQ(what.rfind(std::string("script.json:") + c.pointer + ":", 0), 0u) << what;
    }
  }
}

TEST(InputTouchScript, RecordingsWriteWhatScriptsRead) {
  const ScriptEvent touch = touch_event(0, TouchPhase::Move, 2, {10.5f, 20});
  const ScriptEvent resize = window_event(0, WindowChange::Resized, 1024, 768);
  // The frame written is the first argument, 7, not the 0 the event carries, so a recorder can
  // stamp events itself. 10.5 is exact in binary, so the JSON values can be compared without a
  // tolerance.
  EXPECT_EQ(device_event_json(7, touch),
            json::parse(R"({"frame": 7, "touch": "move", "at": [10.5, 20.0], "finger": 2})"));
  EXPECT_EQ(device_event_json(8, resize),
            json::parse(R"({"frame": 8, "window": "resized", "size": [1024, 768]})"));
  EXPECT_EQ(device_event_json(9, window_event(0, WindowChange::FocusGained)),
            json::parse(R"({"frame": 9, "window": "focus_gained"})"));
  World w;
  w->start("Start");
  // The written events are read back. Finger 2 has to go down in frame 1, because the move in
  // frame 2 would be ignored for a finger that is not down.
  w->input().load_script(json::array({device_event_json(1, touch_event(0, TouchPhase::Down, 2, {})),
                                      device_event_json(2, touch), device_event_json(3, resize)}),
                         "recording.json");
  w.frames(2);
  ASSERT_EQ(w->input().fingers().size(), 1u);
  EXPECT_EQ(w->input().fingers()[0].pointer.position, (Vec2{10.5f, 20}));
  w.frames(1);
  EXPECT_EQ(w->config().screen_width, 1024);
}

// A started world whose events take effect straight away: at_next overwrites each event's frame
// with the coming one and runs just that frame. On return the tests see the state those events
// left, so the 0 they pass as a frame has no meaning.
struct Touches : World {
  Touches() { engine->start("Start"); }
  void at_next(std::initializer_list<ScriptEvent> events) {
    for (ScriptEvent e : events) {
      e.frame = engine->frame() + 1;
      engine->input().add_event(e);
    }
    frames(1);
  }
  const Input& in() { return engine->input(); }
};

TEST(InputTouch, EachFingerIsAPointerAndFire1FollowsThemAll) {
  Touches w;
  w.at_next({touch_event(0, TouchPhase::Down, 1, {10, 10}),
             touch_event(0, TouchPhase::Down, 2, {50, 60})});
  ASSERT_EQ(w.in().fingers().size(), 2u);
  EXPECT_TRUE(w.in().get_button_down("Fire1"));
  EXPECT_FALSE(w.in().pointer().pressed) << "the mouse pointer is not a finger";
  EXPECT_EQ(w.in().fingers()[1].finger, 2);
  EXPECT_EQ(w.in().fingers()[1].pointer.position, (Vec2{50, 60}));

  // Finger 1 lifts while finger 2 stays down, so Fire1 remains held and is not pressed anew. The
  // lifted finger keeps its entry for this frame with released set; a frame later it is dropped
  // and finger 2 moves from index 1 to index 0.
  w.at_next({touch_event(0, TouchPhase::Up, 1, {12, 12})});
  EXPECT_FALSE(w.in().get_button_down("Fire1"));
  EXPECT_TRUE(w.in().get_button("Fire1"));
  EXPECT_TRUE(w.in().fingers()[0].pointer.released);
  w.frames(1);
  ASSERT_EQ(w.in().fingers().size(), 1u) << "a lifted finger is gone the frame after";
  EXPECT_TRUE(w.in().fingers()[0].pointer.held);

  w.at_next({touch_event(0, TouchPhase::Up, 2, {50, 60})});
  w.frames(1);
  EXPECT_TRUE(w.in().fingers().empty());
  EXPECT_FALSE(w.in().get_button("Fire1"));
}

TEST(InputTouch, AMoveOrLiftOfAFingerNeverDownIsIgnored) {
  Touches w;
  w.at_next(
      {touch_event(0, TouchPhase::Move, 4, {1, 1}), touch_event(0, TouchPhase::Up, 4, {1, 1})});
  EXPECT_TRUE(w.in().fingers().empty());
  EXPECT_FALSE(w.in().get_button("Fire1"));
}

TEST(InputTouch, NoMoreFingersThanAScreenTracks) {
  Touches w;
  // Twelve fingers land in the same frame and the list must stop at kMaxFingers, so the test
  // depends on that limit being no more than 12.
  for (int32_t f = 1; f <= 12; ++f)
    w->input().add_event(touch_event(w->frame() + 1, TouchPhase::Down, f, {1, 1}));
  w.frames(1);
  EXPECT_EQ(w.in().fingers().size(), Input::kMaxFingers);
}

TEST(InputWindow, AwayWhileUnfocusedOrHiddenAndLeftOnlyInTheFrameItWent) {
  Touches w;
  EXPECT_FALSE(w.in().window_away());
  w.at_next({window_event(0, WindowChange::FocusLost)});
  EXPECT_TRUE(w.in().window_away());
  EXPECT_TRUE(w.in().window_left());
  w.frames(1);
  EXPECT_TRUE(w.in().window_away());
  EXPECT_FALSE(w.in().window_left());
  // Focus and visibility are tracked apart: regaining focus does not bring back a window hidden in
  // the same frame. Being hidden counts as leaving again, although the window was already away
  // from the lost focus.
  w.at_next({window_event(0, WindowChange::Hidden), window_event(0, WindowChange::FocusGained)});
  EXPECT_TRUE(w.in().window_away()) << "still hidden";
  EXPECT_TRUE(w.in().window_left());
  w.at_next({window_event(0, WindowChange::Shown)});
  EXPECT_FALSE(w.in().window_away());
  EXPECT_FALSE(w.in().window_left());
}

// "Always" sits at (500, 300) from the centre of a 1280x720 canvas: at 1024x768 the canvas is
// scaled by 0.8 and letterboxed 96 px from the top.
TEST(InputWindow, AResizeChangesTheScreenThePointerAndTheDumpUse) {
  World w(std::string(LK_FIXTURES) + "/ui");
  w->start("Panels");
  w.frames(1);
  Button& always = *w.find("Canvas/Always")->get_component<Button>();
  int clicks = 0;
  always.add_listener([&] { ++clicks; });
  w->input().add_event(window_event(w->frame() + 1, WindowChange::Resized, 1024, 768));
  // The touch is aimed with the new size: the centre is (512, 384), so x = 512 + 500 * 0.8 = 912
  // and y = 384 - 300 * 0.8 = 144, as screen y runs downwards. At 1280x720 the button's centre was
  // (1140, 60). The resize is queued first in the same frame, and the down and up together make
  // one click.
  w->input().add_event(touch_event(w->frame() + 1, TouchPhase::Down, 1, {912, 144}));
  w->input().add_event(touch_event(w->frame() + 1, TouchPhase::Up, 1, {912, 144}));
  w.frames(1);
  EXPECT_EQ(clicks, 1);
  Vec2 c;
  ASSERT_TRUE(w->ui().screen_center(*w.find("Canvas/Always"), c));
  EXPECT_NEAR(c.x, 912, 0.01);
  EXPECT_NEAR(c.y, 144, 0.01);
  // The view spans the full window, although the canvas itself is letterboxed inside it.
  EXPECT_EQ(make_dump(*w)["screen"],
            json::parse(R"({"size": [1024, 768], "view": [0.0, 0.0, 1024.0, 768.0]})"));
}

}  // namespace
}  // namespace lk::test
