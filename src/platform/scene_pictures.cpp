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

  // `own_flag`: whether the object's "active" decides (a template's root made active by its
  // instance is shown whatever the template says).
  void visit(const json& j, bool own_flag = true) {
    if (j.is_array()) {
      for (const json& item : j) visit(item);
      return;
    }
    if (!j.is_object()) return;
    // An inactive object and all below it wait to be shown: the first frame does not draw them.
    if (own_flag && inactive_object(j)) return;
    if (auto it = j.find("sprite"); it != j.end() && it->is_string() && j.size() == 1)
      names.insert(it->get<std::string>());
    if (auto it = j.find("instance"); it != j.end() && it->is_string())
      instance(*it, j.contains("active"));
    for (const auto& [key, value] : j.items()) visit(value);
  }

  static bool inactive_object(const json& j) {
    auto flag = j.find("active");
    return flag != j.end() && flag->is_boolean() && !flag->get<bool>() &&
           (j.contains("name") || j.contains("instance"));
  }

  void instance(const std::string& path, bool made_active) {
    // Walked once as shown by itself and once made active, which may show more.
    if (!instances.insert(made_active ? path + "\n" : path).second) return;
    try {
      visit(content.read_json("prefabs/" + path + ".json"), !made_active);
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
