/*
 * Scans raw text before the parser sees it, then narrows parsed numbers to float and int32. Bad
 * text throws ContentError, while json_float() and json_int32() return false and leave out
 * untouched, so their callers decide how to report it.
 */
#include "platform/content_json.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/content_error.h"

namespace lk {

namespace {

using json = nlohmann::json;

// "file:line:column: what" for the byte at `offset` (0-based).
[[noreturn]] void fail_at(const std::string& file, const std::string& text, std::size_t offset,
                          const std::string& what) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  throw ContentError(file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                     what);
}

bool number_char(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// One pass over the text, outside strings: nesting depth and numbers that overflow a double.
// It runs before the parser, so nothing deeper than the limit is ever built or walked.
void prescan(const std::string& text, const std::string& file) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      // Skips the escaped character, so that \" does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth)
        fail_at(file, text, i, "nesting deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    } else if (c == ']' || c == '}') {
      // Stray closers can take the depth below zero; the parser rejects such text afterwards.
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      while (end < text.size() && number_char(text[end])) ++end;
      std::string token = text.substr(i, end - i);
      // strtod() does not clear errno on success, so an older ERANGE would be mistaken for this
      // number's.
      errno = 0;
      double d = std::strtod(token.c_str(), nullptr);
      // ERANGE is also set on underflow; the infinity test rejects 1e400 but lets 1e-400 through.
      if (errno == ERANGE && std::isinf(d)) fail_at(file, text, i, "number out of range: " + token);
      i = end - 1;
    }
  }
}

}  // namespace

json parse_content_json(const std::string& text, const std::string& file) {
  prescan(text, file);
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    // The parser counts bytes from 1 and fail_at() from 0.
    fail_at(file, text, e.byte > 0 ? e.byte - 1 : 0, std::string("invalid JSON: ") + e.what());
  } catch (const json::exception& e) {
    throw ContentError(file + ": invalid JSON: " + e.what());
  }
}

bool json_float(const json& v, float& out) {
  if (!v.is_number()) return false;
  double d = v.get<double>();
  // Checked before the cast, because converting a double outside float range is undefined; 1e39
  // stops here.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  out = static_cast<float>(d);
  return true;
}

bool json_int32(const json& v, int32_t& out) {
  // Unsigned values are compared unsigned first: 18446744073709551615 read as int64_t would turn
  // into -1 and pass the range test. Numbers written as 3.0 are floats and are refused.
  if (v.is_number_unsigned()) {
    if (v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) return false;
  } else if (!v.is_number_integer()) {
    return false;
  }
  int64_t x = v.get<int64_t>();
  if (x < INT32_MIN || x > INT32_MAX) return false;
  out = static_cast<int32_t>(x);
  return true;
}

}  // namespace lk
