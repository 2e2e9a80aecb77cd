// The command line, exit codes and the state dump, through the real binary.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lk {
namespace {

namespace fs = std::filesystem;

// What one run of the binary leaves behind: its exit code, or -1 when it did not end by a normal
// exit, and all it wrote to stderr. Its stdout is thrown away.
struct Result {
  int code;
  std::string err;
};

// The arguments pass through the shell as one string, so quoting works as on a terminal: '' in the
// tables reaches the binary as an empty argument. The stderr file carries the process id, which
// keeps test processes running side by side apart.
Result run(const std::string& args) {
  std::string errfile =
      (fs::temp_directory_path() / ("lk-cli-" + std::to_string(::getpid()) + ".err")).string();
  std::string cmd = std::string(LK_LANEKEEP_BIN) + " " + args + " 2>" + errfile + " >/dev/null";
  int status = std::system(cmd.c_str());
  std::ifstream in(errfile);
  std::stringstream ss;
  ss << in.rdbuf();
  fs::remove(errfile);
  // std::system returns a wait status, not an exit code, so it has to be unpacked. The -1 matches
  // none of the codes expected here (0, 1 and 2).
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

// Ends without a space, so callers start the next option with one.
std::string core() {
  return std::string("--assets ") + LK_FIXTURES + "/cli";
}

// One refused command line: shell text to run, and a piece of stderr that must appear. The piece
// is matched anywhere in the output, so text around it does not matter.
struct BadLine {
  const char* args;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadLine's namespace.
// Without it a failing row would be shown as the raw bytes of two pointers.
void PrintTo(const BadLine& line, std::ostream* os) {
  *os << line.args;
}

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, ExitTwoNamingTheProblem) {
  Result r = run(GetParam().args);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

// Limits are tried from both sides and past what the type can hold. 1e999 does not fit a double
// and gets the same message as inf, while 1e19 is a valid number refused for its frame count: at
// 60 frames a second it makes 6e20 frames, above the limit of 4611686018427387903 (2^62 - 1).
// LK_FIXTURES is joined to its neighbours at compile time, so it must be a string literal.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    ::testing::Values(
        BadLine{"--frames ten", "--frames: expected an integer, got \"ten\""},
        BadLine{"--headless --frames -1", "--frames: expected 0..4611686018427387903, got \"-1\""},
        BadLine{"--headless --frames 99999999999999999999",
                "--frames: expected 0..4611686018427387903, got \"99999999999999999999\""},
        BadLine{"--headless --seconds -5", "--seconds: expected a number above 0, got \"-5\""},
        BadLine{"--headless --seconds nan", "--seconds: expected a number above 0, got \"nan\""},
        BadLine{"--headless --seconds inf", "--seconds: expected a number above 0, got \"inf\""},
        BadLine{"--headless --seconds 1e999",
                "--seconds: expected a number above 0, got \"1e999\""},
        BadLine{"--headless --seconds 1e19",
                "--seconds: expected at most 4611686018427387903 frames, got \"1e19\""},
        BadLine{"--headless --seconds 1e300 --dt 0.1",
                "--seconds: expected at most 4611686018427387903 frames, got \"1e300\""},
        BadLine{"--dt 0", "--dt: expected a number from 1e-06 to 0.333333, got \"0\""},
        BadLine{"--headless --dt 1e-300",
                "--dt: expected a number from 1e-06 to 0.333333, got \"1e-300\""},
        BadLine{"--headless --dt 1e300",
                "--dt: expected a number from 1e-06 to 0.333333, got \"1e300\""},
        BadLine{"--headless --dt inf",
                "--dt: expected a number from 1e-06 to 0.333333, got \"inf\""},
        BadLine{"--headless --size 0x720", "--size: expected WxH, each 16..8192, got \"0x720\""},
        BadLine{"--headless --size 640x", "--size: expected WxH, each 16..8192, got \"640x\""},
        BadLine{"--headless --size 99999999999999999999x720",
                "--size: expected WxH, each 16..8192, got \"99999999999999999999x720\""},
        BadLine{"--headless --seed -1", "--seed: expected 0..9223372036854775807, got \"-1\""},
        BadLine{"--headless --seed 1e3", "--seed: expected an integer, got \"1e3\""},
        BadLine{"--headless --seed 99999999999999999999",
                "--seed: expected 0..9223372036854775807, got \"99999999999999999999\""},
        BadLine{"--headless --level 100001", "--level: expected 0..100000, got \"100001\""},
        BadLine{"--headless --pref Gold=1e39.",
                "--pref: expected a number for Gold, got \"1e39.\""},
        BadLine{"--headless --assets /nonexistent/lk",
                "--assets /nonexistent/lk: no such directory"},
        BadLine{"--headless --assets " LK_FIXTURES "/cli/build.json",
                "--assets " LK_FIXTURES "/cli/build.json: not a directory"},
        BadLine{"--headless --prefs ''", "--prefs: expected a file path or :memory:, got \"\""},
        BadLine{"--headless --dump /nonexistent/lk/d.json",
                "--dump /nonexistent/lk/d.json: no directory /nonexistent/lk"},
        BadLine{"--headless --dump " LK_FIXTURES "/cli/build.json/d.json",
                "--dump " LK_FIXTURES "/cli/build.json/d.json: no directory " LK_FIXTURES
                "/cli/build.json"},
        BadLine{"--headless --dump " LK_FIXTURES "/cli",
                "--dump " LK_FIXTURES "/cli: is a directory"},
        BadLine{"--headless --screenshot /nonexistent/lk/s.png",
                "--screenshot /nonexistent/lk/s.png: no directory /nonexistent/lk"},
        BadLine{"--size 1280", "--size: expected WxH"},
        BadLine{"--ads maybe", "--ads: expected finished, skipped, failed or unready"},
        BadLine{"--wat", "--wat: unknown option"},
        BadLine{"--pref Gold", "--pref: expected KEY=VALUE"},
        BadLine{"--headless --frames", "--frames: missing value"},
        BadLine{"--headless --bot nobody", "unknown bot \"nobody\""},
        BadLine{"--headless --input /nonexistent.json", "--input /nonexistent.json: cannot read"},
        BadLine{"--headless --record ''", "--record: expected a file path, got \"\""},
        BadLine{"--headless --screenshot ''", "--screenshot: expected a file path, got \"\""},
        BadLine{"--headless --dump ''", "--dump: expected a file path, got \"\""},
        BadLine{"--headless --input ''", "--input: expected a file path, got \"\""},
        BadLine{"--replay ''", "--replay: expected a file path, got \"\""}));

// A disk that fills up: the run still ends, with exit 1 and the file named.
TEST(CommandLine, AnOutputThatCannotBeWrittenExitsOneNamingTheFile) {
  // This Linux device opens normally and fails each write with "no space", so the error comes up
  // while writing and not when the path is opened.
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  for (const char* opt : {"--record", "--screenshot", "--dump"}) {
    SCOPED_TRACE(opt);
    Result r = run("--headless " + core() + " --scene Start --frames 2 " + opt + " /dev/full");
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find("/dev/full"), std::string::npos) << r.err;
    // The system's own reason has to reach the user along with the file name.
    EXPECT_NE(r.err.find("No space left on device"), std::string::npos) << r.err;
  }
}

// Both failures are in the content, not in the spelling of the options, yet they exit with 2 like
// a bad command line.
TEST(CommandLine, BrokenStartSceneExitsTwoWithFileAndPointer) {
  Result r = run("--headless " + core() + " --level 1 --frames 1");
  EXPECT_EQ(r.code, 2);
  // After the file name comes a JSON Pointer to the faulty value: first object, first component,
  // its orthographicSize field.
  EXPECT_NE(r.err.find("Broken.json:/objects/0/components/0/fields/orthographicSize: expected a "
                       "number, got \"wide\""),
            std::string::npos)
      << r.err;
  r = run("--headless " + core() + " --scene Nowhere --frames 1");
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("no scene named \"Nowhere\""), std::string::npos) << r.err;
}

TEST(CommandLine, DumpHoldsTheRunsState) {
  std::string dump =
      (fs::temp_directory_path() / ("lk-dump-" + std::to_string(::getpid()) + ".json")).string();
  // The two preferences differ in spelling so that both stored types show up: 5 becomes an int,
  // 0.5 a float.
  Result r =
      run("--headless " + core() +
          " --scene Start --seconds 0.5 --seed 9 --pref Gold=5 --pref Vol=0.5 --dump " + dump);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(dump);
  nlohmann::json j = nlohmann::json::parse(in);
  fs::remove(dump);
  EXPECT_EQ(j["frame"], 30);  // ceil(0.5 / (1/60))
  // Compared with a tolerance, since thirty steps of 1/60 need not add up to exactly 0.5.
  EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(j["seed"], 9);
  // Comparing the whole object also fails on an extra or missing key, which checking single fields
  // would not notice.
  EXPECT_EQ(j["scene"], (nlohmann::json{{"index", 0}, {"name", "Start"}}));
  EXPECT_EQ(j["prefs"]["Gold"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
  EXPECT_EQ(j["prefs"]["Vol"]["type"], "float");
  EXPECT_EQ(j["quit"], false);
  // Objects in creation order with their registered fields; references as {id, path}.
  const auto& objs = j["objects"];
  // Has to stop the test on a mismatch: objs is const, and indexing a const JSON array past its
  // end is undefined.
  ASSERT_EQ(objs.size(), 5u);
  EXPECT_EQ(objs[0]["path"], "Camera");
  EXPECT_EQ(objs[2]["path"], "Canvas/Bar");
  // Compared with the dumped id of the parent, so the test does not depend on how ids are
  // numbered.
  EXPECT_EQ(objs[2]["parent"], objs[1]["id"]);
  const auto& slider = objs[2]["components"][2];
  EXPECT_EQ(slider["type"], "Slider");
  EXPECT_EQ(slider["enabled"], false);
  // A reference to a component also names the component's type, beside the id and path of the
  // object that holds it.
  EXPECT_EQ(
      slider["fields"]["fill"],
      (nlohmann::json{{"id", objs[3]["id"]}, {"path", "Canvas/Bar/Fill"}, {"component", "Image"}}));
  EXPECT_EQ(objs[3]["components"][1]["fields"]["fillAmount"], 0.5);
  EXPECT_TRUE(j["statics"].is_object());
  EXPECT_TRUE(j["log"].is_array());
  EXPECT_TRUE(j["sounds"].is_array());
}

// The directory named straight, or through a directory that does not exist yet (which the store
// would make before it opens the path, so the path then names the directory).
class PrefsNamingADirectory : public ::testing::TestWithParam<const char*> {};

TEST_P(PrefsNamingADirectory, IsRefusedAndTheDirectoryLeftAlone) {
  const fs::path base = fs::temp_directory_path() / ("lk-cli-prefs-" + std::to_string(::getpid()));
  fs::create_directories(base / "keep" / "inside");
  // Joined as text and not normalised, so "nosuch/.." and a trailing slash reach the binary, and
  // the message is expected to repeat them as typed.
  const std::string prefs = (base / GetParam()).string();
  Result r = run("--headless " + core() + " --frames 1 --prefs " + prefs);
  // Both facts are taken before remove_all deletes the tree they describe.
  const bool kept = fs::exists(base / "keep" / "inside");
  const bool made = fs::exists(base / "nosuch");
  fs::remove_all(base);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find("--prefs " + prefs + ": is a directory"), std::string::npos) << r.err;
  EXPECT_TRUE(kept);
  EXPECT_FALSE(made);
}

INSTANTIATE_TEST_SUITE_P(Paths, PrefsNamingADirectory,
                         ::testing::Values("keep", "nosuch/../keep", "keep/"));

TEST(CommandLine, UnwritableOutputDirectoryIsRefusedBeforeTheRun) {
  const fs::path dir = fs::temp_directory_path() / ("lk-cli-ro-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // No one gets write permission. The execute bit for others lets the unprivileged child look up
  // names inside when root made the directory.
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // Privileges are dropped in a child because a process that gives up root cannot take it back,
  // and the parent still has to clean up. The group goes before the user, since an ordinary user
  // may no longer change it.
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    // chmod does not stop root: check as nobody.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(77);
    // Sent if no check throws, so a wrongly accepted path shows up in the failure output.
    std::string said = "accepted";
    for (const char* opt : {"--dump", "--screenshot"}) {
      try {
        check_paths(parse_options({opt, (dir / "out").string()}));
      } catch (const std::invalid_argument& e) {
        said = e.what();
      }
      if (write(fds[1], (said + "\n").data(), said.size() + 1) < 0) _exit(3);
    }
    // _exit ends the child here; returning would carry on with the rest of the test, and exit
    // would run the parent's exit handlers a second time.
    _exit(0);
  }
  // While the parent holds this end open, the read loop below would never see the end of the pipe.
  close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // Write permission comes back first, because an ordinary user cannot delete entries from a
  // directory without it.
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
  fs::remove_all(dir);
  // Checked after the cleanup, so a failure leaves no directory behind. Exit code 77, for a child
  // that could not drop root, ends up here.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "could not run as an ordinary user";
  const std::string file = (dir / "out").string();
  EXPECT_NE(out.find("--dump " + file + ": cannot write in " + dir.string()), std::string::npos)
      << out;
  EXPECT_NE(out.find("--screenshot " + file + ": cannot write in " + dir.string()),
            std::string::npos)
      << out;
}

// Covers the accepting side: a store in memory, a bare file name with no directory part, and a
// file in the temporary directory.
TEST(CommandLine, WritableOutputsAndAnExistingAssetsRootPass) {
  Options o =
      parse_options({"--assets", std::string(LK_FIXTURES) + "/cli", "--prefs", ":memory:", "--dump",
                     "d.json", "--screenshot", (fs::temp_directory_path() / "s.png").string()});
  EXPECT_NO_THROW(check_paths(o));
}

// The values of --prefs, --seed, --dump and --screenshot are not compared here; for them the test
// shows only that they parse together with the others.
TEST(CommandLine, ParsesEveryOption) {
  Options o = parse_options({"--headless", "--frames", "12", "--dt", "0.02", "--level", "3",
                             "--prefs", ":memory:", "--seed", "4", "--size", "640x360", "--ads",
                             "skipped", "--dump", "d.json", "--screenshot", "s.png"});
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(*o.frames, 12);
  EXPECT_DOUBLE_EQ(o.dt, 0.02);
  EXPECT_EQ(*o.level, 3);
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_EQ(o.ads, "skipped");
  // Each of these options picks the scene to start in, so giving both is refused.
  EXPECT_THROW(parse_options({"--scene", "A", "--level", "1"}), std::invalid_argument);
}

}  // namespace
}  // namespace lk

namespace lk {
namespace {

TEST(CommandLine, DumpNeverShowsTheAdsGameId) {
  std::string dump =
      (fs::temp_directory_path() / ("lk-dump-ads-" + std::to_string(::getpid()) + ".json"))
          .string();
  // The assignment in front of the command sets the variable for this one run only, leaving the
  // test process's environment unchanged.
  std::string cmd = std::string("LANEKEEP_ADS_GAME_ID=gid-4711 ") + LK_LANEKEEP_BIN +
                    " --headless --assets " + LK_FIXTURES + "/menu --frames 3 --dump " + dump +
                    " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream ss;
  ss << std::ifstream(dump).rdbuf();
  fs::remove(dump);
  // Searches the raw text and not one field, so the id is caught wherever in the dump it turns up.
  EXPECT_EQ(ss.str().find("gid-4711"), std::string::npos);
  // Shows that the field was dumped at all; without this, a dump lacking it would pass the check
  // above. The match depends on the single space after the colon.
  EXPECT_NE(ss.str().find("\"gameId\": \"<set>\""), std::string::npos);
}

}  // namespace
}  // namespace lk
