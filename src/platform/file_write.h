#pragma once
// Writing a whole output file (dump, recording, screenshot) so that a failure is seen: a full
// disk fails at the last flush or the close, which a plain stream leaves unchecked.
#include <optional>
#include <string>
#include <string_view>

namespace lk {

// Writes `bytes` to `path`, replacing what it held. The reason on failure (the system's text);
// nullopt when every byte reached the file.
std::optional<std::string> write_whole_file(const std::string& path, std::string_view bytes);

}  // namespace lk
