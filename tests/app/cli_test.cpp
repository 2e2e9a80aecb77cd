// The command line, exit codes and the state dump, through the real binary.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lk {
namespace {

namespace fs = std::filesystem;

struct Result {
  int code;
  std::string err;
};

Result run(const std::string& args) {
  std::string errfile =
      (fs::temp_directory_path() / ("lk-cli-" + std::to_string(::getpid()) + ".err")).string();
  std::string cmd = std::string(LK_LANEKEEP_BIN) + " " + args + " 2>" + errfile + " >/dev/null";
  int status = std::system(cmd.c_str());
  std::ifstream in(errfile);
  std::stringstream ss;
  ss << in.rdbuf();
  fs::remove(errfile);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ss.str()};
}

std::string core() {
  return std::string("--assets ") + LK_FIXTURES + "/cli";
}

struct BadLine {
  const char* args;
  const char* message;
};

class BadCommandLines : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLines, ExitTwoNamingTheProblem) {
  Result r = run(GetParam().args);
  EXPECT_EQ(r.code, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLines,
    ::testing::Values(
        BadLine{"--frames ten", "--frames: expected an integer, got \"ten\""},
        BadLine{"--dt 0", "--dt: expected a number above"},
        BadLine{"--size 1280", "--size: expected WxH"},
        BadLine{"--ads maybe", "--ads: expected finished, skipped, failed or unready"},
        BadLine{"--wat", "--wat: unknown option"},
        BadLine{"--pref Gold", "--pref: expected KEY=VALUE"},
        BadLine{"--headless --frames", "--frames: missing value"},
        BadLine{"--headless --bot nobody", "unknown bot \"nobody\""},
        BadLine{"--headless --input /nonexistent.json", "--input /nonexistent.json: cannot read"}));

TEST(CommandLine, BrokenStartSceneExitsTwoWithFileAndPointer) {
  Result r = run("--headless " + core() + " --level 1 --frames 1");
  EXPECT_EQ(r.code, 2);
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
  Result r =
      run("--headless " + core() +
          " --scene Start --seconds 0.5 --seed 9 --pref Gold=5 --pref Vol=0.5 --dump " + dump);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream in(dump);
  nlohmann::json j = nlohmann::json::parse(in);
  fs::remove(dump);
  EXPECT_EQ(j["frame"], 30);  // ceil(0.5 / (1/60))
  EXPECT_NEAR(j["time"].get<double>(), 0.5, 1e-4);
  EXPECT_EQ(j["seed"], 9);
  EXPECT_EQ(j["scene"], (nlohmann::json{{"index", 0}, {"name", "Start"}}));
  EXPECT_EQ(j["prefs"]["Gold"], (nlohmann::json{{"type", "int"}, {"value", 5}}));
  EXPECT_EQ(j["prefs"]["Vol"]["type"], "float");
  EXPECT_EQ(j["quit"], false);
  // Objects in creation order with their registered fields; references as {id, path}.
  const auto& objs = j["objects"];
  ASSERT_EQ(objs.size(), 5u);
  EXPECT_EQ(objs[0]["path"], "Camera");
  EXPECT_EQ(objs[2]["path"], "Canvas/Bar");
  EXPECT_EQ(objs[2]["parent"], objs[1]["id"]);
  const auto& slider = objs[2]["components"][2];
  EXPECT_EQ(slider["type"], "Slider");
  EXPECT_EQ(slider["enabled"], false);
  EXPECT_EQ(
      slider["fields"]["fill"],
      (nlohmann::json{{"id", objs[3]["id"]}, {"path", "Canvas/Bar/Fill"}, {"component", "Image"}}));
  EXPECT_EQ(objs[3]["components"][1]["fields"]["fillAmount"], 0.5);
  EXPECT_TRUE(j["statics"].is_object());
  EXPECT_TRUE(j["log"].is_array());
  EXPECT_TRUE(j["sounds"].is_array());
}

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
  std::string cmd = std::string("LANEKEEP_ADS_GAME_ID=gid-4711 ") + LK_LANEKEEP_BIN +
                    " --headless --assets " + LK_FIXTURES + "/menu --frames 3 --dump " + dump +
                    " 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::stringstream ss;
  ss << std::ifstream(dump).rdbuf();
  fs::remove(dump);
  EXPECT_EQ(ss.str().find("gid-4711"), std::string::npos);
  EXPECT_NE(ss.str().find("\"gameId\": \"<set>\""), std::string::npos);
}

}  // namespace
}  // namespace lk
