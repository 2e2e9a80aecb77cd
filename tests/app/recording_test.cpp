// A recording from outside is held to the command line's limits, and every fault is named as
// FILE:/json/pointer, its events included, through the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// A recording of five menu frames, as --record writes one.
json good_recording() {
  // A braced list of pairs that each start with a string becomes a JSON object; json::array() and
  // json::object() state outright which of the two is meant.
  return {{"recording", 1},
          {"seed", 7},
          {"size", {1280, 720}},
          {"ads", "finished"},
          {"dt", 1.0 / 60.0},
          {"frames", 5},
          {"prefs", json::object()},
          {"loads", json::array()},
          {"adsOutcomes", json::array()},
          {"events", json::array({{{"frame", 2}, {"key", "Space"}}})}};
}

struct Replayed {
  int code;
  std::string err;
};

// Writes the recording to a file, runs the binary on it and returns its exit code and stderr. The
// directory carries the process id, so test processes running side by side do not share it.
Replayed replay(const json& recording) {
  const fs::path dir = fs::temp_directory_path() / ("lk-recording-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "rec.json").string(), err = (dir / "err.txt").string();
  std::ofstream(file) << recording.dump(1);
  const std::string cmd = std::string(LK_LANEKEEP_BIN) + " --replay " + file + " 2>" + err;
  const int status = std::system(cmd.c_str());
  std::stringstream ss;
  ss << std::ifstream(err).rdbuf();
  // The error text is already in memory, so the next call starts with an empty directory.
  fs::remove_all(dir);
  // An end without an exit code gives -1, which matches neither the 0 of a good replay nor the 2
  // of a refusal.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

// The base for the refusals below: since the unedited recording replays, each refusal comes from
// the edited field.
TEST(Recording, AGoodOneReplays) {
  Replayed r = replay(good_recording());
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(Recording, FieldsOutOfTheCommandLinesLimitsAreRefusedByPointer) {
  struct Case {
    const char* pointer;  // set to `value` (as JSON text) in the good recording
    const char* value;
    const char* message;  // after "rec.json:"
  };
  // Some values would pass if cut to a smaller type: 4294967299 is 2^32 + 3 and would become level
  // 3. The frameTimes list has five entries for the five frames, so only the -320 is wrong. A
  // message may stop short of the full text, as it is searched for within stderr.
  const Case cases[] = {
      {"/dt", "1e300", "/dt: expected a frame time from 1e-06 to 0.333333, got 1e+300"},
      {"/dt", "1e-45", "/dt: expected a frame time from 1e-06 to 0.333333"},
      {"/frameTimes", "[0.016, -320, 0.016, 0.016, 0.016]",
       "/frameTimes/1: expected a frame time of 0 s or more, got -320"},
      {"/level", "4294967299", "/level: expected a build index 0..100000, got 4294967299"},
      {"/seed", "-1", "/seed: expected a seed 0..9223372036854775807, got -1"},
      {"/frames", "18446744073709551615", "/frames: expected a frame count 0..4611686018427387903"},
      {"/recording", "2", "/recording: expected 1 (the recording format), got 2"},
      {"/quitFrame", "0", "/quitFrame: expected a frame number 1..9223372036854775807, got 0"},
      {"/loads", "[0]", "/loads/0: expected a frame number from 1, got 0"},
      {"/adsOutcomes", R"([{"frame": 0, "outcome": "skipped"}])", "/adsOutcomes/0: expected"},
      {"/prefs", R"({"": {"type": "int", "value": 1}})", "/prefs/: a preference key, not \"\""},
      {"/colour", "1", "/colour: unknown key \"colour\""},
      {"/events/0/frame", "0", "/events/0/frame: expected a frame number from 1, got 0"},
      {"/events/0/value", "3",
       "/events/0/value: unknown key \"value\" (a key event takes frame, key)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.pointer) + " = " + c.value);
    json rec = good_recording();
    // Assigning through a pointer replaces a field that exists and adds one that does not, such as
    // /colour or /events/0/value, leaving the rest as it was.
    rec[json::json_pointer(c.pointer)] = json::parse(c.value);
    Replayed r = replay(rec);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(std::string("rec.json:") + c.message), std::string::npos) << r.err;
  }
}

TEST(Recording, ASceneAndALevelTogetherAreRefused) {
  json rec = good_recording();
  rec["scene"] = "MainMenu";
  // Level 0 is within the accepted range, so only its pairing with a scene is at fault.
  rec["level"] = 0;
  Replayed r = replay(rec);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("rec.json:/level: either a scene or a level, not both"), std::string::npos)
      << r.err;
}

}  // namespace
