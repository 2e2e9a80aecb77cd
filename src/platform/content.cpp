/*
 * Finds, reads and caches the files under the content roots and turns scene and template JSON into
 * objects through FileBuilder. The constructor loads the build list, and scene indexes refer to it
 * from then on. A scene passes from read_scene, with read_ahead as an optional step, to
 * build_scene, whose references come back into prefab(), sprite() and the other getters. What was
 * read ahead waits under a mutex until read_json or sprite() takes it in place of a disk read.
 * Nested builds share the loading_, added_ and open_builds_ state, which lets a failure be undone
 * as a whole.
 */
#include "platform/content.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>

#include "platform/anim_controller.h"
#include "platform/content_builder.h"
#include "platform/file_read.h"

namespace lk {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// Takes the size from the file's first 24 bytes, without decoding the picture. Width and height
// are stored there with the highest byte first: 00 00 02 80 gives (2 << 8) | 128 = 640. On failure
// w and h keep their values.
bool read_png_size(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
  if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

}  // namespace

// ---- Content ------------------------------------------------------------------------------

Content::Content(Engine& engine, ObjectStore& store, std::string root, std::string fallback_root)
    : engine_(engine), store_(store), root_(std::move(root)), fallback_(std::move(fallback_root)) {
  load_build_list();
}

Content::~Content() = default;

bool Content::stays_inside(const std::string& relative) {
  const fs::path p(relative);
  // On Windows a path such as "C:x" is not absolute yet has a root name, so the three tests are
  // all needed.
  if (p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
  // Compares whole path parts: "a..b" passes, while "a/../b" is refused even though it would end
  // up inside.
  for (const fs::path& part : p)
    if (part == "..") return false;
  return true;
}

std::string Content::find_file(const std::string& relative) const {
  if (!stays_inside(relative)) return {};
  std::error_code ec;
  // As fs::path(dir) / relative spells it, for a relative path that stays inside.
  auto joined = [&](const std::string& dir) {
    // back() needs a non-empty string, which both callers check first.
    return dir.back() == '/' ? dir + relative : dir + '/' + relative;
  };
  if (!root_.empty()) {
    std::string p = joined(root_);
    // The error_code form makes a path that cannot be examined count as missing instead of
    // throwing.
    if (fs::is_regular_file(p, ec)) return p;
  }
  // The game's own root usually is the root: a file missing there is missing.
  if (!fallback_.empty() && fallback_ != root_) {
    std::string p = joined(fallback_);
    if (fs::is_regular_file(p, ec)) return p;
  }
  return {};
}

json Content::read_json(const std::string& relative, std::string* shown_path) const {
  // A copy read ahead is moved out here, so a second read of the same file goes to disk.
  if (json j; take_ahead(relative, j, shown_path)) return j;
  std::string path = find_file(relative);
  // When neither root has the file, the error names the place under the main root.
  std::string shown = path.empty() ? (fs::path(root_) / relative).string() : path;
  if (shown_path) *shown_path = shown;
  if (path.empty()) throw ContentError(shown + ": file not found");
  return parse_content_json(read_whole_file(path), shown);
}

void Content::load_build_list() {
  std::string file;
  json j;
  try {
    j = read_json("build.json", &file);
  } catch (const ContentError&) {
    return;  // no build list: only prefabs and assets are usable (tests)
  }
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array())
    content_fail(file, "", "an object {\"scenes\": [paths]}", j);
  check_keys(file, "", j, {"scenes"});
  build_file_ = file;
  // The two scene lists grow together, so one build index serves both. An entry
  // "scenes/Level1.json" is stored as that path and the name "Level1".
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const json& s = j["scenes"][i];
    const std::string ptr = "/scenes/" + std::to_string(i);
    if (!s.is_string()) content_fail(file, ptr, "a scene path", s);
    std::string rel = s.get<std::string>();
    if (!stays_inside(rel))
      content_fail(file, ptr, "\"" + cut_name(rel) + "\" leaves the content root");
    scene_files_.push_back(rel);
    scene_names_.push_back(fs::path(rel).stem().string());
  }
}

// When two listed files share a stem, the lower index wins.
int Content::scene_index(std::string_view name) const {
  for (std::size_t i = 0; i < scene_names_.size(); ++i)
    if (scene_names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<SceneData> Content::read_scene(int index) const {
  if (index < 0 || index >= scene_count())
    throw ContentError("build.json: no scene with build index " + std::to_string(index) + " (" +
                       std::to_string(scene_count()) + " scenes)");
  // Checked before reading so that a missing file is reported at its entry in the build list, not
  // as a bare read error.
  if (find_file(scene_files_[index]).empty())
    content_fail(build_file_, "/scenes/" + std::to_string(index),
                 "no file \"" + cut_name(scene_files_[index]) + "\"");
  auto data = std::make_unique<SceneData>();
  data->index = index;
  data->json = read_json(scene_files_[index], &data->file);
  const json& j = data->json;
  if (!j.is_object()) content_fail(data->file, "", "a scene object", j);
  check_keys(data->file, "", j, {"name", "objects"});
  if (!j.contains("name") || !j["name"].is_string())
    content_fail(data->file, "/name", "the scene name", j.value("name", json()));
  data->name = j["name"].get<std::string>();
  // Scenes are looked up by file stem, so a different name inside the file would make the lookup
  // name and the loaded name disagree.
  if (data->name != scene_names_[index])
    content_fail(data->file, "/name", "\"" + scene_names_[index] + "\" (the file's name)",
                 j["name"]);
  if (!j.contains("objects") || !j["objects"].is_array())
    content_fail(data->file, "/objects", "a list of objects", j.value("objects", json()));
  return data;
}

// The chain starts at the first occurrence of the path and leaves out templates further out. With
// loading_ holding a, b, c, asking for b gives "b -> c -> b".
std::string Content::cycle_through(const std::string& path) const {
  auto it = std::find(loading_.begin(), loading_.end(), path);
  if (it == loading_.end()) return {};
  std::string chain;
  for (; it != loading_.end(); ++it) chain += *it + " -> ";
  return chain + path;
}

// Templates loaded during a build that fails may refer to what failed: the outermost build
// takes them all back, so a later load finds none of them half made.
class Content::Transaction {
 public:
  explicit Transaction(Content& c) : c_(c) { ++c_.open_builds_; }
  ~Transaction() {
    // Only the outermost build, which brings the count back to 0, undoes or forgets anything. A
    // template finished by an inner build therefore stays listed in added_ until the whole load is
    // known to have worked.
    if (--c_.open_builds_ > 0) return;
    if (!done_)
      for (const std::string& path : c_.added_) {
        auto it = c_.prefabs_.find(path);
        if (it == c_.prefabs_.end()) continue;
        c_.store_.discard_tree(*it->second.root);
        c_.prefabs_.erase(it);
      }
    c_.added_.clear();
  }
  void done() { done_ = true; }

 private:
  Content& c_;
  bool done_ = false;
};

// Expects data that read_scene has checked, since reading a missing key from const JSON is
// undefined. The transaction is declared before the builder, so on failure the builder is
// destroyed first and discards its roots, and the transaction then discards the templates loaded
// on the way.
std::vector<GameObject*> Content::build_scene(const SceneData& data) {
  Transaction t(*this);
  FileBuilder b(*this, data.file);
  const json& objects = data.json["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    b.build(objects[i], "/objects/" + std::to_string(i), nullptr, "");
  // Finishing can throw on a bad reference; committing only afterwards leaves the roots to be
  // discarded by the builder.
  b.finish();
  b.commit();
  t.done();
  return b.roots();
}

Prefab Content::prefab(const std::string& path) {
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  std::string file;
  json j = read_json("prefabs/" + path + ".json", &file);
  Transaction t(*this);
  // Marks the template as under construction for cycle_through. The mark goes before finish()
  // runs, so instancing a template inside itself counts as a cycle, while a reference resolved in
  // finish() does not.
  loading_.push_back(path);
  FileBuilder b(*this, file);
  b.set_root_path_mode(true);
  GameObject* root = nullptr;
  try {
    root = b.build(j, "", nullptr, "");
  } catch (...) {
    loading_.pop_back();
    throw;
  }
  loading_.pop_back();
  Prefab p{root, path};
  prefabs_[path] = p;  // before references resolve: templates may refer to each other
  try {
    b.finish();
  } catch (...) {
    // The uncommitted builder is about to discard this tree; an entry left in the map would hand
    // out a dangling root.
    prefabs_.erase(path);
    throw;
  }
  b.commit();
  // Listed only once committed, so a tree is discarded either by its builder or by the
  // transaction, not by both.
  added_.push_back(path);
  t.done();
  return p;
}

// Returned pointers stay valid as the map grows, because the map holds unique_ptrs. A failed
// lookup is not remembered, so the next call searches the disk again.
const SpriteAsset* Content::sprite(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
  AheadSprite ahead;
  const bool read = take_ahead(name, ahead);
  std::string path = read ? ahead.path : find_file("sprites/" + name + ".png");
  if (path.empty()) return nullptr;
  auto a = std::make_unique<SpriteAsset>();
  a->name = name;
  a->path = path;
  a->width = ahead.width;
  a->height = ahead.height;
  // A sprite read ahead brings its size along, so the picture file is not opened here.
  if (!read && !read_png_size(path, a->width, a->height)) return nullptr;
  return (sprites_[name] = std::move(a)).get();
}

const ClipAsset* Content::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
  std::string path = find_file("audio/" + name + ".wav");
  if (path.empty()) return nullptr;
  return (clips_[name] = std::make_unique<ClipAsset>(ClipAsset{name, path})).get();
}

const FontAsset* Content::font(const std::string& name) {
  if (auto it = fonts_.find(name); it != fonts_.end()) return it->second.get();
  std::string path = find_file("fonts/" + name + ".ttf");
  if (path.empty()) return nullptr;
  return (fonts_[name] = std::make_unique<FontAsset>(FontAsset{name, path})).get();
}

const AnimController* Content::controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second.get();
  std::string file;
  json j = read_json("anim/" + name + ".json", &file);
  auto c = std::make_unique<AnimController>(AnimController::parse(j, file));
  // Loads the sprite of every frame now, so a missing picture is reported at its state and frame.
  // The controller enters the cache only after all frames are found, so a failed one is parsed
  // again on the next request.
  for (std::size_t s = 0; s < c->states.size(); ++s)
    for (std::size_t f = 0; f < c->states[s].frames.size(); ++f)
      if (!sprite(c->states[s].frames[f]))
        content_fail(
            file, "/states/" + escape_pointer(c->states[s].name) + "/frames/" + std::to_string(f),
            "no sprite named \"" + cut_name(c->states[s].frames[f]) + "\"");
  return (controllers_[name] = std::move(c)).get();
}

// ---- Reading ahead ------------------------------------------------------------------------

namespace {

// The template files and pictures a scene's JSON names, and the templates' own in turn.
struct AheadWalk {
  const Content& content;
  std::deque<std::pair<std::string, json>>& files;  // its entries stay put as it grows
  std::vector<std::string>& sprites;
  std::vector<std::string> seen;

  void visit(const json& j) {
    if (j.is_array()) {
      for (const json& item : j) visit(item);
      return;
    }
    if (!j.is_object()) return;
    for (const char* key : {"instance", "prefab"})
      if (auto it = j.find(key); it != j.end() && it->is_string())
        file("prefabs/" + it->get<std::string>() + ".json");
    // Only an object whose sole key is "sprite" counts as a reference: {"sprite": "hero"} does,
    // but the same key beside others does not, though those values are still visited.
    if (auto it = j.find("sprite"); it != j.end() && it->is_string() && j.size() == 1)
      sprites.push_back(it->get<std::string>());
    for (const auto& [key, value] : j.items()) visit(value);
  }

  void file(const std::string& relative) {
    if (std::find(seen.begin(), seen.end(), relative) != seen.end()) return;
    // Marked before reading, so templates that name each other end the walk and a file that fails
    // is not tried twice.
    seen.push_back(relative);
    try {
      files.emplace_back(relative, content.read_json(relative));
    } catch (const std::exception&) {
      return;  // building it reports what is wrong
    }
    visit(files.back().second);
  }
};

}  // namespace

// Reads and parses before taking the lock, so take_ahead does not wait for that work. Pictures
// that are missing or unreadable are left out, and sprite() then searches for them itself.
void Content::read_ahead(const SceneData& data) const {
  std::deque<std::pair<std::string, json>> files;
  std::vector<std::string> names;
  AheadWalk{*this, files, names, {}}.visit(data.json);
  std::vector<std::pair<std::string, AheadSprite>> sprites;
  for (const std::string& name : names) {
    AheadSprite s{find_file("sprites/" + name + ".png")};
    if (!s.path.empty() && read_png_size(s.path, s.width, s.height))
      sprites.emplace_back(name, std::move(s));
  }
  std::lock_guard<std::mutex> lock(ahead_mutex_);
  for (auto& [relative, j] : files) ahead_json_[relative] = {std::move(j), find_file(relative)};
  for (auto& [name, s] : sprites) ahead_sprites_[name] = std::move(s);
}

// An entry left behind would be handed to the next read of that file in place of what is on disk.
void Content::drop_read_ahead() {
  std::lock_guard<std::mutex> lock(ahead_mutex_);
  ahead_json_.clear();
  ahead_sprites_.clear();
}

// Each entry serves one read: it is moved out and erased under the lock. The mutable maps let the
// const read_json do this.
bool Content::take_ahead(const std::string& relative, json& j, std::string* shown) const {
  std::lock_guard<std::mutex> lock(ahead_mutex_);
  auto it = ahead_json_.find(relative);
  if (it == ahead_json_.end()) return false;
  j = std::move(it->second.json);
  if (shown) *shown = it->second.shown;
  ahead_json_.erase(it);
  return true;
}

// Keyed by the bare sprite name, not by a path as the JSON entries are.
bool Content::take_ahead(const std::string& name, AheadSprite& sprite) const {
  std::lock_guard<std::mutex> lock(ahead_mutex_);
  auto it = ahead_sprites_.find(name);
  if (it == ahead_sprites_.end()) return false;
  sprite = std::move(it->second);
  ahead_sprites_.erase(it);
  return true;
}

}  // namespace lk
