#pragma once
// An animator controller (anim/NAME.json) as plain data: parameters, states and transitions, with
// every name resolved to an index so a running animator never compares strings.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace lk {

enum class AnimParamKind { Trigger, Bool, Float };

struct AnimParam {
  std::string name;
  AnimParamKind kind = AnimParamKind::Trigger;
  float default_value = 0;  // a bool or trigger is 0 or 1
};

struct AnimEventDef {
  float at = 0;  // normalised time, 0..1
  std::string call;
};

struct AnimStateDef {
  std::string name;
  float length = 1;  // seconds, > 0
  bool loop = false;
  int speed_param = -1;  // a Float parameter, or -1 for speed 1
  std::vector<std::string> frames;
  std::vector<AnimEventDef> events;  // sorted by `at`, file order among equals
};

struct AnimTransitionDef {
  int from = -1;  // -1: any state but the target
  int to = 0;
  int trigger = -1;
  int bool_param = -1;
  bool bool_value = true;
  bool at_end = false;
};

struct AnimController {
  std::vector<AnimParam> params;
  std::vector<AnimStateDef> states;
  int start = 0;
  std::vector<AnimTransitionDef> transitions;  // file order

  // Throws ContentError naming `file`, the JSON pointer and what was expected.
  static AnimController parse(const nlohmann::json& j, const std::string& file);

  int param(std::string_view name) const;  // -1 when unknown
  int state(std::string_view name) const;  // -1 when unknown
};

}  // namespace lk
