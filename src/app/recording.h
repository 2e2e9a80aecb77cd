#pragma once
// Recordings (--record, --replay): what a run took from outside it (seed, screen size, starting
// preferences, frame times, input by frame, the moments a window's loads finished) so that it
// runs again headless to the identical state dump. The format is in the README.
#include <cstdint>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace lk {

class Engine;

struct Recording {
  uint64_t seed = 0;
  int width = 1280, height = 720;
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<std::string> assets;
  std::string ads = "finished";
  bool advert_countdown = false;
  double dt = 1.0 / 60.0;
  int64_t frames = 0;
  std::vector<float> frame_times;  // a window's, one a frame; empty when every frame took dt
  nlohmann::json prefs = nlohmann::json::object();             // as the state dump writes them
  nlohmann::json events = nlohmann::json::array();             // the --input format
  std::vector<uint64_t> loads;                                 // Engine::load_ready_frames
  std::optional<uint64_t> quit_frame;                          // the run was told to quit before it
  std::vector<std::pair<uint64_t, std::string>> ads_outcomes;  // set before frame .first
};

nlohmann::json recording_to_json(const Recording& r);
// Throws ContentError naming the file and the field on a malformed recording: its values are held
// to the command line's limits, and an unknown key is refused.
Recording recording_from_json(const nlohmann::json& j, const std::string& file);
// The events of an --input file: the list itself, or a recording's "events".
const nlohmann::json& input_events(const nlohmann::json& j);

// Records a run from its first frame: attach before the engine starts, call before_frame right
// before every run_frame, finish after the last.
class Recorder {
 public:
  Recorder(Engine& engine, Recording start);
  void before_frame(float dt);
  Recording finish(int64_t frames);
  // The recording of the run's first `frames` frames, as finish would give it now; the recording
  // goes on.
  Recording so_far(int64_t frames) const;

 private:
  void consumed(uint64_t frame, const ConsumedInput& in);
  void point_event(uint64_t frame, const char* kind, Vec2 at);

  Engine& engine_;
  Recording r_;
  std::string ads_;
  bool window_times_ = false;
  // The pointer as a replay of the events so far would have it.
  Vec2 at_;
  bool down_ = false;
};

// Plays a recording's frame times, quit and advert outcomes back; the events go to the input.
class ReplayDriver {
 public:
  // `events`: the recording's, as read_script_file read them (its "events" list left empty).
  ReplayDriver(Recording r, std::deque<ScriptEvent> events)
      : r_(std::move(r)), events_(std::move(events)) {}
  const Recording& recording() const { return r_; }
  // Prepares the engine before its start: preferences, events, load frames.
  void prepare(Engine& engine);
  // Before frame number `frame` (from 1): its frame time.
  float before_frame(Engine& engine, uint64_t frame) const;

 private:
  Recording r_;
  std::deque<ScriptEvent> events_;
};

}  // namespace lk
