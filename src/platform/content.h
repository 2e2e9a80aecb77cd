#pragma once
// The content root: build list, scenes, templates (prefabs) and assets. Scene files are read and
// parsed off the main thread (read_scene); objects are built on the main thread (build_scene).
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/registry.h"

namespace lk {

class Engine;
class GameObject;
class ObjectStore;
struct AnimController;

struct SceneData {
  int index = -1;
  std::string name;
  std::string file;
  nlohmann::json json;
};

class Content {
 public:
  // Builds templates and scenes aside in `store`; the engine swaps them in.
  Content(Engine& engine, ObjectStore& store, std::string root, std::string fallback_root);
  ~Content();

  int scene_count() const { return static_cast<int>(scene_files_.size()); }
  int scene_index(std::string_view name) const;  // -1 when unknown
  const std::string& root() const { return root_; }

  // Thread-safe: reads and parses one scene file. Throws ContentError.
  std::unique_ptr<SceneData> read_scene(int index) const;
  // Builds the scene's objects aside from the live scene (as templates, no hooks). Throws
  // ContentError and frees what it built.
  std::vector<GameObject*> build_scene(const SceneData& data);

  // Templates and assets, loaded once and kept for the engine's life.
  Prefab prefab(const std::string& path);
  const SpriteAsset* sprite(const std::string& name);
  const ClipAsset* clip(const std::string& name);
  const FontAsset* font(const std::string& name);
  const AnimController* controller(const std::string& name);
  // A file under the content root, else under the fallback root; empty when neither has it, and
  // for a path that would leave the roots.
  std::string find_file(const std::string& relative) const;
  // Whether a path a reference names stays under its folder: relative, with no "..".
  static bool stays_inside(const std::string& relative);
  // "a -> b -> a" when loading template `path` now would instance it inside itself; else empty.
  std::string cycle_through(const std::string& path) const;
  // Reads and parses a JSON file of the root. Throws ContentError.
  nlohmann::json read_json(const std::string& relative, std::string* shown_path = nullptr) const;
  // Thread-safe: reads and parses ahead the template files a scene instances or refers to, and
  // finds its pictures' sizes, which building it then takes instead of reading them itself.
  void read_ahead(const SceneData& data) const;
  // Drops what was read ahead and not taken (a build that did not need it).
  void drop_read_ahead();

 private:
  class FileBuilder;
  class Transaction;
  void load_build_list();

  Engine& engine_;
  ObjectStore& store_;
  std::string root_;
  std::string fallback_;
  std::string build_file_;  // the build list as errors name it
  std::vector<std::string> scene_files_;
  std::vector<std::string> scene_names_;
  std::unordered_map<std::string, Prefab> prefabs_;
  std::vector<std::string> loading_;  // templates being built, outermost first
  std::vector<std::string> added_;    // templates made during the open builds
  int open_builds_ = 0;
  std::unordered_map<std::string, std::unique_ptr<SpriteAsset>> sprites_;
  std::unordered_map<std::string, std::unique_ptr<ClipAsset>> clips_;
  std::unordered_map<std::string, std::unique_ptr<FontAsset>> fonts_;
  std::unordered_map<std::string, std::unique_ptr<AnimController>> controllers_;
  struct AheadJson {
    nlohmann::json json;
    std::string shown;
  };
  struct AheadSprite {
    std::string path;
    int width = 0, height = 0;
  };
  mutable std::mutex ahead_mutex_;
  mutable std::unordered_map<std::string, AheadJson> ahead_json_;       // by relative path
  mutable std::unordered_map<std::string, AheadSprite> ahead_sprites_;  // by name
  bool take_ahead(const std::string& relative, nlohmann::json& j, std::string* shown) const;
  bool take_ahead(const std::string& name, AheadSprite& sprite) const;
};

}  // namespace lk
