/*
 * Loads a script of input events under a size cap. read_input_script calls read_script_file, which
 * takes the text from read_limited and hands it to the streaming parser; each event goes into a
 * deque as it is parsed, and the rest of the document is kept so that its shape can be checked.
 */
#include "app/script_file.h"

#include <filesystem>
#include <fstream>

#include "platform/content_error.h"
#include "platform/content_json.h"

namespace lk {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

[[noreturn]] void refuse(const char* option, const std::string& path, const std::string& why) {
  throw ContentError(std::string(option) + " " + path + ": " + why);
}

std::string too_large() {
  return "larger than " + std::to_string(kMaxScriptFileBytes >> 20) +
         " MB, more than any recording holds";
}

// The whole text, read in pieces so that an endless file (/dev/zero, a pipe) stops at the limit.
std::string read_limited(const char* option, const std::string& path) {
  std::error_code ec;
  const bool regular = fs::is_regular_file(path, ec);
  const std::uintmax_t size = regular ? fs::file_size(path, ec) : 0;
  // An early refusal only: when the size cannot be had, ec is set and the loop below still
  // enforces the limit.
  if (regular && !ec && size > kMaxScriptFileBytes) refuse(option, path, too_large());
  std::ifstream in(path, std::ios::binary);
  if (!in) refuse(option, path, "cannot read the file");
  std::string text;
  if (regular && !ec) text.reserve(static_cast<size_t>(size));
  constexpr size_t kPiece = 1 << 20;
  while (in) {
    const size_t had = text.size();
    // Grows by a whole piece, then trims to what arrived: 2.5 MB comes as 1, 1 and 0.5, and the
    // short read ends the loop.
    text.resize(had + kPiece);
    in.read(text.data() + had, kPiece);
    text.resize(had + static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxScriptFileBytes) refuse(option, path, too_large());
  }
  // Reaching the end sets eof and fail but not bad, so bad here means a real read error.
  if (in.bad()) refuse(option, path, "cannot read the file");
  return text;
}

}  // namespace

ScriptFile read_script_file(const char* option, const std::string& path) {
  ScriptFile out;
  const std::string text = read_limited(option, path);
  out.doc = parse_content_json_streaming(
      text, path, "events", [&](const json& event, const std::string& pointer) {
        out.events.push_back(script_event_from_json(event, path, pointer));
      });
  return out;
}

std::deque<ScriptEvent> read_input_script(const std::string& path) {
  ScriptFile f = read_script_file("--input", path);
  if (f.doc.is_array()) return std::move(f.events);
  const bool recording = f.doc.is_object() && f.doc.contains("events");
  const json& list = recording ? f.doc["events"] : f.doc;
  if (!list.is_array())
    content_fail(path, recording ? "/events" : "", "a list of input events", list);
  return std::move(f.events);
}

}  // namespace lk
