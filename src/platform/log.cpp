/*
 * Keeps log lines in a list that drops its oldest entry when full, and echoes them to stderr by
 * level, either as they are written or later from the kept lines.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>

namespace lk {

const char* to_string(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::write(LogLevel level, std::string text) {
  if (echo && (echo_info || level != LogLevel::Info))
    std::fprintf(stderr, "[%s] %s\n", to_string(level), text.c_str());
  if (lines_.size() >= max_lines) lines_.erase(lines_.begin());
  // The text is moved last, since the echo above still reads it.
  lines_.push_back({level, std::move(text)});
}

void Log::echo_kept() const {
  for (const LogLine& l : lines_)
    if (echo_info || l.level != LogLevel::Info)
      std::fprintf(stderr, "[%s] %s\n", to_string(l.level), l.text.c_str());
}

bool Log::contains(const std::string& text) const {
  return count(text) > 0;
}

// Counts lines equal to the whole text, so a substring does not match.
int Log::count(const std::string& text) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

}  // namespace lk
