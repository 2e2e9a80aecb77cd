#include "app/start_pictures.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "platform/content.h"
#include "platform/file_read.h"

namespace lk {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::string locate(const std::string& root, const std::string& fallback, const std::string& rel) {
  if (!Content::stays_inside(rel)) return {};
  std::error_code ec;
  for (const std::string& dir : {root, fallback})
    if (!dir.empty() && fs::is_regular_file(fs::path(dir) / rel, ec))
      return (fs::path(dir) / rel).string();
  return {};
}

json read(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in, nullptr, false);  // a broken file is the engine's to report
}

// The names in `"sprite": "NAME"` pairs, found by scanning the text: parsing the whole scene
// here would cost as much as the engine's own reading of it. Each name once, as first met: a
// menu names its icons and panels dozens of times over.
void sprites_in(const std::string& text, std::vector<std::string>& names) {
  static const std::string kKey = "\"sprite\"";
  std::unordered_set<std::string> seen;
  for (std::size_t at = text.find(kKey); at != std::string::npos; at = text.find(kKey, at + 1)) {
    std::size_t i = at + kKey.size();
    while (i < text.size() && (text[i] == ' ' || text[i] == '\n' || text[i] == ':')) ++i;
    if (i >= text.size() || text[i] != '"') continue;
    std::size_t end = text.find_first_of("\"\\", i + 1);
    if (end == std::string::npos || text[end] != '"') continue;
    std::string name = text.substr(i + 1, end - i - 1);
    if (seen.insert(name).second) names.push_back(std::move(name));
  }
}

}  // namespace

std::vector<std::string> start_pictures(const std::string& root, const std::string& fallback) {
  std::string build = locate(root, fallback, "build.json");
  if (build.empty()) return {};
  json list = read(build);
  if (!list.is_object() || !list["scenes"].is_array() || list["scenes"].empty() ||
      !list["scenes"][0].is_string())
    return {};
  std::string scene = locate(root, fallback, list["scenes"][0].get<std::string>());
  if (scene.empty()) return {};
  std::vector<std::string> names, files;
  sprites_in(read_whole_file(scene), names);
  for (const std::string& name : names)
    if (std::string file = locate(root, fallback, "sprites/" + name + ".png"); !file.empty())
      files.push_back(file);
  return files;
}

}  // namespace lk
