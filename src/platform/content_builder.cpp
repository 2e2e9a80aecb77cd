/*
 * Turns JSON nodes into objects and checks them strictly on the way. A node either spells out its
 * components and children (build_plain) or copies a template and overrides parts of it
 * (build_instance); both record their objects by path in paths_ and fill component fields through
 * load_fields. Each field's codec is handed the builder, through which it can resolve references
 * or defer them until finish(). The ptr argument grows with the descent, so an error names the
 * exact place in the file.
 */
#include "platform/content_builder.h"

#include <algorithm>

namespace lk {

using json = nlohmann::json;

namespace {

// A missing third number stays 0, so [1, 2] becomes (1, 2, 0).
Vec3 read_vec3(const std::string& file, const std::string& ptr, const json& v) {
  if (!v.is_array() || (v.size() != 2 && v.size() != 3))
    content_fail(file, ptr, "a vector [x, y] or [x, y, z]", v);
  float n[3] = {0, 0, 0};
  for (std::size_t i = 0; i < v.size(); ++i)
    if (!json_float(v[i], n[i]))
      content_fail(file, ptr, "a vector of numbers within float range", v);
  return {n[0], n[1], n[2]};
}

}  // namespace

// Needs an object, since the iterator's key() does not work on an array; callers test that first.
// An unknown key "colour" in "/objects/0" is reported at "/objects/0/colour".
void check_keys(const std::string& file, const std::string& ptr, const json& j,
                std::initializer_list<const char*> allowed) {
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool ok = false;
    for (const char* a : allowed) ok = ok || it.key() == a;
    if (!ok)
      content_fail(file, ptr + "/" + escape_pointer(it.key()),
                   "unknown key \"" + cut_name(it.key()) + "\"");
  }
}

void check_ref_keys(const std::string& file, const std::string& ptr, const json& ref,
                    std::initializer_list<const char*> allowed) {
  // Anything that is not an object passes here; the callers' own shape check then reports it with
  // the expected form.
  if (ref.is_object()) check_keys(file, ptr, ref, allowed);
}

// Counts levels, not objects: a root with three leaf children has height 2.
int tree_height(const GameObject& o) {
  int h = 0;
  for (const GameObject* c : o.children()) h = std::max(h, tree_height(*c));
  return h + 1;
}

// A key that is absent leaves the object's value alone, so an instance keeps what its template
// set.
void Content::FileBuilder::apply_common(GameObject& o, const json& j, const std::string& ptr) {
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) content_fail(file_, ptr + "/tag", "a string", j["tag"]);
    o.set_tag(j["tag"].get<std::string>());
  }
  if (j.contains("layer")) {
    const json& l = j["layer"];
    int32_t layer = -1;
    if (!json_int32(l, layer) || layer < 0 || layer > 31)
      content_fail(file_, ptr + "/layer", "an integer layer 0..31", l);
    o.set_layer(layer);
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
    // read_vec3 fills a missing z with 0, which would flatten the object: [2, 3] has to become (2,
    // 3, 1).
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
  // The root is built at depth 0, so depths 0 to kMaxObjectDepth - 1 are allowed, which makes
  // kMaxObjectDepth levels.
  if (depth_ >= kMaxObjectDepth) content_fail(file_, ptr, nested_message());
  Engine& e = content_.engine_;
  GameObject* o = content_.store_.new_object(j["name"].get<std::string>(), true);
  bool is_root = depth_ == 0;
  std::string path = path_for(parent_path, o->name(), is_root);
  // The first object to claim a path keeps it. A later sibling of the same name is still built,
  // but a path reference reaches the first one.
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
      if (!t)
        content_fail(file_, cp + "/type", "a known component type, got \"" + cut_name(type) + "\"");
      // The component has to exist before its fields load, because the codecs write straight into
      // its members.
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
    // Raised only while the children are built. A throw skips the matching decrement, which does
    // no harm because the builder is given up after a failure.
    ++depth_;
    // Passing this object's path down makes a child "Knob" of "Door" known as "Door/Knob".
    for (std::size_t i = 0; i < ch.size(); ++i)
      build(ch[i], ptr + "/children/" + std::to_string(i), o, path);
    --depth_;
  }
  return o;
}

// Fields not named in the JSON keep the value they had, either from the type's create() or from
// the copied template. Build_instance uses this to apply its overrides.
void Content::FileBuilder::load_fields(Behaviour& b, const json& fields, const std::string& ptr) {
  if (!fields.is_object()) content_fail(file_, ptr, "an object of fields", fields);
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const FieldInfo* f = b.type().find_field(it.key());
    std::string fp = ptr + "/" + escape_pointer(it.key());
    if (!f) content_fail(file_, fp, b.type().name + " has no field \"" + cut_name(it.key()) + "\"");
    f->codec->load(f->address(&b), it.value(), *this, fp, *f);
  }
}

// An empty path is the root of a template, whose children are then known by their bare names. As
// in build_plain, a path already taken is not replaced.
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
  const std::string& name = j["instance"].get_ref<const std::string&>();
  check_inside(name, ptr + "/instance");
  // Must come before prefab(): a template still being built is not in the cache yet, so loading it
  // again would recurse without end.
  if (std::string chain = content_.cycle_through(name); !chain.empty())
    content_fail(file_, ptr + "/instance", "template cycle: " + chain);
  check_template(name, ptr + "/instance");
  Prefab p = content_.prefab(name);
  // The template was checked from its own depth 0, so its height has to be added to the place
  // where it lands. At depth 2, a template 3 levels high fills levels up to 5.
  if (depth_ + tree_height(*p.root) > kMaxObjectDepth) content_fail(file_, ptr, nested_message());
  Engine& e = content_.engine_;
  RemapTable remap;
  GameObject* o = content_.store_.copy_tree(*p.root, true, remap);
  // Remap references that pointed inside the template.
  std::vector<GameObject*> stack{o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    // Runs before the overrides, so only values copied from the template go through the table.
    // Fields whose codec has no remap function keep the copied value.
    for (auto& b : g->behaviours())
      for (auto& f : b->type().fields)
        if (f.codec->remap) f.codec->remap(f.address(b.get()), remap);
    for (GameObject* c : g->children()) stack.push_back(c);
  }
  if (j.contains("name")) {
    if (!j["name"].is_string()) content_fail(file_, ptr + "/name", "a string", j["name"]);
    // Renaming precedes path_for and index_paths, so the objects are indexed under the instance's
    // own name and not the template's.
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
      // Splits at the last colon, so an object name may contain one. "Arm/Hand:SpriteRenderer"
      // gives the object "Arm/Hand" and the type "SpriteRenderer"; without a colon the whole key
      // is the type and the object path stays empty.
      if (auto colon = key.rfind(':'); colon != std::string::npos) {
        sub = key.substr(0, colon);
        type = key.substr(colon + 1);
      }
      GameObject* target = o->find_child(sub);
      if (!target)
        content_fail(file_, sp, "no object \"" + cut_name(sub) + "\" inside the template");
      const TypeInfo* t = e.registry().find(type);
      if (!t) content_fail(file_, sp, "a known component type, got \"" + cut_name(type) + "\"");
      Behaviour* b = target->get_component(*t);
      if (!b) content_fail(file_, sp, "object \"" + cut_name(target->name()) + "\" has no " + type);
      load_fields(*b, it.value(), sp);
    }
  }
  return o;
}

// Checks the operation and its argument at load time, so an unknown name or a wrong argument type
// fails with its place in the file. The operation found decides which argument is accepted.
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
  // Without a "component" key the target is the object itself, which offers SetActive alone;
  // otherwise the operation is looked up on the component's type.
  if (target.is_object() && !target.contains("component")) {
    b.object = resolve_object(target, ptr + "/target");
    if (call != "SetActive")
      content_fail(file_, ptr + "/call",
                   "SetActive (the object's own operation), got \"" + cut_name(call) + "\"");
    op = &set_active_op();
  } else {
    Behaviour* t = resolve_component(target, ptr + "/target", nullptr);
    b.target = Ref<Behaviour>(t);
    op = t->type().find_op(call);
    if (!op)
      content_fail(file_, ptr + "/call",
                   t->type().name + " has no operation \"" + cut_name(call) + "\"");
  }
  b.op = op;
  b.arg.kind = op->arg;
  std::string ap = ptr + "/arg";
  if (!v.contains("arg")) {
    if (op->arg == ArgKind::None) return b;
    // A value-change event can supply the number itself, so a Float or Int operation may leave out
    // "arg" and receives the event's value. For other events, or for a Bool, String or Object
    // operation, a missing argument is an error.
    if (value_change && (op->arg == ArgKind::Float || op->arg == ArgKind::Int)) {
      b.pass_value = true;
      return b;
    }
    content_fail(file_, ap, "an argument for " + call, json());
  }
  const json& a = v["arg"];
  switch (op->arg) {
    case ArgKind::None:
      // Needs no break, because content_fail does not return.
      content_fail(file_, ap, "no argument (" + call + " takes none)", a);
    case ArgKind::Int:
      if (!json_int32(a, b.arg.i)) content_fail(file_, ap, "an integer", a);
      break;
    case ArgKind::Float:
      if (!json_float(a, b.arg.f)) content_fail(file_, ap, "a number within float range", a);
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
      // The path is looked up among this file's objects; a JSON null gives a null object.
      b.arg.object = resolve_object(a, ap);
      break;
  }
  return b;
}

}  // namespace lk
