// The SDL window's input translation. Needs a display (Xvfb in CI jobs that have one), so every
// test skips when DISPLAY is unset.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/log.h"
#include "platform/video.h"

namespace lk {
namespace {

// Feeds hand-made SDL events to a real window and checks what poll turns them into. SetUp opens
// the window, presents a 640x480 list so that positions have a picture to map to, drains the
// events of the opening and finds the window's SDL id. The push helpers then queue events under
// that id, a poll fills an InputFrame, and the test reads it. Later tests present a mixed scene
// and try to open a window under an unusable driver.
class SdlWindowInput : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running, so the tests use window without a
    // null check.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY";
    log.echo = false;
    // A 320x180 window showing a 640x480 picture: scale 0.375, bars 40 px wide left and right.
    window = Window::open("lanekeep test", 320, 180, log);
    if (!window) GTEST_SKIP() << "no window: " << (log.lines().empty() ? "" : log.lines()[0].text);
    DrawList list;
    list.reset(640, 480);
    window->present(list);
    InputFrame drain;
    // Takes out what opening the window has queued so far, so it does not mix with a test's own
    // events.
    window->poll(drain);
    // The only window in the process; SDL numbers them from 1.
    for (Uint32 id = 1; id < 1000 && !window_id; ++id)
      if (SDL_GetWindowFromID(id)) window_id = id;
    ASSERT_NE(window_id, 0u);
  }

  // Queues a left button event in window pixels. SDL_PushEvent returns 1 when queued, 0 when a
  // filter dropped it and a negative number on error, so comparing with 1 catches both. On failure
  // ASSERT_EQ leaves this helper, not the calling test.
  void push_button(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window_id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  // SDL gives finger positions as fractions of the window, so window pixels are divided by its
  // opening size: (100, 45) becomes (0.3125, 0.25). The touch id must not be SDL_MOUSE_TOUCHID,
  // which marks touches made from the mouse.
  void push_finger(Uint32 type, float wx, float wy, SDL_FingerID finger = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.windowID = window_id;
    e.tfinger.touchId = 3;
    e.tfinger.fingerId = finger;
    e.tfinger.x = wx / 320.0f;
    e.tfinger.y = wy / 180.0f;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  void push_window(Uint8 event, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id;
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  void push_key(SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = window_id;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Log log;
  std::unique_ptr<Window> window;
  Uint32 window_id = 0;
  InputFrame frame;
};

TEST_F(SdlWindowInput, MouseButtonReportsLogicalLetterboxedPosition) {
  push_button(SDL_MOUSEBUTTONDOWN, 100, 45);  // logical (160, 120)
  window->poll(frame);
  EXPECT_TRUE(frame.pointer_pressed);
  EXPECT_FALSE(frame.pointer_released);
  EXPECT_TRUE(frame.pointer_held);
  // One window pixel covers 1 / 0.375, about 2.7 logical pixels, so a tolerance of 3 allows for
  // rounding to a whole window pixel.
  EXPECT_NEAR(frame.pointer.x, 160, 3);
  EXPECT_NEAR(frame.pointer.y, 120, 3);

  window->poll(frame);
  EXPECT_FALSE(frame.pointer_pressed) << "a press is reported once";
  EXPECT_TRUE(frame.pointer_held);

  push_button(SDL_MOUSEBUTTONUP, 280, 180);  // logical (640, 480)
  window->poll(frame);
  EXPECT_TRUE(frame.pointer_released);
  EXPECT_FALSE(frame.pointer_held);
  EXPECT_NEAR(frame.pointer.x, 640, 3);
  EXPECT_NEAR(frame.pointer.y, 480, 3);
}

// Each finger is a pointer of its own, numbered from 1 while it is down; none moves the mouse's.
TEST_F(SdlWindowInput, FingersAreEventsOfTheirOwnInLogicalPixels) {
  push_finger(SDL_FINGERDOWN, 100, 45, 1001);  // logical (160, 120)
  push_finger(SDL_FINGERDOWN, 220, 90, 1002);  // logical (480, 240)
  window->poll(frame);
  push_finger(SDL_FINGERUP, 100, 45, 1001);
  push_finger(SDL_FINGERMOTION, 160, 90, 1002);  // logical (320, 240)
  push_finger(SDL_FINGERUP, 160, 90, 1002);
  // Both earlier fingers are up by now, so getting 1 rather than 2 or 3 shows that the lowest free
  // number is given out.
  push_finger(SDL_FINGERDOWN, 280, 180, 1003);  // logical (640, 480); number 1 is free again
  InputFrame later;
  window->poll(later);

  EXPECT_FALSE(frame.pointer_pressed || later.pointer_released) << "the mouse pointer stays";
  struct Want {
    TouchPhase phase;
    int32_t finger;
    Vec2 at;
  };
  auto expect = [](const std::vector<ScriptEvent>& got, std::vector<Want> want) {
    // Stops before the loop could index past the end of got; it returns from the lambda only, so
    // the second list is still checked.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(got[i].kind, ScriptEvent::Kind::Touch);
      EXPECT_EQ(got[i].touch, want[i].phase);
      EXPECT_EQ(got[i].finger, want[i].finger);
      EXPECT_NEAR(got[i].point.x, want[i].at.x, 3);
      EXPECT_NEAR(got[i].point.y, want[i].at.y, 3);
    }
  };
  expect(frame.events, {{TouchPhase::Down, 1, {160, 120}}, {TouchPhase::Down, 2, {480, 240}}});
  expect(later.events, {{TouchPhase::Up, 1, {160, 120}},
                        {TouchPhase::Move, 2, {320, 240}},
                        {TouchPhase::Up, 2, {320, 240}},
                        {TouchPhase::Down, 1, {640, 480}}});
}

// A tap must not press twice: the mouse events SDL makes from touches, and the touches it makes
// from the mouse, are not taken.
TEST_F(SdlWindowInput, SyntheticMouseAndTouchEventsAreNotTaken) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = window_id;
  e.button.which = SDL_TOUCH_MOUSEID;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  SDL_Event t{};
  t.type = SDL_FINGERDOWN;
  t.tfinger.windowID = window_id;
  t.tfinger.touchId = SDL_MOUSE_TOUCHID;
  ASSERT_EQ(SDL_PushEvent(&t), 1);
  window->poll(frame);
  EXPECT_FALSE(frame.pointer_pressed);
  EXPECT_TRUE(frame.events.empty());
  // With the hint at 0 SDL makes no mouse events from touches in the first place; the window has
  // to have set it by now.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
}

// Focus, visibility and size, each reported when it changes.
TEST_F(SdlWindowInput, WindowChangesAreReportedOnce) {
  // The display's own reports of the new window (shown, focus, its first size) arrive when they
  // will: wait them out, then start from a known state so none lands among ours.
  InputFrame settle;
  // Ends after five empty polls in a row, 10 ms apart; an event sets the count back to 0. The 100
  // tries bound the wait to about a second on a display that does not fall quiet.
  for (int quiet = 0, tries = 0; quiet < 5 && tries < 100; ++tries) {
    SDL_Delay(10);
    window->poll(settle);
    quiet = settle.events.empty() ? quiet + 1 : 0;
  }
  push_window(SDL_WINDOWEVENT_SHOWN);
  push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
  // Whatever these two cause goes into settle, so the window now counts as shown and focused and
  // the losses below are real changes.
  window->poll(settle);
  // Nine events should give five reports: the second focus loss and the second size repeat what is
  // known, while minimized with hidden and restored with shown are pairs for one change each.
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window(SDL_WINDOWEVENT_MINIMIZED);
  push_window(SDL_WINDOWEVENT_HIDDEN);
  push_window(SDL_WINDOWEVENT_RESTORED);
  push_window(SDL_WINDOWEVENT_SHOWN);
  push_window(SDL_WINDOWEVENT_FOCUS_GAINED);
  push_window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
  push_window(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
  window->poll(frame);
  std::vector<WindowChange> got;
  for (const ScriptEvent& e : frame.events) {
    ASSERT_EQ(e.kind, ScriptEvent::Kind::Window);
    got.push_back(e.window);
  }
  EXPECT_EQ(got, (std::vector<WindowChange>{WindowChange::FocusLost, WindowChange::Hidden,
                                            WindowChange::Shown, WindowChange::FocusGained,
                                            WindowChange::Resized}));
  // The comparison above does not stop the test, and back() on an empty vector is undefined.
  ASSERT_FALSE(frame.events.empty());
  EXPECT_EQ(frame.events.back().width, 400);
  EXPECT_EQ(frame.events.back().height, 300);
}

TEST_F(SdlWindowInput, KeysAreReportedByName) {
  // SDLK_AC_BACK is the Android back button and shares Escape's name; letters are reported in
  // upper case though SDL's keycodes for them are lower case.
  struct {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_ESCAPE, "Escape"}, {SDLK_AC_BACK, "Escape"},
               {SDLK_SPACE, "Space"},   {SDLK_RETURN, "Return"},
               {SDLK_a, "A"},           {SDLK_z, "Z"},
               {SDLK_0, "0"},           {SDLK_9, "9"},
               {SDLK_LEFT, "Left"},     {SDLK_DOWN, "Down"}};
  for (const auto& c : cases) {
    push_key(c.key);
    window->poll(frame);
    ASSERT_EQ(frame.keys_down.size(), 1u) << c.name;
    EXPECT_EQ(frame.keys_down[0], c.name);
  }
}

TEST_F(SdlWindowInput, HeldKeyRepeatsAreNotNewPresses) {
  push_key(SDLK_SPACE);
  push_key(SDLK_SPACE, true);
  window->poll(frame);
  EXPECT_EQ(frame.keys_down, std::vector<std::string>{"Space"});
}

TEST_F(SdlWindowInput, F11IsReportedAndTheWindowStillPresents) {
  push_key(SDLK_F11);
  window->poll(frame);
  EXPECT_EQ(frame.keys_down, std::vector<std::string>{"F11"});
  DrawList list;
  window->present(list);
  push_key(SDLK_F11);
  window->poll(frame);
  window->present(list);
  EXPECT_EQ(frame.keys_down, std::vector<std::string>{"F11"});
}

// Whichever renderer the display offers (run with SDL_RENDER_DRIVER=software for the other).
TEST_F(SdlWindowInput, PresentsAFullSceneWithOnlyTheMissingSpriteWarned) {
  DrawList list;
  list.reset(640, 480);
  auto add = [&](DrawCommand::Kind kind, const std::string& asset, Vec2 center, float angle,
                 bool flip) {
    DrawCommand c;
    c.kind = kind;
    c.asset = asset;
    c.center = center;
    c.size = {60, 40};
    c.angle = angle;
    c.flip_x = flip;
    c.text = "Wave 1";
    c.color = {1, 0.5f, 0.5f, 0.8f};
    list.commands.push_back(c);
  };
  // Covers straight and turned rectangles and texts; the one sprite is turned and mirrored, and
  // its file does not exist.
  add(DrawCommand::Kind::Rect, "", {100, 100}, 0, false);
  add(DrawCommand::Kind::Rect, "", {200, 100}, 30, false);
  add(DrawCommand::Kind::Sprite, "/nonexistent/unit.png", {300, 100}, 45, true);
  add(DrawCommand::Kind::Text, "", {400, 100}, 0, false);
  add(DrawCommand::Kind::Text, "", {500, 100}, 10, false);
  log.clear();
  // The first present may warn about the missing picture; the next two must not warn again.
  for (int i = 0; i < 3; ++i) {
    window->present(list);
    window->poll(frame);
  }
  ASSERT_EQ(log.lines().size(), 1u) << log.lines().back().text;
  EXPECT_NE(log.lines()[0].text.find("/nonexistent/unit.png"), std::string::npos);
}

TEST_F(SdlWindowInput, QuitRequestIsReportedOnce) {
  SDL_Event e{};
  e.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&e), 1);
  window->poll(frame);
  EXPECT_TRUE(frame.quit_requested);
  window->poll(frame);
  EXPECT_FALSE(frame.quit_requested);
}

TEST(SdlWindowOpen, WithoutAUsableDisplayGivesNullAndAReason) {
  const char* previous = std::getenv("SDL_VIDEODRIVER");
  // Copied because setenv may overwrite the text getenv pointed to; an unset variable is kept as
  // the empty string.
  std::string saved = previous ? previous : "";
  ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  Log log;
  log.echo = false;
  auto window = Window::open("lanekeep test", 320, 180, log);
  if (saved.empty())
    ::unsetenv("SDL_VIDEODRIVER");
  else
    ::setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  // Checked only after the variable is put back, so a failing check cannot leave later tests with
  // the unusable driver.
  EXPECT_EQ(window, nullptr);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_FALSE(log.lines()[0].text.empty());
}

}  // namespace
}  // namespace lk
