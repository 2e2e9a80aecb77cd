/*
 * Looks up registered types, operations and fields by name, and converts field values between C++
 * memory and JSON, with a load and a dump function per field type and a remap where the type holds
 * handles. A codec function gets its field as a bare void* and casts it, so codec and address must
 * belong to the same field type. Loaders that find a wrong JSON shape report it through
 * content_fail with the JSON path p, and the code after such a call relies on it not returning.
 * References and bindings are resolved in callbacks given to LoadContext::defer, which later write
 * through the field's address.
 */
#include "platform/registry.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/behaviour.h"
#include "platform/content_json.h"
#include "platform/object.h"

namespace lk {

using json = nlohmann::json;

// Takes the first entry with a matching name, so a duplicate registered later is never found; null
// means no match. The result points into ops, so adding an operation afterwards can invalidate it.
// Registration has to be finished before such a pointer is kept, as in Binding::op.
const OpInfo* TypeInfo::find_op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

const FieldInfo* TypeInfo::find_field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

// The null result for an unknown name is what load_record_list turns into its "has no field"
// error.
const FieldInfo* RecordInfo::find_field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const TypeInfo* Registry::find(std::string_view name) const {
  // The map is keyed by std::string without a transparent hash, so the view has to be copied into
  // a string for the lookup.
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

// Each reset closure writes back the value its static held when static_field registered it, so
// registration must run before anything changes that static. The method can be const because it
// changes the class-wide fields, not the registry.
void Registry::reset_statics() const {
  for (auto& t : types_)
    for (auto& s : t->statics) s.reset();
}

// The function-local static gives one OpInfo with a fixed address for the whole program. Its call
// is empty, and invoking an empty std::function throws std::bad_function_call, so whoever runs a
// binding with this operation must apply it to Binding::object directly.
const OpInfo& set_active_op() {
  static const OpInfo op{"SetActive", ArgKind::Bool, nullptr};
  return op;
}

// Expects keys sorted by ascending t, which load_gradient ensures for loaded content. Outside the
// key range the nearest end colour is held, and a gradient without keys gives a default Color.
Color Gradient::evaluate(float t) const {
  if (keys.empty()) return {};
  if (t <= keys.front().t) return keys.front().color;
  if (t >= keys.back().t) return keys.back().color;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].t) {
      const GradientKey& a = keys[i - 1];
      const GradientKey& b = keys[i];
      // With sorted keys the first match lies between a and b, and u is the fraction of the way
      // from a to b. For keys at 0.2 and 0.6 and t = 0.3, u is 0.1 / 0.4 = 0.25, a quarter of the
      // way to b's colour.
      float u = b.t > a.t ? (t - a.t) / (b.t - a.t) : 0;
      return {a.color.r + (b.color.r - a.color.r) * u, a.color.g + (b.color.g - a.color.g) * u,
              a.color.b + (b.color.b - a.color.b) * u, a.color.a + (b.color.a - a.color.a) * u};
    }
  }
  // With sorted keys only a NaN t gets here, since it fails every comparison above.
  return keys.back().color;
}

namespace codec {

namespace {
// The cast does no checking: f must be the address FieldInfo::address returned for a field whose
// codec was chosen for that field's type.
template <class T>
T& as(void* f) {
  return *static_cast<T*>(f);
}
template <class T>
const T& as(const void* f) {
  return *static_cast<const T*>(f);
}
// Reads an array of exactly n numbers. A bad element is reported with the path and value of the
// whole array, so the message shows the full expected form and not an index.
std::vector<float> numbers(const json& v, std::size_t n, const LoadContext& c, const std::string& p,
                           const char* expected) {
  if (!v.is_array() || v.size() != n) content_fail(c.file(), p, expected, v);
  std::vector<float> out(n);
  for (std::size_t i = 0; i < n; ++i)
    if (!json_float(v[i], out[i])) content_fail(c.file(), p, expected, v);
  return out;
}
// An empty handle, or one whose target is not in the map, comes back unchanged. A clone therefore
// keeps pointing at objects outside the cloned template, while references inside it move to the
// new copies. The lookup is by address, so the map's keys must be the same pointers that
// HandleId::get returns.
HandleId remapped(const HandleId& id, const RemapTable& m) {
  void* target = id.get();
  if (!target) return id;
  auto it = m.map.find(target);
  return it == m.map.end() ? id : it->second;
}
}  // namespace

void load_int(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  // A number written as 3.0 is parsed as floating point and rejected here. The next check has its
  // own message for integers that do not fit, such as 3000000000.
  if (!v.is_number_integer()) content_fail(c.file(), p, "an integer", v);
  if (!json_int32(v, as<int32_t>(f))) content_fail(c.file(), p, "a 32-bit integer", v);
}
json dump_int(const void* f, DumpContext&) {
  return as<int32_t>(f);
}

void load_float(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  // Integers count as numbers too, so content may write 3 for 3.0.
  if (!v.is_number()) content_fail(c.file(), p, "a number", v);
  if (!json_float(v, as<float>(f))) content_fail(c.file(), p, "a number within float range", v);
}
json dump_float(const void* f, DumpContext&) {
  return as<float>(f);
}

void load_bool(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  if (!v.is_boolean()) content_fail(c.file(), p, "a boolean", v);
  as<bool>(f) = v.get<bool>();
}
json dump_bool(const void* f, DumpContext&) {
  return as<bool>(f);
}

void load_string(void* f, const json& v, LoadContext& c, const std::string& p,
                 const FieldInfo& info) {
  if (!v.is_string()) content_fail(c.file(), p, "a string", v);
  const std::string& s = v.get_ref<const std::string&>();
  // An empty choices list means that any string is accepted.
  if (!info.choices.empty() &&
      std::find(info.choices.begin(), info.choices.end(), s) == info.choices.end()) {
    // Lists the allowed names for the message: choices Low and High give: one of "Low", "High".
    std::string names;
    for (const std::string& n : info.choices) names += (names.empty() ? "\"" : ", \"") + n + "\"";
    content_fail(c.file(), p, "one of " + names, v);
  }
  as<std::string>(f) = s;
}
json dump_string(const void* f, DumpContext&) {
  return as<std::string>(f);
}

void load_vec2(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  auto n = numbers(v, 2, c, p, "a vector [x, y]");
  as<Vec2>(f) = {n[0], n[1]};
}
json dump_vec2(const void* f, DumpContext&) {
  auto& v = as<Vec2>(f);
  return json::array({v.x, v.y});
}

void load_vec3(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  // Two numbers are accepted as a position with z = 0, so [3, 4] loads as (3, 4, 0). Any other
  // length has to pass the three-number check below.
  if (v.is_array() && v.size() == 2) {
    auto n = numbers(v, 2, c, p, "a vector [x, y, z]");
    as<Vec3>(f) = {n[0], n[1], 0};
    return;
  }
  auto n = numbers(v, 3, c, p, "a vector [x, y, z]");
  as<Vec3>(f) = {n[0], n[1], n[2]};
}
json dump_vec3(const void* f, DumpContext&) {
  auto& v = as<Vec3>(f);
  return json::array({v.x, v.y, v.z});
}

void load_color(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  // Without a fourth number the colour is opaque: [1, 0, 0] loads with alpha 1. The dump writes
  // all four.
  if (v.is_array() && v.size() == 3) {
    auto n = numbers(v, 3, c, p, "a colour [r, g, b, a]");
    as<Color>(f) = {n[0], n[1], n[2], 1};
    return;
  }
  auto n = numbers(v, 4, c, p, "a colour [r, g, b, a]");
  as<Color>(f) = {n[0], n[1], n[2], n[3]};
}
json dump_color(const void* f, DumpContext&) {
  auto& v = as<Color>(f);
  return json::array({v.r, v.g, v.b, v.a});
}

void load_gradient(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  const char* expected = "a gradient {\"keys\": [[t, r, g, b, a], ...]}";
  // The size test rejects any key besides "keys". An empty key list passes and evaluates to the
  // default colour.
  if (!v.is_object() || !v.contains("keys") || !v["keys"].is_array() || v.size() != 1)
    content_fail(c.file(), p, expected, v);
  // The gradient is built aside and moved in at the end, so an error in a later key leaves the
  // field as it was.
  Gradient g;
  for (std::size_t i = 0; i < v["keys"].size(); ++i) {
    auto n = numbers(v["keys"][i], 5, c, p + "/keys/" + std::to_string(i), "a key [t, r, g, b, a]");
    g.keys.push_back({n[0], {n[1], n[2], n[3], n[4]}});
  }
  // Gradient::evaluate relies on this order, while content may list keys in any order. The sort is
  // not stable, so keys with equal t can end up either way round.
  std::sort(g.keys.begin(), g.keys.end(), [](auto& a, auto& b) { return a.t < b.t; });
  as<Gradient>(f) = std::move(g);
}
json dump_gradient(const void* f, DumpContext&) {
  json keys = json::array();
  // Five numbers in braces become a JSON array. The braces in the return make an object instead,
  // because their only element is a pair that starts with a string.
  for (auto& k : as<Gradient>(f).keys)
    keys.push_back({k.t, k.color.r, k.color.g, k.color.b, k.color.a});
  return {{"keys", keys}};
}

void load_object_ref(void* f, const json& v, LoadContext& c, const std::string& p,
                     const FieldInfo&) {
  if (v.is_null()) {
    as<Ref<GameObject>>(f) = {};
    return;
  }
  if (!v.is_object() || !v.contains("object"))
    content_fail(c.file(), p, "an object reference {\"object\": path}", v);
  // The callback owns copies of v and p but holds f and c by address, so the field must not move
  // and the context must stay alive until it has run. The same holds for the other deferred loads.
  c.defer([f, v, p, &c] { as<Ref<GameObject>>(f) = Ref<GameObject>(c.resolve_object(v, p)); });
}
json dump_object_ref(const void* f, DumpContext& c) {
  return c.object_ref(as<Ref<GameObject>>(f).get());
}
void remap_object_ref(void* f, const RemapTable& m) {
  auto& r = as<Ref<GameObject>>(f);
  r = Ref<GameObject>::from_id(remapped(r.id(), m));
}

void load_component_ref(void* f, const json& v, LoadContext& c, const std::string& p,
                        const FieldInfo& info) {
  if (v.is_null()) {
    as<Ref<Behaviour>>(f) = {};
    return;
  }
  if (!v.is_object() || !v.contains("object"))
    content_fail(c.file(), p, "a component reference {\"object\": path, \"component\": type}", v);
  // The callback keeps a pointer to the registered FieldInfo, so the owning fields vector must not
  // grow before it runs.
  const FieldInfo* fi = &info;
  c.defer([f, v, p, &c, fi] {
    Behaviour* b = c.resolve_component(v, p, nullptr);
    if (!b) {
      // With no component resolved, the first behaviour on the object that fits the field's class
      // is taken, in the order of behaviours(). If two fit, content has to name the component to
      // get the second.
      GameObject* o = c.resolve_object(v, p);
      for (auto& cand : o->behaviours())
        if (fi->accepts && fi->accepts(cand.get())) {
          b = cand.get();
          break;
        }
      if (!b)
        content_fail(c.file(), p,
                     "object \"" + o->path() + "\" has no component for field " + fi->name);
    } else if (fi->accepts && !fi->accepts(b)) {
      // An explicitly named component must fit the field's class as well, because the handle is
      // stored below without any type information.
      content_fail(c.file(), p, b->type().name + " does not fit field " + fi->name);
    }
    // Ref<T> of any T has the same layout: a handle.
    as<Ref<Behaviour>>(f) = Ref<Behaviour>(b);
  });
}
json dump_component_ref(const void* f, DumpContext& c) {
  Behaviour* b = as<Ref<Behaviour>>(f).get();
  if (!b) return nullptr;
  // Adds the component name to the object reference, so loading the dump picks the component by
  // type and not by the first-fit search.
  json j = c.object_ref(&b->game_object());
  j["component"] = b->type().name;
  return j;
}
void remap_component_ref(void* f, const RemapTable& m) {
  auto& r = as<Ref<Behaviour>>(f);
  r = Ref<Behaviour>::from_id(remapped(r.id(), m));
}

void load_prefab(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  if (v.is_null()) {
    as<Prefab>(f) = {};
    return;
  }
  if (!v.is_object() || !v.contains("prefab"))
    content_fail(c.file(), p, "a template reference {\"prefab\": path}", v);
  c.defer([f, v, p, &c] { as<Prefab>(f) = c.resolve_prefab(v, p); });
}
json dump_prefab(const void* f, DumpContext&) {
  auto& pf = as<Prefab>(f);
  // The root decides, not the path: a Prefab with a path but no root is dumped as null.
  if (!pf.root) return nullptr;
  return {{"prefab", pf.path}};
}

void load_sprite(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  // No shape check here: the context's resolver gets the whole value and the path, and the lookup
  // happens at once, not in a deferred callback. Clips, fonts and controllers work the same way.
  as<Sprite>(f) = {c.resolve_sprite(v, p)};
}
json dump_sprite(const void* f, DumpContext&) {
  auto* a = as<Sprite>(f).asset;
  return a ? json{{"sprite", a->name}} : json();
}
void load_clip(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  as<AudioClip>(f) = {c.resolve_clip(v, p)};
}
json dump_clip(const void* f, DumpContext&) {
  auto* a = as<AudioClip>(f).asset;
  return a ? json{{"clip", a->name}} : json();
}
void load_font(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  as<Font>(f) = {c.resolve_font(v, p)};
}
json dump_font(const void* f, DumpContext&) {
  auto* a = as<Font>(f).asset;
  return a ? json{{"font", a->name}} : json();
}
void load_controller(void* f, const json& v, LoadContext& c, const std::string& p,
                     const FieldInfo&) {
  as<Controller>(f) = c.resolve_controller(v, p);
}
json dump_controller(const void* f, DumpContext&) {
  auto& a = as<Controller>(f);
  return a.asset ? json{{"controller", a.name}} : json();
}
void load_mixer(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  if (v.is_null()) {
    as<MixerGroup>(f) = {};
    return;
  }
  if (!v.is_object() || !v.contains("mixer") || !v["mixer"].is_string())
    content_fail(c.file(), p, "a mixer reference {\"mixer\": name}", v);
  // Unknown keys are rejected one by one, so the error path names the offending key.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "mixer")
      content_fail(c.file(), p + "/" + it.key(), "unknown key \"" + it.key() + "\"");
  as<MixerGroup>(f) = {v["mixer"].get<std::string>()};
}
json dump_mixer(const void* f, DumpContext&) {
  auto& m = as<MixerGroup>(f);
  // An empty name stands for no mixer group and is written as null, which load_mixer reads back as
  // an empty MixerGroup.
  return m.name.empty() ? json() : json{{"mixer", m.name}};
}

namespace {
// Shared by click and value-change bindings; value_change is passed through to resolve_binding for
// each entry.
void load_binding_list(std::vector<Binding>& out, const json& v, LoadContext& c,
                       const std::string& p, bool value_change) {
  if (!v.is_array()) content_fail(c.file(), p, "a list of bindings", v);
  // The list gets its final size before any slot address is taken. Growing it while loading could
  // reallocate the vector and leave the deferred callbacks with dangling pointers.
  out.assign(v.size(), Binding{});
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string ip = p + "/" + std::to_string(i);
    if (!v[i].is_object())
      content_fail(c.file(), ip, "a binding {\"target\", \"call\", \"arg\"}", v[i]);
    Binding* slot = &out[i];
    json item = v[i];
    c.defer(
        [slot, item, ip, &c, value_change] { *slot = c.resolve_binding(item, ip, value_change); });
  }
}
json dump_binding_list(const std::vector<Binding>& list, DumpContext& c) {
  json out = json::array();
  for (auto& b : list) {
    json j;
    // A binding with a live target is written as object plus component; otherwise it acts on the
    // object itself and only the object is written.
    if (Behaviour* t = b.target.get()) {
      j["target"] = c.object_ref(&t->game_object());
      j["target"]["component"] = t->type().name;
    } else {
      j["target"] = c.object_ref(b.object.get());
    }
    j["call"] = b.op ? b.op->name : "";
    switch (b.arg.kind) {
      case ArgKind::Int:
        j["arg"] = b.arg.i;
        break;
      case ArgKind::Float:
        j["arg"] = b.arg.f;
        break;
      case ArgKind::Bool:
        j["arg"] = b.arg.b;
        break;
      case ArgKind::String:
        j["arg"] = b.arg.s;
        break;
      case ArgKind::Object:
        j["arg"] = c.object_ref(b.arg.object.get());
        break;
      case ArgKind::None:
        break;
    }
    // The value comes from the slider when the binding fires, so a stored argument would be
    // misleading. Leaving "arg" out is also how content asks for this mode.
    if (b.pass_value) j.erase("arg");
    out.push_back(j);
  }
  return out;
}
// All three handles are remapped whatever the argument kind, since empty ones pass through
// remapped unchanged. The op pointer stays, as it belongs to the type and is the same for every
// clone.
void remap_binding_list(std::vector<Binding>& list, const RemapTable& m) {
  for (auto& b : list) {
    b.object = Ref<GameObject>::from_id(remapped(b.object.id(), m));
    b.target = Ref<Behaviour>::from_id(remapped(b.target.id(), m));
    b.arg.object = Ref<GameObject>::from_id(remapped(b.arg.object.id(), m));
  }
}
}  // namespace

void load_bindings(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  load_binding_list(as<Bindings>(f), v, c, p, false);
}
json dump_bindings(const void* f, DumpContext& c) {
  return dump_binding_list(as<Bindings>(f), c);
}
void remap_bindings(void* f, const RemapTable& m) {
  remap_binding_list(as<Bindings>(f), m);
}

void load_value_bindings(void* f, const json& v, LoadContext& c, const std::string& p,
                         const FieldInfo&) {
  load_binding_list(as<ValueBindings>(f).list, v, c, p, true);
}
json dump_value_bindings(const void* f, DumpContext& c) {
  return dump_binding_list(as<ValueBindings>(f).list, c);
}
void remap_value_bindings(void* f, const RemapTable& m) {
  remap_binding_list(as<ValueBindings>(f).list, m);
}

void load_ease(void* f, const json& v, LoadContext& c, const std::string& p, const FieldInfo&) {
  if (!v.is_string()) content_fail(c.file(), p, "an ease name", v);
  // The result is tested before it is dereferenced; an unknown name is a content error, not a
  // default ease.
  auto e = ease_from_name(v.get<std::string>());
  if (!e) content_fail(c.file(), p, "an ease name such as \"OutQuad\"", v);
  as<Ease>(f) = *e;
}
json dump_ease(const void* f, DumpContext&) {
  return ease_name(as<Ease>(f));
}

// Works for vectors and deques alike. Old entries are dropped, then the list is sized once,
// because each deferred callback writes through the address of its own slot.
template <class List>
static void load_objects(List& out, const json& v, LoadContext& c, const std::string& p) {
  if (!v.is_array()) content_fail(c.file(), p, "a list of object references", v);
  out.clear();
  out.resize(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string ip = p + "/" + std::to_string(i);
    json item = v[i];
    auto* slot = &out[i];
    c.defer([slot, item, ip, &c] { *slot = Ref<GameObject>(c.resolve_object(item, ip)); });
  }
}
template <class List>
static json dump_objects(const List& list, DumpContext& c) {
  json out = json::array();
  for (auto& r : list) out.push_back(c.object_ref(r.get()));
  return out;
}
template <class List>
static void remap_objects(List& list, const RemapTable& m) {
  for (auto& r : list) r = Ref<GameObject>::from_id(remapped(r.id(), m));
}

void load_object_list(void* f, const json& v, LoadContext& c, const std::string& p,
                      const FieldInfo&) {
  load_objects(as<std::vector<Ref<GameObject>>>(f), v, c, p);
}
json dump_object_list(const void* f, DumpContext& c) {
  return dump_objects(as<std::vector<Ref<GameObject>>>(f), c);
}
void remap_object_list(void* f, const RemapTable& m) {
  remap_objects(as<std::vector<Ref<GameObject>>>(f), m);
}
void load_object_deque(void* f, const json& v, LoadContext& c, const std::string& p,
                       const FieldInfo&) {
  load_objects(as<std::deque<Ref<GameObject>>>(f), v, c, p);
}
json dump_object_deque(const void* f, DumpContext& c) {
  return dump_objects(as<std::deque<Ref<GameObject>>>(f), c);
}
void remap_object_deque(void* f, const RemapTable& m) {
  remap_objects(as<std::deque<Ref<GameObject>>>(f), m);
}

// Loads records without knowing their C++ type: resize and element do the typed work, and info
// supplies the fields. Keys missing from a record leave those fields with the value they already
// have.
void load_record_list(void* f, const json& v, LoadContext& c, const std::string& p,
                      const RecordInfo& info, std::size_t (*resize)(void*, std::size_t),
                      void* (*element)(void*, std::size_t)) {
  if (!v.is_array()) content_fail(c.file(), p, "a list of " + info.name + " records", v);
  // Must come before the loop: a field's codec may defer a write to an address inside a record,
  // and a later resize could move the records.
  resize(f, v.size());
  for (std::size_t i = 0; i < v.size(); ++i) {
    std::string ip = p + "/" + std::to_string(i);
    const json& item = v[i];
    if (!item.is_object()) content_fail(c.file(), ip, "a " + info.name + " record", item);
    void* rec = element(f, i);
    for (auto it = item.begin(); it != item.end(); ++it) {
      const FieldInfo* fi = info.find_field(it.key());
      if (!fi)
        content_fail(c.file(), ip + "/" + it.key(),
                     info.name + " has no field \"" + it.key() + "\"");
      // Each field goes through its own codec, with the index and key added to the path, for
      // example /sounds/2/clip for a list at /sounds.
      fi->codec->load(fi->address(rec), it.value(), c, ip + "/" + it.key(), *fi);
    }
  }
}

json dump_record_list(const void* f, DumpContext& c, const RecordInfo& info,
                      std::size_t (*size)(const void*),
                      const void* (*element)(const void*, std::size_t)) {
  json out = json::array();
  for (std::size_t i = 0; i < size(f); ++i) {
    json rec = json::object();
    // FieldInfo::address takes a non-const pointer, but dump only reads through the address it
    // gets.
    void* e = const_cast<void*>(element(f, i));
    for (auto& fi : info.fields) rec[fi.name] = fi.codec->dump(fi.address(e), c);
    out.push_back(rec);
  }
  return out;
}

// Fields whose codec has no remap hold no handles to redirect and are skipped.
void remap_record_list(void* f, const RemapTable& m, const RecordInfo& info,
                       std::size_t (*size)(const void*), void* (*element)(void*, std::size_t)) {
  for (std::size_t i = 0; i < size(f); ++i)
    for (auto& fi : info.fields)
      if (fi.codec->remap) fi.codec->remap(fi.address(element(f, i)), m);
}

}  // namespace codec
}  // namespace lk
