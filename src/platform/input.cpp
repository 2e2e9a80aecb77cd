/*
 * Builds each frame's input state from what a window polled and from a queue of script events, and
 * reads those scripts from JSON. script_event_from_json finds the event's kind in a table, checks
 * its keys against that entry and calls its reader; load_script does this for a list and hands the
 * result to load_events. The queue stays sorted by frame, since begin_frame takes events from its
 * front. begin_frame ages the last frame's pointers, applies fed input, then script events, so a
 * script's press replaces a fed one, and ends by calling the observer.
 */
#include "platform/input.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/content_error.h"
#include "platform/content_json.h"
#include "platform/engine.h"
#include "platform/input_events.h"
#include "platform/ui.h"

namespace lk {

using json = nlohmann::json;

bool Input::get_key_down(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

bool Input::get_button_down(std::string_view button) const {
  if (button != "Fire1") return false;
  bool down = false;
  each_pointer([&](const PointerState& p) { down = down || p.pressed; });
  return down;
}

// Tests pressed as well as held, because a tap sets pressed and released in its frame and leaves
// held false.
bool Input::get_button(std::string_view button) const {
  if (button != "Fire1") return false;
  bool down = false;
  each_pointer([&](const PointerState& p) { down = down || p.pressed || p.held; });
  return down;
}

namespace {

// Key, Move, Touch and Window events leave the mouse button as it was, so they may stand between a
// press and its release without breaking the pair.
bool moves_button(ScriptEvent::Kind k) {
  return k == ScriptEvent::Kind::Press || k == ScriptEvent::Kind::Release ||
         k == ScriptEvent::Kind::Click || k == ScriptEvent::Kind::Slide;
}

// A press whose next button event is a release of a later frame holds the pointer down until
// then; any other press is a tap (down and up in its frame).
void mark_held_presses(std::deque<ScriptEvent>& events) {
  // Sorting pointers leaves the events where they are; the deque must not grow or shrink while
  // these are in use.
  std::vector<ScriptEvent*> order;
  for (ScriptEvent& e : events)
    if (moves_button(e.kind)) order.push_back(&e);
  // Stable, so events of one frame keep their script order and a press stays ahead of the release
  // written after it.
  std::stable_sort(order.begin(), order.end(),
                   [](const ScriptEvent* a, const ScriptEvent* b) { return a->frame < b->frame; });
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    ScriptEvent& e = *order[i];
    const ScriptEvent& next = *order[i + 1];
    // Press in 5 and release in 8 gives a hold; both in 5 gives a tap. With press 5, click 6,
    // release 8, the click comes next, so the press stays a tap.
    if (e.kind == ScriptEvent::Kind::Press && next.kind == ScriptEvent::Kind::Release)
      e.hold = next.frame > e.frame;
  }
}

// Where an event is read from, for its errors: the file and the event's JSON pointer.
struct EventSite {
  // Both are references, so a site must not outlive the strings it was made from.
  const std::string& file;
  const std::string& ptr;
  // Does not return, so the readers go on after a failed check without a return of their own.
  [[noreturn]] void fail(const std::string& key, const std::string& what, const json& got) const {
    content_fail(file, ptr + "/" + key, what, got);
  }
};

void read_key(const json& e, const EventSite& at, ScriptEvent& ev) {
  if (!e["key"].is_string()) at.fail("key", "a key name", e["key"]);
  ev.kind = ScriptEvent::Kind::Key;
  ev.key = e["key"].get<std::string>();
}

void read_click(const json& e, const EventSite& at, ScriptEvent& ev) {
  if (!e["click"].is_string()) at.fail("click", "an object path", e["click"]);
  ev.kind = ScriptEvent::Kind::Click;
  ev.path = e["click"].get<std::string>();
}

void read_point(const json& e, const char* key, const EventSite& at, ScriptEvent& ev) {
  const json& v = e[key];
  if (!v.is_array() || v.size() != 2 || !json_float(v[0], ev.point.x) ||
      !json_float(v[1], ev.point.y))
    at.fail(key, "a screen point [x, y]", v);
}

void read_press(const json& e, const EventSite& at, ScriptEvent& ev) {
  read_point(e, "press", at, ev);
  ev.kind = ScriptEvent::Kind::Press;
}

void read_release(const json& e, const EventSite& at, ScriptEvent& ev) {
  read_point(e, "release", at, ev);
  ev.kind = ScriptEvent::Kind::Release;
}

void read_move(const json& e, const EventSite& at, ScriptEvent& ev) {
  read_point(e, "move", at, ev);
  ev.kind = ScriptEvent::Kind::Move;
}

void read_slide(const json& e, const EventSite& at, ScriptEvent& ev) {
  if (!e["slide"].is_string()) at.fail("slide", "a slider path", e["slide"]);
  // Tested before the lookup, because operator[] on a const json object requires the key to exist.
  if (!e.contains("value")) at.fail("value", "the slider value", json());
  if (!json_float(e["value"], ev.value)) at.fail("value", "a number", e["value"]);
  ev.kind = ScriptEvent::Kind::Slide;
  ev.path = e["slide"].get<std::string>();
}

void read_touch(const json& e, const EventSite& at, ScriptEvent& ev) {
  read_touch_event(e, at.file, at.ptr, ev);
}

void read_window(const json& e, const EventSite& at, ScriptEvent& ev) {
  read_window_event(e, at.file, at.ptr, ev);
}

// The kinds of input event: the key that names each (an event has exactly one), the keys it
// takes beside it and "frame", and how it is read.
struct EventKind {
  const char* key;
  // Unused slots are null, and the loops over them have to skip those.
  std::array<const char*, 2> with;
  void (*read)(const json& event, const EventSite& at, ScriptEvent& out);
};

// A new kind needs an entry here and a reader: detection, the key check and the error texts all
// walk this table.
constexpr EventKind kEventKinds[] = {
    {"key", {}, read_key},
    {"click", {}, read_click},
    {"press", {}, read_press},
    {"release", {}, read_release},
    {"move", {}, read_move},
    {"slide", {"value"}, read_slide},
    {"touch", {"at", "finger"}, read_touch},
    {"window", {"size"}, read_window},
};

std::string kind_names() {
  std::string out;
  for (const EventKind& k : kEventKinds) out += (out.empty() ? "" : ", ") + std::string(k.key);
  return out;
}

// The null test comes first because comparing a std::string with a null pointer is undefined.
bool takes_key(const EventKind& kind, const std::string& key) {
  if (key == "frame" || key == kind.key) return true;
  for (const char* w : kind.with)
    if (w && key == w) return true;
  return false;
}

std::string keys_of(const EventKind& kind) {
  std::string out = std::string("frame, ") + kind.key;
  for (const char* w : kind.with)
    if (w) out += std::string(", ") + w;
  return out;
}

}  // namespace

ScriptEvent script_event_from_json(const json& e, const std::string& file, const std::string& ptr) {
  if (!e.is_object()) content_fail(file, ptr, "an input event object", e);
  const EventSite at{file, ptr};
  // The signed read makes -1 fail here instead of wrapping to a huge frame in the unsigned read
  // below. A missing frame is reported as a JSON null.
  if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 1)
    at.fail("frame", "a frame number from 1", e.value("frame", json()));
  const EventKind* kind = nullptr;
  // The loop goes on after a match so that a second kind is caught: an event with both "key" and
  // "click" fails.
  for (const EventKind& k : kEventKinds) {
    if (!e.contains(k.key)) continue;
    if (kind) content_fail(file, ptr, "exactly one of " + kind_names(), e);
    kind = &k;
  }
  if (!kind) content_fail(file, ptr, "exactly one of " + kind_names(), e);
  // Rejects keys that belong to another kind too, such as "value" beside "click".
  for (auto it = e.begin(); it != e.end(); ++it)
    if (!takes_key(*kind, it.key()))
      content_fail(file, ptr + "/" + escape_pointer(it.key()),
                   "unknown key \"" + cut_name(it.key()) + "\" (a " + kind->key + " event takes " +
                       keys_of(*kind) + ")");
  ScriptEvent ev;
  ev.frame = e["frame"].get<uint64_t>();
  kind->read(e, at, ev);
  return ev;
}

void Input::load_script(const json& script, const std::string& file) {
  if (!script.is_array()) content_fail(file, "", "a list of input events", script);
  std::deque<ScriptEvent> parsed;
  // The whole list is parsed before anything is queued, so a bad event leaves the queue unchanged.
  // The index becomes the JSON pointer: the third event is "/2".
  for (std::size_t i = 0; i < script.size(); ++i)
    parsed.push_back(script_event_from_json(script[i], file, "/" + std::to_string(i)));
  load_events(std::move(parsed));
}

void Input::load_events(std::deque<ScriptEvent> events) {
  mark_held_presses(events);
  const auto by_frame = [](const ScriptEvent& a, const ScriptEvent& b) {
    return a.frame < b.frame;
  };
  // With events already waiting, new ones are merged one at a time, each landing behind those
  // queued for the same frame.
  if (!script_.empty()) {
    for (ScriptEvent& ev : events) add_event(std::move(ev));
    return;
  }
  // Taken whole, so a long script is never held twice; a recording's is already in order.
  if (!std::is_sorted(events.begin(), events.end(), by_frame))
    std::stable_sort(events.begin(), events.end(), by_frame);
  script_ = std::move(events);
}

void Input::add_event(ScriptEvent e) {
  if (script_.empty() || script_.back().frame <= e.frame) {
    script_.push_back(std::move(e));
    return;
  }
  // upper_bound finds the first later frame: adding 5 to 2, 5, 5, 9 inserts before the 9, so equal
  // frames keep the order they were added in.
  auto at = std::upper_bound(script_.begin(), script_.end(), e.frame,
                             [](uint64_t f, const ScriptEvent& x) { return f < x.frame; });
  script_.insert(at, std::move(e));
}

// Replaces an earlier feed that no frame has taken yet; begin_frame uses it once.
void Input::feed(std::vector<std::string> keys, PointerState pointer) {
  fed_keys_ = std::move(keys);
  fed_pointer_ = pointer;
  fed_ = true;
}

namespace {
// Takes the first match in the engine's object order, passing over inactive objects and those
// being destroyed, and returns null if none is left.
GameObject* find_by_path(Engine& e, const std::string& path) {
  for (GameObject* o : e.objects())
    if (o->active_in_hierarchy() && !o->destroying() && o->path() == path) return o;
  return nullptr;
}
}  // namespace

// Held is cleared too, or the next begin_frame would carry the press on as a hold. Fingers that
// lose it are removed when the next frame starts.
void Input::swallow() {
  keys_.clear();
  pointer_.pressed = pointer_.released = pointer_.held = false;
  for (FingerState& f : fingers_) f.pointer.pressed = f.pointer.released = f.pointer.held = false;
}

void Input::begin_frame(uint64_t frame) {
  keys_.clear();
  // Last frame's press becomes a hold unless it was also released: a tap ends with all three flags
  // false. This has to be read before the flags are cleared.
  bool held = pointer_.held || pointer_.pressed;
  if (pointer_.released) held = false;
  pointer_.pressed = pointer_.released = false;
  pointer_.held = held;
  // A feed replaces the aged pointer whole; a frame without one keeps the aged state.
  if (fed_) {
    keys_ = fed_keys_;
    pointer_ = fed_pointer_;
    fed_ = false;
  }
  // Has to run before this frame's touch events, or a finger that goes down now would lose its
  // pressed flag at once.
  next_frame_fingers();
  left_ = false;
  device_.clear();
  for (const ScriptEvent& e : fed_events_) run_device_event(e);
  fed_events_.clear();
  unresolved_.clear();
  bool slid = false;
  while (!script_.empty() && script_.front().frame < frame) script_.pop_front();
  // The event is popped after the body, so the reference to the front holds throughout it. A break
  // in the switch still reaches the pop.
  for (; !script_.empty() && script_.front().frame == frame; script_.pop_front()) {
    const ScriptEvent& e = script_.front();
    // A slide followed by a move or another button event is no longer reported as what set the
    // pointer; a slide that resolves sets the flag again below.
    if (moves_button(e.kind) || e.kind == ScriptEvent::Kind::Move) slid = false;
    switch (e.kind) {
      case ScriptEvent::Kind::Key:
        keys_.push_back(e.key);
        break;
      case ScriptEvent::Kind::Press:
        // The fields are position, pressed, released, held: a hold gives true, false, true and a
        // tap gives true, true, false.
        pointer_ = {e.point, true, !e.hold, e.hold};
        break;
      case ScriptEvent::Kind::Release:
        pointer_.position = e.point;
        pointer_.released = true;
        pointer_.held = false;
        break;
      case ScriptEvent::Kind::Move:
        pointer_.position = e.point;
        break;
      case ScriptEvent::Kind::Touch:
      case ScriptEvent::Kind::Window:
        run_device_event(e);
        break;
      case ScriptEvent::Kind::Click:
      case ScriptEvent::Kind::Slide: {
        // Paths are looked up when their frame runs, not at loading, so a script can name objects
        // created in between.
        GameObject* o = find_by_path(engine_, e.path);
        Vec2 at;
        bool ok = false;
        if (o && e.kind == ScriptEvent::Kind::Click) ok = engine_.ui().screen_center(*o, at);
        if (o && e.kind == ScriptEvent::Kind::Slide)
          if (auto* s = o->get_component<Slider>()) ok = engine_.ui().slider_point(*s, e.value, at);
        // The pointer stays as it was, and the observer gets the event among the unresolved ones.
        if (!ok) {
          engine_.log().warning(
              "input: no active " +
              std::string(e.kind == ScriptEvent::Kind::Click ? "element" : "slider") + " at \"" +
              e.path + "\" in frame " + std::to_string(frame));
          unresolved_.push_back(e);
          break;
        }
        // A click is a press and a release over the same place; a slide only presses.
        pointer_ = {at, true, e.kind == ScriptEvent::Kind::Click, false};
        if (e.kind == ScriptEvent::Kind::Slide) {
          // Copied because the queue entry is popped before the observer receives a pointer to it.
          slide_ = e;
          slid = true;
        }
        break;
      }
    }
  }
  // The observer gets references to members that later frames overwrite, so it must copy what it
  // wants to keep.
  if (observer_)
    observer_(frame, {keys_, pointer_, slid ? &slide_ : nullptr, unresolved_, device_});
}

}  // namespace lk
