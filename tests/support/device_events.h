#pragma once
// Touch and window events for tests, as a window or a script would give them.
#include <cstdint>

#include "platform/input.h"

namespace lk::test {

inline ScriptEvent touch_event(uint64_t frame, TouchPhase phase, int32_t finger, Vec2 at) {
  ScriptEvent e;
  e.frame = frame;
  e.kind = ScriptEvent::Kind::Touch;
  e.touch = phase;
  e.finger = finger;
  e.point = at;
  return e;
}

inline ScriptEvent window_event(uint64_t frame, WindowChange change, int width = 0,
                                int height = 0) {
  ScriptEvent e;
  e.frame = frame;
  e.kind = ScriptEvent::Kind::Window;
  e.window = change;
  e.width = width;
  e.height = height;
  return e;
}

}  // namespace lk::test
