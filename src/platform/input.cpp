#include "platform/input.h"

#include <algorithm>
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

bool Input::get_button(std::string_view button) const {
  if (button != "Fire1") return false;
  bool down = false;
  each_pointer([&](const PointerState& p) { down = down || p.pressed || p.held; });
  return down;
}

namespace {

bool moves_button(ScriptEvent::Kind k) {
  return k == ScriptEvent::Kind::Press || k == ScriptEvent::Kind::Release ||
         k == ScriptEvent::Kind::Click || k == ScriptEvent::Kind::Slide;
}

// A press whose next button event is a release of a later frame holds the pointer down until
// then; any other press is a tap (down and up in its frame).
void mark_held_presses(std::vector<ScriptEvent>& events) {
  std::vector<ScriptEvent*> order;
  for (ScriptEvent& e : events)
    if (moves_button(e.kind)) order.push_back(&e);
  std::stable_sort(order.begin(), order.end(),
                   [](const ScriptEvent* a, const ScriptEvent* b) { return a->frame < b->frame; });
  for (size_t i = 0; i + 1 < order.size(); ++i) {
    ScriptEvent& e = *order[i];
    const ScriptEvent& next = *order[i + 1];
    if (e.kind == ScriptEvent::Kind::Press && next.kind == ScriptEvent::Kind::Release)
      e.hold = next.frame > e.frame;
  }
}

}  // namespace

void Input::load_script(const json& script, const std::string& file) {
  if (!script.is_array()) content_fail(file, "", "a list of input events", script);
  std::vector<ScriptEvent> parsed;
  for (std::size_t i = 0; i < script.size(); ++i) {
    const json& e = script[i];
    // Appended rather than "/" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
    std::string p = "/";
    p += std::to_string(i);
    if (!e.is_object()) content_fail(file, p, "an input event object", e);
    if (!e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<int64_t>() < 1)
      content_fail(file, p + "/frame", "a frame number from 1", e.value("frame", json()));
    ScriptEvent ev;
    ev.frame = e["frame"].get<uint64_t>();
    int kinds = 0;
    for (auto it = e.begin(); it != e.end(); ++it) {
      const std::string& k = it.key();
      if (k == "frame") continue;
      if (k == "key") {
        if (!it->is_string()) content_fail(file, p + "/key", "a key name", *it);
        ev.kind = ScriptEvent::Kind::Key;
        ev.key = it->get<std::string>();
        ++kinds;
      } else if (k == "click") {
        if (!it->is_string()) content_fail(file, p + "/click", "an object path", *it);
        ev.kind = ScriptEvent::Kind::Click;
        ev.path = it->get<std::string>();
        ++kinds;
      } else if (k == "press" || k == "release" || k == "move") {
        if (!it->is_array() || it->size() != 2 || !json_float((*it)[0], ev.point.x) ||
            !json_float((*it)[1], ev.point.y))
          content_fail(file, p + "/" + k, "a screen point [x, y]", *it);
        ev.kind = k == "press"     ? ScriptEvent::Kind::Press
                  : k == "release" ? ScriptEvent::Kind::Release
                                   : ScriptEvent::Kind::Move;
        ++kinds;
      } else if (k == "slide") {
        if (!it->is_string()) content_fail(file, p + "/slide", "a slider path", *it);
        ev.kind = ScriptEvent::Kind::Slide;
        ev.path = it->get<std::string>();
        ++kinds;
      } else if (k == "value") {
        if (!json_float(*it, ev.value)) content_fail(file, p + "/value", "a number", *it);
      } else if (!parse_device_field(k, *it, ev, kinds, file, p)) {
        content_fail(file, p + "/" + k,
                     "one of frame, key, click, press, release, move, slide, value, touch, at, "
                     "finger, window, size");
      }
    }
    if (kinds != 1)
      content_fail(file, p,
                   "exactly one of key, click, press, release, move, slide, touch or window", e);
    check_device_fields(e, ev, file, p);
    if (ev.kind == ScriptEvent::Kind::Slide && !e.contains("value"))
      content_fail(file, p + "/value", "the slider value", json());
    parsed.push_back(std::move(ev));
  }
  mark_held_presses(parsed);
  for (ScriptEvent& ev : parsed) add_event(std::move(ev));
}

void Input::add_event(ScriptEvent e) {
  if (script_.empty() || script_.back().frame <= e.frame) {
    script_.push_back(std::move(e));
    return;
  }
  auto at = std::upper_bound(script_.begin(), script_.end(), e.frame,
                             [](uint64_t f, const ScriptEvent& x) { return f < x.frame; });
  script_.insert(at, std::move(e));
}

void Input::feed(std::vector<std::string> keys, PointerState pointer) {
  fed_keys_ = std::move(keys);
  fed_pointer_ = pointer;
  fed_ = true;
}

namespace {
GameObject* find_by_path(Engine& e, const std::string& path) {
  for (GameObject* o : e.objects())
    if (o->active_in_hierarchy() && !o->destroying() && o->path() == path) return o;
  return nullptr;
}
}  // namespace

void Input::swallow() {
  keys_.clear();
  pointer_.pressed = pointer_.released = pointer_.held = false;
  for (FingerState& f : fingers_) f.pointer.pressed = f.pointer.released = f.pointer.held = false;
}

void Input::begin_frame(uint64_t frame) {
  keys_.clear();
  bool held = pointer_.held || pointer_.pressed;
  if (pointer_.released) held = false;
  pointer_.pressed = pointer_.released = false;
  pointer_.held = held;
  if (fed_) {
    keys_ = fed_keys_;
    pointer_ = fed_pointer_;
    fed_ = false;
  }
  next_frame_fingers();
  left_ = false;
  device_.clear();
  for (const ScriptEvent& e : fed_events_) run_device_event(e);
  fed_events_.clear();
  unresolved_.clear();
  bool slid = false;
  while (!script_.empty() && script_.front().frame < frame) script_.pop_front();
  for (; !script_.empty() && script_.front().frame == frame; script_.pop_front()) {
    const ScriptEvent& e = script_.front();
    if (moves_button(e.kind) || e.kind == ScriptEvent::Kind::Move) slid = false;
    switch (e.kind) {
      case ScriptEvent::Kind::Key:
        keys_.push_back(e.key);
        break;
      case ScriptEvent::Kind::Press:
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
        GameObject* o = find_by_path(engine_, e.path);
        Vec2 at;
        bool ok = false;
        if (o && e.kind == ScriptEvent::Kind::Click) ok = engine_.ui().screen_center(*o, at);
        if (o && e.kind == ScriptEvent::Kind::Slide)
          if (auto* s = o->get_component<Slider>()) ok = engine_.ui().slider_point(*s, e.value, at);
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
          slide_ = e;
          slid = true;
        }
        break;
      }
    }
  }
  if (observer_)
    observer_(frame, {keys_, pointer_, slid ? &slide_ : nullptr, unresolved_, device_});
}

}  // namespace lk
