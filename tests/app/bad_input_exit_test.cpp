// Broken content and input scripts end a run with exit 2 and a message naming the place, never
// with a crash or an internal error, through the real binary.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lk {
namespace {

namespace fs = std::filesystem;

// Each test writes its content into a Scratch directory, hands it to the real binary through
// run(), and checks the exit code and error text that come back in a Result. The Scratch must live
// until run() returns, because its destructor deletes the directory together with the captured
// stderr.txt. The Result holds its own copy of that text.
struct Scratch {
  fs::path dir;
  Scratch() {
    static int n = 0;
    // The process id keeps test processes running side by side apart, and the counter keeps
    // directories within one process apart.
    dir = fs::temp_directory_path() /
          ("lk-badinput-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    fs::create_directories(dir);
  }
  ~Scratch() { fs::remove_all(dir); }
  std::string write(const std::string& rel, const std::string& text) const {
    fs::create_directories((dir / rel).parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // game starts.
    std::ofstream(dir / rel) << text;
    return (dir / rel).string();
  }
};

struct Result {
  int code;  // -1 when the game died of a signal
  std::string err;
};

Result run(const Scratch& s, const std::string& args) {
  std::string err = (s.dir / "stderr.txt").string();
  std::string cmd =
      std::string(LK_LANEKEEP_BIN) + " --headless --frames 5 " + args + " 2>" + err + " >/dev/null";
  int status = std::system(cmd.c_str());
  std::stringstream ss;
  ss << std::ifstream(err).rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

TEST(BadInputExit, InputScriptsWithHugeNumbersOrDeepNesting) {
  struct Case {
    std::string text;
    std::string message;  // after "<file>:"
  };
  // 1e999 overflows even a double, so parsing stops at its line and column. 1e39 fits a double but
  // not a float (about 3.4e38), so it parses and is refused later by JSON pointer. Of the 200000
  // brackets, the 129th is the first past the limit of 128.
  std::vector<Case> cases = {
      {R"([{"frame": 2, "press": [1e999, 10]}])", "1:25: number out of range: 1e999"},
      {R"([{"frame": 2, "press": [1e39, 10]}])",
       "/0/press: expected a screen point [x, y], got [1e+39,10]"},
      {std::string(200000, '['), "1:129: nesting deeper than 128 levels"},
  };
  for (const Case& c : cases) {
    Scratch s;
    std::string file = s.write("script.json", c.text);
    Result r = run(s, "--input " + file);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(file + ":" + c.message), std::string::npos) << r.err;
  }
}

TEST(BadInputExit, StartSceneWithATemplateCycle) {
  Scratch s;
  s.write("build.json", R"({"scenes": ["scenes/S.json"]})");
  s.write("scenes/S.json", R"({"name": "S", "objects": [{"instance": "projectiles/arrow1"}]})");
  s.write("prefabs/projectiles/arrow1.json",
          R"({"name": "arrow1", "children": [{"instance": "projectiles/arrow1"}]})");
  Result r = run(s, "--assets " + s.dir.string());
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("prefabs/projectiles/arrow1.json:/children/0/instance: template cycle: "
                       "projectiles/arrow1 -> projectiles/arrow1"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace lk
