/*
 * Turns a bad value in a content file into a one-line ContentError, shortening the JSON it quotes.
 */
#include "platform/content_error.h"

#include <nlohmann/json.hpp>

namespace lk {

std::string describe_json(const nlohmann::json& value) {
  std::string text = value.dump();
  // A dump of 61 bytes keeps its first 57, so with the dots the result is 60 long.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

std::string escape_pointer(const std::string& key) {
  std::string out;
  // Reads the key once, so the "~" of an escape just written is not escaped again: "a/b~" gives
  // "a~1b~0".
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

std::string cut_name(const std::string& name) {
  constexpr std::size_t kLongest = 80;
  if (name.size() <= kLongest) return name;
  return name.substr(0, kLongest - 3) + "...";
}

void content_fail(const std::string& file, const std::string& pointer, const std::string& expected,
                  const nlohmann::json& got) {
  throw ContentError(file + ":" + pointer + ": expected " + expected + ", got " +
                     describe_json(got));
}

void content_fail(const std::string& file, const std::string& pointer, const std::string& message) {
  throw ContentError(file + ":" + pointer + ": " + message);
}

}  // namespace lk
