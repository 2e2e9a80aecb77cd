/*
 * Captures what a live run takes from outside, writes it as JSON, reads it back with checks, and
 * feeds it to an engine again. While a run goes on, Recorder gathers input through the engine's
 * input observer and the rest in before_frame; finish hands out the Recording. On the way back
 * recording_from_json holds the fields to their limits, and ReplayDriver relies on that: it uses
 * preferences and advert names without checking them again. Frame numbers count from 1 on both
 * sides, and a value noted for frame n is applied just before frame n runs.
 */
#include "app/recording.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "app/cli.h"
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

// Gives "" when the advert service is not the local one, which before_frame takes as nothing to
// record.
std::string ads_name(Engine& e) {
  auto* ads = dynamic_cast<LocalAdsService*>(&e.ads());
  return ads ? ads_outcome_name(ads->outcome()) : "";
}

// Writes the type beside each value because an int 1 and a float 1 are different entries to the
// replay, which picks set_int or set_float by it.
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

// The keys a recording has; any other is a mistake, not something to skip.
constexpr const char* kRecordingKeys[] = {
    "recording",       "seed",  "size",   "scene",      "level", "assets", "ads",
    "advertCountdown", "dt",    "frames", "frameTimes", "prefs", "loads",  "quitFrame",
    "adsOutcomes",     "events"};

std::string range(int64_t lo, int64_t hi) {
  return std::to_string(lo) + ".." + std::to_string(hi);
}

// Field readers: each names the file and the field it found wanting.
struct Reader {
  // Both are references, so the JSON and the file name have to outlive the Reader.
  const json& j;
  const std::string& file;

  // `is` is the json type test the value must pass. A missing optional field gives null, but one
  // present as JSON null fails the test like any other wrong type. Callers passing `required`
  // dereference the result at once, relying on content_fail to throw.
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
  // An integer from lo to hi, as the command line takes it.
  std::optional<int64_t> integer(const char* name, const std::string& what, int64_t lo, int64_t hi,
                                 bool required) const {
    const std::string expected = what + " " + range(lo, hi);
    const json* v = field(name, &json::is_number_integer, expected.c_str(), required);
    if (!v) return std::nullopt;
    int64_t x = 0;
    if (!in_range(*v, lo, hi, x)) content_fail(file, std::string("/") + name, expected, *v);
    return x;
  }
  // Refuses 1.0 as well, since it is not an integer in JSON terms. `out` may be written even when
  // the answer is false.
  static bool in_range(const json& v, int64_t lo, int64_t hi, int64_t& out) {
    if (!v.is_number_integer()) return false;
    // Converting a larger unsigned value to int64_t would wrap: 18446744073709551615 would come
    // out as -1.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
      return false;
    out = v.get<int64_t>();
    return out >= lo && out <= hi;
  }
  // A list of frame numbers (from 1).
  std::vector<uint64_t> frame_numbers(const char* name) const {
    std::vector<uint64_t> out;
    const json* v = field(name, &json::is_array, "a list of frame numbers", false);
    if (!v) return out;
    // The index goes into the error's path, so a bad third entry of "loads" is reported at
    // /loads/2.
    for (size_t i = 0; i < v->size(); ++i) {
      int64_t x = 0;
      if (!in_range((*v)[i], 1, INT64_MAX, x))
        content_fail(file, std::string("/") + name + "/" + std::to_string(i),
                     "a frame number from 1", (*v)[i]);
      out.push_back(static_cast<uint64_t>(x));
    }
    return out;
  }
  // A window's frame times: measured, so any length (the engine caps a frame), never below 0.
  std::vector<float> frame_times() const {
    std::vector<float> out;
    const json* v = field("frameTimes", &json::is_array, "a list of frame times", false);
    if (!v) return out;
    for (size_t i = 0; i < v->size(); ++i) {
      float t = 0;
      if (!json_float((*v)[i], t) || t < 0)
        content_fail(file, "/frameTimes/" + std::to_string(i), "a frame time of 0 s or more",
                     (*v)[i]);
      out.push_back(t);
    }
    return out;
  }
  void no_unknown_keys() const {
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(std::begin(kRecordingKeys), std::end(kRecordingKeys), it.key()) ==
          std::end(kRecordingKeys))
        content_fail(file, "/" + escape_pointer(it.key()),
                     "unknown key \"" + cut_name(it.key()) + "\"");
  }
};

// Stream formatting gives six significant digits, so 1.0 / 60 reads 0.0166667 in a message.
std::string shown(double x) {
  std::ostringstream out;
  out << x;
  return out.str();
}

void read_size(const Reader& in, Recording& r) {
  const json& size = *in.field("size", &json::is_array, "[width, height]", true);
  int64_t w = 0, h = 0;
  // The length is tested first because the entries are indexed right after it. The message spells
  // out its limits apart from the constants that decide.
  if (size.size() != 2 || !Reader::in_range(size[0], kMinScreenSide, kMaxScreenSide, w) ||
      !Reader::in_range(size[1], kMinScreenSide, kMaxScreenSide, h))
    content_fail(in.file, "/size", "[width, height] in pixels, 16..8192", size);
  r.width = static_cast<int>(w);
  r.height = static_cast<int>(h);
}

// Entries as the state dump writes them, each as --pref would set it.
void read_prefs(const json& prefs, const std::string& file) {
  // Only checks, storing nothing: the caller keeps the JSON object whole, and
  // ReplayDriver::prepare later reads "type" and "value" from it unchecked.
  for (auto it = prefs.begin(); it != prefs.end(); ++it) {
    const json& e = it.value();
    const std::string p = "/prefs/" + escape_pointer(it.key());
    if (it.key().empty()) content_fail(file, p, "a preference key, not \"\"");
    if (!e.is_object() || !e.contains("value") ||
        (e.value("type", "") != "int" && e.value("type", "") != "float"))
      content_fail(file, p, "{\"type\": \"int\" | \"float\", \"value\": v}", e);
    // f and n only receive the trial conversions.
    float f = 0;
    int32_t n = 0;
    if (e["type"] == "int" ? !json_int32(e["value"], n) : !json_float(e["value"], f))
      content_fail(file, p + "/value", e["type"] == "int" ? "an int32" : "a float", e["value"]);
  }
}

void read_ads_outcomes(const json& list, const std::string& file, Recording& r) {
  for (size_t i = 0; i < list.size(); ++i) {
    const json& e = list[i];
    int64_t frame = 0;
    // The order of the tests matters: each one makes the next lookup valid. Checking the name here
    // is what lets ReplayDriver::before_frame dereference ads_outcome_from_name.
    if (!e.is_object() || !e.contains("frame") ||
        !Reader::in_range(e["frame"], 1, INT64_MAX, frame) || !e.contains("outcome") ||
        !e["outcome"].is_string() || !ads_outcome_from_name(e["outcome"].get<std::string>()))
      content_fail(file, "/adsOutcomes/" + std::to_string(i),
                   "{\"frame\": n from 1, \"outcome\": finished | skipped | failed | unready}", e);
    r.ads_outcomes.emplace_back(static_cast<uint64_t>(frame), e["outcome"].get<std::string>());
  }
}

}  // namespace

// Returns a reference into `j`, not a copy, so `j` has to stay alive while the events are read.
// Anything but an object with "events" comes back as it is, for the caller to judge.
const json& input_events(const json& j) {
  if (j.is_object() && j.contains("events")) return j["events"];
  return j;
}

// Unset optional fields are left out rather than written as null, which the reader would refuse.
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
  // Comes before the field checks so that a misspelt optional key is reported instead of silently
  // leaving its default in place.
  in.no_unknown_keys();
  if (j["recording"] != 1)
    content_fail(file, "/recording", "1 (the recording format)", j["recording"]);
  Recording r;
  r.seed = static_cast<uint64_t>(*in.integer("seed", "a seed", 0, INT64_MAX, true));
  read_size(in, r);
  if (auto* v = in.field("scene", &json::is_string, "a scene name", false))
    r.scene = v->get<std::string>();
  if (auto level = in.integer("level", "a build index", 0, kMaxLevel, false))
    r.level = static_cast<int>(*level);
  if (r.scene && r.level) content_fail(file, "/level", "either a scene or a level, not both");
  if (auto* v = in.field("assets", &json::is_string, "a content root", false))
    r.assets = v->get<std::string>();
  if (auto* v = in.field("ads", &json::is_string, "an advert outcome", false)) r.ads = *v;
  // With no "ads" in the file the default from Recording is tested here, so it has to stay a known
  // name: the failure message looks the key up in `j`.
  if (!ads_outcome_from_name(r.ads)) content_fail(file, "/ads", "an advert outcome", j["ads"]);
  if (auto* v = in.field("advertCountdown", &json::is_boolean, "true or false", false))
    r.advert_countdown = v->get<bool>();
  const std::string dt_range =
      "a frame time from " + shown(kMinFrameTime) + " to " + shown(kMaxFrameTime);
  r.dt = in.field("dt", &json::is_number, dt_range.c_str(), true)->get<double>();
  // Written as a negated range so that a NaN would fail too.
  if (!(r.dt >= kMinFrameTime && r.dt <= kMaxFrameTime))
    content_fail(file, "/dt", dt_range, j["dt"]);
  r.frames = *in.integer("frames", "a frame count", 0, kMaxFrames, true);
  r.frame_times = in.frame_times();
  // Extra times are allowed, missing ones are not: with 600 frames, 599 times fail and 601 pass.
  // An empty list passes and means dt for every frame.
  if (!r.frame_times.empty() && static_cast<int64_t>(r.frame_times.size()) < r.frames)
    content_fail(file, "/frameTimes", "one frame time for each of the frames");
  if (auto* v = in.field("prefs", &json::is_object, "preference entries", false)) {
    read_prefs(*v, file);
    r.prefs = *v;
  }
  r.loads = in.frame_numbers("loads");
  if (auto quit = in.integer("quitFrame", "a frame number", 1, INT64_MAX, false))
    r.quit_frame = static_cast<uint64_t>(*quit);
  if (auto* v = in.field("adsOutcomes", &json::is_array, "a list of outcomes", false))
    read_ads_outcomes(*v, file, r);
  r.events = *in.field("events", &json::is_array, "a list of input events", true);
  // The parsed events are dropped; this pass only makes a bad one fail now, with its index. The
  // replay gets its events parsed separately.
  for (size_t i = 0; i < r.events.size(); ++i)
    script_event_from_json(r.events[i], file, "/events/" + std::to_string(i));
  return r;
}

// ---- Recording ------------------------------------------------------------------------------

Recorder::Recorder(Engine& engine, Recording start) : engine_(engine), r_(std::move(start)) {
  // Replaces any preferences in `start` with the engine's at this moment, so attach before the run
  // can change them.
  r_.prefs = prefs_json(engine.prefs());
  ads_ = r_.ads;
  // Frame times are kept only for runs with the advert countdown on; otherwise the replay uses dt
  // throughout.
  window_times_ = r_.advert_countdown;
  // The observer holds `this`, so the Recorder must stay in place until finish takes it off.
  engine.input().set_observer(
      [this](uint64_t frame, const ConsumedInput& in) { consumed(frame, in); });
}

void Recorder::before_frame(float dt) {
  // The number of the frame about to run: with frame() at 41, a quit seen here is stored as 42,
  // and the replay quits before frame 42. Only the first quit is kept.
  const uint64_t next = engine_.frame() + 1;
  if (engine_.quit_requested() && !r_.quit_frame) r_.quit_frame = next;
  // Only changes are stored, measured against the last known name, which starts as the recording's
  // "ads".
  if (std::string now = ads_name(engine_); !now.empty() && now != ads_) {
    r_.ads_outcomes.emplace_back(next, now);
    ads_ = now;
  }
  if (window_times_) r_.frame_times.push_back(dt);
}

Recording Recorder::finish(int64_t frames) {
  engine_.input().set_observer(nullptr);
  // Taken before down_ is cleared, since so_far needs it to decide on the closing release.
  Recording r = so_far(frames);
  down_ = false;
  return r;
}

Recording Recorder::so_far(int64_t frames) const {
  // Works on a copy, so the closing release added below never enters r_ and later input follows on
  // correctly.
  Recording r = r_;
  r.frames = frames;
  r.loads = engine_.load_ready_frames();
  // A pointer still down at the end: its release after the last frame keeps the press held.
  if (down_) r.events.push_back({{"frame", engine_.frame() + 1}, {"release", point(at_)}});
  return r;
}

// `kind` becomes the key, as in {"frame": 12, "press": [640, 360]}. Keeping at_ in step lets
// consumed tell a real move from a pointer at rest.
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
  // At most one pointer event is written for a frame, and a slide comes first: its event stands
  // for the press and movement behind it.
  if (in.slide) {
    r_.events.push_back({{"frame", frame}, {"slide", in.slide->path}, {"value", in.slide->value}});
    at_ = p.position;
    down_ = false;  // a slide stays down until the next press, as a replay's does
  } else if (p.pressed) {
    point_event(frame, "press", p.position);
    // A press let go within the frame leaves the pointer up and gets no release event. Pressed and
    // held leaves it down, as does released and held again in the same frame.
    down_ = !(p.released && !p.held);
  } else if (p.released) {
    point_event(frame, "release", p.position);
    down_ = false;
  } else if (p.held && !(p.position == at_)) {
    // A held pointer that has not moved adds nothing, and movement with no button down is not
    // recorded.
    point_event(frame, "move", p.position);
  }
}

// ---- Replaying ------------------------------------------------------------------------------

void ReplayDriver::prepare(Engine& e) {
  // Sets only the keys the recording names; other preferences in the store stay as they are.
  for (auto it = r_.prefs.begin(); it != r_.prefs.end(); ++it) {
    const json& v = it.value()["value"];
    if (it.value()["type"] == "float")
      e.prefs().set_float(it.key(), v.get<float>());
    else
      e.prefs().set_int(it.key(), v.get<int32_t>());
  }
  // Moves the events out, so prepare can serve only one engine.
  e.input().load_events(std::move(events_));
  e.pin_load_frames(r_.loads);
}

float ReplayDriver::before_frame(Engine& e, uint64_t frame) const {
  // Asks again on each frame from the recorded one on, not just once.
  if (r_.quit_frame && frame >= *r_.quit_frame) e.quit();
  // Entries for the same frame are applied in list order, so the last one stands.
  for (const auto& [at, name] : r_.ads_outcomes)
    if (at == frame)
      if (auto* ads = dynamic_cast<LocalAdsService*>(&e.ads()))
        ads->set_outcome(*ads_outcome_from_name(name));
  // Frame 1 reads entry 0. Past the end of the list, or with no list, the frame takes dt.
  const size_t i = static_cast<size_t>(frame - 1);
  return i < r_.frame_times.size() ? r_.frame_times[i] : static_cast<float>(r_.dt);
}

}  // namespace lk
