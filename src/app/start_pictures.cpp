#include "app/start_pictures.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/content.h"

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

void sprites_in(const json& j, std::vector<std::string>& names) {
  if (j.is_array())
    for (const json& item : j) sprites_in(item, names);
  if (!j.is_object()) return;
  if (auto it = j.find("sprite"); it != j.end() && it->is_string() && j.size() == 1)
    names.push_back(it->get<std::string>());
  for (const auto& [key, value] : j.items()) sprites_in(value, names);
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
  sprites_in(read(scene), names);
  for (const std::string& name : names)
    if (std::string file = locate(root, fallback, "sprites/" + name + ".png"); !file.empty())
      files.push_back(file);
  return files;
}

}  // namespace lk
