// The random player: a seed gives the same run and report, and it keeps going between the menu
// and battles for as long as the run lasts.
#include "app/monkey.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>
#include <vector>

#include "app/invariants.h"

namespace lk {
namespace {

std::string capture(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
  pclose(p);
  return out;
}

TEST(Monkey, SameSeedGivesAByteIdenticalReportAndTheRunKeepsGoing) {
  const std::string cmd = std::string(LK_LANEKEEP_BIN) +
                          " sim --bot monkey --runs 2 --jobs 2 --seconds 600 --seed 11 2>/dev/null";
  const std::string a = capture(cmd), b = capture(cmd);
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
  const nlohmann::json r = nlohmann::json::parse(a);
  EXPECT_EQ(r["runs"], 2);
  EXPECT_EQ(r["invariants"].size(), InvariantChecker::names().size());
  EXPECT_GT(r["presses"].get<int>(), 2 * 600);  // more than one press a second
  ASSERT_TRUE(r["violations"].is_array());
  for (const auto& v : r["violations"])
    for (const char* key : {"seed", "frame", "invariant", "detail"}) EXPECT_TRUE(v.contains(key));
  for (const auto& run : r["perRun"]) {
    EXPECT_EQ(run["frames"], 600 * 60);
    EXPECT_GE(run["battles"].get<int>(), 2) << run;  // it starts battles...
    EXPECT_GE(run["menus"].get<int>(), 3) << run;    // ...and comes back from them
  }
}

TEST(Monkey, IsABuiltInPlayer) {
  std::string why;
  EXPECT_NE(make_bot("monkey", why), nullptr);
  EXPECT_EQ(make_bot("gorilla", why), nullptr);
  EXPECT_NE(why.find("monkey"), std::string::npos);
}

}  // namespace
}  // namespace lk
