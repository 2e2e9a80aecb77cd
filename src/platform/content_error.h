#pragma once
// Errors in content files: every message names the file, the JSON pointer and what was expected.
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>

namespace lk {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "file:/pointer: expected what, got <json>"
[[noreturn]] void content_fail(const std::string& file, const std::string& pointer,
                               const std::string& expected, const nlohmann::json& got);
[[noreturn]] void content_fail(const std::string& file, const std::string& pointer,
                               const std::string& message);
std::string describe_json(const nlohmann::json& value);
// A key as a JSON pointer token ("~" and "/" escaped).
std::string escape_pointer(const std::string& key);
// A name as a message shows it: a long one is cut, so that an error stays one readable line.
std::string cut_name(const std::string& name);

}  // namespace lk
