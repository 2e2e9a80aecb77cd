#pragma once
// Reading touch and window events of an input script (platform/input.h has their form).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lk {

struct ScriptEvent;

// A screen side a window may report, as --size takes it.
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;

// Read a touch event (`"touch"`, `"at"`, `"finger"`) or a window event (`"window"`, and `"size"`
// for a resize) at JSON pointer `p` of `file` into `ev`. Throw ContentError naming the field.
void read_touch_event(const nlohmann::json& e, const std::string& file, const std::string& p,
                      ScriptEvent& ev);
void read_window_event(const nlohmann::json& e, const std::string& file, const std::string& p,
                       ScriptEvent& ev);

}  // namespace lk
