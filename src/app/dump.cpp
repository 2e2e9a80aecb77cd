#include "app/dump.h"

#include <nlohmann/json.hpp>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lk {

using json = nlohmann::json;

namespace {

class Dumper : public DumpContext {
 public:
  json object_ref(const GameObject* o) override {
    if (!o) return nullptr;
    if (o->is_template()) {
      const GameObject* root = o;
      while (root->parent()) root = root->parent();
      return {{"template", root->name()}, {"path", o->path()}};
    }
    if (o->destroying()) return nullptr;
    return {{"id", o->serial()}, {"path", o->path()}};
  }
};

json vec(Vec3 v) {
  return json::array({v.x, v.y, v.z});
}

}  // namespace

json make_dump(Engine& e) {
  Dumper d;
  json out;
  out["frame"] = e.frame();
  out["time"] = e.time();
  out["timeScale"] = e.time_scale();
  out["seed"] = e.config().seed;
  out["scene"] = {{"index", e.scene_index()}, {"name", e.scene_name()}};
  json objects = json::array();
  for (GameObject* o : e.objects()) {
    if (o->destroying()) continue;
    json j;
    j["id"] = o->serial();
    j["path"] = o->path();
    j["parent"] = o->parent() ? json(o->parent()->serial()) : json();
    j["name"] = o->name();
    j["tag"] = o->tag();
    j["layer"] = o->layer();
    j["active"] = o->active_self();
    j["activeInHierarchy"] = o->active_in_hierarchy();
    j["position"] = vec(o->position());
    j["rotation"] = vec(o->local_rotation().to_euler());
    j["scale"] = vec(o->local_scale());
    json comps = json::array();
    for (auto& b : o->behaviours()) {
      if (b->state().destroying) continue;
      json fields = json::object();
      for (auto& f : b->type().fields) {
        json v = f.codec->dump(f.address(b.get()), d);
        if (f.redacted)
          v = v.is_string() && v.get<std::string>().empty() ? json("") : json("<set>");
        fields[f.name] = std::move(v);
      }
      comps.push_back({{"type", b->type().name}, {"enabled", b->enabled()}, {"fields", fields}});
    }
    j["components"] = comps;
    objects.push_back(std::move(j));
  }
  out["objects"] = std::move(objects);
  json statics = json::object();
  for (auto& t : e.registry().types())
    for (auto& s : t->statics) statics[s.name] = s.codec->dump(s.address, d);
  out["statics"] = statics;
  json prefs = json::object();
  for (auto& [key, entry] : e.prefs().entries()) {
    if (entry.is_float)
      prefs[key] = {{"type", "float"}, {"value", entry.f}};
    else
      prefs[key] = {{"type", "int"}, {"value", entry.i}};
  }
  out["prefs"] = prefs;
  json log = json::array();
  for (auto& l : e.log().lines()) log.push_back({{"level", to_string(l.level)}, {"text", l.text}});
  out["log"] = log;
  json sounds = json::array();
  for (auto& s : e.audio().plays())
    sounds.push_back({{"frame", s.frame}, {"name", s.name}, {"clip", s.clip}});
  out["sounds"] = sounds;
  out["quit"] = e.quit_requested();
  out["screen"] = {{"size", {e.config().screen_width, e.config().screen_height}}};
  return out;
}

}  // namespace lk
