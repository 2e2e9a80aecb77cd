/*
 * Builds the text of content errors and throws it, quoting the offending JSON in shortened form
 * when it is given.
 */
#include "platform/content_error.h"

#include <nlohmann/json.hpp>

namespace lk {

std::string describe_json(const nlohmann::json& value) {
  std::string text = value.dump();
  // A text of 61 bytes becomes 57 plus three dots, 60 in all; one of exactly 60 stays whole.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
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
