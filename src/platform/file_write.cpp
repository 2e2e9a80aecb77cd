/*
 * Writes bytes through C stdio and returns the first failure's reason.
 */
#include "platform/file_write.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lk {

namespace {

std::string reason(int error) {
  return error ? std::strerror(error) : "the write was cut short";
}

}  // namespace

std::optional<std::string> write_whole_file(const std::string& path, std::string_view bytes) {
  // A leftover errno could otherwise be reported as this write's reason.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return reason(errno);
  std::optional<std::string> failed;
  if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0)
    failed = reason(errno);
  // Closes even after a failed write, keeping the earlier reason.
  if (std::fclose(f) != 0 && !failed) failed = reason(errno);
  return failed;
}

}  // namespace lk
