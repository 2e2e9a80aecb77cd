#pragma once
// Reading JSON text from outside (content files, input scripts) without letting it reach a
// recursive walk or a float field it cannot fit: nesting and number range are checked first.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace lk {

// Deepest nesting of arrays and objects a content file may have.
inline constexpr int kMaxJsonDepth = 128;
// Deepest object hierarchy (children, templates included) content may build.
inline constexpr int kMaxObjectDepth = 64;

// Parses `text` read from `file`. Throws ContentError naming the file, line and column on
// invalid JSON, nesting beyond kMaxJsonDepth or a number no double can hold.
nlohmann::json parse_content_json(const std::string& text, const std::string& file);

// As parse_content_json, for a file that is mostly one long list (an input script, a
// recording's events): each element of the list goes to `on_element`, with its JSON pointer, as
// soon as it is read, and is not kept, so a long list is never held whole. The list is the
// document itself when that is a list, else the top-level object's member `list_key`; the
// document returned holds everything else, that list left empty. A top-level `list_key` given
// twice is an error.
nlohmann::json parse_content_json_streaming(
    const std::string& text, const std::string& file, const std::string& list_key,
    const std::function<void(const nlohmann::json& element, const std::string& pointer)>&
        on_element);

// A JSON number that fits a float (finite, within float range); false otherwise.
bool json_float(const nlohmann::json& v, float& out);
// A JSON integer that fits an int32; false otherwise.
bool json_int32(const nlohmann::json& v, int32_t& out);

}  // namespace lk
