/*
 * Steps a state machine over a controller that it reads but does not change; its own state is one
 * float per parameter, the current state, a time within it and two flags. The setters store values
 * and nothing more, so they have no visible effect until advance, which takes at most one
 * transition and then moves time and collects events. Parameter indices address values_ directly,
 * so reset must fill it in controller order before anything else runs.
 */
#include "platform/animator_runtime.h"

#include <algorithm>
#include <cmath>

namespace lk {

AnimatorRuntime::AnimatorRuntime(const AnimController* c) : c_(c) {
  reset();
}

void AnimatorRuntime::reset() {
  values_.clear();
  for (const AnimParam& p : c_->params) values_.push_back(p.default_value);
  enter(c_->start);
}

int AnimatorRuntime::find(std::string_view name, AnimParamKind kind) const {
  int i = c_->param(name);
  if (i < 0 || c_->params[static_cast<std::size_t>(i)].kind != kind) return -1;
  return i;
}

void AnimatorRuntime::set_trigger(std::string_view name) {
  if (int i = find(name, AnimParamKind::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 1;
}

void AnimatorRuntime::reset_trigger(std::string_view name) {
  if (int i = find(name, AnimParamKind::Trigger); i >= 0) values_[static_cast<std::size_t>(i)] = 0;
}

void AnimatorRuntime::set_bool(std::string_view name, bool value) {
  if (int i = find(name, AnimParamKind::Bool); i >= 0)
    values_[static_cast<std::size_t>(i)] = value ? 1.f : 0.f;
}

void AnimatorRuntime::set_float(std::string_view name, float value) {
  if (int i = find(name, AnimParamKind::Float); i >= 0)
    values_[static_cast<std::size_t>(i)] = value;
}

bool AnimatorRuntime::get_bool(std::string_view name) const {
  int i = find(name, AnimParamKind::Bool);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

float AnimatorRuntime::get_float(std::string_view name) const {
  int i = find(name, AnimParamKind::Float);
  return i >= 0 ? values_[static_cast<std::size_t>(i)] : 0.f;
}

bool AnimatorRuntime::trigger_set(std::string_view name) const {
  int i = find(name, AnimParamKind::Trigger);
  return i >= 0 && values_[static_cast<std::size_t>(i)] != 0;
}

const std::string& AnimatorRuntime::state_name() const {
  return c_->states[static_cast<std::size_t>(state_)].name;
}

const std::string* AnimatorRuntime::current_frame() const {
  const std::vector<std::string>& frames = c_->states[static_cast<std::size_t>(state_)].frames;
  if (frames.empty()) return nullptr;
  const int count = static_cast<int>(frames.size());
  // With 4 frames, time 0.5 gives index 2; time 1, where a finished state rests, would give 4 and
  // is clamped to 3.
  const int i =
      std::clamp(static_cast<int>(std::floor(time_ * static_cast<float>(count))), 0, count - 1);
  return &frames[static_cast<std::size_t>(i)];
}

void AnimatorRuntime::enter(int state) {
  state_ = state;
  time_ = 0;
  just_entered_ = true;
  reached_end_ = false;
}

void AnimatorRuntime::take_transition() {
  for (const AnimTransitionDef& t : c_->transitions) {
    // A negative `from` matches any state except the target itself, so it cannot restart its own
    // state; an explicit `from` equal to `to` can.
    if (t.from >= 0 ? t.from != state_ : t.to == state_) continue;
    if (t.trigger >= 0 && values_[static_cast<std::size_t>(t.trigger)] == 0) continue;
    if (t.bool_param >= 0 && (values_[static_cast<std::size_t>(t.bool_param)] != 0) != t.bool_value)
      continue;
    // reached_end_ comes from an earlier advance, so a state that finishes in this call leaves in
    // the next one at the earliest.
    if (t.at_end && !reached_end_) continue;
    // Cleared only once every condition holds; a trigger whose transition is still blocked stays
    // set for later calls.
    if (t.trigger >= 0) values_[static_cast<std::size_t>(t.trigger)] = 0;
    enter(t.to);
    return;
  }
}

void AnimatorRuntime::advance(float dt, std::vector<const std::string*>& fired) {
  // Written as a negation so that a NaN dt is rejected too.
  if (!(dt > 0)) return;
  take_transition();

  const AnimStateDef& s = c_->states[static_cast<std::size_t>(state_)];
  const float speed = s.speed_param >= 0 ? values_[static_cast<std::size_t>(s.speed_param)] : 1.f;
  float step = speed > 0 ? dt * speed / s.length : 0.f;  // NaN fails `speed > 0`
  if (!std::isfinite(step)) step = 0;

  // Events fire on the half-open span (from, to]; the frame a state is entered closes it at 0.
  const float from = time_;
  // Without this, an event at 0 would never fire on entry, as `at > from` fails there.
  const bool from_inclusive = just_entered_;
  just_entered_ = false;
  auto passed = [&](float at) { return at > from || (from_inclusive && at == from); };

  if (!s.loop) {
    const float to = std::min(from + step, 1.f);
    for (const AnimEventDef& e : s.events) {
      // Stopping here relies on events being sorted by ascending `at`.
      if (e.at > to) break;
      if (passed(e.at)) fired.push_back(&e.call);
    }
    time_ = to;
    if (to >= 1) reached_end_ = true;
    return;
  }

  // Looping: an event at `at` recurs at at + k in unwrapped time, once per loop.
  const float to = from + step;
  const float whole = std::floor(to);
  // The cap is applied before the cast, so a huge float never overflows int. From 0.8 with step
  // 1.5, `to` is 2.3 and k runs 0 to 2: an event at 0.5 is tried at 0.5, 1.5 and 2.5, and fires
  // once, at 1.5.
  const int loops = static_cast<int>(std::min(whole, static_cast<float>(kMaxLoopsPerAdvance - 1)));
  for (int k = 0; k <= loops; ++k) {
    for (const AnimEventDef& e : s.events) {
      const float at = static_cast<float>(k) + e.at;
      if (at > to) break;
      if (passed(at)) fired.push_back(&e.call);
    }
  }
  time_ = to - whole;
  if (to >= 1) reached_end_ = true;
}

}  // namespace lk
