/*
 * Walks one file's JSON tree and answers the reference lookups made while its fields load. The
 * calls go in a fixed order: set_root_path_mode for a template, build() for each root, finish(),
 * then commit(). Object references are looked up in paths_, which is complete only when every root
 * is built. Template and asset references go to the owning Content, which may run another builder
 * for another file in the meantime.
 */
#pragma once
// Builds one content file's objects (a scene or a template) aside from the live scene and
// resolves its references once every object of the file exists. Private to the content loader.
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content.h"
#include "platform/content_context.h"
#include "platform/content_error.h"
#include "platform/content_json.h"
#include "platform/engine.h"

namespace lk {

// Shared by the loader's files: key checks and object tree height.
void check_keys(const std::string& file, const std::string& ptr, const nlohmann::json& j,
                std::initializer_list<const char*> allowed);
// A reference object has its own keys and no others.
void check_ref_keys(const std::string& file, const std::string& ptr, const nlohmann::json& ref,
                    std::initializer_list<const char*> allowed);
// Height of an object tree (1 for a leaf); trees are at most kMaxObjectDepth high.
int tree_height(const GameObject& o);

// Builds one file's objects and resolves its references once every object exists.
class Content::FileBuilder : public LoadContext {
  using json = nlohmann::json;

 public:
  FileBuilder(Content& content, std::string file) : content_(content), file_(std::move(file)) {}
  ~FileBuilder() override {
    // Until commit() the builder owns its roots. Discarding a root takes its whole tree, so
    // attached children need no list of their own.
    if (!committed_)
      for (GameObject* r : roots_) content_.store_.discard_tree(*r);
  }

  const std::string& file() const override { return file_; }
  // Holds back work that needs the complete path table, such as a reference to an object further
  // down the file.
  void defer(std::function<void()> fn) override { deferred_.push_back(std::move(fn)); }

  GameObject* build(const json& j, const std::string& ptr, GameObject* parent,
                    const std::string& parent_path) {
    if (!j.is_object()) content_fail(file_, ptr, "an object", j);
    GameObject* o = j.contains("instance") ? build_instance(j, ptr, parent_path)
                                           : build_plain(j, ptr, parent_path);
    // The parent is set once the child's own subtree is complete. Only objects without a parent
    // enter roots_, so no tree is discarded twice.
    if (parent)
      content_.store_.set_parent_raw(*o, parent);
    else
      roots_.push_back(o);
    return o;
  }

  void finish() {
    // Runs the functions in the order they were queued. If one throws, commit() is not reached and
    // the destructor discards the roots.
    for (std::size_t i = 0; i < deferred_.size(); ++i) deferred_[i]();
    deferred_.clear();
  }
  void commit() { committed_ = true; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  void set_root_path_mode(bool prefab) { prefab_ = prefab; }

  GameObject* resolve_object(const json& ref, const std::string& ptr) override {
    check_ref_keys(file_, ptr, ref, {"object"});
    return find_object(ref, ptr);
  }

  // Leaves the key check to its callers, because a component reference carries "component" beside
  // "object" and a plain object reference may not. Null means no object, while a path that matches
  // nothing is an error.
  GameObject* find_object(const json& ref, const std::string& ptr) {
    if (ref.is_null()) return nullptr;
    if (!ref.is_object() || !ref.contains("object") || !ref["object"].is_string())
      content_fail(file_, ptr, "an object reference {\"object\": path}", ref);
    std::string path = ref["object"].get<std::string>();
    auto it = paths_.find(path);
    if (it == paths_.end())
      content_fail(file_, ptr, "no object at path \"" + cut_name(path) + "\"");
    return it->second;
  }

  Behaviour* resolve_component(const json& ref, const std::string& ptr,
                               const TypeInfo* must_be) override {
    (void)must_be;
    if (ref.is_null()) return nullptr;
    check_ref_keys(file_, ptr, ref, {"object", "component"});
    GameObject* o = find_object(ref, ptr);
    // The object path has already been checked by now, so a wrong path is reported even when no
    // component is named.
    if (!ref.contains("component")) return nullptr;  // caller picks by class
    if (!ref["component"].is_string())
      content_fail(file_, ptr + "/component", "a type name", ref["component"]);
    std::string type = ref["component"].get<std::string>();
    const TypeInfo* t = content_.engine_.registry().find(type);
    if (!t)
      content_fail(file_, ptr + "/component",
                   "a known component type, got \"" + cut_name(type) + "\"");
    Behaviour* b = o->get_component(*t);
    if (!b) content_fail(file_, ptr, "object \"" + cut_name(o->path()) + "\" has no " + type);
    return b;
  }

  // A template already in the cache is returned at once, even while its own references are still
  // being resolved, which lets templates refer to each other.
  Prefab resolve_prefab(const json& ref, const std::string& ptr) override {
    if (ref.is_null()) return {};
    check_ref_keys(file_, ptr, ref, {"prefab"});
    if (!ref.is_object() || !ref.contains("prefab") || !ref["prefab"].is_string())
      content_fail(file_, ptr, "a template reference {\"prefab\": path}", ref);
    const std::string name = ref["prefab"].get<std::string>();
    check_template(name, ptr);
    return content_.prefab(name);
  }

  // A referred file's name stays under its folder of the content root.
  void check_inside(const std::string& name, const std::string& ptr) const {
    if (!Content::stays_inside(name))
      content_fail(file_, ptr, "\"" + cut_name(name) + "\" leaves the content root");
  }
  // A template the file refers to exists, or the error says where it was referred to.
  void check_template(const std::string& name, const std::string& ptr) const {
    check_inside(name, ptr);
    // Looks in the cache first, which spares a loaded template the search on disk.
    if (!content_.prefabs_.count(name) && content_.find_file("prefabs/" + name + ".json").empty())
      content_fail(file_, ptr, "no template named \"" + cut_name(name) + "\"");
  }

  // One body for sprites, clips and fonts: get is the Content method to call, and key is both the
  // JSON key and the word used in errors. {"sprite": "hero"} calls content_.sprite("hero"), and a
  // null result becomes an error at the reference.
  template <class A>
  const A* asset(const json& ref, const std::string& ptr, const char* key,
                 const A* (Content::*get)(const std::string&)) {
    if (ref.is_null()) return nullptr;
    check_ref_keys(file_, ptr, ref, {key});
    if (!ref.is_object() || !ref.contains(key) || !ref[key].is_string())
      content_fail(file_, ptr, std::string("an asset reference {\"") + key + "\": name}", ref);
    std::string name = ref[key].get<std::string>();
    check_inside(name, ptr);
    const A* a = (content_.*get)(name);
    if (!a)
      content_fail(file_, ptr, std::string("no ") + key + " named \"" + cut_name(name) + "\"");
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
  // Does not go through asset(), because Content::controller throws for a missing file instead of
  // returning null, and the result carries the name too. Testing for the file first puts the error
  // at the reference.
  Controller resolve_controller(const json& r, const std::string& p) override {
    if (r.is_null()) return {};
    check_ref_keys(file_, p, r, {"controller"});
    if (!r.is_object() || !r.contains("controller") || !r["controller"].is_string())
      content_fail(file_, p, "a controller reference {\"controller\": name}", r);
    std::string name = r["controller"].get<std::string>();
    check_inside(name, p);
    if (!content_.controllers_.count(name) && content_.find_file("anim/" + name + ".json").empty())
      content_fail(file_, p, "no controller named \"" + cut_name(name) + "\"");
    return {content_.controller(name), name};
  }

  Binding resolve_binding(const json& v, const std::string& ptr, bool value_change) override;

 private:
  GameObject* build_plain(const json& j, const std::string& ptr, const std::string& parent_path);
  GameObject* build_instance(const json& j, const std::string& ptr, const std::string& parent_path);
  void apply_common(GameObject& o, const json& j, const std::string& ptr);
  void load_fields(Behaviour& b, const json& fields, const std::string& ptr);
  void index_paths(GameObject& o, const std::string& path);
  static std::string nested_message() {
    return "objects nested deeper than " + std::to_string(kMaxObjectDepth) +
           " levels (children and templates together)";
  }
  // A template's root has the empty path, so paths inside it do not depend on the root's name: its
  // child is "Arm" and the grandchild "Arm/Hand". In a scene the root's name leads, as in
  // "Player/Arm".
  std::string path_for(const std::string& parent_path, const std::string& name, bool is_root) {
    if (is_root && prefab_) return "";
    return parent_path.empty() ? name : parent_path + "/" + name;
  }

  Content& content_;
  std::string file_;
  bool prefab_ = false;
  bool committed_ = false;
  std::vector<GameObject*> roots_;
  // Holds the objects of this file, including those copied from templates, and no objects of other
  // files.
  std::unordered_map<std::string, GameObject*> paths_;
  std::vector<std::function<void()>> deferred_;
  // Level of the node being built, 0 for a root; it also tells path_for whether the node is one.
  int depth_ = 0;
};

}  // namespace lk
