// Touch and window events: their form in input scripts and recordings, and what they do to the
// input state when their frame runs.
#include "platform/input_events.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <utility>

#include "platform/audio.h"
#include "platform/content_error.h"
#include "platform/content_json.h"
#include "platform/engine.h"
#include "platform/input.h"

namespace lk {

using json = nlohmann::json;

namespace {

// Used in both directions, by from_name for reading and name_of for writing, so recorded names can
// be read back.
constexpr std::array<std::pair<TouchPhase, const char*>, 3> kPhases{{
    {TouchPhase::Down, "down"},
    {TouchPhase::Move, "move"},
    {TouchPhase::Up, "up"},
}};

constexpr std::array<std::pair<WindowChange, const char*>, 5> kChanges{{
    {WindowChange::FocusLost, "focus_lost"},
    {WindowChange::FocusGained, "focus_gained"},
    {WindowChange::Hidden, "hidden"},
    {WindowChange::Shown, "shown"},
    {WindowChange::Resized, "resized"},
}};

// Writes out only on a match; a value that is not a string or not in the table returns false and
// leaves it alone.
template <class T, std::size_t N>
bool from_name(const std::array<std::pair<T, const char*>, N>& table, const json& v, T& out) {
  if (!v.is_string()) return false;
  for (const auto& [value, name] : table)
    if (v.get<std::string>() == name) return out = value, true;
  return false;
}

template <class T, std::size_t N>
const char* name_of(const std::array<std::pair<T, const char*>, N>& table, T value) {
  for (const auto& [v, name] : table)
    if (v == value) return name;
  return "";
}

// The range is checked on 64-bit values before the narrowing to int, and w and h are written only
// when both sides pass: [16, 8192] is accepted, [15, 600] is not.
bool screen_size(const json& v, int& w, int& h) {
  if (!v.is_array() || v.size() != 2) return false;
  for (const json& n : v)
    if (!n.is_number_integer() || n.get<int64_t>() < kMinScreenSide ||
        n.get<int64_t>() > kMaxScreenSide)
      return false;
  w = v[0].get<int>();
  h = v[1].get<int>();
  return true;
}

}  // namespace

// The event must contain "touch", which holds when script_event_from_json picks this reader by
// that key.
void read_touch_event(const json& e, const std::string& file, const std::string& p,
                      ScriptEvent& ev) {
  if (!from_name(kPhases, e["touch"], ev.touch))
    content_fail(file, p + "/touch", "down, move or up", e["touch"]);
  // Both keys are confirmed first, since the const lookups below require them to exist.
  for (const char* k : {"at", "finger"})
    if (!e.contains(k)) content_fail(file, p + "/" + k, std::string("the touch's ") + k, json());
  const json& at = e["at"];
  if (!at.is_array() || at.size() != 2 || !json_float(at[0], ev.point.x) ||
      !json_float(at[1], ev.point.y))
    content_fail(file, p + "/at", "a screen point [x, y]", at);
  if (!json_int32(e["finger"], ev.finger) || ev.finger < 0)
    content_fail(file, p + "/finger", "a finger number from 0", e["finger"]);
  ev.kind = ScriptEvent::Kind::Touch;
}

void read_window_event(const json& e, const std::string& file, const std::string& p,
                       ScriptEvent& ev) {
  if (!from_name(kChanges, e["window"], ev.window))
    content_fail(file, p + "/window", "focus_lost, focus_gained, hidden, shown or resized",
                 e["window"]);
  ev.kind = ScriptEvent::Kind::Window;
  const bool resized = ev.window == WindowChange::Resized;
  if (resized && !e.contains("size"))
    content_fail(file, p + "/size", "the new size [width, height]", json());
  if (!resized && e.contains("size"))
    content_fail(file, p + "/size", "a size only with \"window\": \"resized\"");
  // For other changes the size is not read, and width and height keep the values they had.
  if (resized && !screen_size(e["size"], ev.width, ev.height))
    content_fail(file, p + "/size", "[width, height] in pixels, 16..8192", e["size"]);
}

// Anything but a touch is written as a window event, so callers should pass those two kinds only.
// The frame comes from the parameter, not from e.frame.
json device_event_json(uint64_t frame, const ScriptEvent& e) {
  json j = {{"frame", frame}};
  if (e.kind == ScriptEvent::Kind::Touch) {
    j["touch"] = name_of(kPhases, e.touch);
    j["at"] = json::array({e.point.x, e.point.y});
    j["finger"] = e.finger;
    return j;
  }
  j["window"] = name_of(kChanges, e.window);
  if (e.window == WindowChange::Resized) j["size"] = json::array({e.width, e.height});
  return j;
}

// ---- What they do ---------------------------------------------------------------------------

void Input::feed_events(std::vector<ScriptEvent> events) {
  // Replaces a batch that no frame has run yet instead of adding to it.
  fed_events_ = std::move(events);
}

// Lifted fingers are gone the frame after; the others are held.
void Input::next_frame_fingers() {
  // A finger down in frame 4 is pressed and held, in 5 only held; lifted in 6 it is released, and
  // in 7 it is removed here.
  std::erase_if(fingers_, [](const FingerState& f) { return !f.pointer.held; });
  for (FingerState& f : fingers_) f.pointer.pressed = false;
}

void Input::touch(const ScriptEvent& e) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(),
                         [&](const FingerState& f) { return f.finger == e.finger; });
  if (e.touch == TouchPhase::Down) {
    if (it == fingers_.end()) {
      // A finger beyond the limit is ignored, and its later moves and lift find no entry below.
      if (fingers_.size() >= kMaxFingers) return;
      // Appending keeps the oldest finger first. The iterator is taken from insert because the old
      // end is no longer valid.
      it = fingers_.insert(fingers_.end(), FingerState{e.finger, {}});
    }
    // A finger lifted and put down again within one frame reuses its entry and place in the list,
    // and the release is overwritten.
    it->pointer = {e.point, true, false, true};
    return;
  }
  // A finger that never went down (or was taken by a modal layer) has nothing to move or lift.
  if (it == fingers_.end() || !it->pointer.held) return;
  // A lift also moves the finger to its last point. pressed is left alone, so down and up in one
  // frame show as a tap.
  it->pointer.position = e.point;
  if (e.touch == TouchPhase::Up) {
    it->pointer.released = true;
    it->pointer.held = false;
  }
}

// left_ is set here and cleared only by begin_frame, so losing and regaining focus within one
// frame still counts as having left.
void Input::window(const ScriptEvent& e) {
  switch (e.window) {
    case WindowChange::FocusLost:
      focused_ = false;
      left_ = true;
      break;
    case WindowChange::FocusGained:
      focused_ = true;
      break;
    case WindowChange::Hidden:
      shown_ = false;
      left_ = true;
      break;
    case WindowChange::Shown:
      shown_ = true;
      break;
    case WindowChange::Resized:
      engine_.set_screen_size(e.width, e.height);
      break;
  }
  // The sound goes quiet while the player is away and comes back with the window.
  engine_.audio().set_paused(window_away());
}

void Input::run_device_event(const ScriptEvent& e) {
  if (e.kind == ScriptEvent::Kind::Touch)
    touch(e);
  else
    window(e);
  // Kept even when touch ignored the event, so the observer sees the device events as they came.
  device_.push_back(e);
}

}  // namespace lk
