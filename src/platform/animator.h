#pragma once
// The Animator component: runs a controller's state machine for its object, calls animation
// events as operations on the object's behaviours and shows the state's sprite frames.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/animator_runtime.h"
#include "platform/assets.h"
#include "platform/behaviour.h"

namespace lk {

class Animator : public Behaviour {
 public:
  Controller controller;

  Animator() = default;
  Animator(const Animator& o) : Behaviour(o), controller(o.controller) {}

  void set_trigger(std::string_view name);
  void reset_trigger(std::string_view name);
  void set_bool(std::string_view name, bool value);
  void set_float(std::string_view name, float value);
  bool get_bool(std::string_view name);
  float get_float(std::string_view name);
  bool trigger_set(std::string_view name);
  AnimatorRuntime* runtime();

  void advance(float dt);

 private:
  std::unique_ptr<AnimatorRuntime> runtime_;
  std::vector<const std::string*> fired_;
  const std::string* shown_frame_ = nullptr;
};

}  // namespace lk
