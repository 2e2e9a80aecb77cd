/*
 * Builds one JSON document out of the engine's present state: run facts, objects with their
 * components, statics, preferences, log, sounds and screen. make_dump first has a draw list built
 * to learn where each object appears, then walks the objects and lets each field's codec write its
 * own value. The codecs are handed a Dumper, which decides how a reference to another object is
 * written. Objects and components being destroyed are left out.
 */
#include "app/dump.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "platform/audio.h"
#include "platform/draw_list.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/screen_fit.h"

namespace lk {

using json = nlohmann::json;

namespace {

class Dumper : public DumpContext {
 public:
  json object_ref(const GameObject* o) override {
    // A reference to nothing and one to an object being destroyed both come out as null, so no
    // reference leads to an object the dump omits for that reason.
    if (!o) return nullptr;
    if (o->is_template()) {
      // A template is named by the root of its tree and its path instead of a serial number; the
      // loop climbs until there is no parent.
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

// The screen box of one command, turned ones included.
PixelRect bounds(const DrawCommand& d) {
  // The box around a turned rectangle: 100 by 20 turned by 90 degrees gives about 20 by 100.
  // Absolute values keep the result positive for negative sizes and for every quadrant.
  const float a = to_radians(d.angle);
  const float c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
  const float w = std::fabs(d.size.x) * c + std::fabs(d.size.y) * s;
  const float h = std::fabs(d.size.x) * s + std::fabs(d.size.y) * c;
  return {d.center.x - w / 2, d.center.y - h / 2, w, h};
}

// The smallest box that covers both, found from the outer corners, since widths cannot be compared
// directly when the origins differ.
PixelRect joined(const PixelRect& a, const PixelRect& b) {
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const float x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

// What this frame would draw, by object: the bounds of all its commands together.
std::unordered_map<uint64_t, PixelRect> drawn_bounds(Engine& e) {
  DrawList list;
  list.fit_text = false;  // where a label lies is its rect, whatever size its text ends up
  build_draw_list(e, list);
  std::unordered_map<uint64_t, PixelRect> out;
  for (const DrawCommand& d : list.commands) {
    // Commands with a zero object belong to nothing the dump could attach a box to.
    if (!d.object) continue;
    // The first command of an object sets its box; each later one widens it.
    auto [it, fresh] = out.try_emplace(d.object, bounds(d));
    if (!fresh) it->second = joined(it->second, bounds(d));
  }
  return out;
}

// Hundredths of a pixel keep the dump short and the same on every machine.
json pixels(const PixelRect& r) {
  // Widened to double before scaling, so the result is not rounded back to float precision:
  // 12.3456 becomes 12.35.
  auto round = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
  return json::array({round(r.x), round(r.y), round(r.w), round(r.h)});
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
  // Computed once for the whole scene, before the loop, and looked up by serial number for each
  // object.
  const auto drawn = drawn_bounds(e);
  json objects = json::array();
  for (GameObject* o : e.objects()) {
    if (o->destroying()) continue;
    json j;
    j["id"] = o->serial();
    j["path"] = o->path();
    // An object without a parent gets null, so the key is present for every object.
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
        // Hides the content but still shows whether a string is filled: an empty one stays empty,
        // anything else becomes "<set>".
        if (f.redacted)
          v = v.is_string() && v.get<std::string>().empty() ? json("") : json("<set>");
        fields[f.name] = std::move(v);
      }
      comps.push_back({{"type", b->type().name}, {"enabled", b->enabled()}, {"fields", fields}});
    }
    j["components"] = comps;
    // Present only for objects that had at least one draw command, so a missing key means nothing
    // was drawn for it.
    if (auto it = drawn.find(o->serial()); it != drawn.end()) j["screenRect"] = pixels(it->second);
    objects.push_back(std::move(j));
  }
  out["objects"] = std::move(objects);
  json statics = json::object();
  // Statics of all types share one JSON object keyed by name alone, so names must differ between
  // types or the later one replaces the earlier.
  for (auto& t : e.registry().types())
    for (auto& s : t->statics) statics[s.name] = s.codec->dump(s.address, d);
  out["statics"] = statics;
  json prefs = json::object();
  for (auto& [key, entry] : e.prefs().entries()) {
    // The type is written beside the value because a float such as 1.0 and an int 1 are different
    // kinds of entry.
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
  const auto& cfg = e.config();
  out["screen"] = {{"size", {cfg.screen_width, cfg.screen_height}},
                   {"view", pixels(game_view(cfg.screen_width, cfg.screen_height))}};
  return out;
}

}  // namespace lk
