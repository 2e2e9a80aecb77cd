#pragma once
// The command line (see README): options for windowed play and headless runs.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lk {

// What a run may be asked for, on the command line and in a recording alike.
inline constexpr int64_t kMaxFrames = INT64_MAX / 2;  // the longest run, in frames
inline constexpr double kMinFrameTime = 1e-6;
inline constexpr double kMaxFrameTime = 1.0 / 3.0;  // the engine's longest frame
inline constexpr int64_t kMaxLevel = 100000;        // a build index
inline constexpr int kMinScreenSide = 16, kMaxScreenSide = 8192;

struct PrefPreset {
  std::string key;
  bool is_float = false;
  int32_t i = 0;
  float f = 0;
};

struct Options {
  bool headless = false;
  std::optional<int64_t> frames;
  std::optional<double> seconds;
  double dt = 1.0 / 60.0;
  std::optional<std::string> scene;
  std::optional<int> level;
  std::optional<std::string> assets;
  std::optional<std::string> prefs;
  std::vector<PrefPreset> pref_presets;
  std::optional<uint64_t> seed;
  std::optional<std::string> input;
  int width = 1280, height = 720;
  std::string ads = "finished";
  std::optional<std::string> bot;
  std::optional<std::string> dump;
  std::optional<std::string> screenshot;
  std::optional<std::string> record;
  std::optional<std::string> replay;
  // The resident size at each scene's first frame, appended to this file.
  std::optional<std::string> memory_log;
  bool paths = false;    // at the end, print the interactable elements' paths
  bool timings = false;  // at the end, print start-up and frame times
  bool verbose = false;  // echo information lines too
  bool help = false;
};

// Throws std::invalid_argument with a message naming the option on a bad command line.
Options parse_options(const std::vector<std::string>& args);
// Throws std::invalid_argument, naming the option and the path, when a path the run needs is
// missing or an output could not be written, so the run does not start.
void check_paths(const Options& o);
const char* usage();

}  // namespace lk
