#pragma once
// Reading touch and window events of an input script (platform/input.h has their form).
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace lk {

struct ScriptEvent;

// A screen side a window may report, as --size takes it.
inline constexpr int kMinScreenSide = 16;
inline constexpr int kMaxScreenSide = 8192;

// Reads field `k` of event `p` into `ev` when it is one of touch, window, at, finger or size
// (counting touch and window as the event's kind); false for any other field. Throws ContentError.
bool parse_device_field(const std::string& k, const nlohmann::json& v, ScriptEvent& ev, int& kinds,
                        const std::string& file, const std::string& p);
// A touch has its point and finger, a resize its size, and no other event has any of them.
void check_device_fields(const nlohmann::json& e, const ScriptEvent& ev, const std::string& file,
                         const std::string& p);

}  // namespace lk
