#pragma once
// Built-in players (--bot NAME).
#include <memory>
#include <string>

#include "app/runner.h"

namespace lk {

// Null with a reason for an unknown name.
std::unique_ptr<FrameHook> make_bot(const std::string& name, std::string& why);

}  // namespace lk
