#include "platform/content_json.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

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

// DBL_MAX is about 1.8e308: 309 digits.
constexpr std::size_t kDigitsPastDoubles = 309;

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
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      std::size_t end = i;
      bool exponent = false;
      for (; end < text.size() && number_char(text[end]); ++end)
        exponent = exponent || text[end] == 'e' || text[end] == 'E';
      // Without an exponent, only 309 digits or more before the point pass DBL_MAX: shorter
      // numbers (nearly all of them) are not converted twice.
      if (!exponent && end - i < kDigitsPastDoubles) {
        i = end - 1;
        continue;
      }
      std::string token = text.substr(i, end - i);
      errno = 0;
      double d = std::strtod(token.c_str(), nullptr);
      if (errno == ERANGE && std::isinf(d)) fail_at(file, text, i, "number out of range: " + token);
      i = end - 1;
    }
  }
}

// Builds the document as the parser reads it, except the list being streamed: each of its
// elements goes to the callback once complete and is dropped.
class ListStreamer : public nlohmann::json_sax<json> {
 public:
  using OnElement = std::function<void(const json&, const std::string&)>;

  ListStreamer(const std::string& text, const std::string& file, const std::string& list_key,
               const OnElement& on_element)
      : text_(text), file_(file), list_key_(list_key), on_element_(on_element) {}

  json root;

  bool null() override { return scalar(json()); }
  bool boolean(bool v) override { return scalar(v); }
  bool number_integer(number_integer_t v) override { return scalar(v); }
  bool number_unsigned(number_unsigned_t v) override { return scalar(v); }
  bool number_float(number_float_t v, const string_t&) override { return scalar(v); }
  bool string(string_t& v) override { return scalar(std::move(v)); }
  bool binary(binary_t& v) override { return scalar(json::binary(std::move(v))); }
  bool key(string_t& k) override {
    if (stack_.size() == 1 && k == list_key_) {
      if (list_key_seen_)
        content_fail(file_, "/" + list_key_, "\"" + list_key_ + "\" given once, not twice");
      list_key_seen_ = true;
    }
    key_ = std::move(k);
    return true;
  }
  bool start_object(std::size_t) override { return open(json::object()); }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override {
    const bool streamed =
        stack_.empty() || (stack_.size() == 1 && key_ == list_key_ && stack_.back()->is_object());
    if (!open(json::array())) return false;
    if (streamed) {
      list_ = stack_.back();
      list_depth_ = stack_.size();
      list_pointer_ = stack_.size() == 1 ? "" : "/" + list_key_;
    }
    return true;
  }
  bool end_array() override {
    if (stack_.size() == list_depth_) list_depth_ = 0;  // the list ends; nothing more streams
    return close();
  }
  bool parse_error(std::size_t position, const std::string&,
                   const nlohmann::detail::exception& e) override {
    fail_at(file_, text_, position > 0 ? position - 1 : 0,
            std::string("invalid JSON: ") + e.what());
  }

 private:
  // Places a new value where the parser is: the root, the next element, or the last key's.
  json& place(json&& v) {
    if (stack_.empty()) return root = std::move(v);
    json& top = *stack_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return top.back();
    }
    return top[key_] = std::move(v);
  }
  bool scalar(json&& v) {
    place(std::move(v));
    element_done();
    return true;
  }
  bool open(json&& container) {
    stack_.push_back(&place(std::move(container)));
    return true;
  }
  bool close() {
    stack_.pop_back();
    element_done();
    return true;
  }
  // A value just completed: when it is an element of the streamed list, hand it on.
  void element_done() {
    if (list_depth_ == 0 || stack_.size() != list_depth_ || stack_.back() != list_) return;
    on_element_(list_->back(), list_pointer_ + "/" + std::to_string(index_++));
    list_->get_ref<json::array_t&>().pop_back();
  }

  const std::string& text_;
  const std::string& file_;
  const std::string& list_key_;
  const OnElement& on_element_;
  std::vector<json*> stack_;  // the open arrays and objects, outermost first
  std::string key_;
  json* list_ = nullptr;
  std::size_t list_depth_ = 0;  // stack_ size while inside the streamed list; 0 outside it
  std::string list_pointer_;
  std::size_t index_ = 0;
  bool list_key_seen_ = false;
};

}  // namespace

json parse_content_json_streaming(const std::string& text, const std::string& file,
                                  const std::string& list_key,
                                  const ListStreamer::OnElement& on_element) {
  prescan(text, file);
  ListStreamer streamer(text, file, list_key, on_element);
  json::sax_parse(text, &streamer);
  return std::move(streamer.root);
}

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
