#pragma once
// Reading the files --input and --replay name: a size no real recording reaches is refused
// before it is read whole, and the events are parsed one at a time as the file is read, so a
// long recording takes a few times its size in memory, never the size of its JSON tree.
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input.h"

namespace lk {

// Larger than any recording of a real run: an hour at 60 frames a second with an event in every
// frame is about 10 MB.
inline constexpr std::uintmax_t kMaxScriptFileBytes = 64u << 20;

struct ScriptFile {
  nlohmann::json doc;  // the file's JSON, its events list left empty
  std::deque<ScriptEvent> events;
};

// The file `option` names: a list of input events, or an object with an "events" list (a
// recording). Throws ContentError naming the option and the file, or the file and the JSON
// pointer of the fault.
ScriptFile read_script_file(const char* option, const std::string& path);
// The events of an --input file: the list itself, or a recording's; any other document is refused.
std::deque<ScriptEvent> read_input_script(const std::string& path);

}  // namespace lk
