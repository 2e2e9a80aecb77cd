/*
 * Reads a file into one string, turning each failure into an empty result.
 */
#include "platform/file_read.h"

#include <fstream>

namespace lk {

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  // Opening with ate left the position at the end.
  in.seekg(0);
  if (!in.read(text.data(), size)) return {};
  return text;
}

}  // namespace lk
