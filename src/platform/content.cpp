#include "platform/content.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/anim_controller.h"
#include "platform/content_error.h"
#include "platform/engine.h"

namespace lk {

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

bool read_png_size(const std::string& path, int& w, int& h) {
  std::ifstream in(path, std::ios::binary);
  unsigned char b[24];
  if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
  if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

std::string escape_pointer(const std::string& key) {
  std::string out;
  for (char c : key) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
  return out;
}

void check_keys(const std::string& file, const std::string& ptr, const json& j,
                std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok)
      content_fail(file, ptr + "/" + escape_pointer(it.key()), "unknown key \"" + it.key() + "\"");
  }
}

Vec3 read_vec3(const std::string& file, const std::string& ptr, const json& v) {
  if (!v.is_array() || (v.size() != 2 && v.size() != 3))
    content_fail(file, ptr, "a vector [x, y] or [x, y, z]", v);
  for (auto& e : v)
    if (!e.is_number()) content_fail(file, ptr, "a vector of numbers", v);
  return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

}  // namespace

// Builds one file's objects and resolves its references once every object exists.
class Content::FileBuilder : public LoadContext {
 public:
  FileBuilder(Content& content, std::string file) : content_(content), file_(std::move(file)) {}
  ~FileBuilder() override {
    if (!committed_)
      for (GameObject* r : roots_) content_.store_.discard_tree(*r);
  }

  const std::string& file() const override { return file_; }
  void defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }

  GameObject* build(const json& j, const std::string& ptr, GameObject* parent,
                    const std::string& parent_path) {
    if (!j.is_object()) content_fail(file_, ptr, "an object", j);
    GameObject* o = j.contains("instance") ? build_instance(j, ptr, parent_path)
                                           : build_plain(j, ptr, parent_path);
    if (parent)
      content_.store_.set_parent_raw(*o, parent);
    else
      roots_.push_back(o);
    return o;
  }

  void finish() {
    for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
  }
  void commit() { committed_ = true; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  void set_root_path_mode(bool prefab) { prefab_ = prefab; }

  GameObject* resolve_object(const json& ref, const std::string& ptr) override {
    if (ref.is_null()) return nullptr;
    if (!ref.is_object() || !ref.contains("object") || !ref["object"].is_string())
      content_fail(file_, ptr, "an object reference {\"object\": path}", ref);
    std::string path = ref["object"].get<std::string>();
    auto it = paths_.find(path);
    if (it == paths_.end()) content_fail(file_, ptr, "no object at path \"" + path + "\"");
    return it->second;
  }

  Behaviour* resolve_component(const json& ref, const std::string& ptr,
                               const TypeInfo* must_be) override {
    (void)must_be;
    if (ref.is_null()) return nullptr;
    GameObject* o = resolve_object(ref, ptr);
    if (!ref.contains("component")) return nullptr;  // caller picks by class
    if (!ref["component"].is_string())
      content_fail(file_, ptr + "/component", "a type name", ref["component"]);
    std::string type = ref["component"].get<std::string>();
    const TypeInfo* t = content_.engine_.registry().find(type);
    if (!t) content_fail(file_, ptr + "/component", "a known component type, got \"" + type + "\"");
    Behaviour* b = o->get_component(*t);
    if (!b) content_fail(file_, ptr, "object \"" + o->path() + "\" has no " + type);
    return b;
  }

  Prefab resolve_prefab(const json& ref, const std::string& ptr) override {
    if (ref.is_null()) return {};
    if (!ref.is_object() || !ref.contains("prefab") || !ref["prefab"].is_string())
      content_fail(file_, ptr, "a template reference {\"prefab\": path}", ref);
    return content_.prefab(ref["prefab"].get<std::string>());
  }

  template <class A>
  const A* asset(const json& ref, const std::string& ptr, const char* key,
                 const A* (Content::*get)(const std::string&)) {
    if (ref.is_null()) return nullptr;
    if (!ref.is_object() || !ref.contains(key) || !ref[key].is_string())
      content_fail(file_, ptr, std::string("an asset reference {\"") + key + "\": name}", ref);
    std::string name = ref[key].get<std::string>();
    const A* a = (content_.*get)(name);
    if (!a) content_fail(file_, ptr, std::string("no ") + key + " named \"" + name + "\"");
    return a;
  }
  const SpriteAsset* resolve_sprite(const json& r, const std::string& p) override {
    return asset<SpriteAsset>(r, p, "sprite", &Content::sprite);
  }
  const ClipAsset* resolve_clip(const json& r, const std::string& p) override {
    return asset<ClipAsset>(r, p, "clip", &Content::clip);
  }
  const FontAsset* resolve_font(const json& r, const std::string& p) override {
    return asset<FontAsset>(r, p, "font", &Content::font);
  }
  Controller resolve_controller(const json& r, const std::string& p) override {
    if (r.is_null()) return {};
    if (!r.is_object() || !r.contains("controller") || !r["controller"].is_string())
      content_fail(file_, p, "a controller reference {\"controller\": name}", r);
    std::string name = r["controller"].get<std::string>();
    return {content_.controller(name), name};
  }

  Binding resolve_binding(const json& v, const std::string& ptr, bool value_change) override;

 private:
  GameObject* build_plain(const json& j, const std::string& ptr, const std::string& parent_path);
  GameObject* build_instance(const json& j, const std::string& ptr, const std::string& parent_path);
  void apply_common(GameObject& o, const json& j, const std::string& ptr);
  void load_fields(Behaviour& b, const json& fields, const std::string& ptr);
  void index_paths(GameObject& o, const std::string& path);
  std::string path_for(const std::string& parent_path, const std::string& name, bool is_root) {
    if (is_root && prefab_) return "";
    return parent_path.empty() ? name : parent_path + "/" + name;
  }

  Content& content_;
  std::string file_;
  bool prefab_ = false;
  bool committed_ = false;
  std::vector<GameObject*> roots_;
  std::unordered_map<std::string, GameObject*> paths_;
  std::vector<std::function<void()>> deferred_;
  int depth_ = 0;
};

void Content::FileBuilder::apply_common(GameObject& o, const json& j, const std::string& ptr) {
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) content_fail(file_, ptr + "/tag", "a string", j["tag"]);
    o.set_tag(j["tag"].get<std::string>());
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    if (!l.is_number_integer() || l.get<int>() < 0 || l.get<int>() > 31)
      content_fail(file_, ptr + "/layer", "an integer layer 0..31", l);
    o.set_layer(l.get<int>());
  }
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) content_fail(file_, ptr + "/active", "a boolean", j["active"]);
    o.set_active(j["active"].get<bool>());
  }
  if (j.contains("position"))
    o.set_local_position(read_vec3(file_, ptr + "/position", j["position"]));
  if (j.contains("rotation")) o.set_local_euler(read_vec3(file_, ptr + "/rotation", j["rotation"]));
  if (j.contains("scale")) {
    Vec3 s = read_vec3(file_, ptr + "/scale", j["scale"]);
    if (j["scale"].size() == 2) s.z = 1;
    o.set_local_scale(s);
  }
}

GameObject* Content::FileBuilder::build_plain(const json& j, const std::string& ptr,
                                              const std::string& parent_path) {
  check_keys(file_, ptr, j,
             {"name", "tag", "layer", "active", "position", "rotation", "scale", "components",
              "children"});
  if (!j.contains("name") || !j["name"].is_string())
    content_fail(file_, ptr + "/name", "a string", j.value("name", json()));
  Engine& e = content_.engine_;
  GameObject* o = content_.store_.new_object(j["name"].get<std::string>(), true);
  bool is_root = depth_ == 0;
  std::string path = path_for(parent_path, o->name(), is_root);
  if (!paths_.count(path)) paths_[path] = o;
  apply_common(*o, j, ptr);
  if (j.contains("components")) {
    const json& comps = j["components"];
    if (!comps.is_array()) content_fail(file_, ptr + "/components", "a list", comps);
    for (std::size_t i = 0; i < comps.size(); ++i) {
      std::string cp = ptr + "/components/" + std::to_string(i);
      const json& c = comps[i];
      if (!c.is_object()) content_fail(file_, cp, "a component object", c);
      check_keys(file_, cp, c, {"type", "enabled", "fields"});
      if (!c.contains("type") || !c["type"].is_string())
        content_fail(file_, cp + "/type", "a type name", c.value("type", json()));
      std::string type = c["type"].get<std::string>();
      const TypeInfo* t = e.registry().find(type);
      if (!t) content_fail(file_, cp + "/type", "a known component type, got \"" + type + "\"");
      Behaviour* b = content_.store_.attach_behaviour(*o, *t, t->create(), true);
      if (c.contains("enabled")) {
        if (!c["enabled"].is_boolean())
          content_fail(file_, cp + "/enabled", "a boolean", c["enabled"]);
        content_.store_.set_enabled_raw(*b, c["enabled"].get<bool>());
      }
      if (c.contains("fields")) load_fields(*b, c["fields"], cp + "/fields");
    }
  }
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) content_fail(file_, ptr + "/children", "a list", ch);
    ++depth_;
    for (std::size_t i = 0; i < ch.size(); ++i)
      build(ch[i], ptr + "/children/" + std::to_string(i), o, path);
    --depth_;
  }
  return o;
}

void Content::FileBuilder::load_fields(Behaviour& b, const json& fields, const std::string& ptr) {
  if (!fields.is_object()) content_fail(file_, ptr, "an object of fields", fields);
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = b.type().find_field(it.key());
    std::string fp = ptr + "/" + escape_pointer(it.key());
    if (!f) content_fail(file_, fp, b.type().name + " has no field \"" + it.key() + "\"");
    f->codec->load(f->address(&b), it.value(), *this, fp, *f);
  }
}

void Content::FileBuilder::index_paths(GameObject& o, const std::string& path) {
  if (!paths_.count(path)) paths_[path] = &o;
  for (GameObject* c : o.children())
    index_paths(*c, path.empty() ? c->name() : path + "/" + c->name());
}

GameObject* Content::FileBuilder::build_instance(const json& j, const std::string& ptr,
                                                 const std::string& parent_path) {
  check_keys(
      file_, ptr, j,
      {"instance", "name", "tag", "layer", "active", "position", "rotation", "scale", "set"});
  if (!j["instance"].is_string())
    content_fail(file_, ptr + "/instance", "a template path", j["instance"]);
  Prefab p = content_.prefab(j["instance"].get<std::string>());
  Engine& e = content_.engine_;
  RemapTable remap;
  GameObject* o = content_.store_.copy_tree(*p.root, true, remap);
  // Remap references that pointed inside the template.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    for (auto& b : g->behaviours())
      for (auto& f : b->type().fields)
        if (f.codec->remap) f.codec->remap(f.address(b.get()), remap);
    for (GameObject* c : g->children()) stack.push_back(c);
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) content_fail(file_, ptr + "/name", "a string", j["name"]);
    o->set_name(j["name"].get<std::string>());
  }
  apply_common(*o, j, ptr);
  bool is_root = depth_ == 0;
  std::string path = path_for(parent_path, o->name(), is_root);
  index_paths(*o, path);
  if (j.contains("set")) {
    const json& set = j["set"];
    if (!set.is_object()) content_fail(file_, ptr + "/set", "an object of overrides", set);
    for (auto it = set.begin(); it != set.end(); ++it) {
      std::string key = it.key();
      std::string sp = ptr + "/set/" + escape_pointer(key);
      std::string sub, type = key;
      if (auto colon = key.rfind(':'); colon != std::string::npos) {
        sub = key.substr(0, colon);
        type = key.substr(colon + 1);
      }
      GameObject* target = o->find_child(sub);
      if (!target) content_fail(file_, sp, "no object \"" + sub + "\" inside the template");
      const TypeInfo* t = e.registry().find(type);
      if (!t) content_fail(file_, sp, "a known component type, got \"" + type + "\"");
      Behaviour* b = target->get_component(*t);
      if (!b) content_fail(file_, sp, "object \"" + target->name() + "\" has no " + type);
      load_fields(*b, it.value(), sp);
    }
  }
  return o;
}

Binding Content::FileBuilder::resolve_binding(const json& v, const std::string& ptr,
                                              bool value_change) {
  if (!v.is_object()) content_fail(file_, ptr, "a binding {\"target\", \"call\", \"arg\"}", v);
  check_keys(file_, ptr, v, {"target", "call", "arg"});
  if (!v.contains("target")) content_fail(file_, ptr + "/target", "a target reference", json());
  if (!v.contains("call") || !v["call"].is_string())
    content_fail(file_, ptr + "/call", "an operation name", v.value("call", json()));
  const json& target = v["target"];
  std::string call = v["call"].get<std::string>();
  Binding b;
  const OpInfo* op = nullptr;
  if (target.is_object() && !target.contains("component")) {
    b.object = resolve_object(target, ptr + "/target");
    if (call != "SetActive")
      content_fail(file_, ptr + "/call",
                   "SetActive (the object's own operation), got \"" + call + "\"");
    op = &set_active_op();
  } else {
    Behaviour* t = resolve_component(target, ptr + "/target", nullptr);
    b.target = Ref<Behaviour>(t);
    op = t->type().find_op(call);
    if (!op)
      content_fail(file_, ptr + "/call", t->type().name + " has no operation \"" + call + "\"");
  }
  b.op = op;
  b.arg.kind = op->arg;
  std::string ap = ptr + "/arg";
  if (!v.contains("arg")) {
    if (op->arg == ArgKind::None) return b;
    if (value_change && (op->arg == ArgKind::Float || op->arg == ArgKind::Int)) {
      b.pass_value = true;
      return b;
    }
    content_fail(file_, ap, "an argument for " + call, json());
  }
  const json& a = v["arg"];
  switch (op->arg) {
    case ArgKind::None:
      content_fail(file_, ap, "no argument (" + call + " takes none)", a);
    case ArgKind::Int:
      if (!a.is_number_integer()) content_fail(file_, ap, "an integer", a);
      b.arg.i = a.get<int32_t>();
      break;
    case ArgKind::Float:
      if (!a.is_number()) content_fail(file_, ap, "a number", a);
      b.arg.f = a.get<float>();
      break;
    case ArgKind::Bool:
      if (!a.is_boolean()) content_fail(file_, ap, "a boolean", a);
      b.arg.b = a.get<bool>();
      break;
    case ArgKind::String:
      if (!a.is_string()) content_fail(file_, ap, "a string", a);
      b.arg.s = a.get<std::string>();
      break;
    case ArgKind::Object:
      b.arg.object = resolve_object(a, ap);
      break;
  }
  return b;
}

// ---- Content ------------------------------------------------------------------------------

Content::Content(Engine& engine, ObjectStore& store, std::string root, std::string fallback_root)
    : engine_(engine), store_(store), root_(std::move(root)), fallback_(std::move(fallback_root)) {
  load_build_list();
}

Content::~Content() = default;

std::string Content::find_file(const std::string& relative) const {
  std::error_code ec;
  if (!root_.empty()) {
    fs::path p = fs::path(root_) / relative;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  if (!fallback_.empty()) {
    fs::path p = fs::path(fallback_) / relative;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  return {};
}

json Content::read_json(const std::string& relative, std::string* shown_path) const {
  std::string path = find_file(relative);
  std::string shown = path.empty() ? (fs::path(root_) / relative).string() : path;
  if (shown_path) *shown_path = shown;
  if (path.empty()) throw ContentError(shown + ": file not found");
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    return json::parse(ss.str());
  } catch (const json::parse_error& e) {
    throw ContentError(shown + ": invalid JSON: " + e.what());
  }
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
  for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
    const json& s = j["scenes"][i];
    if (!s.is_string()) content_fail(file, "/scenes/" + std::to_string(i), "a scene path", s);
    std::string rel = s.get<std::string>();
    scene_files_.push_back(rel);
    scene_names_.push_back(fs::path(rel).stem().string());
  }
}

int Content::scene_index(std::string_view name) const {
  for (std::size_t i = 0; i < scene_names_.size(); ++i)
    if (scene_names_[i] == name) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<SceneData> Content::read_scene(int index) const {
  if (index < 0 || index >= scene_count())
    throw ContentError("build.json: no scene with build index " + std::to_string(index) + " (" +
                       std::to_string(scene_count()) + " scenes)");
  auto data = std::make_unique<SceneData>();
  data->index = index;
  data->json = read_json(scene_files_[index], &data->file);
  const json& j = data->json;
  if (!j.is_object()) content_fail(data->file, "", "a scene object", j);
  check_keys(data->file, "", j, {"name", "objects"});
  if (!j.contains("name") || !j["name"].is_string())
    content_fail(data->file, "/name", "the scene name", j.value("name", json()));
  data->name = j["name"].get<std::string>();
  if (data->name != scene_names_[index])
    content_fail(data->file, "/name", "\"" + scene_names_[index] + "\" (the file's name)",
                 j["name"]);
  if (!j.contains("objects") || !j["objects"].is_array())
    content_fail(data->file, "/objects", "a list of objects", j.value("objects", json()));
  return data;
}

std::vector<GameObject*> Content::build_scene(const SceneData& data) {
  FileBuilder b(*this, data.file);
  const json& objects = data.json["objects"];
  for (std::size_t i = 0; i < objects.size(); ++i)
    b.build(objects[i], "/objects/" + std::to_string(i), nullptr, "");
  b.finish();
  b.commit();
  return b.roots();
}

Prefab Content::prefab(const std::string& path) {
  if (auto it = prefabs_.find(path); it != prefabs_.end()) return it->second;
  std::string file;
  json j = read_json("prefabs/" + path + ".json", &file);
  FileBuilder b(*this, file);
  b.set_root_path_mode(true);
  GameObject* root = b.build(j, "", nullptr, "");
  Prefab p{root, path};
  prefabs_[path] = p;  // before references resolve: templates may refer to each other
  try {
    b.finish();
  } catch (...) {
    prefabs_.erase(path);
    throw;
  }
  b.commit();
  return p;
}

const SpriteAsset* Content::sprite(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second.get();
  std::string path = find_file("sprites/" + name + ".png");
  if (path.empty()) return nullptr;
  auto a = std::make_unique<SpriteAsset>();
  a->name = name;
  a->path = path;
  if (!read_png_size(path, a->width, a->height)) return nullptr;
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
  for (std::size_t s = 0; s < c->states.size(); ++s)
    for (std::size_t f = 0; f < c->states[s].frames.size(); ++f)
      if (!sprite(c->states[s].frames[f]))
        content_fail(
            file, "/states/" + escape_pointer(c->states[s].name) + "/frames/" + std::to_string(f),
            "no sprite named \"" + c->states[s].frames[f] + "\"");
  return (controllers_[name] = std::move(c)).get();
}

}  // namespace lk
