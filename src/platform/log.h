#pragma once
// The engine log: lines kept for the dump; warnings and errors echo to stderr, information
// lines only when asked (--verbose).
#include <string>
#include <vector>

namespace lk {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  void info(std::string text) { write(LogLevel::Info, std::move(text)); }
  void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
  void error(std::string text) { write(LogLevel::Error, std::move(text)); }
  void write(LogLevel level, std::string text);

  const std::vector<LogLine>& lines() const { return lines_; }
  bool contains(const std::string& text) const;
  int count(const std::string& text) const;
  void clear() { lines_.clear(); }
  // Echoes the lines kept so far as write would have: for a log written with echo off until
  // its lines could be shown in their place.
  void echo_kept() const;

  // Tests keep stderr quiet; the game echoes.
  bool echo = true;
  bool echo_info = false;
  // Long runs keep at most this many lines (the oldest are dropped).
  size_t max_lines = 10000;

 private:
  std::vector<LogLine> lines_;
};

const char* to_string(LogLevel level);

}  // namespace lk
