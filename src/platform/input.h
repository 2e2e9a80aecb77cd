#pragma once
// Input: keys that went down this frame, the button "Fire1" (left mouse button or a touch), the
// mouse pointer, one pointer per finger on a touch screen, and what the window reports of
// itself (focus, shown or hidden, size). Headless runs take it from a script; a window feeds what
// it polled.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace lk {

class Engine;

struct PointerState {
  Vec2 position;  // screen pixels, origin top left
  bool pressed = false;
  bool released = false;
  bool held = false;
};

// A finger on a touch screen, as a pointer of its own.
struct FingerState {
  int32_t finger = 0;
  PointerState pointer;
};

enum class TouchPhase { Down, Move, Up };
enum class WindowChange { FocusLost, FocusGained, Hidden, Shown, Resized };

struct ScriptEvent {
  uint64_t frame = 0;
  enum class Kind { Key, Click, Press, Release, Move, Slide, Touch, Window } kind = Kind::Key;
  std::string key;    // Key
  std::string path;   // Click, Slide: object path
  Vec2 point;         // Press, Release, Move, Touch
  float value = 0;    // Slide
  bool hold = false;  // Press: held down until a later release instead of tapped
  TouchPhase touch = TouchPhase::Down;
  int32_t finger = 0;  // Touch
  WindowChange window = WindowChange::FocusLost;
  int width = 0, height = 0;  // Window: Resized
};

// Touch and window events in the input format, {"frame", "touch", "at", "finger"} and
// {"frame", "window"[, "size"]}, as recordings write them.
nlohmann::json device_event_json(uint64_t frame, const ScriptEvent& e);

// What input a frame consumed, once every source (window, script, built-in player) is merged:
// the keys, the pointer, and the script events that did not turn into pointer state.
struct ConsumedInput {
  const std::vector<std::string>& keys;
  const PointerState& pointer;
  const ScriptEvent* slide;                    // the slide that set the pointer, if one did
  const std::vector<ScriptEvent>& unresolved;  // clicks and slides that found no element
  const std::vector<ScriptEvent>& device;      // touch and window events, in the order they ran
};

// One event of the --input format, checked. Throws ContentError naming `file` and the event's
// JSON pointer `ptr` (and the field at fault).
ScriptEvent script_event_from_json(const nlohmann::json& event, const std::string& file,
                                   const std::string& ptr);

class Input {
 public:
  explicit Input(Engine& engine) : engine_(engine) {}

  bool get_key_down(std::string_view key) const;
  bool get_button_down(std::string_view button) const;  // "Fire1"
  bool get_button(std::string_view button) const;
  const PointerState& pointer() const { return pointer_; }
  Vec2 mouse_position() const { return pointer_.position; }
  // Fingers down this frame or lifted in it, oldest first.
  const std::vector<FingerState>& fingers() const { return fingers_; }
  // The mouse pointer, then every finger.
  template <class F>
  void each_pointer(F&& f) const {
    f(pointer_);
    for (const FingerState& t : fingers_) f(t.pointer);
  }
  static constexpr std::size_t kMaxFingers = 10;  // what touch screens track at most

  // The window as its events left it: unfocused or hidden counts as away.
  bool window_away() const { return !focused_ || !shown_; }
  // Focus was lost or the window hidden in this frame.
  bool window_left() const { return left_; }

  // Scripted input (--input). Throws ContentError on a malformed script.
  void load_script(const nlohmann::json& script, const std::string& file);
  // Events already read (script_event_from_json), in script order: held presses are marked
  // among them, then they are queued as add_event would.
  void load_events(std::deque<ScriptEvent> events);
  // Events run in frame order, and in the order they were added within a frame; one for a frame
  // already begun never runs.
  void add_event(ScriptEvent e);
  // Events still to come: those already run are dropped.
  size_t pending_events() const { return script_.size(); }
  // Called at the end of every begin_frame with what the frame consumed (recordings).
  void set_observer(std::function<void(uint64_t frame, const ConsumedInput&)> observer) {
    observer_ = std::move(observer);
  }
  // What a window polled since the last frame.
  void feed(std::vector<std::string> keys, PointerState pointer);
  // Touch and window events a window polled since the last frame, in the order they came.
  void feed_events(std::vector<ScriptEvent> events);

  // Called by the engine at the start of a frame.
  void begin_frame(uint64_t frame);
  // Drops this frame's key presses and pointer press and release (a modal layer took them);
  // the pointer's position stays.
  void swallow();

 private:
  void touch(const ScriptEvent& e);
  void window(const ScriptEvent& e);
  void run_device_event(const ScriptEvent& e);
  void next_frame_fingers();

  Engine& engine_;
  std::deque<ScriptEvent> script_;  // sorted by frame
  std::vector<std::string> keys_;
  std::vector<std::string> fed_keys_;
  PointerState pointer_;
  PointerState fed_pointer_;
  bool fed_ = false;
  std::function<void(uint64_t, const ConsumedInput&)> observer_;
  std::vector<ScriptEvent> unresolved_;
  ScriptEvent slide_;
  std::vector<FingerState> fingers_;
  std::vector<ScriptEvent> fed_events_;
  std::vector<ScriptEvent> device_;
  bool focused_ = true;
  bool shown_ = true;
  bool left_ = false;
};

}  // namespace lk
