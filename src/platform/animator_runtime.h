#pragma once
// The state machine one animated object runs over a shared controller: parameter values, the
// current state and its normalised time. No scene dependency; the Animator component drives it
// and turns fired event names into operation calls.
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim_controller.h"

namespace lk {

class AnimatorRuntime {
 public:
  // `c` must outlive the runtime. Starts in the controller's start state at time 0.
  explicit AnimatorRuntime(const AnimController* c);

  // Names that the controller lacks, or that name a parameter of another kind, are ignored.
  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  void set_bool(std::string_view name, bool value);
  void set_float(std::string_view name, float value);
  bool get_bool(std::string_view name) const;    // false when unknown
  float get_float(std::string_view name) const;  // 0 when unknown
  bool trigger_set(std::string_view name) const;

  // One frame: takes the first transition (file order) all of whose conditions hold, then
  // advances the state's time and appends the calls of the events passed, in time order
  // (pointers into the controller). dt <= 0 does nothing at all: no transition, no event.
  void advance(float dt, std::vector<const std::string*>& fired);

  // Back to the start state at time 0 with every parameter at its default.
  void reset();

  const AnimController& controller() const { return *c_; }
  int state() const { return state_; }
  const std::string& state_name() const;
  // 0..1; a looping state wraps, a non-looping one stays at 1 once it is done.
  float normalized_time() const { return time_; }
  // Whether the state's normalised time has reached 1 since it was entered (a looping state
  // has completed a loop).
  bool reached_end() const { return reached_end_; }
  const std::string* current_frame() const;  // nullptr when the state has no frames

  // A looping state sped far past the frame time fires its events for at most this many loops
  // in one advance; the rest of the time passes silently.
  static constexpr int kMaxLoopsPerAdvance = 16;

 private:
  int find(std::string_view name, AnimParamKind kind) const;
  void enter(int state);
  void take_transition();

  const AnimController* c_;
  std::vector<float> values_;  // one per parameter; a bool or trigger is 0 or 1
  int state_ = 0;
  float time_ = 0;
  bool just_entered_ = true;
  bool reached_end_ = false;
};

}  // namespace lk
