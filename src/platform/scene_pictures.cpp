/*
 * Walks the scene's JSON for sprite names, reading each instantiated template once and walking it
 * the same way, then looks the names up as picture files. The result has no duplicates and is in
 * name order, because the names are held in a set.
 */
#include "platform/scene_pictures.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/content.h"

namespace lk {
namespace {

using nlohmann::json;

struct Walk {
  const Content& content;
  std::set<std::string> instances;
  std::set<std::string> names;

  void visit(const json& j) {
    if (j.is_array()) {
      for (const json& item : j) visit(item);
      return;
    }
    if (!j.is_object()) return;
    // Only an object whose single key is "sprite" names a picture; one with more keys is just
    // searched further.
    if (auto it = j.find("sprite"); it != j.end() && it->is_string() && j.size() == 1)
      names.insert(it->get<std::string>());
    if (auto it = j.find("instance"); it != j.end() && it->is_string()) instance(*it);
    for (const auto& [key, value] : j.items()) visit(value);
  }

  void instance(const std::string& path) {
    // Recorded before the file is read, so templates that instantiate each other do not recurse
    // forever.
    if (!instances.insert(path).second) return;
    try {
      visit(content.read_json("prefabs/" + path + ".json"));
    } catch (const std::exception&) {
    }
  }
};

}  // namespace

std::vector<std::string> scene_pictures(const Content& content, const SceneData& data) {
  Walk walk{content, {}, {}};
  walk.visit(data.json);
  std::vector<std::string> files;
  for (const std::string& name : walk.names) {
    std::string file = content.find_file("sprites/" + name + ".png");
    if (!file.empty()) files.push_back(file);
  }
  return files;
}

}  // namespace lk
