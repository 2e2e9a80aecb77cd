#include "app/recording.h"

#include "platform/ads.h"
#include "platform/content_error.h"
#include "platform/content_json.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"

namespace lk {

using json = nlohmann::json;

namespace {

json point(Vec2 v) {
  return json::array({v.x, v.y});
}

std::string ads_name(Engine& e) {
  auto* ads = dynamic_cast<LocalAdsService*>(&e.ads());
  return ads ? ads_outcome_name(ads->outcome()) : "";
}

json prefs_json(const PrefStore& store) {
  json out = json::object();
  for (const auto& [key, entry] : store.entries()) {
    if (entry.is_float)
      out[key] = {{"type", "float"}, {"value", entry.f}};
    else
      out[key] = {{"type", "int"}, {"value", entry.i}};
  }
  return out;
}

// Field readers: each names the file and the field it found wanting.
struct Reader {
  const json& j;
  const std::string& file;

  const json* field(const char* name, bool (json::*is)() const, const char* what,
                    bool required) const {
    if (!j.contains(name)) {
      if (required) content_fail(file, std::string("/") + name, what, json());
      return nullptr;
    }
    const json& v = j[name];
    if (!(v.*is)()) content_fail(file, std::string("/") + name, what, v);
    return &v;
  }
  template <class T>
  std::vector<T> numbers(const char* name, const char* what) const {
    std::vector<T> out;
    const json* v = field(name, &json::is_array, what, false);
    if (!v) return out;
    for (size_t i = 0; i < v->size(); ++i) {
      const json& x = (*v)[i];
      T value{};
      bool ok = false;
      if constexpr (std::is_same_v<T, float>)
        ok = json_float(x, value);
      else if (x.is_number_unsigned())
        ok = true, value = x.get<T>();
      if (!ok) content_fail(file, std::string("/") + name + "/" + std::to_string(i), what, x);
      out.push_back(value);
    }
    return out;
  }
};

}  // namespace

const json& input_events(const json& j) {
  if (j.is_object() && j.contains("events")) return j["events"];
  return j;
}

json recording_to_json(const Recording& r) {
  json j = {{"recording", 1}, {"seed", r.seed}, {"size", {r.width, r.height}}};
  if (r.scene) j["scene"] = *r.scene;
  if (r.level) j["level"] = *r.level;
  if (r.assets) j["assets"] = *r.assets;
  j["ads"] = r.ads;
  j["advertCountdown"] = r.advert_countdown;
  j["dt"] = r.dt;
  j["frames"] = r.frames;
  if (!r.frame_times.empty()) j["frameTimes"] = r.frame_times;
  j["prefs"] = r.prefs;
  j["loads"] = r.loads;
  if (r.quit_frame) j["quitFrame"] = *r.quit_frame;
  json outcomes = json::array();
  for (const auto& [frame, name] : r.ads_outcomes)
    outcomes.push_back({{"frame", frame}, {"outcome", name}});
  j["adsOutcomes"] = outcomes;
  j["events"] = r.events;
  return j;
}

Recording recording_from_json(const json& j, const std::string& file) {
  if (!j.is_object() || !j.contains("recording"))
    content_fail(file, "", "a recording (an object written by --record)", j);
  Reader in{j, file};
  Recording r;
  r.seed = in.field("seed", &json::is_number_unsigned, "a seed", true)->get<uint64_t>();
  const json& size = *in.field("size", &json::is_array, "[width, height]", true);
  if (size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
      size[0].get<int64_t>() < 16 || size[1].get<int64_t>() < 16 || size[0].get<int64_t>() > 8192 ||
      size[1].get<int64_t>() > 8192)
    content_fail(file, "/size", "[width, height] in pixels, 16..8192", size);
  r.width = size[0].get<int>();
  r.height = size[1].get<int>();
  if (auto* v = in.field("scene", &json::is_string, "a scene name", false))
    r.scene = v->get<std::string>();
  if (auto* v = in.field("level", &json::is_number_unsigned, "a build index", false))
    r.level = v->get<int>();
  if (auto* v = in.field("assets", &json::is_string, "a content root", false))
    r.assets = v->get<std::string>();
  if (auto* v = in.field("ads", &json::is_string, "an advert outcome", false)) r.ads = *v;
  if (!ads_outcome_from_name(r.ads)) content_fail(file, "/ads", "an advert outcome", j["ads"]);
  if (auto* v = in.field("advertCountdown", &json::is_boolean, "true or false", false))
    r.advert_countdown = v->get<bool>();
  r.dt = in.field("dt", &json::is_number, "a frame time", true)->get<double>();
  if (!(r.dt > 0)) content_fail(file, "/dt", "a frame time above 0", j["dt"]);
  r.frames = in.field("frames", &json::is_number_unsigned, "a frame count", true)->get<int64_t>();
  r.frame_times = in.numbers<float>("frameTimes", "a frame time");
  if (!r.frame_times.empty() && static_cast<int64_t>(r.frame_times.size()) < r.frames)
    content_fail(file, "/frameTimes", "one frame time for each of the frames");
  if (auto* v = in.field("prefs", &json::is_object, "preference entries", false)) {
    for (auto it = v->begin(); it != v->end(); ++it) {
      const json& e = it.value();
      const std::string p = "/prefs/" + it.key();
      if (!e.is_object() || !e.contains("value") ||
          (e.value("type", "") != "int" && e.value("type", "") != "float"))
        content_fail(file, p, "{\"type\": \"int\" | \"float\", \"value\": v}", e);
      float f = 0;
      int32_t n = 0;
      if (e["type"] == "int" ? !json_int32(e["value"], n) : !json_float(e["value"], f))
        content_fail(file, p + "/value", e["type"] == "int" ? "an int32" : "a float", e["value"]);
    }
    r.prefs = *v;
  }
  r.loads = in.numbers<uint64_t>("loads", "a frame number");
  if (auto* v = in.field("quitFrame", &json::is_number_unsigned, "a frame number", false))
    r.quit_frame = v->get<uint64_t>();
  if (auto* v = in.field("adsOutcomes", &json::is_array, "a list of outcomes", false)) {
    for (size_t i = 0; i < v->size(); ++i) {
      const json& e = (*v)[i];
      if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_unsigned() ||
          !e.contains("outcome") || !e["outcome"].is_string() ||
          !ads_outcome_from_name(e["outcome"].get<std::string>()))
        content_fail(file, "/adsOutcomes/" + std::to_string(i),
                     "{\"frame\": n, \"outcome\": finished | skipped | failed | unready}", e);
      r.ads_outcomes.emplace_back(e["frame"].get<uint64_t>(), e["outcome"].get<std::string>());
    }
  }
  r.events = *in.field("events", &json::is_array, "a list of input events", true);
  return r;
}

// ---- Recording ------------------------------------------------------------------------------

Recorder::Recorder(Engine& engine, Recording start) : engine_(engine), r_(std::move(start)) {
  r_.prefs = prefs_json(engine.prefs());
  ads_ = r_.ads;
  window_times_ = r_.advert_countdown;
  engine.input().set_observer(
      [this](uint64_t frame, const ConsumedInput& in) { consumed(frame, in); });
}

void Recorder::before_frame(float dt) {
  const uint64_t next = engine_.frame() + 1;
  if (engine_.quit_requested() && !r_.quit_frame) r_.quit_frame = next;
  if (std::string now = ads_name(engine_); !now.empty() && now != ads_) {
    r_.ads_outcomes.emplace_back(next, now);
    ads_ = now;
  }
  if (window_times_) r_.frame_times.push_back(dt);
}

Recording Recorder::finish(int64_t frames) {
  engine_.input().set_observer(nullptr);
  r_.frames = frames;
  r_.loads = engine_.load_ready_frames();
  // A pointer still down at the end: its release after the last frame keeps the press held.
  if (down_) point_event(engine_.frame() + 1, "release", at_);
  down_ = false;
  return r_;
}

void Recorder::point_event(uint64_t frame, const char* kind, Vec2 at) {
  r_.events.push_back({{"frame", frame}, {kind, point(at)}});
  at_ = at;
}

void Recorder::consumed(uint64_t frame, const ConsumedInput& in) {
  // Clicks and slides that missed are kept as they were, so the replay logs the same warning.
  for (const ScriptEvent& e : in.unresolved) {
    if (e.kind == ScriptEvent::Kind::Click)
      r_.events.push_back({{"frame", frame}, {"click", e.path}});
    else
      r_.events.push_back({{"frame", frame}, {"slide", e.path}, {"value", e.value}});
  }
  for (const std::string& k : in.keys) r_.events.push_back({{"frame", frame}, {"key", k}});
  for (const ScriptEvent& e : in.device) r_.events.push_back(device_event_json(frame, e));
  const PointerState& p = in.pointer;
  if (in.slide) {
    r_.events.push_back({{"frame", frame}, {"slide", in.slide->path}, {"value", in.slide->value}});
    at_ = p.position;
    down_ = false;  // a slide stays down until the next press, as a replay's does
  } else if (p.pressed) {
    point_event(frame, "press", p.position);
    down_ = !(p.released && !p.held);
  } else if (p.released) {
    point_event(frame, "release", p.position);
    down_ = false;
  } else if (p.held && !(p.position == at_)) {
    point_event(frame, "move", p.position);
  }
}

// ---- Replaying ------------------------------------------------------------------------------

void ReplayDriver::prepare(Engine& e) const {
  for (auto it = r_.prefs.begin(); it != r_.prefs.end(); ++it) {
    const json& v = it.value()["value"];
    if (it.value()["type"] == "float")
      e.prefs().set_float(it.key(), v.get<float>());
    else
      e.prefs().set_int(it.key(), v.get<int32_t>());
  }
  e.input().load_script(r_.events, "replay");
  e.pin_load_frames(r_.loads);
}

float ReplayDriver::before_frame(Engine& e, uint64_t frame) const {
  if (r_.quit_frame && frame >= *r_.quit_frame) e.quit();
  for (const auto& [at, name] : r_.ads_outcomes)
    if (at == frame)
      if (auto* ads = dynamic_cast<LocalAdsService*>(&e.ads()))
        ads->set_outcome(*ads_outcome_from_name(name));
  const size_t i = static_cast<size_t>(frame - 1);
  return i < r_.frame_times.size() ? r_.frame_times[i] : static_cast<float>(r_.dt);
}

}  // namespace lk
